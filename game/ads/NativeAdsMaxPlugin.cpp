/*
 * Forwards native-ad calls to a Java class and turns the answers into strings, numbers, textures
 * and callbacks. Awake opens the class, and the forwarding calls reach it through Plugin(), which
 * throws until that has happened; Start then hands over the host activity. Loading and showing
 * each send one request and start a coroutine that polls a status number until it means success,
 * failure or something unknown. Pictures come back as Base64 text and share one path that ends in
 * a new texture or the common placeholder.
 */
#include "game/ads/NativeAdsMaxPlugin.h"

#include <cstdint>
#include <vector>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"

// Decoding stays private to this file, so no other stb user can clash with it.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb_image.h>

namespace game {

using engine::Debug;

namespace {

// Standard Base64 with optional padding; whitespace is skipped. False on any other character.
bool DecodeBase64(const std::string& text, std::vector<unsigned char>& out) {
    // Gives the 6-bit value of one character, so 'a' is 26 and '0' is 52. The answer -1 marks a
    // character outside the alphabet, which includes the '-' and '_' of the URL variant.
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    out.clear();
    // An estimate that saves regrowth, not a limit: six unpadded characters reserve 3 bytes but
    // give 4, and push_back then grows the buffer.
    out.reserve(text.size() / 4 * 3);
    std::uint32_t bits = 0;
    int count = 0;
    bool padded = false;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        // Padding adds no bits. It only sets the flag that makes a later data character an error.
        if (c == '=') {
            padded = true;
            continue;
        }
        const int v = value(c);
        if (v < 0 || padded) return false;
        // Four characters fill 24 bits, which are cut into three bytes from the top. "TWFu" has
        // the values 19, 22, 5 and 46, which join to 0x4D616E, the bytes of "Man".
        bits = (bits << 6) | static_cast<std::uint32_t>(v);
        if (++count == 4) {
            out.push_back(static_cast<unsigned char>(bits >> 16));
            out.push_back(static_cast<unsigned char>(bits >> 8));
            out.push_back(static_cast<unsigned char>(bits));
            bits = 0;
            count = 0;
        }
    }
    // One character left over carries 6 bits, too few for a byte, so the text must have been cut
    // short.
    if (count == 1) return false;
    // Two characters left over hold 12 bits, of which the last 4 are filler: "TQ" gives 19 * 64 +
    // 16 = 1232, and 1232 >> 4 is 77, the letter M.
    if (count == 2) out.push_back(static_cast<unsigned char>(bits >> 4));
    if (count == 3) {
        out.push_back(static_cast<unsigned char>(bits >> 10));
        out.push_back(static_cast<unsigned char>(bits >> 2));
    }
    // Text made up of nothing but spaces or padding also counts as a failure, so the image reader
    // is not given an empty buffer.
    return !out.empty();
}

}  // namespace

