/*
 * Fills the game's records from built-in texts, copies in the player preferences and the remote
 * configuration. GetData loads the local copies first, so the getters can answer before the
 * network does. InitFirebase then checks the dependencies, fetches and activates through a chain
 * of main-thread callbacks, and GetRemoteData replaces and caches the records that pass. Parsing
 * goes through ParseFresh, so a bad text leaves the earlier record in place. The remaining methods
 * look up a toy's row by id, or pass events and ad revenue on to the services.
 */
#include "game/shell/FirebaseController.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/sdk/Adjust.h"
#include "engine/sdk/FirebaseApp.h"
#include "engine/sdk/FirebaseRemoteConfig.h"
#include "engine/sdk/SystemInfo.h"
#include "game/toys/ToyRegistry.h"

namespace game {

using engine::Debug;
using engine::PlayerPrefs;
using engine::sdk::FirebaseRemoteConfig;
using engine::sdk::Task;

namespace {

constexpr const char* kDeviceIds = "deviceid_test_adsmaxdebug";
constexpr const char* kBigBanner = "BigBannerAdsData";

std::string Upper(std::string text) {
    // The cast is needed because toupper is undefined for negative values, which a plain char can
    // hold for bytes above 127.
    for (auto& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return text;
}

std::string BuiltInText(const std::string& name) {
    // A missing resource is logged and gives an empty text, so callers need no separate path for
    // it.
    if (auto text = engine::Resources::LoadText(name)) return *text;
    Debug::LogError("No built-in record " + name);
    return {};
}

// Remote texts can be megabytes: a log line shows the start and the length.
constexpr size_t kLoggedChars = 300;
std::string Shorten(const std::string& text) {
    // A text of 300 characters stays whole; one of 5000 becomes its first 300 followed by "...
    // (5000 characters)".
    if (text.size() <= kLoggedChars) return text;
    return engine::Cat(text.substr(0, kLoggedChars), "... (", text.size(), " characters)");
}

// Why a parsed record can't be used, or empty. A negative count, quota, cooldown or delay
// would fire at every check; an empty catalogue, or one without any toy this build has,
// would empty the home screen.
std::string Unusable(const ConfigAds& c) {
    if (c.StartToyCount < 0 || c.HomeCount < 0 || c.TimeCheckforNextAd < 0 || c.TimeCheckforNextFortune < 0)
        return "a negative count or interval";
    return {};
}
std::string Unusable(const std::vector<ToyData>& toys) {
    if (toys.empty()) return "the catalogue is empty";
    if (ToyRegistry::Toys().empty()) return {};  // a build without toys has nothing to match
    // One known id is enough, so a catalogue may also name toys this build lacks;
    // Controller::CreaScena turns those away when they are opened.
    for (const ToyData& toy : toys)
        if (ToyRegistry::Has(Upper(toy.id))) return {};
    return "the catalogue names no toy of this build";
}
std::string Unusable(const std::vector<PopupContinueData>& list) {
    for (const auto& r : list)
        if (r.Quota_Before < 0 || r.Quota_After < 0) return "a negative quota for " + Shorten(r.ID_Game);
    return {};
}
std::string Unusable(const std::vector<ModelOfferData>& list) {
    for (const auto& r : list)
        if (r.Quota_Model < 0 || r.Cooldown < 0) return "a negative quota or cooldown for " + Shorten(r.ID_Game);
    return {};
}
std::string Unusable(const BigBannerAdsData& r) {
    // Asking for >= 0 also refuses NaN, which a test for < 0 would let through.
    return r.timeDelay >= 0 ? std::string() : std::string("a negative delay");
}
// Accepts the record types that have no overload of their own. A new overload has to stand above
// ParseFresh, or this template is chosen for its type without any error.
template <class T>
std::string Unusable(const T&) {
    return {};
}

// A fresh record per parse, so a key the text leaves out reads as 0, false or empty; a
// record that parses but can't be used leaves the current one in place.
template <class T>
bool ParseFresh(const std::string& text, T& record, std::string& error) {
    T fresh{};
    if (!engine::FromJsonText(text, fresh, &error)) {
        error = Shorten(error);
        return false;
    }
    if (std::string why = Unusable(fresh); !why.empty()) {
        // Callers look for this prefix to log a refused record as a warning and an unreadable text
        // as an error, so the wording here and there must stay the same.
        error = "rejected: " + why;
        return false;
    }
    record = std::move(fresh);
    return true;
}

// The member pointer names the id field, since the record types call it ID or ID_Game. Among
// duplicates the first row wins. The result is a copy, so a later fetch doesn't change what the
// caller holds.
template <class T>
T FindById(const std::vector<T>& list, std::string T::*id, const std::string& toyId, T missing) {
    auto it = std::find_if(list.begin(), list.end(), [&](const T& r) { return r.*id == toyId; });
    return it != list.end() ? *it : missing;
}

}  // namespace

void FirebaseController::Start() {
    // The local records go in before the fetch is started, so remote values replace them and not
    // the other way round.
    GetData();
    InitFirebase([] { Debug::Log("InitFirebase Action Call"); });
}

void FirebaseController::GetData() {
    LoadCached(Record::ConfigAds, ConfigAds_TextAsset);
    LoadCached(Record::GameId, Game_ID_TextAsset);
    LoadCached(Record::FortuneCookies, Fortune_Cookies_TextAsset);
    LoadCached(Record::Optimize, Optimize_TextAsset);
    LoadCached(Record::Relax, Relax_TextAsset);
    LoadCached(Record::ModelOffer, modelOffer_TextAsset);
    std::string error;
    // This list doesn't go through LoadCached: it comes from the remote instance's present value
    // or the built-in text.
    if (!ParseRecord(Record::DeviceIds, GetDriveAdsMaxConfig(), error))
        Debug::LogError(std::string("Test-device list does not parse: ") + error);
}

void FirebaseController::LoadCached(Record record, const std::string& name) {
    // A name of "Relax" gives the key "RELAX_data", the one GetRemoteData writes for that record,
    // so a value fetched in one run is loaded in the next.
    const std::string key = Upper(name) + "_data";
    const std::string builtIn = BuiltInText(name);
    // Only an empty entry is filled. A cached text stays in use even when the built-in one differs
    // from it.
    if (PlayerPrefs::GetString(key).empty()) {
        PlayerPrefs::SetString(key, builtIn);
        Debug::Log("Save default " + key);
    }
    std::string error;
    if (ParseRecord(record, PlayerPrefs::GetString(key), error)) return;
    // The cache is bad: go back to the built-in record so the next start is clean.
    Debug::LogWarning(key + " does not parse, using the built-in record: " + error);
    if (ParseRecord(record, builtIn, error))
        PlayerPrefs::SetString(key, builtIn);
    else
        Debug::LogError("Built-in record " + name + " does not parse: " + error);
}

// Ties each kind of record to its member, whose type picks the reader and the Unusable overload. A
// new remote kind needs a case here, a row in kRecords and a name in the list in OnActivated.
bool FirebaseController::ParseRecord(Record record, const std::string& text, std::string& error) {
    switch (record) {
        case Record::ConfigAds:
            return ParseFresh(text, configAds, error);
        case Record::GameId:
            return ParseFresh(text, toyDatas, error);
        case Record::FortuneCookies:
            return ParseFresh(text, fortuneCookiesDatas, error);
        case Record::Optimize:
            return ParseFresh(text, popupContinueDatas, error);
        case Record::Relax:
            return ParseFresh(text, processRelaxDatas, error);
        case Record::ModelOffer:
            return ParseFresh(text, modelOfferDatas, error);
        case Record::DeviceIds:
            return ParseFresh(text, deviceidTestAdsmaxdebugs, error);
    }
    return false;
}

void FirebaseController::InitFirebase(std::function<void()> callInitComplete) {
    // This flag is set once the dependencies are available, before the fetch ends, so a call made
    // in between runs its callback at once. isFetchCompleted is the one that marks activated
    // values.
    if (isFetchComplete) {
        if (callInitComplete) callInitComplete();
        return;
    }
    this->callInitComplete = std::move(callInitComplete);
    // The object may be destroyed while a task is running, so each continuation holds this
    // reference and tests it first.
    engine::Ref<FirebaseController> self(this);
    engine::sdk::FirebaseApp::CheckAndFixDependenciesAsync().ContinueWithOnMainThread(
        [self](Task<engine::sdk::DependencyStatus> task) {
            FirebaseController* me = self.get();
            if (!me) return;
            // Result is read only after success; a failed or canceled task counts as
            // UnavailableOther.
            const auto status = task.IsCompletedSuccessfully()
                                    ? task.Result()
                                    : engine::sdk::DependencyStatus::UnavailableOther;
            // isFetchComplete stays false on this path, so a later InitFirebase call checks the
            // dependencies again.
            if (status != engine::sdk::DependencyStatus::Available) {
                Debug::LogError("Could not resolve all Firebase dependencies: " + engine::sdk::Text(status));
                return;
            }
            me->isFetchComplete = true;
            if (auto* remote = FirebaseRemoteConfig::DefaultInstance()) {
                // A cache expiration of 0 makes the library ask the server even if it fetched a
                // moment ago.
                remote->FetchAsync(0).ContinueWithOnMainThread([self](Task<> fetch) {
                    if (auto* me = self.get()) me->OnFetchCompleted(fetch);
                });
            } else {
                Debug::LogError("cant fetch remote config");
                Debug::LogError("no remote-configuration instance");
                me->RunInitComplete();
            }
            Debug::Log("Init Firebase: " + engine::sdk::SystemInfo::DeviceUniqueIdentifier());
        });
}

void FirebaseController::OnFetchCompleted(const Task<>& task) {
    auto* remote = FirebaseRemoteConfig::DefaultInstance();
    // A failed fetch keeps the local records and still runs the callback, so whoever waits for it
    // isn't held up by the network.
    if (task.IsFaulted() || task.IsCanceled() || !remote) {
        Debug::LogError("cant fetch remote config");
        Debug::LogError(task.IsFaulted() ? task.Exception() : task.IsCanceled() ? "canceled" : "no instance");
        RunInitComplete();
        return;
    }
    // Read the values only once they are active, so the fetch counts in this run.
    engine::Ref<FirebaseController> self(this);
    remote->ActivateAsync().ContinueWithOnMainThread([self](Task<bool> activated) {
        if (auto* me = self.get()) me->OnActivated(activated);
    });
}

void FirebaseController::OnActivated(const Task<bool>& task) {
    if (!task.IsCompletedSuccessfully()) {
        Debug::LogError("cant activate remote config");
        if (task.IsFaulted()) Debug::LogError(task.Exception());
        RunInitComplete();
        return;
    }
    isFetchCompleted = true;
    // Each record is taken by itself, so one bad value doesn't hold back the others.
    for (const char* name :
         {"ConfigAds", "Game_ID", "Fortune_Cookies", "Optimize", "Relax", "ModelOfferData", kDeviceIds})
        GetRemoteData(name);
    BigBannerAdsData bigBanner;
    std::string error;
    // This record goes straight to the handler instead of into a member. GetDataRemote supplies
    // the built-in text when the remote value is empty, so the handler can be called without a
    // remote value.
    if (!ParseFresh(GetDataRemote(kBigBanner), bigBanner, error)) {
        // A search from position 0 backwards can match only at the start, which makes this a
        // prefix test.
        if (error.rfind("rejected: ", 0) == 0)
            Debug::LogWarning("Remote BigBannerAdsData " + error + ", the gate stays as it is");
        else
            Debug::LogError(std::string("BigBannerAdsData does not parse: ") + error);
    }
    else if (onBigBannerAdsData)
        onBigBannerAdsData(bigBanner);
    Debug::Log("complete fetch remote config");
    RunInitComplete();
}

void FirebaseController::GetRemoteData(const std::string& name) {
    auto* remote = FirebaseRemoteConfig::DefaultInstance();
    const std::string value = remote ? remote->GetValue(name).StringValue : std::string();
    // An empty value overrides nothing: the current record and its cached copy both stay.
    if (value.empty()) {
        Debug::Log("No " + name + "_data");
        return;
    }
    // "Game_ID" becomes "GAME_ID", which serves both for the table below and for the cache key
    // "GAME_ID_data".
    const std::string NAME = Upper(name);
    Debug::Log("Reset " + NAME + "_data Config: " + Shorten(value));
    static const std::pair<const char*, Record> kRecords[] = {
        {"CONFIGADS", Record::ConfigAds},
        {"GAME_ID", Record::GameId},
        {"FORTUNE_COOKIES", Record::FortuneCookies},
        {"OPTIMIZE", Record::Optimize},
        {"RELAX", Record::Relax},
        {"MODELOFFERDATA", Record::ModelOffer},
        {"DEVICEID_TEST_ADSMAXDEBUG", Record::DeviceIds},
    };
    for (const auto& [recordName, record] : kRecords) {
        if (NAME != recordName) continue;
        std::string error;
        if (!ParseRecord(record, value, error)) {
            // Not cached: a bad value must not outlive this run.
            if (error.rfind("rejected: ", 0) == 0)
                Debug::LogWarning("Remote " + name + " " + error + ", keeping the current record");
            else
                Debug::LogError("Remote " + name + " does not parse, keeping the current record: " + error);
            return;
        }
        break;
    }
    // Reached after a successful parse, or for a name outside the table, which is stored unparsed.
    // The raw text is kept, so the next start parses and checks it again.
    PlayerPrefs::SetString(NAME + "_data", value);
}

// Unlike LoadCached, this neither reads nor writes the player preferences.
std::string FirebaseController::GetDataRemote(const std::string& fileName) const {
    auto* remote = FirebaseRemoteConfig::DefaultInstance();
    if (!remote) return BuiltInText(fileName);
    std::string value = remote->GetValue(fileName).StringValue;
    return value.empty() ? BuiltInText(fileName) : value;
}

// Makes the same choice as GetDataRemote, with log lines that tell which source was used.
std::string FirebaseController::GetDriveAdsMaxConfig() const {
    auto* remote = FirebaseRemoteConfig::DefaultInstance();
    if (!remote) {
        Debug::Log("GetDevice LoadRs");
        return BuiltInText(kDeviceIds);
    }
    std::string value = remote->GetValue(kDeviceIds).StringValue;
    if (!value.empty()) {
        Debug::Log("GetDevice: " + Shorten(value));
        return value;
    }
    Debug::Log("GetDevice Null:" + value);
    return BuiltInText(kDeviceIds);
}

std::string FirebaseController::RunningToyId() const {
    // The id comes from a function set from outside, and is asked for on each call, so the getters
    // below follow a change of toy.
    if (runningToyId) return runningToyId();
    Debug::LogWarning("FirebaseController: no running toy id is wired");
    return {};
}

PopupContinueData FirebaseController::GetQuotaContinue() const {
    return GetQuotaContinue(RunningToyId());
}
ProcessRelaxData FirebaseController::GetDataProcessRelax() const {
    return GetDataProcessRelax(RunningToyId());
}
ModelOfferData FirebaseController::GetModelOfferData() const {
    return GetModelOfferData(RunningToyId());
}

PopupContinueData FirebaseController::GetQuotaContinue(const std::string& toyId) const {
    // A toy without a row gets a record with its own id and zeros, so callers don't have to test
    // for a miss.
    return FindById(popupContinueDatas, &PopupContinueData::ID_Game, toyId, PopupContinueData(toyId, 0, 0));
}

ProcessRelaxData FirebaseController::GetDataProcessRelax(const std::string& toyId) const {
    // With the zero record of an unlisted toy, a push in CanvasProcessRelax heads for the present
    // value and the gauge doesn't rise.
    return FindById(processRelaxDatas, &ProcessRelaxData::ID, toyId, ProcessRelaxData(toyId, 0));
}

ModelOfferData FirebaseController::GetModelOfferData(const std::string& toyId) const {
    return FindById(modelOfferDatas, &ModelOfferData::ID_Game, toyId, ModelOfferData(toyId, 0, 0));
}

void FirebaseController::FASetEvent(const std::string& name, std::vector<engine::sdk::Parameter> parameters) {
    engine::sdk::FirebaseAnalytics::LogEvent(name, std::move(parameters));
}

void FirebaseController::TrackImpressionDataToAdjust(
    const engine::sdk::AdValue& adValue, const engine::sdk::AdapterResponseInfo* adapterResponseInfo,
    const std::string& nameAdUnit) {
    engine::sdk::AdjustAdRevenue adRevenue("admob_sdk");
    // The ad value comes in millionths of the currency unit: 2500 becomes 0.0025.
    const float revenue = static_cast<float>(adValue.Value) / 1000000.0f;
    adRevenue.SetRevenue(revenue, adValue.CurrencyCode);
    // Without adapter details the revenue is booked under the general network name.
    const std::string network = adapterResponseInfo ? adapterResponseInfo->AdSourceName : "Admob";
    adRevenue.SetAdRevenueNetwork(network);
    adRevenue.SetAdRevenueUnit(nameAdUnit);
    engine::sdk::Adjust::TrackAdRevenue(adRevenue);
    Debug::Logf("Send AdRevenue Adjust: Revenue: ", revenue, ", Currency: ", adValue.CurrencyCode,
                ", AdNetwork: ", network, ", AdUnit: ", nameAdUnit);
}

void FirebaseController::RunInitComplete() {
    // The failed and the successful ends of the fetch both come here, so the callback says that
    // the attempt is over, not that remote values arrived.
    if (callInitComplete) callInitComplete();
}

}  // namespace game
