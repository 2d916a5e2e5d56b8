/*
 * Small helpers that put a UI element together through ordinary object and component calls. The
 * two element helpers create a child and give it a RectTransform, while the text helper decorates
 * an object that already exists.
 */
#include "engine/ui/ui_build.h"

#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace cr::ui {

SceneObject& element(World& world, SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size) {
    SceneObject& o = world.createObject(name, &parent.transform());
    o.addComponent<RectTransform>().place(anchor, offset, size);
    return o;
}

SceneObject& stretched(World& world, SceneObject& parent, const std::string& name, float inset) {
    SceneObject& o = world.createObject(name, &parent.transform());
    auto& rt = o.addComponent<RectTransform>();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    // With the anchors at the parent's corners, size is a difference from the parent's size: an
    // inset of 10 gives -20 per axis, so 200 by 100 becomes 180 by 80.
    rt.size = {-2 * inset, -2 * inset};
    return o;
}

Text& label(SceneObject& o, const std::string& text, float size, FontFace font, HorizontalAlign align) {
    auto& t = o.addComponent<Text>();
    t.text = text;
    t.fontSize = size;
    t.font = font;
    t.align = align;
    t.verticalAlign = VerticalAlign::Middle;
    t.colour = {1, 1, 1, 1};
    t.effect = TextEffect::Outline;
    t.raycastTarget = false;
    return t;
}

}  // namespace cr::ui
