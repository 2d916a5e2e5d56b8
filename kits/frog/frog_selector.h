#pragma once
// Switches which frog the player drives and the follow camera watches. Each frog is an object
// with an input behaviour (a FrogControl) and a viewpoint for the camera; the chosen one's input is
// on, every other's off. It also tunes each frog's jump at the start.
#include "engine/core/component.h"
#include "engine/core/ref.h"

#include <string>
#include <vector>

namespace cr {
class SceneObject;
class TypeRegistry;
}  // namespace cr

namespace frogkit {

class FrogSelector : public cr::Behaviour {
public:
    /// The frogs, in the order the switch goes through them.
    std::vector<cr::Ref<cr::SceneObject>> frogs;
    /// The camera's viewpoint for each frog (same order).
    std::vector<cr::Ref<cr::SceneObject>> viewpoints;
    /// The object whose follow camera is pointed at the chosen frog's viewpoint.
    cr::Ref<cr::SceneObject> followCamera;
    /// Jump speed given to each frog's body at the start (same order); 0 leaves the body's own.
    std::vector<float> jumpSpeeds;
    /// Names shown on `label` for each frog (same order).
    std::vector<std::string> names;
    /// A text that shows the chosen frog's name; optional.
    cr::Ref<cr::SceneObject> label;
    /// The named button (or on-screen button key) that goes to the next frog.
    std::string switchButton = "Switch";
    /// Index of the frog driven now.
    int selected = 0;

    static void describe(cr::TypeRegistry& registry);

    void onStart() override;
    /// The switch button going down goes to the next frog.
    void onFrame() override;

    /// The next frog in the list, after the last the first.
    void Next();
    /// Drives frog `index` (out of range: ignored, with an error in the log).
    void Select(int index);
};

}  // namespace frogkit
