#pragma once
// An SDK callback list, used like a C# event: `ev += handler` returns an id
// that `ev -= id` removes. The simulators invoke it from the SDK queue only.
#include <functional>
#include <utility>
#include <vector>

namespace engine::sdk {

template <class... Args>
class SdkEvent {
  public:
    using Handler = std::function<void(Args...)>;

    int operator+=(Handler handler) {
        int id = ++lastId_;
        handlers_.emplace_back(id, std::move(handler));
        return id;
    }
    void operator-=(int id) {
        std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
    }
    void Clear() { handlers_.clear(); }
    std::size_t Count() const { return handlers_.size(); }

    // Handlers added or removed by a handler take effect from the next invoke.
    void Invoke(Args... args) const {
        auto copy = handlers_;
        for (auto& [id, h] : copy)
            if (h) h(args...);
    }

  private:
    std::vector<std::pair<int, Handler>> handlers_;
    int lastId_ = 0;
};

}  // namespace engine::sdk
