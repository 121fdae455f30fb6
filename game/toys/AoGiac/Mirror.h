#pragma once
// The kaleidoscope fold, a camera image effect: segments of _repeat that drift (_offset)
// and roll (_roll) by themselves. The material is made on first use and handed to the
// camera, which draws its finished picture through it.
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/render/Material.h"

namespace game {

class Mirror : public engine::Component {
public:
    float velocitaOffset = 0;  // degrees per second
    float velocitaRoll = 0;    // degrees per second
    int _repeat = 0;           // segments
    float _offset = 0;         // degrees
    float _roll = 0;           // degrees
    bool _symmetry = false;
    std::string _shader;  // the fold's shader name
    std::shared_ptr<engine::Material> _material;

    void Update() override;
    // Runs after every script of the frame, just before the picture is drawn.
    void LateUpdate() override { OnRenderImage(); }
    void OnRenderImage();
};

}  // namespace game
