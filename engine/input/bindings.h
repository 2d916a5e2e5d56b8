#pragma once
// Named buttons and axes from keys and the gamepad, configured in assets/input.json:
//
//   { "buttons": { "Jump": ["space", "pad:a"], "Fire1": ["left ctrl", "mouse:left", "pad:x"] },
//     "axes": { "Horizontal": { "negative": ["a", "left"], "positive": ["d", "right"], "pad": "leftx" } } }
//
// Key names are the input state's lower-case names; "pad:NAME" is a gamepad button and an axis's
// "pad" a gamepad stick axis (leftx, lefty, rightx, righty; up on a stick is positive).
#include "engine/assets/json_doc.h"

#include <functional>
#include <string>
#include <vector>

namespace cr {

class Input;

struct InputBindings {
    struct Button {
        std::string name;
        std::vector<std::string> keys;
    };
    struct Axis {
        std::string name;
        std::vector<std::string> negative, positive;
        std::string padAxis;
        /// Stick values inside this magnitude count as 0.
        float deadZone = 0.2f;
    };
    std::vector<Button> buttons;
    std::vector<Axis> axes;

    /// Tells whether a keyboard key name is one the device layer reports ("space", "left ctrl").
    using KeyNameCheck = std::function<bool(const std::string& name)>;
    /// Reads the file form above; throws FileError, also at a "pad:" or "mouse:" name that no
    /// button has and, when `isKeyName` is given, at a key name it does not know.
    static InputBindings parse(const JsonDoc& doc, const KeyNameCheck& isKeyName = {});
    /// The bindings every build has when no file is given: arrows and WASD, space, ctrl and pad.
    static InputBindings defaults();

    /// Sets every bound button and axis of `in` from its keys and `padAxes` values this frame.
    void apply(Input& in) const;
};

}  // namespace cr
