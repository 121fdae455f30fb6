#pragma once
// The compass. Switch it on first: headings read 0 while it is off, and a
// change of the switch shows from the next frame's snapshot.
namespace engine {

struct Compass {
    bool enabled = false;
    // Written by the engine each frame.
    float magneticHeading = 0;  // degrees from magnetic north, 0..360
    float trueHeading = 0;      // degrees from geographic north, 0..360
};

}  // namespace engine
