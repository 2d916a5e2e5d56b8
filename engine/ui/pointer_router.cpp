/*
 * Compares the contacts held last frame with the touches and pointer of this frame and sends the
 * differences to UI targets. route first cancels targets that can no longer hold their contact,
 * then presses or moves current touches, releases fingers that are gone, and handles the mouse
 * last. A Track remembers who took the press; later hit tests set only the event's `over` flag and
 * do not hand the contact to another target.
 */
#include "engine/ui/pointer_router.h"

#include "engine/core/scene_object.h"
#include "engine/input/input.h"

#include <set>

namespace cr::ui {

namespace {

// The cast goes sideways from Component to PointerTarget, two bases that a class such as Slider
// joins. A reference that tests false gives null, so callers need one check.
PointerTarget* targetOf(const Ref<Component>& r) { return r ? dynamic_cast<PointerTarget*>(r.get()) : nullptr; }

PointerEvent eventFor(long long id, const Vec2& p, const UiLayout& layout, Component& target) {
    PointerEvent e;
    e.contact = id;
    e.position = p;
    // A target without a layout entry keeps the default event values: a zero-size rectangle and
    // scale 1.
    if (const UiElement* el = layout.find(target.object())) {
        e.rect = el->rect;
        e.scale = el->scale;
    }
    // Hit tested afresh, so a drag that slid off its target still reports to it, but with `over`
    // false.
    e.over = hitTest(layout, p).targetComponent == &target;
    return e;
}

}  // namespace

// The Track stays even when nothing takes the press. A finger that lands on empty space and slides
// onto a button therefore does not press it.
void PointerRouter::press(long long id, const Vec2& p, const UiLayout& layout, Track& t) {
    t.position = p;
    t.target = {};
    UiHit hit = hitTest(layout, p);
    if (!hit.target || !hit.target->acceptsPointer()) return;
    t.target = Ref<Component>(hit.targetComponent);
    hit.target->pointerDown(eventFor(id, p, layout, *hit.targetComponent));
}

void PointerRouter::move(long long id, const Vec2& p, const UiLayout& layout, Track& t) {
    const bool moved = p != t.position;
    t.position = p;
    if (!moved) return;
    if (PointerTarget* target = targetOf(t.target)) target->pointerMove(eventFor(id, p, layout, *t.target.get()));
}

void PointerRouter::release(long long id, const Vec2& p, const UiLayout& layout, Track& t) {
    t.position = p;
    if (PointerTarget* target = targetOf(t.target)) {
        PointerEvent e = eventFor(id, p, layout, *t.target.get());
        // Cleared before the callback, so the track owns nothing while pointerUp runs; the event
        // is built first because it needs the target.
        t.target = {};
        target->pointerUp(e);
    }
}

void PointerRouter::checkStillThere(long long id, const UiLayout& layout, Track& t) {
    PointerTarget* target = targetOf(t.target);
    if (!target) {
        t.target = {};
        return;
    }
    Component& c = *t.target.get();
    auto* b = dynamic_cast<Behaviour*>(&c);
    // A component that is not a Behaviour has no enabled switch, so being in the layout is enough
    // for it.
    if (layout.find(c.object()) && (!b || b->enabled())) return;
    t.target = {};
    target->pointerCancel(id);
}

void PointerRouter::route(const Input& in, const UiLayout& layout) {
    // Done before any touch is handled, so a target that has gone gets a cancel and not a move or
    // a click.
    for (auto& [id, t] : fingers_) checkStillThere(id, layout, t);
    if (mouse_) checkStillThere(kMouseContact, layout, *mouse_);

    // Read before the loops change the map. When the last finger lifts, fingers_ ends up empty but
    // this stays true, which keeps the mouse out for that frame.
    const bool fingersBefore = !fingers_.empty();
    std::set<long long> seen;
    for (const Input::Touch& touch : in.touches()) {
        seen.insert(touch.id);
        auto it = fingers_.find(touch.id);
        if (it == fingers_.end()) {
            Track& t = fingers_[touch.id];
            press(touch.id, touch.position, layout, t);
        } else {
            move(touch.id, touch.position, layout, it->second);
        }
    }
    for (auto it = fingers_.begin(); it != fingers_.end();) {
        if (seen.count(it->first)) { ++it; continue; }
        // A lifted finger is no longer among the touches, so its last seen position is used.
        release(it->first, it->second.position, layout, it->second);
        it = fingers_.erase(it);
    }

    // The first finger also drives the pointer; the pointer counts as the mouse only while no
    // finger is down and none was last frame.
    if (fingersBefore || !in.touches().empty()) {
        // A finger arriving while the mouse holds something takes over: the mouse press ends
        // without a click.
        if (mouse_) {
            if (PointerTarget* target = targetOf(mouse_->target)) target->pointerCancel(kMouseContact);
            mouse_.reset();
        }
        return;
    }
    const Vec2 p = in.pointerPosition();
    if (in.pointerHeld()) {
        if (!mouse_) {
            mouse_.emplace();
            press(kMouseContact, p, layout, *mouse_);
        } else {
            move(kMouseContact, p, layout, *mouse_);
        }
    } else if (mouse_) {
        release(kMouseContact, p, layout, *mouse_);
        mouse_.reset();
    }
}

void PointerRouter::cancelAll() {
    for (auto& [id, t] : fingers_)
        if (PointerTarget* target = targetOf(t.target)) target->pointerCancel(id);
    fingers_.clear();
    if (mouse_)
        if (PointerTarget* target = targetOf(mouse_->target)) target->pointerCancel(kMouseContact);
    mouse_.reset();
}

}  // namespace cr::ui
