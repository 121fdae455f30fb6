#pragma once
// Toy fixture: the main scene booted to the home screen with one toy registered, the
// day's fortune cookie closed and the carousel held still, so the toy opens from its
// cell into a quiet screen. It also reads what toy tests check: sounds played, relax
// ticks, haptic pulses, errors since the toy opened, and what leaving the toy left
// behind compared with the home screen as it was before the toy opened.
#include <memory>
#include <string>

#include "game/toys/ToyRegistry.h"
#include "support/InputHelpers.h"
#include "support/MainSceneFixture.h"
#include "support/Storm.h"

namespace testsupport {

class ToyTest : public MainSceneTest {
  protected:
    void TearDown() override;

    // Registers the toy, boots to the home screen and captures it (call from SetUp).
    void BootWithToy(const std::string& id, const std::string& folder, game::ToyRegistry::Builder build);
    // Opens the toy from its cell and steps `frames`; errors count from there.
    bool OpenToy(int frames = 1);

    int ToyErrors() const { return ErrorCount() - errorsAtOpen_; }
    static int Played(const std::string& clip);
    static int Pulses();
    static int RelaxTicks();  // relax calls with a positive rate
    // Waits for the toy's sounds to be released, then lists what differs from the home
    // screen captured at boot (empty when nothing was left behind).
    std::string LeftBehind(double settleSeconds = 1);

    std::string toyId;
    std::unique_ptr<InputHelpers> input;
    Storm::HomeState home_;

  private:
    int errorsAtOpen_ = 0;
};

}  // namespace testsupport
