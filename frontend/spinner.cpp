/*
 * Spreads the child marks evenly round a circle and fades them from first to last. onStart
 * collects the marks with their own opacities, and onFrame advances one shared angle; both then
 * call place, which sets each mark's position and opacity from that angle and its index.
 */
#include "frontend/spinner.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

#include <cmath>

namespace cr {

Vec2 Spinner::placeOf(int i, int count, float angleDegrees, float r) {
    // The leading mark is at the angle; the others trail behind it, anticlockwise.
    const float step = count > 0 ? 360.0f / static_cast<float>(count) : 0.0f;
    // With 4 marks the step is 90 degrees. At angle 90, mark 0 is at (r, 0), to the right, and
    // mark 1 is at angle 0, which gives (0, -r), the top.
    const float a = glm::radians(angleDegrees - step * static_cast<float>(i));
    return {r * std::sin(a), -r * std::cos(a)};
}

void Spinner::onStart() {
    marks_.clear();
    for (Transform* t : transform().children()) {
        auto* rt = t->object().getComponent<ui::RectTransform>();
        // Children without a rect are left out of the count too, so the others stay evenly spaced.
        if (!rt) continue;
        Mark m;
        m.rect = Ref<ui::RectTransform>(rt);
        // The starting opacity is kept because place overwrites colour.a; fading the current value
        // instead would darken the marks frame by frame.
        for (ui::Graphic* g : t->object().getComponentsInChildren<ui::Graphic>(true))
            m.graphics.emplace_back(Ref<ui::Graphic>(g), g->colour.a);
        marks_.push_back(std::move(m));
    }
    place();
}

void Spinner::onFrame() {
    // Wrapping keeps the angle small, so it does not lose precision over a long wait: 350 + 20
    // becomes 10.
    angle_ = std::fmod(angle_ + degreesPerSecond * world().time().unscaledDeltaTime, 360.0f);
    place();
}

void Spinner::place() {
    const int n = static_cast<int>(marks_.size());
    for (int i = 0; i < n; ++i) {
        Mark& m = marks_[static_cast<std::size_t>(i)];
        if (!m.rect) continue;
        m.rect->anchoredPosition = placeOf(i, n, angle_, radius);
        // With 5 marks and a tailAlpha of 0.2, mark 2 gets 1 - 0.8 * 2 / 4 = 0.6 and mark 4 gets
        // 0.2. A single mark stays at 1, which avoids dividing by zero.
        const float fade = n > 1 ? 1.0f - (1.0f - tailAlpha) * static_cast<float>(i) / static_cast<float>(n - 1) : 1.0f;
        for (auto& [g, alpha] : m.graphics)
            if (g) g->colour.a = alpha * fade;
    }
}

void Spinner::describe(TypeRegistry& registry) {
    registry.component<Spinner>("Spinner")
        .field("radius", &Spinner::radius)
        .field("degreesPerSecond", &Spinner::degreesPerSecond)
        .field("tailAlpha", &Spinner::tailAlpha);
}

}  // namespace cr
