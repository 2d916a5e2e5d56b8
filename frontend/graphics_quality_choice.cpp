/*
 * Carries a chosen quality from a button click to the settings and the renderer, then lights the
 * matching button. SetQuality turns the name into a level, stores it, applies it and calls show.
 * show asks the renderer first and falls back on the stored name, so the row follows the level in
 * force rather than the last click.
 */
#include "frontend/graphics_quality_choice.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/world.h"
#include "engine/platform/settings_store.h"
#include "engine/render/graphics_quality.h"
#include "engine/render/render_system.h"

#include <spdlog/spdlog.h>

namespace cr {

void GraphicsQualityChoice::onStart() { show(); }

void GraphicsQualityChoice::SetQuality(std::string level) {
    if (click) click->play();
    const std::optional<GraphicsQuality> q = parseQuality(level);
    // An unknown name leaves before anything is stored or applied; only the click has sounded by
    // then.
    if (!q) {
        spdlog::warn("GraphicsQualityChoice: \"{}\" is not a graphics quality (low, medium or high)", level);
        return;
    }
    // Stored even when there is no render system, since show then reads the choice back from here.
    world().settings().setString(std::string(kGraphicsQualityKey), qualityName(*q));
    if (RenderSystem* render = world().system<RenderSystem>()) render->setQuality(*q);
    show();
}

void GraphicsQualityChoice::show() {
    const RenderSystem* render = world().system<RenderSystem>();
    // Without a render system (a bare test world) the stored choice is what there is to show.
    std::optional<GraphicsQuality> current = render ? render->quality() : std::nullopt;
    // Also used when the renderer is there but reports no level.
    if (!current) current = parseQuality(world().settings().getString(std::string(kGraphicsQualityKey), ""));
    const std::pair<Ref<ui::Image>*, GraphicsQuality> buttons[] = {
        {&low, GraphicsQuality::Low}, {&medium, GraphicsQuality::Medium}, {&high, GraphicsQuality::High}};
    // If no level was found, `current` is empty and equals none of the three, so every button gets
    // otherColour. Pictures that are not set are skipped.
    for (auto [image, level] : buttons)
        if (*image) (*image)->colour = current == level ? chosenColour : otherColour;
}

void GraphicsQualityChoice::describe(TypeRegistry& registry) {
    registry.component<GraphicsQualityChoice>("GraphicsQualityChoice")
        .field("low", &GraphicsQualityChoice::low)
        .field("medium", &GraphicsQualityChoice::medium)
        .field("high", &GraphicsQualityChoice::high)
        .field("click", &GraphicsQualityChoice::click)
        .field("chosenColour", &GraphicsQualityChoice::chosenColour)
        .field("otherColour", &GraphicsQualityChoice::otherColour)
        .op("SetQuality", &GraphicsQualityChoice::SetQuality);
}

}  // namespace cr
