/*
 * Passes the form request to ConsentSimulator, which decides whether a form is needed.
 */
#include "engine/sdk/ConsentForm.h"

#include "engine/sdk/ConsentSimulator.h"

namespace engine::sdk {

void ConsentForm::LoadAndShowConsentFormIfRequired(FormErrorCallback onFormDismissed) {
    ConsentSimulator::LoadAndShowForm(std::move(onFormDismissed));
}

}  // namespace engine::sdk
