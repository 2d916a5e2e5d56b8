#pragma once
#include <glm/glm.hpp>
// Base of the components that draw something (mesh, model and sprite renderers). It is a
// behaviour for its enabled switch: a renderer draws while it is enabled and its object is active
// in the hierarchy. The world's render system finds it by itself when its object goes live.
#include "engine/core/component.h"
#include "engine/render/render_queue.h"

#include <cstdint>

namespace cr {

class TypeRegistry;
class RendererComponent;

/// The reflected "isVisible" of a renderer (probes, the inspector): read through its renderer, so it
/// gives the answer computed when asked; working state, never set by a file.
struct VisibilityField {
    const RendererComponent* owner = nullptr;
};

class RendererComponent : public Behaviour {
public:
    static void describe(TypeRegistry& registry);

    /// Seen by at least one camera: inside its view volume, on a layer of its culling mask, and
    /// enabled on an active object. In a drawn frame this is what the last frame's culling found;
    /// without a renderer it is computed when asked (see RenderSystem::sees). False without a
    /// render system.
    bool isVisible() const;

    /// Optional detail (grass tufts, flowers, small far props), 0..1: drawn only while it is at
    /// most the graphics quality's detail density, so 0 always draws and a scene that spreads its
    /// tufts over 0..1 shows fewer of them at a lower level. Hidden detail is not visible either.
    float detail = 0.0f;
    /// World units from the nearest camera past which this renderer is not drawn (0: no limit),
    /// times the quality's draw-distance factor: far scenery that fog has all but hidden.
    float drawDistance = 0.0f;

    /// Frames without a move after which a renderer counts as standing still (movedLately).
    static constexpr int kSettleFrames = 30;

protected:
    friend class RenderSystem;
    /// Adds this frame's items. Called only while the renderer is enabled on an active object.
    virtual void collect(RenderQueue& queue) = 0;
    /// A world-space sphere (centre and radius, world units) around every item collect() would
    /// add this frame, when one is known without walking them; false when not. `forShadows`: the
    /// frame is drawn, so a renderer whose items cast shadows must answer false (a shadow can fall
    /// into a view from outside it). The render system skips collect() when no view sees it.
    virtual bool enclosingSphere(bool forShadows, glm::vec3& centre, float& radius) {
        (void)forShadows, (void)centre, (void)radius;
        return false;
    }
    void onLiveStateChanged() override;
    /// Call once per collect() with the sum of the pose versions of what it draws
    /// (Transform::poseVersion, which only grows, so the sum changes whenever any of them does).
    /// True while that changed within the last kSettleFrames calls: it moved lately, and a kept
    /// shadow map leaves it out (DrawItem::moving). The first call only notes the value, so what
    /// stands still from the start is never counted as moving.
    bool movedLately(std::uint64_t poses);

private:
    std::uint64_t lastPoses_ = 0;
    int stillFor_ = kSettleFrames;
    bool posesNoted_ = false;
    bool visible_ = false;
    VisibilityField visibility_{this};
    // The render system's frame stamp `visible_` was computed at, when it computes on request.
    std::uint64_t visibleStamp_ = 0;
    std::uint64_t joinedTo_ = 0;
};

/// Whether any camera saw `renderer` last frame (see RendererComponent::isVisible).
inline bool isVisible(const RendererComponent& renderer) { return renderer.isVisible(); }

}  // namespace cr
