#pragma once
// The player's input turned into a frog body's operations: "Jump" going down this frame jumps,
// then "Fire1" going down this frame fires the body's animator's "Eat" trigger directly; at every
// physics step "Vertical" and "Horizontal" go to the body's Move, forward first, turn second.
// One shape for every frog body; the input behaviours name the body they drive.
//
// The input is the engine's named buttons and axes, read through the touch layer, which gives
// exactly those (keyboard, gamepad, scripted input) and adds the on-screen stick and buttons that
// drive the same names, so a frog can be played on a phone too.
#include "engine/anim/animator_component.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "kits/frog/frog_links.h"
#include "kits/touch/touch_input.h"

namespace frogs {

template <class Body>
class FrogUserControl : public cr::Behaviour, public frogkit::FrogControl {
public:
    /// Working state: the frog body on this object, found at the first-run step.
    cr::Ref<Body> frogCharacter;

    void onStart() override { frogCharacter = cr::Ref<Body>(object().template getComponent<Body>()); }

    void onFrame() override {
        const cr::TouchInput in = cr::TouchInput::of(world());
        if (in.getKeyDown("Jump")) frogCharacter->Jump();
        if (in.getKeyDown("Fire1")) frogCharacter->object().template require<cr::Animator>().setTrigger("Eat");
    }

    void onPhysicsStep() override {
        const cr::TouchInput in = cr::TouchInput::of(world());
        frogCharacter->Move(in.getAxis("Vertical"), in.getAxis("Horizontal"));
    }

    void setDriven(bool on) override {
        // A frog let go of stands still rather than hopping on with the last input it had.
        if (!on && frogCharacter) frogCharacter->Move(0, 0);
        setEnabled(on);
    }
};

}  // namespace frogs
