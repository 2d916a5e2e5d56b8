#include "engine/ui/ui_system.h"

#include "engine/core/world.h"
#include "engine/input/input.h"

#include <algorithm>

namespace cr::ui {

void UiSystem::setScreenSize(int width, int height) {
    screen_ = {static_cast<float>(std::max(width, 0)), static_cast<float>(std::max(height, 0))};
}

const UiLayout& UiSystem::relayout(World& world) {
    layout_ = layoutUi(world, screen_);
    return layout_;
}

void UiSystem::pollInput(World& world) { router_.route(world.input(), relayout(world)); }

void UiSystem::render(World& world) {
    relayout(world);
    if (painter_) paintUi(layout_, *painter_, static_cast<int>(screen_.x), static_cast<int>(screen_.y));
}

std::optional<Vec2> UiSystem::screenCentre(SceneObject& element) {
    if (!element.alive()) return std::nullopt;
    const UiElement* e = relayout(element.world()).find(element);
    if (!e) return std::nullopt;
    return e->rect.centre();
}

UiHit UiSystem::hitTest(World& world, const Vec2& p) { return ui::hitTest(relayout(world), p); }

}  // namespace cr::ui
