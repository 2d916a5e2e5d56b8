/*
 * Joins the flare to the render system when its object is live, and registers `strength` as a
 * field of the component type.
 */
#include "engine/render/lens_flare_component.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/scene_object.h"
#include "engine/render/render_system.h"

namespace cr {

void LensFlare::onLiveStateChanged() {
    if (alive() && object().isLive()) joinRenderSystem(*this, joinedTo_);
}

void LensFlare::describe(TypeRegistry& registry) {
    registry.component<LensFlare>("LensFlare").field("strength", &LensFlare::strength);
}

}  // namespace cr
