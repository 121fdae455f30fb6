/*
 * Turns a JSON document into a SimulatorSettings. LoadFile parses the file and checks its depth,
 * then FromJson reads it into a fresh object that reaches the caller only if everything was valid.
 * Settings objects with fixed keys are wrapped in a Reader, which looks up keys, checks types and
 * reports leftover keys when it is destroyed. The Readers of one load share one warnings list. A
 * BadSettings thrown at any level ends the load and becomes its error text.
 */
#include "engine/sdk/SimulatorSettings.h"

#include <fstream>
#include <functional>
#include <set>
#include <stdexcept>

#include "engine/Json.h"

namespace engine::sdk {

namespace {
using Json = nlohmann::ordered_json;

// The only exception type FromJson turns into an error text, so every check on the shape of a
// value must throw this one. Messages carry the full path of the value, such as
// "mediation.rewarded.outcomes[1].fill".
struct BadSettings : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads the keys of one object, remembering which it used so the rest can be reported.
class Reader {
  public:
    // The JSON and the warnings list are held by reference, so both must outlive the Reader. An
    // empty path means the root.
    Reader(const Json& j, std::string path, std::vector<std::string>& warnings)
        : j_(j), path_(std::move(path)), warnings_(warnings) {
        if (!j_.is_object())
            throw BadSettings((path_.empty() ? "the settings" : path_) + " must be an object");
    }
    // Leftover keys are known only once reading is done, hence the destructor. Inner objects are
    // destroyed first, so their warnings come before their parent's. It also runs while a
    // BadSettings unwinds, but FromJson then drops the list.
    ~Reader() {
        for (auto& [key, value] : j_.items())
            if (!used_.count(key)) warnings_.push_back("unknown simulator setting " + Where() + key);
    }

    // Marks the key as used even when it is absent. A null counts as absent, so "updateError":
    // null keeps the "no error" meaning and gives no warning.
    bool Has(const char* key) {
        used_.insert(key);
        return j_.contains(key) && !j_.at(key).is_null();
    }
    // Call Has first: it marks the key as used and shows that there is a value to fetch.
    const Json& At(const char* key) { return j_.at(key); }
    std::string Path(const char* key) const { return Where() + key; }

    // As strict as the game's records: a fraction, a number out of range or a bool is no
    // integer (nlohmann's get would truncate, wrap, or convert out of range undefined).
    template <class T>
    void Get(const char* key, T& out) {
        // An absent key leaves out untouched; defaults, and the inheritance between plans, depend
        // on this.
        if (!Has(key)) return;
        std::string error;
        if (!engine::FromJson(j_.at(key), out, &error))
            throw BadSettings(Path(key) + " has the wrong type (" + error + ")");
    }
    // The name is read as text first. The second Has is needed because an absent key leaves name
    // empty, and that must not go to parse as if the file had said so.
    template <class E>
    void Enum(const char* key, E& out, bool (*parse)(const std::string&, E&)) {
        std::string name;
        Get(key, name);
        if (!Has(key)) return;
        if (!parse(name, out)) throw BadSettings(Path(key) + ": unknown value \"" + name + "\"");
    }
    // The inner Reader lives for this call only, so its unknown keys are reported when read
    // returns. An absent object skips read and keeps the defaults; a value that is no object
    // throws in the Reader's constructor.
    void Object(const char* key, const std::function<void(Reader&)>& read) {
        if (!Has(key)) return;
        Reader inner(j_.at(key), Path(key), warnings_);
        read(inner);
    }
    std::vector<std::string>& Warnings() { return warnings_; }

