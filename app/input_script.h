#pragma once
// Scripted input for headless runs and tests: a JSON timeline whose entries apply at a frame number
// or at an unscaled time, through the same input state the devices write.
#include "engine/core/system.h"
#include "engine/input/bindings.h"
#include "engine/math/math.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace cr {

class JsonDoc;

class InputScript final : public System {
public:
    struct Entry {
        std::optional<long> frame;
        std::optional<double> t;
        enum class Kind { Click, Axis, Key, Button, Tilt, Text, Quit } kind = Kind::Quit;
        std::string name;  // click path, key or button name, typed text
        bool down = false;
        std::vector<std::pair<std::string, float>> axes;
        Vec3 tilt{0};
        bool done = false;
    };

    /// Reads a timeline file; throws FileError with the line and column of a bad entry.
    static InputScript load(const std::string& path);
    /// Reads a timeline already parsed; throws FileError.
    static InputScript parse(const JsonDoc& doc);

    /// The named buttons and axes that keys drive. A timeline that presses keys then reaches them as
    /// the keyboard does (Space is "Jump" too), headless or not; its own button entries hold over it.
    void setBindings(InputBindings bindings) { bindings_ = std::move(bindings); }

    void pollInput(World& world) override;
    const std::vector<Entry>& entries() const { return entries_; }

private:
    void apply(World& world, Entry& e);
    std::vector<Entry> entries_;
    // A click is a press on one frame and a release on the next.
    std::optional<Vec2> releasePending_;
    std::optional<InputBindings> bindings_;
    std::set<std::string> heldButtons_;  // held down by button entries
};

}  // namespace cr
