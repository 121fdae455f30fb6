#pragma once
// Record of every call made into a simulated SDK and every event it delivered,
// in order, for tests. Texts look like "Max.LoadInterstitial(unit)" for calls
// and "Max.Interstitial.OnAdLoadedEvent(unit)" for delivered events. The record
// holds the ad ids the game passed; print it only through Printable().
#include <string>
#include <string_view>
#include <vector>

namespace engine::sdk {

struct SdkRecord {
    double time;  // unscaled time of the queue when recorded
    std::string text;
};

class SdkJournal {
  public:
    static SdkJournal& Instance();

    void Record(std::string text);
    void Clear() { records_.clear(); }

    const std::vector<SdkRecord>& Records() const { return records_; }
    // Texts of records that start with prefix, from record index `from` on.
    std::vector<std::string> Texts(std::string_view prefix = "", std::size_t from = 0) const;
    bool Contains(std::string_view text) const { return Count(text) > 0; }
    int Count(std::string_view text) const;
    std::size_t Size() const { return records_.size(); }
    // One line per record with every registered secret masked (SdkSecrets).
    std::string Printable() const;

  private:
    std::vector<SdkRecord> records_;
};

}  // namespace engine::sdk