// Opens the Java class before the instance check, because Plugin() depends on it. A second
// component asks for its whole game object to be destroyed and returns early, so the first one
// stays the shared instance.
void NativeAdsMaxPlugin::Awake() {
    androidJavaNativeAds.emplace(kPluginClass);
    if (instance_ && instance_.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance_ = this;  // one scene for the whole app: isDontDestroyOnLoad changes nothing
}

void NativeAdsMaxPlugin::Start() {
    // An error reading the host activity goes to the caller.
    InitNativeAdsPlugin(
        engine::sdk::AndroidJavaClass(kPlayerClass).GetStatic<engine::sdk::AndroidJavaObject>("currentActivity"));
}

// The one gate to the Java class: a call made before Awake ends in an exception instead of reading
// an empty optional. The polling coroutines pass through it as well.
const engine::sdk::AndroidJavaClass& NativeAdsMaxPlugin::Plugin() const {
    if (!androidJavaNativeAds) throw engine::sdk::AndroidJavaException("native-ads plugin class not open");
    return *androidJavaNativeAds;
}

void NativeAdsMaxPlugin::InitNativeAdsPlugin(const engine::sdk::AndroidJavaObject& activity) {
    Debug::Log("Call InitNativeAdsPlugin");
    Plugin().CallStatic("InitNativeAdsPlugin", activity);
}

// Success means no more than that the Java call returned. There is no polling here, and an
// exception from the call leaves before callInitSuccess runs.
void NativeAdsMaxPlugin::CreateNativeAds(int idAds, const std::string& idAdUnit, std::function<void()> callInitSuccess,
                                         std::function<void()> /*callError*/) {
    Plugin().CallStatic("CreateNativeAds", idAds, idAdUnit);
    if (callInitSuccess) callInitSuccess();
}

// Sends the request, then polls for its result. The callbacks are moved into the coroutine's
// by-value parameters, so they live on across its waits after this method has returned.
void NativeAdsMaxPlugin::LoadNativeAds(int idAds, std::function<void()> callInit, std::function<void()> callError) {
    Debug::Logf("Native Ads Max: Load Ads... : ", idAds);
    Plugin().CallStatic("LoadNativeAds", idAds);
    StartCoroutine(IELoadStatus(idAds, std::move(callInit), std::move(callError)));
}

// Polls without asking for a load, for a slot whose load was requested elsewhere.
void NativeAdsMaxPlugin::LoadNativeAdsStatus(int idAds, std::function<void()> callInit,
                                             std::function<void()> callError) {
    StartCoroutine(IELoadStatus(idAds, std::move(callInit), std::move(callError)));
}

// The last poll counts as a failure whatever it answers.
engine::Coroutine NativeAdsMaxPlugin::IELoadStatus(int idAds, std::function<void()> callInit,
                                                   std::function<void()> callError) {
    // Zero means still pending and keeps the loop going. A round waits 0.2 + 1 = 1.2 seconds, so
    // the limit of 50 polls gives up after about 60 seconds.
    int status = 0;
    int count = 0;
    while (status == 0) {
        co_await engine::WaitForSeconds(0.2);
        int answer = Plugin().CallStatic<int>("GetNativeLoadStatus", idAds);
        if (++count >= kLoadPollLimit) answer = 2;
        // The answer is read before this wait, so a callback runs about a second after the poll
        // that decided it.
        co_await engine::WaitForSeconds(1);
        switch (answer) {
            case 0:
                break;
            case 1:
                status = 1;
                if (callInit) callInit();
                break;
            case 2:
                status = 2;
                if (callError) callError();
                break;
            // An unknown answer ends the polling with neither callback run.
            default:
                co_return;
        }
    }
}

// callStart runs once the Java call has returned, before any revenue poll; the final outcome comes
// later through callSuccess or callError.
void NativeAdsMaxPlugin::OnShowAdsNative(int idAds, std::function<void()> callStart, std::function<void()> callSuccess,
                                         std::function<void()> callError) {
    Plugin().CallStatic("ShowAds", idAds);
    if (callStart) callStart();
    StartCoroutine(IERevenueStatus(idAds, std::move(callSuccess), std::move(callError)));
}

// Just the polling half of OnShowAdsNative. It still turns the slot's frame off when the outcome
// is known.
void NativeAdsMaxPlugin::CheckNativeAdsRevenue(int idAds, std::function<void()> callSuccess,
                                               std::function<void()> callError) {
    StartCoroutine(IERevenueStatus(idAds, std::move(callSuccess), std::move(callError)));
}

// Polls every 0.2 seconds, at most ten times, so an outcome is forced after about 2 seconds.
// Failure turns the frame off and destroys the ad, while success turns the frame off and keeps the
// ad. The callback comes last, when those calls have already been made.
engine::Coroutine NativeAdsMaxPlugin::IERevenueStatus(int idAds, std::function<void()> callSuccess,
                                                      std::function<void()> callError) {
    int count = 0;
    for (;;) {
        co_await engine::WaitForSeconds(0.2);
        ++count;
        int answer = Plugin().CallStatic<int>("GetNativeRevenueListenerStatus", idAds);
        // The tenth poll becomes a failure even if it answered 1.
        if (count >= kRevenuePollLimit) answer = 2;
        switch (answer) {
            case 2:
                Debug::Logf("Native Ads Max: Revenue Fail: ", idAds);
                ShowFrameLayout(idAds, false);
                DestroyNativeAds(idAds);
                if (callError) callError();
                co_return;
            case 1:
                Debug::Logf("Native Ads Max: Revenue Success: ", idAds);
                ShowFrameLayout(idAds, false);
                if (callSuccess) callSuccess();
                co_return;
            case 0:
                Debug::Logf("Native Ads Max: Check Revenue Listener: ", idAds, ": ", answer);
                break;
            // An unknown answer stops here without a callback, and the frame and the ad are left
            // as they were.
            default:
                Debug::Log("Case out");
                co_return;
        }
    }
}

void NativeAdsMaxPlugin::ShowFrameLayout(int idAds, bool isShow) {
    Plugin().CallStatic("ShowFrameLayout", idAds, isShow);
}

void NativeAdsMaxPlugin::DestroyNativeAds(int idAds) {
    Plugin().CallStatic("DestroyNativeAds", idAds);
}

void NativeAdsMaxPlugin::SetNativeLayout(int idAds) {
    Plugin().CallStatic("SetNativeLayout", idAds);
}

void NativeAdsMaxPlugin::ShowFrameTest() {
    Plugin().CallStatic("ShowFrameTest");
}

std::string NativeAdsMaxPlugin::GetTitleTxt(int idAds) {
    return Plugin().CallStatic<std::string>("GetTitleTxt", idAds);
}
std::string NativeAdsMaxPlugin::GetInstallTxt(int idAds) {
    return Plugin().CallStatic<std::string>("GetInstallTxt", idAds);
}
std::string NativeAdsMaxPlugin::GetBodyTxt(int idAds) {
    return Plugin().CallStatic<std::string>("GetBodyTxt", idAds);
}
std::string NativeAdsMaxPlugin::GetAdvertiserTxt(int idAds) {
    return Plugin().CallStatic<std::string>("GetAdvertiserTxt", idAds);
}

std::shared_ptr<engine::Texture2D> NativeAdsMaxPlugin::GetIcon(int idAds) {
    return ImageFromBase64(Plugin().CallStatic<std::string>("GetIcon", idAds));
}
std::shared_ptr<engine::Texture2D> NativeAdsMaxPlugin::GetImageContent(int idAds) {
    return ImageFromBase64(Plugin().CallStatic<std::string>("GetImageContent", idAds));
}
std::shared_ptr<engine::Texture2D> NativeAdsMaxPlugin::GetImageAdChoices(int idAds) {
    return ImageFromBase64(Plugin().CallStatic<std::string>("GetImageAdChoices", idAds));
}
// The rating as a picture; GetStarRatingDouble gives it as a number.
std::shared_ptr<engine::Texture2D> NativeAdsMaxPlugin::GetStarRating(int idAds) {
    return ImageFromBase64(Plugin().CallStatic<std::string>("GetRatingImage", idAds));
}

double NativeAdsMaxPlugin::GetAdRevenue(int idAds) {
    return Plugin().CallStatic<double>("GetRevenues", idAds);
}
std::string NativeAdsMaxPlugin::GetNetworkName(int idAds) {
    return Plugin().CallStatic<std::string>("GetNetworkNames", idAds);
}
std::string NativeAdsMaxPlugin::GetPlacement(int idAds) {
    return Plugin().CallStatic<std::string>("GetPlacement", idAds);
}
double NativeAdsMaxPlugin::GetStarRatingDouble(int idAds) {
    return Plugin().CallStatic<double>("GetStarRating", idAds);
}
int NativeAdsMaxPlugin::GetIdAdsLoaders(int idAds) {
    return Plugin().CallStatic<int>("GetIdAdsLoaders", idAds);
}
int NativeAdsMaxPlugin::GetIdLayoutNative() {
    return Plugin().CallStatic<int>("GetIdAdsLayout");
}
// Reads a static field of the Java class, so the value belongs to the class and not to one idAds
// slot.
std::string NativeAdsMaxPlugin::GetAdUnitID() {
    return Plugin().GetStatic<std::string>("adUnitId");
}

void NativeAdsMaxPlugin::StaticMethodFromAndroid() {
    Debug::Log("Static Method called from Android!");
}

// The checks run from cheap to costly: text length, Base64, image header, then pixels. A picture
// with too many pixels is thus refused before memory for them is taken. Failures return the shared
// texture2DNull itself, so callers must not change it, and get null if it was never set.
std::shared_ptr<engine::Texture2D> NativeAdsMaxPlugin::ImageFromBase64(const std::string& text) const {
    if (text.empty()) return texture2DNull;
    if (text.size() > kMaxImageTextLength) {
        Debug::LogWarning("Native ad image too large; placeholder used");
        return texture2DNull;
    }
    std::vector<unsigned char> bytes;
    int width = 0, height = 0, channels = 0;
    if (!DecodeBase64(text, bytes) ||
        !stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels) ||
        width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) {
        Debug::LogWarning("Native ad image unreadable; placeholder used");
        return texture2DNull;
    }
    // The last argument asks for four channels whatever the file holds, which lets the copy below
    // step 4 bytes per pixel.
    unsigned char* pixels =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!pixels) {
        Debug::LogWarning("Native ad image unreadable; placeholder used");
        return texture2DNull;
    }
    auto texture = engine::Texture2D::Create(1, 1);
    texture->Reinitialize(width, height);
    std::vector<engine::Color32> colors(static_cast<std::size_t>(width) * height);
    // Image files run from the top row; textures from the bottom one.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // With a height of 4, texture row 0 reads file row 3. The cast makes the index
            // arithmetic run in size_t.
            const unsigned char* p = pixels + (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
            colors[static_cast<std::size_t>(y) * width + x] = engine::Color32(p[0], p[1], p[2], p[3]);
        }
    // The decoder's buffer must be freed here; the colours have already been copied out of it.
    stbi_image_free(pixels);
    texture->SetPixels32(colors);
    texture->Apply();
    return texture;
}

