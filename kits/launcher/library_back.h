#pragma once
// The way back from a demo to the library launcher: a button in a corner of the screen (on a
// canvas of its own, above the demo's UI) and a key the demos leave free. Put it on any object of
// a demo scene; it builds its button when the scene starts.
#include "engine/core/component.h"
#include "engine/math/math.h"

#include <string>

namespace cr {

class TypeRegistry;

enum class ScreenCorner { TopLeft, TopRight, BottomLeft, BottomRight };

class LibraryBack : public Behaviour {
public:
    /// The scene to go to, by build-list name.
    std::string scene = "Library";
    /// The button's text.
    std::string label = "\u2190 Library";
    /// A key, by the input state's name, that goes back too; empty for none.
    std::string key = "backspace";
    /// A named button of input.json that goes back too (the gamepad's Back); empty for none.
    std::string button = "Library";
    /// Where the button sits; pick the corner the demo's own UI leaves free.
    ScreenCorner corner = ScreenCorner::TopLeft;
    /// The button's size, reference pixels of a 1280×720 canvas (96 high at least, for a finger).
    Vec2 size{220, 96};
    /// Canvas order of the button's canvas (above the demo's canvases).
    int sortOrder = 900;

    static void describe(TypeRegistry& registry);

    void onCreate() override;
    void onFrame() override;
    /// Loads `scene` (the button's click, and the key).
    void Back();

private:
    bool leaving_ = false;
};

}  // namespace cr