  private:
    // Prefix for a key's full name: nothing at the root, giving "seed", and "mediation." one level
    // down, giving "mediation.initLatency".
    std::string Where() const { return path_.empty() ? "" : path_ + "."; }
    const Json& j_;
    std::string path_;
    std::vector<std::string>& warnings_;
    std::set<std::string> used_;
};

// Like the other parsers for Reader::Enum, matches the exact spelling and writes out only on
// success.
bool ParseReward(const std::string& name, RewardTiming& out) {
    if (name == "beforeHidden")
        out = RewardTiming::BeforeHidden;
    else if (name == "afterHidden")
        out = RewardTiming::AfterHidden;
    else if (name == "never")
        out = RewardTiming::Never;
    else
        return false;
    return true;
}

bool ParseAnswer(const std::string& name, ConsentAnswer& out) {
    if (name == "consent")
        out = ConsentAnswer::Consent;
    else if (name == "decline")
        out = ConsentAnswer::Decline;
    else if (name == "error")
        out = ConsentAnswer::Error;
    else if (name == "never")
        out = ConsentAnswer::Never;
    else
        return false;
    return true;
}

// Compares against Text(), so the accepted spellings follow that function and are not repeated
// here. A new enum value must be added to this list to be readable.
bool ParseReachability(const std::string& name, NetworkReachability& out) {
    for (auto r : {NetworkReachability::NotReachable, NetworkReachability::ReachableViaCarrierDataNetwork,
                   NetworkReachability::ReachableViaLocalAreaNetwork})
        if (Text(r) == name) {
            out = r;
            return true;
        }
    return false;
}

// Gives Reader::Enum a plain function of the exact pointer type it expects; the type of out
// selects the Parse that is called.
bool ParseCode(const std::string& n, MaxSdkBase::ErrorCode& out) {
    return Parse(n, out);
}
bool ParseStatus(const std::string& n, DependencyStatus& out) {
    return Parse(n, out);
}

// Overwrites only the keys present in the object, so b must already hold the values to fall back
// on. ReadPlan relies on this when it lays an outcome over the base.
void ReadBehaviour(Reader& r, MaxAdBehaviour& b) {
    r.Get("fill", b.fill);
    r.Enum("loadError", b.loadError, ParseCode);
    r.Get("loadLatency", b.loadLatency);
    r.Get("displayFails", b.displayFails);
    r.Enum("displayError", b.displayError, ParseCode);
    r.Get("showDuration", b.showDuration);
    r.Get("click", b.click);
    r.Enum("reward", b.reward, ParseReward);
    r.Get("rewardLabel", b.rewardLabel);
    r.Get("rewardAmount", b.rewardAmount);
    r.Get("revenue", b.revenue);
    r.Get("networkName", b.networkName);
    r.Get("placement", b.placement);
    r.Get("adFormat", b.adFormat);
    r.Get("refreshInterval", b.refreshInterval);
}

// The AdMob overload; ReadPlan picks between the two by the plan's behaviour type.
void ReadBehaviour(Reader& r, AdMobAdBehaviour& b) {
    r.Get("fill", b.fill);
    r.Get("loadErrorCode", b.loadErrorCode);
    r.Get("loadErrorMessage", b.loadErrorMessage);
    r.Get("loadLatency", b.loadLatency);
    r.Get("showFails", b.showFails);
    r.Get("showErrorCode", b.showErrorCode);
    r.Get("showErrorMessage", b.showErrorMessage);
    r.Get("showDuration", b.showDuration);
    r.Get("click", b.click);
    r.Enum("reward", b.reward, ParseReward);
    r.Get("rewardType", b.rewardType);
    r.Get("rewardAmount", b.rewardAmount);
    r.Get("paidMicros", b.paidMicros);
    r.Get("currencyCode", b.currencyCode);
    r.Get("adSourceName", b.adSourceName);
    r.Get("responseId", b.responseId);
}

// A format's plan; its "units" go into the flat per-unit map, each starting from this plan.
template <class B>
void ReadPlan(Reader& r, AdPlan<B>& plan, std::map<std::string, AdPlan<B>>& units) {
    // The base must be complete before outcomes and units copy it. The order of calls here decides
    // that, not the order of keys in the file.
    ReadBehaviour(r, plan.base);
    r.Get("fillRate", plan.fillRate);
    if (r.Has("outcomes")) {
        const Json& list = r.At("outcomes");
        if (!list.is_array()) throw BadSettings(r.Path("outcomes") + " must be a list");
        // A unit arrives with its format's outcomes, and its own list replaces them: a format with
        // two outcomes and a unit with one leaves that unit with one.
        plan.outcomes.clear();
        for (std::size_t i = 0; i < list.size(); ++i) {
            // Each entry starts from the base, not from the entry before it. With "fill" true in
            // the base, [{"fill": false}, {}] gives one failing load, then one that fills.
            B b = plan.base;
            Reader entry(list[i], r.Path("outcomes") + "[" + std::to_string(i) + "]", r.Warnings());
            ReadBehaviour(entry, b);
            plan.outcomes.push_back(b);
        }
    }
    if (r.Has("units")) {
        const Json& map = r.At("units");
        if (!map.is_object()) throw BadSettings(r.Path("units") + " must be an object");
        const AdPlan<B> format = plan;
        for (auto& [id, value] : map.items()) {
            AdPlan<B> unit = format;
            Reader ur(value, r.Path("units") + "." + id, r.Warnings());
            // Units nested inside a unit are still read and checked, so a bad value there fails
            // the load, but their plans end in this throwaway map.
            std::map<std::string, AdPlan<B>> ignored;
            ReadPlan(ur, unit, ignored);
            // The map is keyed by id alone and shared by the formats of one SDK. If the same id
            // appears under two formats, the one read later wins.
            units[id] = unit;
        }
    }
}

// Absent or null gives no error. Any object gives one, even {}, which keeps FormError's own
// default code and message.
std::optional<FormError> ReadFormError(Reader& r, const char* key) {
    if (!r.Has(key)) return std::nullopt;
    FormError e;
    r.Object(key, [&](Reader& er) {
        er.Get("code", e.ErrorCode);
        er.Get("message", e.Message);
    });
    return e;
}

// Used for slotDefaults and for single slots alike; keys not given keep what s already holds.
void ReadSlot(Reader& r, NativeSlotSettings& s) {
    r.Get("loadStatus", s.loadStatus);
    r.Get("revenueStatus", s.revenueStatus);
    r.Get("title", s.title);
    r.Get("install", s.install);
    r.Get("body", s.body);
    r.Get("advertiser", s.advertiser);
    r.Get("icon", s.icon);
    r.Get("imageContent", s.imageContent);
    r.Get("adChoices", s.adChoices);
    r.Get("ratingImage", s.ratingImage);
    r.Get("revenue", s.revenue);
    r.Get("networkName", s.networkName);
    r.Get("placement", s.placement);
    r.Get("starRating", s.starRating);
    r.Get("adsLoaderId", s.adsLoaderId);
}

// Walks the whole settings tree. Sections are read in the order written here, whatever their order
// in the file.
void Read(Reader& r, SimulatorSettings& s) {
    r.Get("seed", s.seed);
    r.Object("mediation", [&](Reader& m) {
        auto& x = s.mediation;
        m.Get("initLatency", x.initLatency);
        m.Get("initCompletes", x.initCompletes);
        m.Get("screenDensity", x.screenDensity);
        // The five formats share x.units, so with one id under both "interstitial" and "mrec" the
        // "mrec" plan stays.
        m.Object("interstitial", [&](Reader& p) { ReadPlan(p, x.interstitial, x.units); });
        m.Object("rewarded", [&](Reader& p) { ReadPlan(p, x.rewarded, x.units); });
        m.Object("appOpen", [&](Reader& p) { ReadPlan(p, x.appOpen, x.units); });
        m.Object("banner", [&](Reader& p) { ReadPlan(p, x.banner, x.units); });
        m.Object("mrec", [&](Reader& p) { ReadPlan(p, x.mrec, x.units); });
    });
    r.Object("consent", [&](Reader& c) {
        auto& x = s.consent;
        c.Get("updateLatency", x.updateLatency);
        x.updateError = ReadFormError(c, "updateError");
        c.Get("formRequired", x.formRequired);
        x.formLoadError = ReadFormError(c, "formLoadError");
        c.Enum("formAnswer", x.formAnswer, ParseAnswer);
        c.Get("formAnswerAfter", x.formAnswerAfter);
    });
    r.Object("admob", [&](Reader& a) {
        auto& x = s.admob;
        a.Get("initLatency", x.initLatency);
        a.Get("initCompletes", x.initCompletes);
        a.Object("banner", [&](Reader& p) { ReadPlan(p, x.banner, x.units); });
        a.Object("interstitial", [&](Reader& p) { ReadPlan(p, x.interstitial, x.units); });
        a.Object("rewarded", [&](Reader& p) { ReadPlan(p, x.rewarded, x.units); });
        a.Object("appOpen", [&](Reader& p) { ReadPlan(p, x.appOpen, x.units); });
    });
    r.Object("firebase", [&](Reader& f) {
        auto& x = s.firebase;
        f.Enum("dependencyStatus", x.dependencyStatus, ParseStatus);
        f.Get("dependencyLatency", x.dependencyLatency);
        f.Get("remoteConfigAvailable", x.remoteConfigAvailable);
        f.Get("fetchLatency", x.fetchLatency);
        f.Get("fetchFaults", x.fetchFaults);
        f.Get("fetchError", x.fetchError);
        f.Get("activateLatency", x.activateLatency);
        f.Get("echoAnalytics", x.echoAnalytics);
        if (f.Has("values")) {
            // The keys here are free names, so no Reader is used and none of them is reported as
            // unknown.
            const Json& values = f.At("values");
            if (!values.is_object()) throw BadSettings(f.Path("values") + " must be an object");
            // Records may be written as JSON in the file; the SDK hands them out as text.
            for (auto& [key, value] : values.items())
                x.values[key] = value.is_string() ? value.get<std::string>() : value.dump();
        }
    });
    r.Object("attribution", [&](Reader& a) {
        a.Get("startLatency", s.attribution.startLatency);
        a.Get("logMessages", s.attribution.logMessages);
    });
    r.Object("android", [&](Reader& a) {
        auto& x = s.android;
        a.Get("hostActivityFails", x.hostActivityFails);
        a.Get("grantedPermissions", x.grantedPermissions);
        a.Get("grantOnRequest", x.grantOnRequest);
        a.Get("permissionLatency", x.permissionLatency);
        a.Object("torch", [&](Reader& t) {
            t.Get("present", x.torch.present);
            t.Get("apiLevel", x.torch.apiLevel);
            t.Get("hasTorch", x.torch.hasTorch);
        });
        a.Object("nativeAds", [&](Reader& n) {
            auto& na = x.nativeAds;
            n.Get("present", na.present);
            n.Get("adUnitId", na.adUnitId);
            n.Get("layoutId", na.layoutId);
            // Must come before the slots, which start as copies of these defaults.
            n.Object("slotDefaults", [&](Reader& d) { ReadSlot(d, na.slotDefaults); });
            if (n.Has("slots")) {
                const Json& slots = n.At("slots");
                if (!slots.is_object()) throw BadSettings(n.Path("slots") + " must be an object");
                for (auto& [key, value] : slots.items()) {
                    int slot = 0;
                    try {
                        std::size_t used = 0;
                        slot = std::stoi(key, &used);
                        // stoi stops at the first character that is no digit: for "1x" it returns
                        // 1 with used at 1, while the key's size is 2, so the key is refused. Text
                        // without a number, or one too large for int, makes stoi throw, and all
                        // three cases end in the same message.
                        if (used != key.size()) throw std::invalid_argument(key);
                    } catch (const std::exception&) {
                        throw BadSettings(n.Path("slots") + ": slot \"" + key + "\" is not a number");
                    }
                    NativeSlotSettings settings = na.slotDefaults;
                    Reader sr(value, n.Path("slots") + "." + key, n.Warnings());
                    ReadSlot(sr, settings);
                    // Keys that give the same number, such as "1" and "01", share one entry, and
                    // the later one replaces the earlier.
                    na.slots[slot] = settings;
                }
            }
        });
    });
    r.Object("application", [&](Reader& a) {
        auto& x = s.application;
        a.Get("identifier", x.identifier);
        a.Get("version", x.version);
        a.Enum("reachability", x.reachability, ParseReachability);
        a.Get("realReachabilityCheck", x.realReachabilityCheck);
        a.Get("routeTable", x.routeTable);
        a.Get("deviceUniqueIdentifier", x.deviceUniqueIdentifier);
    });
}
}  // namespace

// On failure only error is written; out and warnings keep what the caller had in them. Exceptions
// other than BadSettings pass through to the caller.
bool SimulatorSettings::FromJson(const nlohmann::ordered_json& json, SimulatorSettings& out,
                                 std::string& error, std::vector<std::string>* warnings) {
    std::vector<std::string> local;
    SimulatorSettings s;
    try {
        // The root Reader must be destroyed before local is handed over, since its destructor adds
        // the unknown top-level keys. The end of the try block takes care of that.
        Reader r(json, "", local);
        Read(r, s);
    } catch (const BadSettings& e) {
        error = e.what();
        return false;
    }
    if (warnings) *warnings = std::move(local);
    out = std::move(s);
    return true;
}

// Adds three failures of its own before FromJson runs: a file that can't be opened, text that is
// not JSON, and nesting that is too deep.
bool SimulatorSettings::LoadFile(const std::string& path, SimulatorSettings& out, std::string& error,
                                 std::vector<std::string>* warnings) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    // Far deeper than any settings; the values under "firebase" are written out as text
    // recursively, and a file nested thousands deep would run that off the stack.
    constexpr int kMaxDepth = 100;
    bool tooDeep = false;
    nlohmann::ordered_json json;
    try {
        // Returning true keeps every element, so the callback only observes and parsing runs to
        // the end. A depth of 100 passes and 101 sets the flag.
        json = nlohmann::ordered_json::parse(in, [&](int depth, nlohmann::ordered_json::parse_event_t, Json&) {
            if (depth > kMaxDepth) tooDeep = true;
            return true;
        });
    } catch (const nlohmann::json::exception& e) {
        error = path + " is not valid JSON: " + e.what();
        return false;
    }
    // Has to be checked before FromJson, which is where the recursive dump of the "firebase"
    // values happens.
    if (tooDeep) {
        error = path + " is nested more than " + std::to_string(kMaxDepth) + " deep";
        return false;
    }
    return FromJson(json, out, error, warnings);
}

}  // namespace engine::sdk
