/*
 * Holds one process-wide list of secret texts and masks them in any text passed through Redact.
 */
#include "engine/sdk/SdkSecrets.h"

#include <algorithm>
#include <vector>

namespace engine::sdk {

namespace {
std::vector<std::string>& List() {
    static std::vector<std::string> list;
    return list;
}
}  // namespace

// The list stays free of empty and duplicate values; an empty one would match at every position in
// Redact.
void SdkSecrets::Add(std::string_view value) {
    if (value.empty()) return;
    auto& list = List();
    if (std::find(list.begin(), list.end(), value) != list.end()) return;
    list.emplace_back(value);
    // Longest first, so a secret that contains another is masked whole.
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
}

std::string SdkSecrets::Redact(std::string_view text) {
    std::string out(text);
    for (auto& s : List()) {
        // The search resumes after the three stars, or a secret such as "*" would match its own
        // mask forever.
        for (std::size_t at = out.find(s); at != std::string::npos; at = out.find(s, at + 3))
            out.replace(at, s.size(), "***");
    }
    return out;
}

void SdkSecrets::Clear() {
    List().clear();
}

}  // namespace engine::sdk
