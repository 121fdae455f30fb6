#pragma once
// An on/off switch flipped by a click; graphic (a check mark) is shown while on.
#include "engine/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
  public:
    Ref<Graphic> graphic;
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);  // raises onValueChanged when it changes
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(PointerEventData& data) override;
    void Awake() override;

  private:
    void UpdateGraphic();
    bool isOn_ = true;
};

}  // namespace engine
