#pragma once
// How a curve or clip continues outside its key range.
namespace engine {

enum class WrapMode {
    Default = 0,  // clips: the clip's own mode; curves: clamp
    Once = 1,
    Clamp = 1,
    Loop = 2,
    PingPong = 4,
    ClampForever = 8,
};

}  // namespace engine
