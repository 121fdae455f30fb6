#include "engine/renderer/BandQueue.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>

namespace engine {

struct BandPool::State {
    std::mutex m;
    std::condition_variable wake, done;
    std::mutex runLock;  // one job at a time
    uint64_t job = 0;
    int pending = 0;  // workers not finished with the current job
    bool stop = false;
    std::atomic<int> next{0};
    int count = 0;
    void (*fn)(void*, int) = nullptr;
    void* ctx = nullptr;
};

int BandPool::DefaultThreads() {
    if (const char* env = std::getenv("TOYBOX_RENDER_THREADS")) {
        char* end = nullptr;
        long n = std::strtol(env, &end, 10);
        if (end != env && *end == '\0' && n >= 1 && n <= 64) return static_cast<int>(n);
    }
    const unsigned hw = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(hw, 1u, 8u));
}

BandPool& BandPool::For(int threads) {
    static std::mutex m;
    static std::map<int, std::unique_ptr<BandPool>> pools;
    std::lock_guard<std::mutex> lock(m);
    threads = std::clamp(threads, 1, 64);
    auto& p = pools[threads];
    if (!p) p.reset(new BandPool(threads));
    return *p;
}

BandPool::BandPool(int threads) : s_(std::make_unique<State>()) {
    for (int i = 1; i < threads; ++i) workers_.emplace_back([this] { Work(); });
}

BandPool::~BandPool() {
    {
        std::lock_guard<std::mutex> lock(s_->m);
        s_->stop = true;
    }
    s_->wake.notify_all();
    for (auto& t : workers_) t.join();
}

void BandPool::Work() {
    State& s = *s_;
    uint64_t seen = 0;
    for (;;) {
        std::unique_lock<std::mutex> lock(s.m);
        s.wake.wait(lock, [&] { return s.stop || s.job != seen; });
        if (s.stop) return;
        seen = s.job;
        lock.unlock();
        for (int i; (i = s.next.fetch_add(1)) < s.count;) s.fn(s.ctx, i);
        lock.lock();
        if (--s.pending == 0) s.done.notify_one();
    }
}

void BandPool::Run(int n, void (*fn)(void*, int), void* ctx) {
    if (n <= 0) return;
    if (workers_.empty() || n == 1) {
        for (int i = 0; i < n; ++i) fn(ctx, i);
        return;
    }
    State& s = *s_;
    std::lock_guard<std::mutex> one(s.runLock);
    {
        std::lock_guard<std::mutex> lock(s.m);
        s.fn = fn;
        s.ctx = ctx;
        s.count = n;
        s.next.store(0);
        s.pending = static_cast<int>(workers_.size());
        ++s.job;
    }
    s.wake.notify_all();
    for (int i; (i = s.next.fetch_add(1)) < s.count;) fn(ctx, i);
    std::unique_lock<std::mutex> lock(s.m);
    s.done.wait(lock, [&] { return s.pending == 0; });
}

void* BandQueue::Alloc(size_t size, size_t align) {
    size = (size + kAlign - 1) & ~(kAlign - 1);
    (void)align;  // every block starts on kAlign, which covers what is kept here
    if (size > kChunk) {
        big_.push_back(std::make_unique<std::byte[]>(size));
        return big_.back().get();
    }
    if (chunks_.empty() || used_ + size > kChunk) {
        if (!chunks_.empty()) ++chunk_;
        if (chunk_ >= chunks_.size()) chunks_.push_back(std::make_unique<std::byte[]>(kChunk));
        used_ = 0;
    }
    void* p = chunks_[chunk_].get() + used_;
    used_ += size;
    return p;
}

void BandQueue::Clear() {
    for (Cmd& c : cmds_)
        if (c.destroy) c.destroy(c.obj);
    cmds_.clear();
    big_.clear();
    chunk_ = 0;
    used_ = 0;
}

int BandQueue::BandRows(int height, int threads) {
    const int per = std::max(1, threads * 3);
    return std::clamp(((height + per - 1) / per + 15) & ~15, 16, 256);
}

void BandQueue::Play(const PixelRect& full) {
    if (cmds_.empty()) return;
    ForBands(full, [&](const PixelRect& band) {
        for (const Cmd& c : cmds_)
            if (c.y1 > band.y0 && c.y0 < band.y1) c.run(c.obj, band);
    });
    Clear();
}

}  // namespace engine
