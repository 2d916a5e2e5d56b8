#pragma once
// The input state of one frame: keys, named buttons and axes, touches and the pointer, the device's
// tilt. Devices (SDL, the touch layer, input scripts) write into it; game code reads it.
#include "engine/core/world_part.h"
#include "engine/math/math.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace cr {

/// A world's input state is its part (World::input()); a test or tool may also keep one of its own.
class Input : public WorldPart {
public:
    /// Moves this frame's edges into the past; devices then report the new frame's changes.
    void beginFrame();
    /// Frame step 2: the world moves the edges before the devices report.
    void beginInput(World&) override { beginFrame(); }

    // Keys by lower-case name: "a", "space", "escape", "left", "f1", "1" ...
    void setKey(std::string_view key, bool down);
    bool getKey(std::string_view key) const;
    bool getKeyDown(std::string_view key) const;
    bool getKeyUp(std::string_view key) const;

    // Named buttons ("Jump", "Fire1") and axes ("Horizontal", "Vertical") are set by the device
    // layer from its bindings; a held override (input scripts, the touch layer) wins while set.
    void setButton(std::string_view name, bool down);
    bool getButton(std::string_view name) const;
    bool getButtonDown(std::string_view name) const;
    bool getButtonUp(std::string_view name) const;
    /// Axis value in [-1, 1] as the devices see it this frame.
    void setAxis(std::string_view name, float value);
    /// A value that holds until changed or cleared, and wins over the devices (input scripts).
    void setAxisOverride(std::string_view name, float value);
    void clearAxisOverride(std::string_view name);
    /// The override when one is set, else the device value; 0 for an axis nobody set.
    float getAxis(std::string_view name) const;
    /// The override alone, when one is set (the touch layer mixes it with its own sources).
    bool axisOverride(std::string_view name, float& value) const;

    /// Device tilt as acceleration in g along the device's x (right), y (up), z (out of the screen).
    Vec3 tilt() const { return tilt_; }
    void setTilt(const Vec3& t) { tilt_ = t; }

    // The pointer (mouse or first touch), in window pixels, origin top left.
    void setPointer(const Vec2& pos, bool down);
    Vec2 pointerPosition() const { return pointer_; }
    bool pointerHeld() const { return pointerDown_; }
    bool pointerPressed() const { return pointerDown_ && !pointerWasDown_; }
    bool pointerReleased() const { return !pointerDown_ && pointerWasDown_; }

    // Pointer lock and visibility (applied by the window layer).
    void setPointerLocked(bool on) { pointerLocked_ = on; }
    bool pointerLocked() const { return pointerLocked_; }
    void setPointerVisible(bool on) { pointerVisible_ = on; }
    bool pointerVisible() const { return pointerVisible_; }

    // Touches by finger id, in window pixels. The first finger down also drives the pointer.
    struct Touch { long long id; Vec2 position; bool began; };
    void setTouch(long long id, const Vec2& pos, bool down);
    const std::vector<Touch>& touches() const { return touches_; }

    // Gamepad stick axes by name (leftx, lefty, rightx, righty), -1..1, up positive.
    void setPadAxis(const std::string& name, float v) { padAxes_[name] = v; }
    float padAxis(const std::string& name) const {
        auto it = padAxes_.find(name);
        return it == padAxes_.end() ? 0.0f : it->second;
    }

    // Typed text: what the keyboard (or a touch keyboard) typed this frame, as UTF-8, after the
    // platform's layout and composition; input scripts type it too. Editing keys (backspace,
    // arrows, return) stay keys.
    void addTypedText(std::string_view utf8) { typed_ += utf8; }
    const std::string& typedText() const { return typed_; }
    /// A text field has the focus: the window layer turns the platform's text input on (on a phone
    /// that shows the touch keyboard) while this is set, and off when it is cleared.
    void setTextInputWanted(bool on) { textInputWanted_ = on; }
    bool textInputWanted() const { return textInputWanted_; }

    /// Every key held now (for the inspector and tests).
    std::vector<std::string> heldKeys() const;

private:
    struct Edge { bool now = false, before = false; };
    std::unordered_map<std::string, Edge> keys_;
    std::unordered_map<std::string, Edge> buttons_;
    std::unordered_map<std::string, float> axes_;
    std::unordered_map<std::string, float> axisOverrides_;
    std::unordered_map<std::string, float> padAxes_;
    std::vector<Touch> touches_;
    Vec3 tilt_{0, 0, -1};
    Vec2 pointer_{0};
    bool pointerDown_ = false, pointerWasDown_ = false;
    bool pointerLocked_ = false, pointerVisible_ = true;
    std::string typed_;
    bool textInputWanted_ = false;
};

}  // namespace cr
