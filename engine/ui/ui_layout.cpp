/*
 * Flattens the scene's canvases into one list of rectangles that serves both painting and pointer
 * hits. Each root canvas is walked parent first, so a parent's index is lower than its children's.
 * Painting reads the list forwards and hit testing reads it backwards, so what is painted last is
 * hit first. The list holds plain pointers to scene objects, so it must not be used after one of
 * them is gone.
 */
#include "engine/ui/ui_layout.h"

#include "engine/ui/canvas.h"
#include "engine/ui/instance_list.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>

namespace cr::ui {

namespace {

// The search starts at the parent and ignores the canvas's switch, so a canvas under a
// switched-off one does not become a root and show on its own.
bool hasCanvasAbove(const SceneObject& obj) {
    for (const SceneObject* p = obj.parentObject(); p; p = p->parentObject())
        if (p->getComponent<Canvas>()) return true;
    return false;
}

bool drawable(const SceneObject& obj) { return obj.isLive() && !obj.isBeingDestroyed() && obj.activeInHierarchy(); }

struct Builder {
    UiLayout& out;
    const Canvas* canvas;
    float scale;

    int add(SceneObject& obj, const Rect& refRect, int parent) {
        UiElement e;
        e.object = &obj;
        e.canvas = canvas;
        // Only the stored rectangle is in window pixels: at scale 1.5 a width of 100 becomes 150.
        // The walk passes the unscaled rectangle down, so the scale is applied once per element.
        e.rect = refRect.scaled(scale);
        e.scale = scale;
        e.parent = parent;
        if (auto* rt = obj.getComponent<RectTransform>()) rt->setScreenRect(e.rect);
        const int idx = static_cast<int>(out.elements.size());
        out.elements.push_back(e);
        out.index[&obj] = idx;
        return idx;
    }

    void children(SceneObject& obj, const Rect& refRect, int idx) {
        for (Transform* t : obj.transform().children()) {
            SceneObject& ch = t->object();
            // The object's own flag is enough here: the root was active in its hierarchy, and the
            // walk does not go below an inactive object.
            if (!ch.activeSelf() || ch.isBeingDestroyed()) continue;
            // A canvas inside a canvas is a group: off hides its part.
            if (auto* group = ch.getComponent<Canvas>(); group && !group->enabled()) continue;
            auto* rt = ch.getComponent<RectTransform>();
            // An object without a RectTransform covers its parent's rectangle.
            const Rect r = rt ? rt->computeRect(refRect) : refRect;
            const int ci = add(ch, r, idx);
            children(ch, r, ci);
        }
    }
};

}  // namespace

UiLayout layoutUi(World& world, const Vec2& screen) {
    std::vector<Canvas*> roots;
    for (Canvas* c : InstanceList<Canvas>::all()) {
        if (!c->alive() || &c->world() != &world) continue;
        if (!drawable(c->object()) || !c->enabled() || hasCanvasAbove(c->object())) continue;
        roots.push_back(c);
    }
    // A stable sort keeps canvases of equal sortOrder in instance list order, so their paint order
    // does not change from one layout to the next.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });

    UiLayout layout;
    for (Canvas* c : roots) {
        const CanvasScale cs = c->scaleFor(screen);
        Builder b{layout, c, cs.scale};
        const Rect root(0, 0, cs.size.x, cs.size.y);
        const int idx = b.add(c->object(), root, -1);
        b.children(c->object(), root, idx);
    }
    return layout;
}

void paintUi(const UiLayout& layout, UiPainter& painter, int width, int height) {
    painter.begin(width, height);
    for (const UiElement& e : layout.elements) {
        const PaintContext ctx{e.rect, e.scale};
        for (const auto& c : e.object->components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (g && g->enabled()) g->paint(painter, ctx);
        }
    }
    painter.end();
}

PointerTarget* pointerTargetOn(const SceneObject& obj, Component** component) {
    for (const auto& c : obj.components()) {
        auto* t = dynamic_cast<PointerTarget*>(c.get());
        if (!t) continue;
        // A target that is not a Behaviour has no switch to test and counts as enabled.
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->enabled()) continue;
        if (component) *component = c.get();
        return t;
    }
    return nullptr;
}

UiHit hitTest(const UiLayout& layout, const Vec2& point) {
    UiHit hit;
    for (int i = static_cast<int>(layout.elements.size()) - 1; i >= 0 && !hit.graphic; --i) {
        const UiElement& e = layout.elements[static_cast<std::size_t>(i)];
        const PaintContext ctx{e.rect, e.scale};
        const auto& comps = e.object->components();
        // Components are tried in the reverse of their paint order, for the same reason as the
        // elements.
        for (auto it = comps.rbegin(); it != comps.rend(); ++it) {
            auto* g = dynamic_cast<Graphic*>(it->get());
            if (!g || !g->enabled() || !g->raycastTarget || !g->hits(point, ctx)) continue;
            hit.graphic = g;
            // The target is looked for only from this graphic upwards. A panel with no target on
            // it or above it still stops the press: graphic is set, target stays null, and nothing
            // beneath the panel is tried.
            for (int j = i; j >= 0; j = layout.elements[static_cast<std::size_t>(j)].parent) {
                if (PointerTarget* t = pointerTargetOn(*layout.elements[static_cast<std::size_t>(j)].object, &hit.targetComponent)) {
                    hit.target = t;
                    hit.targetElement = j;
                    break;
                }
            }
            break;
        }
    }
    return hit;
}

}  // namespace cr::ui
