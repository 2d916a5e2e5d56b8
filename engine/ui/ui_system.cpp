/*
 * Keeps one layout and shares it between pointer input, painting and element lookups, which all
 * obtain it through relayout. That compares the recorded inputs with the live scene, and on a
 * difference builds a new layout and records its inputs again. Anything new that the layout code
 * comes to depend on must be both recorded and compared here, or a change to it will leave the old
 * layout in use.
 */
#include "engine/ui/ui_system.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/instance_list.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cstddef>

namespace cr::ui {

void UiSystem::setScreenSize(int width, int height) {
    // Negative sizes are raised to 0, so -5 by 600 is kept as 0 by 600.
    screen_ = {static_cast<float>(std::max(width, 0)), static_cast<float>(std::max(height, 0))};
}

namespace {

// This is the test layoutUi uses to choose its roots, and the two must stay in step. A nested
// canvas gives false even when its content shows as a group inside its root.
bool drawnCanvas(const Canvas& c) {
    const SceneObject& o = c.object();
    if (!o.isLive() || o.isBeingDestroyed() || !o.activeInHierarchy() || !c.enabled()) return false;
    for (const SceneObject* p = o.parentObject(); p; p = p->parentObject())
        if (p->getComponent<Canvas>()) return false;
    return true;
}

int rectIndexOf(const SceneObject& obj) {
    const auto& comps = obj.components();
    for (std::size_t i = 0; i < comps.size(); ++i)
        if (dynamic_cast<const RectTransform*>(comps[i].get())) return static_cast<int>(i);
    return -1;
}

}  // namespace

bool UiSystem::layoutHolds(const World& world) const {
    if (laidOutWorld_ != &world || laidOutScreen_ != screen_ || laidOutHierarchy_ != Transform::hierarchyEpoch())
        return false;
    // The canvases first, by identity, before anything kept is looked at through a pointer.
    std::size_t n = 0;
    for (Canvas* c : InstanceList<Canvas>::all()) {
        if (!c->alive() || &c->world() != &world) continue;
        // Position counts as well as identity: with A, B recorded, a list of B, A fails at the
        // first entry. Canvases with equal sort orders paint in list order, so a reordering has to
        // cause a new layout.
        if (n >= canvasInputs_.size() || canvasInputs_[n].canvas != c) return false;
        ++n;
    }
    // Catches canvases missing from the end of the list: three recorded and two found leaves n at
    // 2.
    if (n != canvasInputs_.size()) return false;
    for (const CanvasInputs& k : canvasInputs_) {
        const Canvas& c = *k.canvas;
        if (c.enabled() != k.enabled || c.sortOrder != k.sortOrder || c.referenceResolution != k.referenceResolution ||
            c.scaleMode != k.scaleMode || drawnCanvas(c) != k.drawn)
            return false;
    }
    // With the hierarchy's epoch unchanged every object kept is still there.
    for (const ObjectInputs& k : objectInputs_) {
        const SceneObject& o = *k.object;
        if (o.activeSelf() != k.active || o.isBeingDestroyed() != k.destroyed) return false;
        const auto& comps = o.components();
        if (comps.size() != k.components) return false;
        if (k.rectIndex < 0) continue;
        // Same count, but the component at that place may be another one; compared by address
        // before it is read.
        const auto* r = dynamic_cast<const RectTransform*>(comps[static_cast<std::size_t>(k.rectIndex)].get());
        if (!r || r->anchorMin != k.anchorMin || r->anchorMax != k.anchorMax || r->pivot != k.pivot ||
            r->anchoredPosition != k.anchoredPosition || r->size != k.size)
            return false;
    }
    return true;
}

// Follows the same path as the layout's own walk and has to stop at the same places, otherwise a
// change in a part that was laid out would go unnoticed.
void UiSystem::rememberChildren(const SceneObject& obj) {
    for (Transform* t : obj.transform().children()) {
        const SceneObject& ch = t->object();
        ObjectInputs k{&ch, ch.activeSelf(), ch.isBeingDestroyed(), ch.components().size(), rectIndexOf(ch), {}, {}, {}, {}, {}};
        if (k.rectIndex >= 0) {
            const auto& r = static_cast<const RectTransform&>(*ch.components()[static_cast<std::size_t>(k.rectIndex)]);
            k.anchorMin = r.anchorMin;
            k.anchorMax = r.anchorMax;
            k.pivot = r.pivot;
            k.anchoredPosition = r.anchoredPosition;
            k.size = r.size;
        }
        objectInputs_.push_back(k);
        // What the layout passed over is kept at its top: its own flag brings it back.
        if (!k.active || k.destroyed) continue;
        // The group's switch is not lost by stopping here. It is recorded with the world's
        // canvases, so turning it on forces a new layout, and its children are recorded then.
        if (const Canvas* group = ch.getComponent<Canvas>(); group && !group->enabled()) continue;
        rememberChildren(ch);
    }
}

void UiSystem::remember(const World& world) {
    laidOutWorld_ = &world;
    laidOutScreen_ = screen_;
    laidOutHierarchy_ = Transform::hierarchyEpoch();
    canvasInputs_.clear();
    objectInputs_.clear();
    // Every canvas of the world, drawn or not: switching one on must lay out again.
    for (Canvas* c : InstanceList<Canvas>::all()) {
        if (!c->alive() || &c->world() != &world) continue;
        const bool drawn = drawnCanvas(*c);
        canvasInputs_.push_back({c, drawn, c->enabled(), c->sortOrder, c->referenceResolution, c->scaleMode});
        // The canvas's own object gets no record: its rectangle comes from the canvas scaling
        // rather than from its RectTransform, and its active state is part of drawn.
        if (drawn) rememberChildren(c->object());
    }
}

// The result refers to the kept member, so a later call that lays out again changes what an
// earlier caller's reference shows.
const UiLayout& UiSystem::relayout(World& world) {
    if (layoutHolds(world)) return layout_;
    layout_ = layoutUi(world, screen_);
    ++layoutPasses_;
    remember(world);
    return layout_;
}

void UiSystem::pollInput(World& world) { router_.route(world.input(), relayout(world)); }

void UiSystem::render(World& world) {
    // Runs once for each change of scene or world. Without a painter the pair is not recorded, so
    // a painter set later still gets its pictures prepared.
    if (painter_ && (preparedScene_ != world.currentScene().id || preparedWorld_ != &world)) {
        preparedScene_ = world.currentScene().id;
        preparedWorld_ = &world;
        for (Canvas* c : InstanceList<Canvas>::all()) {
            if (!c->alive() || &c->world() != &world) continue;
            for (const Image* image : c->object().getComponentsInChildren<Image>(true))
                if (image->sprite) painter_->prepare(image->sprite.path);
        }
    }
    // Checked again although pollInput did so, so that UI changes made since the input step are
    // painted in this frame.
    relayout(world);
    if (painter_) paintUi(layout_, *painter_, static_cast<int>(screen_.x), static_cast<int>(screen_.y));
}

std::optional<Vec2> UiSystem::screenCentre(SceneObject& element) {
    // Tested first because the next step asks the element for its world.
    if (!element.alive()) return std::nullopt;
    const UiElement* e = relayout(element.world()).find(element);
    if (!e) return std::nullopt;
    return e->rect.centre();
}

// The ui:: prefix is needed: inside the class the plain name finds this member and hides the free
// function.
UiHit UiSystem::hitTest(World& world, const Vec2& p) { return ui::hitTest(relayout(world), p); }

}  // namespace cr::ui
