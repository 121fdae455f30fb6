#pragma once
// The consent form: shown only when the consent information says one is
// required; answers from the SDK queue once the player has dealt with it.
#include "engine/sdk/ConsentTypes.h"

namespace engine::sdk {

class ConsentForm {
  public:
    static void LoadAndShowConsentFormIfRequired(FormErrorCallback onFormDismissed);
};

}  // namespace engine::sdk
