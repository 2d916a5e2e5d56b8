#include "engine/render/renderer_component.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/scene_object.h"
#include "engine/render/render_system.h"

namespace cr {

void RendererComponent::onLiveStateChanged() {
    if (alive() && object().isLive()) joinRenderSystem(*this, joinedTo_);
    else visible_ = false;
}

void RendererComponent::describe(TypeRegistry& registry) {
    registry.component<RendererComponent>("RendererComponent")
        .field("detail", &RendererComponent::detail)
        .field("drawDistance", &RendererComponent::drawDistance)
        .privateField("isVisible", &RendererComponent::visible_);
}

}  // namespace cr
