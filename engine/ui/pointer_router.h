#pragma once
// Turns the input state's pointer and touches into presses, moves and releases of UI pointer
// targets. Each finger is its own contact, so a thumb on the stick and another on the jump button
// work together; the mouse (and scripted clicks) is one more contact, used while no finger is down.
//
// Edges are found by comparing with what the router saw last frame, not with the input state's own
// edge flags, so a press is seen whichever order the devices and the UI poll in.
#include "engine/core/ref.h"
#include "engine/math/math.h"
#include "engine/ui/ui_layout.h"

#include <map>
#include <optional>

namespace cr {
class Input;
}

namespace cr::ui {

class PointerRouter {
public:
    /// One frame of routing against `layout`.
    void route(const Input& in, const UiLayout& layout);
    /// Lets go of every contact (targets get pointerCancel).
    void cancelAll();
    /// Contacts down now, and those of them that a target owns.
    int contactsDown() const { return static_cast<int>(fingers_.size()) + (mouse_ ? 1 : 0); }

private:
    struct Track {
        // Spelled out: clang (the fuzz build, the phone's toolchain) cannot yet see default member
        // initialisers of a nested class when the optional below asks whether it can be made.
        Track() : position(0) {}
        Ref<Component> target;  // none: the press landed on nothing that takes it
        Vec2 position;
    };
    void press(long long id, const Vec2& p, const UiLayout& layout, Track& t);
    void move(long long id, const Vec2& p, const UiLayout& layout, Track& t);
    void release(long long id, const Vec2& p, const UiLayout& layout, Track& t);
    /// Drops the target of a contact whose target is no longer drawn or switched on.
    void checkStillThere(long long id, const UiLayout& layout, Track& t);

    std::map<long long, Track> fingers_;
    std::optional<Track> mouse_;
};

}  // namespace cr::ui
