/*
 * Runs the game in a window: each turn of the loop handles SDL events, steps the engine by the
 * real time passed, renders in software and copies the picture to the window. Open plugs SDL into
 * the engine's input, sound, haptics and link hooks, and Close unplugs them before the SDL objects
 * go. Those hooks point back into Impl, so the two must stay in step. Focus changes pause and
 * resume the engine, and while unfocused the loop only waits and handles events.
 */
#include "app/Desktop.h"

#include <SDL2/SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/SdlAudioOutput.h"
#include "app/SdlInputSource.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/audio/AudioMixer.h"
#include "engine/fx/Haptics.h"
#include "engine/input/Input.h"
#include "engine/render/AppSettings.h"
#include "engine/renderer/Rasterizer.h"
#include "engine/renderer/SoftwareRenderer.h"
#include "engine/sdk/AdMobSimulator.h"
#include "engine/sdk/ApplicationSimulator.h"

// Passed to the spawned opener so that it sees the same display and session variables as this
// process.
extern char** environ;

namespace app {

namespace {

// Links go to the desktop's opener, with the URL as one argument and no shell.
std::vector<pid_t>& Children() {
    // Openers started and not yet reaped. OpenWithDesktop adds to the list and ReapChildren takes
    // from it.
    static std::vector<pid_t> pids;
    return pids;
}

void OpenWithDesktop(const std::string& url) {
    // Links with other schemes are dropped without a message. The prefix also means the argument
    // can't begin with a dash and be read as an option.
    if (!(url.starts_with("http://") || url.starts_with("https://") || url.starts_with("market://"))) return;
    std::string prog = "xdg-open";
    std::vector<char*> argv{prog.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv.data(), environ) == 0)
        Children().push_back(pid);
    else
        engine::Debug::LogWarning("Could not start xdg-open for a link");
}

void ReapChildren() {
    // waitpid returns 0 while a child still runs, and its pid or -1 once there is nothing left to
    // wait for; both of the latter drop the entry. Without this, finished openers would stay as
    // zombies until the app ends. WNOHANG keeps the frame from waiting on them.
    std::erase_if(Children(), [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

// One pulse at a time: a new one overwrites the old. `until` is a moment on the
// realtimeSinceStartup clock, and the initial -1 is already past, so nothing is drawn before the
// first pulse.
struct Flash {
    double until = -1;
    engine::Color color;
};

// Only red, green and blue matter here, as DrawFlash works out its own alpha.
engine::Color FlashColor(engine::HapticKind k) {
    using engine::HapticKind;
    switch (k) {
        case HapticKind::Success:
            return {0.3f, 1, 0.4f, 1};
        case HapticKind::Failure:
            return {1, 0.25f, 0.25f, 1};
        case HapticKind::Warning:
            return {1, 0.7f, 0.2f, 1};
        case HapticKind::Heavy:
            return {1, 0.45f, 0.3f, 1};
        case HapticKind::Medium:
            return {1, 0.9f, 0.4f, 1};
        default:
            return {1, 1, 1, 1};
    }
}

}  // namespace

struct Desktop::Impl {
    engine::Engine& engine;
    Screenshots& shots;
    double maxSeconds;
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = nullptr;
    SDL_Texture* texture = nullptr;
    engine::SoftwareRenderer renderer;
    std::shared_ptr<SdlInputSource> input;
    Flash flash;
    bool focused = true;
    bool audioInit = false;

    Impl(engine::Engine& e, Screenshots& s, double max) : engine(e), shots(s), maxSeconds(max) {}

    // Window pixels to screen pixels (origin bottom left), through the letterboxed picture.
    engine::Vector2 ToScreen(int wx, int wy) const {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        float aspect = static_cast<float>(renderer.width()) / renderer.height();
        float vw = static_cast<float>(ww), vh = static_cast<float>(wh);
        if (vw / vh > aspect)
            vw = vh * aspect;
        else
            vh = vw / aspect;
        float ox = (ww - vw) * 0.5f, oy = (wh - vh) * 0.5f;
        float u = std::clamp((wx + 0.5f - ox) / vw, 0.f, 1.f), v = std::clamp((wy + 0.5f - oy) / vh, 0.f, 1.f);
        return {u * engine::Screen::width, (1.f - v) * engine::Screen::height};
    }

    // A false return can leave some objects made and others null; Run then calls Close, which
    // copes with both. Missing sound is only a warning, and the run goes on silently.
    bool Open() {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            engine::Debug::LogError(engine::Cat("No window: ", SDL_GetError()));
            return false;
        }
        audioInit = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (!audioInit) engine::Debug::LogWarning(engine::Cat("No sound: ", SDL_GetError()));
        window = SDL_CreateWindow("toybox", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWindowWidth, kWindowHeight,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window) {
            engine::Debug::LogError(engine::Cat("No window: ", SDL_GetError()));
            return false;
        }
        // Falls back to SDL's software renderer where no accelerated one can be made.
        sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (!sdl) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (!sdl) {
            engine::Debug::LogError(engine::Cat("No window renderer: ", SDL_GetError()));
            return false;
        }
        // SDL reads this hint when a texture is created, so it has to be set before
        // SDL_CreateTexture.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        // SDL now scales the picture to the window with its aspect kept, leaving borders where the
        // shapes differ.
        SDL_RenderSetLogicalSize(sdl, renderer.width(), renderer.height());
        texture = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, renderer.width(),
                                    renderer.height());
        if (!texture) {
            engine::Debug::LogError(engine::Cat("No window texture: ", SDL_GetError()));
            return false;
        }
        engine::Debug::Log(engine::Cat("Window open: ", kWindowWidth, " x ", kWindowHeight, " (picture ",
                                       renderer.width(), " x ", renderer.height(), ")"));

        // The callback holds this Impl, which is why Close takes the source away from Input.
        input = std::make_shared<SdlInputSource>([this](int x, int y) { return ToScreen(x, y); });
        engine::Input::SetSource(input);
        if (audioInit)
            if (auto* mixer = engine::AudioMixer::Current()) mixer->SetOutput(std::make_unique<SdlAudioOutput>());
        if (auto* h = engine::Haptics::Current())
            h->device = [this](engine::HapticKind k) {
                // 0.18 seconds is the pulse length, and DrawFlash divides by the same number for
                // its fade; change both together.
                flash = {engine::Time::realtimeSinceStartup + 0.18, FlashColor(k)};
            };
        engine::sdk::ApplicationSimulator::SetUrlOpener(&OpenWithDesktop);
        return true;
    }

    void Close() {
        // Everything that talks to SDL goes before SDL does.
        engine::sdk::ApplicationSimulator::SetUrlOpener(nullptr);
        // The haptics callback captures this Impl, so it must not outlive the window.
        if (auto* h = engine::Haptics::Current()) h->device = nullptr;
        if (auto* mixer = engine::AudioMixer::Current()) mixer->SetOutput(nullptr);
        engine::Input::SetSource(nullptr);
        input.reset();
        // Children go before parents: destroying the renderer also frees its textures, so the
        // texture handle would be dead if it came second. The null checks let this run after an
        // Open that stopped halfway.
        if (texture) SDL_DestroyTexture(texture);
        if (sdl) SDL_DestroyRenderer(sdl);
        if (window) SDL_DestroyWindow(window);
        texture = nullptr;
        sdl = nullptr;
        window = nullptr;
        // SDL stays loaded until the process ends: quitting it unloads the X11
        // and driver libraries, and leak reports from them then lose their names.
    }

    void SetFocus(bool on) {
        // Repeated focus events do nothing, so pause and resume stay paired.
        if (on == focused) return;
        focused = on;
        using engine::sdk::AdMobSimulator;
        using engine::sdk::AppState;
        if (!on) {
            // The key and button releases may go to another window from now on, so whatever is
            // held is let go here. Regaining focus undoes the engine calls in reverse order:
            // unpause first, then focus.
            input->ReleaseAll();
            engine.SetFocus(false);
            engine.SetPaused(true);
            AdMobSimulator::SetAppState(AppState::Background);
        } else {
            engine.SetPaused(false);
            engine.SetFocus(true);
            AdMobSimulator::SetAppState(AppState::Foreground);
        }
    }

    // A band along the edges fading out over the pulse.
    void DrawFlash(engine::FrameBuffer& fb) {
        double left = flash.until - engine::Time::realtimeSinceStartup;
        if (left <= 0) return;
        // Starts at 0.8 and falls in a straight line to 0; with 0.09 s left it is 0.4.
        float a = static_cast<float>(std::min(1.0, left / 0.18)) * 0.8f;
        int band = std::max(4, fb.width() / 28);
        const int W = fb.width(), H = fb.height();
        engine::ShadeOut c{flash.color.r, flash.color.g, flash.color.b, 0};
        for (int y = 0; y < H; ++y) {
            int dy = std::min(y, H - 1 - y);
            for (int x = 0; x < W; ++x) {
                int d = std::min({x, W - 1 - x, dy});
                if (d >= band) {
                    // Jumps over the untouched middle of the row. With W 720 the band is 25, so at
                    // x = 25 this sets 694 and the loop's ++x lands on 695, the first column of
                    // the right band (d = 24).
                    x = std::max(x, W - band - 1);
                    continue;
                }
                // Strongest at the outermost pixel and weaker with each one inwards.
                c.a = a * (1.f - static_cast<float>(d) / band);
                engine::Rasterizer::Blend(fb.data() + (static_cast<size_t>(y) * W + x) * 4, c);
            }
        }
    }

    // The picture as the window shows it, read back from the window.
    bool ReadBack(engine::FrameBuffer& out) {
        // The letterboxed picture, in the window's own pixels.
        SDL_Rect vp;
        float kx = 1, ky = 1;
        SDL_RenderGetViewport(sdl, &vp);
        SDL_RenderGetScale(sdl, &kx, &ky);
        // The viewport is in logical units and the scale turns it into window pixels: 720 x 1280
        // at 0.75 gives 540 x 960. A window with no area gives no picture, and Present then saves
        // the renderer's frame.
        int w = static_cast<int>(std::lround(vp.w * kx)), h = static_cast<int>(std::lround(vp.h * ky));
        if (w <= 0 || h <= 0) return false;
        out.Resize(w, h);
        return SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), static_cast<int>(out.pitch())) ==
               0;
    }

    void Present(bool wantShot, bool finalShot) {
        engine::FrameBuffer& fb = renderer.frame();
        // Drawn into the frame before the upload, so the pulse shows in the window and in
        // screenshots alike.
        DrawFlash(fb);
        SDL_UpdateTexture(texture, nullptr, fb.data(), static_cast<int>(fb.pitch()));
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        // Clearing to black also paints the borders that the copy leaves uncovered.
        SDL_RenderClear(sdl);
        SDL_RenderCopy(sdl, texture, nullptr, nullptr);
        if (wantShot || finalShot) {
            engine::FrameBuffer shot;
            // The read must come before SDL_RenderPresent, after which the back buffer's content
            // is undefined.
            const engine::FrameBuffer& src = ReadBack(shot) ? shot : fb;
            if (wantShot) shots.TakeDue(engine::Time::unscaledTime, src);
            if (finalShot) shots.TakeFinal(src);
        }
        SDL_RenderPresent(sdl);
    }

    int Run() {
        if (!Open()) {
            Close();
            return 1;
        }
        Uint64 freq = SDL_GetPerformanceFrequency();
        Uint64 last = SDL_GetPerformanceCounter();
        // Fixed for the whole run, unlike `last`: maxSeconds counts from here and includes time
        // spent in the background.
        const Uint64 start = last;
        bool running = true;
        while (running) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                if (e.type == SDL_QUIT) running = false;
                if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) SetFocus(false);
                if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) SetFocus(true);
                input->HandleEvent(e);
            }
            if (!running) break;
            Uint64 now = SDL_GetPerformanceCounter();
            double elapsed = static_cast<double>(now - start) / freq;
            if (maxSeconds > 0 && elapsed >= maxSeconds) break;
            ReapChildren();
            if (!focused) {
                // In the background the game does not run; the last picture stays.
                SDL_Delay(30);
                // Time spent unfocused is left out of the next dt; otherwise a minute away would
                // reach the game as one 60-second step.
                last = SDL_GetPerformanceCounter();
                continue;
            }
            // Measured from the start of one turn to the start of the next, so it includes the
            // previous turn's pacing delay.
            double dt = static_cast<double>(now - last) / freq;
            last = now;
            engine.Step(dt);
            renderer.Render();
            Present(shots.wantsFrames(engine::Time::unscaledTime), false);
            // Checked after Present, so the frame in which the game asks to quit is still shown.
            if (engine.quitRequested()) break;
            // Pace to the frame-rate target (a cap; 60 when the game sets none).
            int target = engine::AppSettings::targetFrameRate > 0 ? engine::AppSettings::targetFrameRate : 60;
            double frame = 1.0 / target;
            double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
            // Only the rest of the frame is waited, cut to whole milliseconds: at 60 a second with
            // 5 ms spent, 11.67 becomes 11. A frame that overran doesn't wait at all.
            if (spent < frame) SDL_Delay(static_cast<Uint32>((frame - spent) * 1000.0));
        }
        // The shot after the run: the last frame as the window showed it.
        renderer.Render();
        Present(false, true);
        Close();
        return 0;
    }
};

bool Desktop::Available() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    if (!(x && *x) && !(w && *w)) return false;
    // Run opens the window on this same video subsystem.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    return SDL_GetNumVideoDisplays() > 0;
}

Desktop::Desktop(engine::Engine& engine, Screenshots& shots, double maxSeconds)
    : impl_(std::make_unique<Impl>(engine, shots, maxSeconds)) {}

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
Desktop::~Desktop() = default;

int Desktop::Run() {
    return impl_->Run();
}

}  // namespace app