// Replaces the button's listeners, so an object reused for another ad does not also report the old
// slot. A null object or one without a Button is ignored. The method text is kept as a bare
// pointer, so pass string literals, which last as long as the program.
void NativeAdsMaxPlugin::RegisterClick(engine::GameObject* obj, int idAds, const char* method) {
    auto* button = obj ? obj->GetComponent<engine::Button>() : nullptr;
    if (!button) return;
    // The listener holds a Ref, so a click after this component is gone does nothing.
    engine::Ref<NativeAdsMaxPlugin> self(this);
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([self, idAds, method] {
        if (auto* s = self.get()) s->Plugin().CallStatic(method, idAds);
    });
}

void NativeAdsMaxPlugin::RegisterIcon(engine::GameObject* obj, int idAds) {
    RegisterClick(obj, idAds, "RegisterIcon");
}
void NativeAdsMaxPlugin::RegisterBodyText(engine::GameObject* obj, int idAds) {
    RegisterClick(obj, idAds, "RegisterBodyText");
}
// The Java name differs from the C++ one here, as it does in RegisterAdChoces and
// RegisterStarRating, so keep the string when renaming.
void NativeAdsMaxPlugin::RegisterAdvertiserTxt(engine::GameObject* obj, int idAds) {
    RegisterClick(obj, idAds, "RegisterAdvertiser");
}
void NativeAdsMaxPlugin::RegisterTitle(engine::GameObject* obj, int idAds) {
    RegisterClick(obj, idAds, "RegisterTitle");
}
void NativeAdsMaxPlugin::RegisterImageContent(engine::GameObject* obj, int idAds) {
    RegisterClick(obj, idAds, "RegisterImageContent");
}
void NativeAdsMaxPlugin::RegisterInstall(engine::GameObject* obj, int idAds) {
    RegisterClick(obj, idAds, "RegisterInstall");
}
void NativeAdsMaxPlugin::RegisterAdChoces(engine::GameObject* obj, int idAds) {
    RegisterClick(obj, idAds, "RegisterAdChoices");
}
void NativeAdsMaxPlugin::RegisterStarRating(engine::GameObject* obj, int idAds) {
    RegisterClick(obj, idAds, "RegisterRating");
}

}  // namespace game
