/*
 * Keeps SDK records in one process-wide list that tests search by prefix or exact text.
 */
#include "engine/sdk/SdkJournal.h"

#include "engine/sdk/SdkQueue.h"
#include "engine/sdk/SdkSecrets.h"

namespace engine::sdk {

SdkJournal& SdkJournal::Instance() {
    static SdkJournal journal;
    return journal;
}

// Now() is the time of the last pump, so records made between two pumps share one time and only
// their index orders them.
void SdkJournal::Record(std::string text) {
    records_.push_back({SdkQueue::Instance().Now(), std::move(text)});
}

std::vector<std::string> SdkJournal::Texts(std::string_view prefix, std::size_t from) const {
    std::vector<std::string> out;
    for (std::size_t i = from; i < records_.size(); ++i)
        if (records_[i].text.starts_with(prefix)) out.push_back(records_[i].text);
    return out;
}

int SdkJournal::Count(std::string_view text) const {
    int n = 0;
    for (auto& r : records_) n += r.text == text;
    return n;
}

// Masks at print time, which also covers secrets registered after the record was made.
std::string SdkJournal::Printable() const {
    std::string out;
    for (auto& r : records_) {
        out += SdkSecrets::Redact(r.text);
        out += '\n';
    }
    return out;
}

}  // namespace engine::sdk
