#pragma once
// A back-and-forth drift along the object's own axes: floating logs, bobbing buoys, a lift. The
// velocity flips sign every `duration` seconds of scaled time.
//
// The turn is checked before the frame's time is counted, and the turning frame counts none, so each
// leg lasts `duration` plus one frame. With a steady frame time both legs are equal and the object
// comes back to where it started; with varying frame times it drifts a little, leg by leg.
#include "engine/core/component.h"

namespace cr {
class TypeRegistry;
}

namespace utility {

class UpDownObjectC : public cr::Behaviour {
public:
    /// World units per second along the object's own x, y and z axes; the signs flip at each turn.
    float moveX = 0;
    float moveY = 5;
    float moveZ = 0;
    /// Seconds between turns.
    float duration = 1;
    /// Working state: seconds counted since the last turn.
    float wait = 0;

    static void describe(cr::TypeRegistry& registry);

    void onFrame() override;
};

}  // namespace utility
