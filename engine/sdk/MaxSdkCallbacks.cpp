/*
 * Drops subscribers event by event, so an event added to one of the structs must also be added to
 * its Clear.
 */
#include "engine/sdk/MaxSdkCallbacks.h"

namespace engine::sdk {

void MaxFullscreenAdEvents::Clear() {
    OnAdLoadedEvent.Clear();
    OnAdLoadFailedEvent.Clear();
    OnAdDisplayedEvent.Clear();
    OnAdDisplayFailedEvent.Clear();
    OnAdClickedEvent.Clear();
    OnAdHiddenEvent.Clear();
    OnAdRevenuePaidEvent.Clear();
}

// Hides the base version rather than overriding it: called through a MaxFullscreenAdEvents
// reference, Clear would leave the reward handlers in place.
void MaxRewardedAdEvents::Clear() {
    MaxFullscreenAdEvents::Clear();
    OnAdReceivedRewardEvent.Clear();
}

void MaxAdViewEvents::Clear() {
    OnAdLoadedEvent.Clear();
    OnAdLoadFailedEvent.Clear();
    OnAdClickedEvent.Clear();
    OnAdRevenuePaidEvent.Clear();
    OnAdExpandedEvent.Clear();
    OnAdCollapsedEvent.Clear();
}

void MaxSdkCallbacks::ClearAll() {
    OnSdkInitializedEvent.Clear();
    Interstitial.Clear();
    Rewarded.Clear();
    AppOpen.Clear();
    Banner.Clear();
    MRec.Clear();
}

}  // namespace engine::sdk
