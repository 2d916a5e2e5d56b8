#pragma once
// The touch-input layer as game code sees it: virtual axes and keys that combine the on-screen
// controls with the keyboard, the gamepad and scripted input.
//
//   float h = TouchInput::of(world()).getAxis("Horizontal");
//   if (TouchInput::of(world()).getKeyDown(triggerKey)) ...
//
// An axis is the input state's override when one is set (input scripts win); otherwise the value
// of largest magnitude among the input state's device axis (WASD, arrows, gamepad stick, from the
// bindings) and every active on-screen stick that drives it. A key is held when an active touch
// button with that key is held, or the input state's button or key of that name is.
#include <string_view>

namespace cr {

class World;

class TouchInput {
public:
    static TouchInput of(World& world) { return TouchInput(world); }

    /// -1..1, up and right positive.
    float getAxis(std::string_view name) const;
    bool getKey(std::string_view name) const;
    /// Held now and not when this frame began.
    bool getKeyDown(std::string_view name) const;
    /// Held when this frame began and not now.
    bool getKeyUp(std::string_view name) const;

private:
    explicit TouchInput(World& world) : world_(world) {}
    bool heldBefore(std::string_view name) const;
    World& world_;
};

}  // namespace cr
