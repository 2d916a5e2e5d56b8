/*
 * Builds a corner button on its own canvas and loads another scene on a click, a key or a named
 * input button. onCreate wires the click to the "Back" operation, while onFrame polls the other
 * two, so they meet in Back. The corner, label, size and sort order are read once, in onCreate;
 * later changes to them don't reach the built button.
 */
#include "kits/launcher/library_back.h"

#include "engine/assets/scene_manager.h"
#include "engine/assets/field_codecs.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_build.h"

#include <algorithm>

namespace cr {

void LibraryBack::describe(TypeRegistry& registry) {
    registry.enumeration<ScreenCorner>("ScreenCorner", {{"TopLeft", ScreenCorner::TopLeft},
                                                        {"TopRight", ScreenCorner::TopRight},
                                                        {"BottomLeft", ScreenCorner::BottomLeft},
                                                        {"BottomRight", ScreenCorner::BottomRight}});
    registry.component<LibraryBack>("LibraryBack")
        .field("scene", &LibraryBack::scene)
        .field("label", &LibraryBack::label)
        .field("key", &LibraryBack::key)
        .field("button", &LibraryBack::button)
        .field("corner", &LibraryBack::corner)
        .field("size", &LibraryBack::size)
        .field("sortOrder", &LibraryBack::sortOrder)
        .op("Back", &LibraryBack::Back);
}

void LibraryBack::onCreate() {
    World& w = world();
    SceneObject& root = w.createObject("LibraryBackCanvas", &transform());
    root.addComponent<ui::Canvas>().sortOrder = sortOrder;
    const bool right = corner == ScreenCorner::TopRight || corner == ScreenCorner::BottomRight;
    const bool bottom = corner == ScreenCorner::BottomLeft || corner == ScreenCorner::BottomRight;
    // Anchor and offset go together: the anchor picks the corner and the offset's sign points
    // inward. BottomRight gives anchor (1, 1) and offset (-24, -24), TopLeft gives (0, 0) and (24,
    // 24).
    const Vec2 anchor{right ? 1.0f : 0.0f, bottom ? 1.0f : 0.0f};
    const float margin = 24;
    const Vec2 offset{right ? -margin : margin, bottom ? -margin : margin};
    // Smaller sizes are raised in both directions: 60 by 40 becomes 96 by 96.
    const Vec2 sz{std::max(size.x, 96.0f), std::max(size.y, 96.0f)};

    SceneObject& b = ui::element(w, root, "Back", anchor, offset, sz);
    auto& pill = b.addComponent<ui::Image>();
    pill.colour = {0.118f, 0.165f, 0.22f, 0.85f};  // the race's panel colour
    // Half the height rounds the ends into semicircles; it uses the raised size, not the field.
    pill.cornerRadius = sz.y / 2;
    UiEvent back;
    back.target = Ref<SceneObject>(object());
    // These two names must match the component and operation names registered in describe, since
    // the click is described by text rather than by a function pointer.
    back.component = "LibraryBack";
    back.operation = "Back";
    b.addComponent<ui::Button>().onClick.push_back(back);
    ui::label(ui::stretched(w, b, "Label", 8), label, 34, ui::FontFace::Bold, ui::HorizontalAlign::Centre).wrap = false;
}

void LibraryBack::onFrame() {
    Input& in = world().input();
    // Backspace belongs to a text field while one has the focus.
    if (in.textInputWanted()) return;
    // An empty name switches that way back off and is not passed to the input state.
    if ((!key.empty() && in.getKeyDown(key)) || (!button.empty() && in.getButtonDown(button))) Back();
}

void LibraryBack::Back() {
    // One request per visit: a key and a click in the same frame load the launcher once.
    if (leaving_) return;
    // Nothing here clears the flag again, so one component requests at most one load, whatever mix
    // of clicks and keys arrives.
    leaving_ = true;
    world().scenes().load(scene);
}

}  // namespace cr
