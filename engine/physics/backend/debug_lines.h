#pragma once
// Colours of PhysicsWorld::debugLines, one per kind of collider (RGBA, 0..1 channels).
#include <glm/glm.hpp>

namespace cr::phys {

inline constexpr glm::vec4 kDebugStatic{0.6f, 0.6f, 0.6f, 1.0f};
inline constexpr glm::vec4 kDebugDynamic{0.3f, 0.9f, 0.3f, 1.0f};
inline constexpr glm::vec4 kDebugSleeping{0.15f, 0.45f, 0.15f, 1.0f};
inline constexpr glm::vec4 kDebugKinematic{0.3f, 0.5f, 1.0f, 1.0f};
inline constexpr glm::vec4 kDebugTrigger{1.0f, 0.6f, 0.1f, 1.0f};
inline constexpr glm::vec4 kDebugController{0.1f, 0.9f, 0.9f, 1.0f};

}  // namespace cr::phys
