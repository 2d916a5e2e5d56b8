#pragma once
// What game code asks of the physics world: ray casts, sphere casts, sphere overlaps, collision
// ignores and layer masks. Every query first places whatever was moved by hand since the last step,
// so it sees the scene as it is now. A world without a PhysicsSystem finds nothing (logged once).
//
// Layer masks have bit n set for layer n. Rays and sphere casts leave out layer 2 "Ignore Raycast"
// unless given a mask; overlaps see every layer. All pass through triggers unless asked to see them.
#include "engine/math/math.h"
#include "engine/physics/backend/layer_mask.h"
#include "engine/physics/raycast_hit.h"

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace cr {

class Collider;
class World;

class Physics {
public:
    /// Every layer but 2 "Ignore Raycast".
    static constexpr std::uint32_t kDefaultRaycastLayers = phys::kDefaultRayMask;
    static constexpr std::uint32_t kAllLayers = phys::kAllLayers;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// Nearest hit along the ray from `origin` (world units) toward `direction` (any length)
    /// within `maxDistance` world units. A ray starting inside a collider does not hit it.
    static bool raycast(World& world, const Vec3& origin, const Vec3& direction, float maxDistance,
                        RaycastHit& hit, std::uint32_t layerMask = kDefaultRaycastLayers,
                        bool hitTriggers = false);
    /// Whether anything is hit at all.
    static bool raycast(World& world, const Vec3& origin, const Vec3& direction,
                        float maxDistance = kInfinity, std::uint32_t layerMask = kDefaultRaycastLayers,
                        bool hitTriggers = false);
    /// Every collider hit along the ray, one hit each, nearest first.
    static std::vector<RaycastHit> raycastAll(World& world, const Vec3& origin, const Vec3& direction,
                                              float maxDistance = kInfinity,
                                              std::uint32_t layerMask = kDefaultRaycastLayers,
                                              bool hitTriggers = false);
    /// Nearest hit of a sphere of `radius` swept from `origin` toward `direction` (any length)
    /// within `maxDistance`, all in world units: `distance` is how far the centre got before the
    /// sphere touched, `point` where it touched. What the sphere already touches at the start is
    /// not hit unless it moves further in. Layers and triggers as for rays. A camera pulls in with
    /// this so that it never ends up inside a tree.
    static bool sphereCast(World& world, const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                           RaycastHit& hit, std::uint32_t layerMask = kDefaultRaycastLayers,
                           bool hitTriggers = false);
    /// Every collider touching the sphere (centre and radius in world units), in a fixed order.
    /// Pointers stay valid until the end of the frame; one destroyed meanwhile reads
    /// alive() == false.
    static std::vector<Collider*> overlapSphere(World& world, const Vec3& centre, float radius,
                                                std::uint32_t layerMask = kAllLayers,
                                                bool hitTriggers = false);

    /// Stops (or, with `ignore` false, restores) contacts and trigger reports between two
    /// colliders for as long as both exist. False, with an error in the log, when the world has
    /// no physics system.
    static bool ignoreCollision(Collider& a, Collider& b, bool ignore = true);
    static bool isIgnoringCollision(const Collider& a, const Collider& b);

    /// Mask of the named layers of the layer table (assets/physics.json); unknown names add
    /// nothing.
    static std::uint32_t layerMask(std::initializer_list<std::string_view> names);
    /// Layer number of a name, or -1.
    static int nameToLayer(std::string_view name);
    /// Name of a layer, "" when unnamed or out of 0..31.
    static const std::string& layerToName(int layer);
    /// Whether objects on the two layers collide.
    static bool layersCollide(int a, int b);
};

}  // namespace cr
