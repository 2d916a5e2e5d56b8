/*
 * Links a drawing component to its world's render system and reports on it. Going live joins the
 * system, and from then on movedLately turns pose sums into a moved-or-still answer by counting
 * calls. Visibility is asked of the system at each query, and the reflected field takes the same
 * path when saved.
 */
#include "engine/render/renderer_component.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace cr {

void RendererComponent::onLiveStateChanged() {
    if (alive() && object().isLive()) joinRenderSystem(*this, joinedTo_);
    else visible_ = false;
}

bool RendererComponent::movedLately(std::uint64_t poses) {
    if (!posesNoted_) {
        posesNoted_ = true;
        lastPoses_ = poses;
    } else if (poses != lastPoses_) {
        lastPoses_ = poses;
        // A change at call 100 restarts the count: calls 100 to 129 return true, and call 130, the
        // 30th unchanged one, returns false.
        stillFor_ = 0;
    } else if (stillFor_ < kSettleFrames) {
        ++stillFor_;
    }
    return stillFor_ < kSettleFrames;
}

// Must be declared before any use that would instantiate the codec for this type.
template <> struct FieldCodec<VisibilityField> {
    static constexpr FieldKind kind = FieldKind::Bool;
    static std::string detail() { return {}; }
    // Never reached: files cannot set working state.
    static void load(VisibilityField&, const JsonNode&, LoadContext&) {}
    static nlohmann::json save(const VisibilityField& v) { return v.owner && v.owner->isVisible(); }
};

bool RendererComponent::isVisible() const {
    // A renderer not on an object yet (a fresh one, the type reference) is on no screen.
    if (!owner_ || !alive()) return false;
    // Reached only with an owner, since the world is looked up through it.
    RenderSystem* rs = world().system<RenderSystem>();
    return rs && rs->sees(const_cast<RendererComponent&>(*this));
}

void RendererComponent::describe(TypeRegistry& registry) {
    registry.component<RendererComponent>("RendererComponent")
        .field("detail", &RendererComponent::detail)
        .field("drawDistance", &RendererComponent::drawDistance)
        .privateField("isVisible", &RendererComponent::visibility_);
}

}  // namespace cr
