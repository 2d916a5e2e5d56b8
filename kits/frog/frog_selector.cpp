/*
 * Keeps one frog of a list under the player's control and moves the camera target and the name
 * label along with it. onStart and Next both go through Select, which alone changes selected. The
 * lists are matched by index, and the ones beside frogs may be shorter.
 */
#include "kits/frog/frog_selector.h"

#include "engine/core/log.h"
#include "engine/assets/field_codecs.h"
#include "engine/ui/text.h"
#include "kits/frog/frog_links.h"
#include "kits/touch/touch_input.h"

namespace frogkit {

using namespace cr;

void FrogSelector::describe(TypeRegistry& registry) {
    registry.component<FrogSelector>("FrogSelector")
        .field("frogs", &FrogSelector::frogs)
        .field("viewpoints", &FrogSelector::viewpoints)
        .field("followCamera", &FrogSelector::followCamera)
        .field("jumpSpeeds", &FrogSelector::jumpSpeeds)
        .field("names", &FrogSelector::names)
        .field("label", &FrogSelector::label)
        .field("switchButton", &FrogSelector::switchButton)
        .field("selected", &FrogSelector::selected)
        .op("Next", &FrogSelector::Next)
        .op("Select", &FrogSelector::Select);
}

void FrogSelector::onStart() {
    for (std::size_t i = 0; i < frogs.size() && i < jumpSpeeds.size(); ++i) {
        // A speed of 0 or less, or an empty reference, leaves that frog's jump as it is.
        if (jumpSpeeds[i] <= 0 || !frogs[i]) continue;
        for (FrogJumpTuning* body : frogs[i]->getComponents<FrogJumpTuning>()) body->setJumpSpeed(jumpSpeeds[i]);
    }
    // Applies the starting choice, so the other frogs are switched off from the start and camera
    // and label agree with it.
    Select(selected);
}

void FrogSelector::onFrame() {
    if (TouchInput::of(world()).getKeyDown(switchButton)) Next();
}

void FrogSelector::Next() {
    if (frogs.empty()) return;
    // With three frogs, 2 goes to (2 + 1) % 3 = 0. The empty test above keeps the divisor from
    // being 0.
    Select((selected + 1) % static_cast<int>(frogs.size()));
}

void FrogSelector::Select(int index) {
    // A bad index returns before anything changes, so the current frog stays driven.
    if (index < 0 || index >= static_cast<int>(frogs.size())) {
        spdlog::error("FrogSelector on '{}': no frog {} (it has {})", object().name(), index, frogs.size());
        return;
    }
    selected = index;
    const auto i = static_cast<std::size_t>(index);
    // Goes through the whole list rather than just the old and new frog, so the result doesn't
    // depend on what was driven before.
    for (std::size_t j = 0; j < frogs.size(); ++j) {
        if (!frogs[j]) continue;
        for (FrogControl* control : frogs[j]->getComponents<FrogControl>()) control->setDriven(j == i);
    }
    // Without a viewpoint for this index the camera keeps its previous target; the label likewise
    // keeps its text when there is no name.
    if (followCamera && i < viewpoints.size())
        for (FrogViewFollower* camera : followCamera->getComponents<FrogViewFollower>()) camera->setFollowTarget(viewpoints[i]);
    if (label && i < names.size())
        if (auto* text = label->getComponent<ui::Text>()) text->text = names[i];
}

}  // namespace frogkit
