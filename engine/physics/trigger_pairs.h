#pragma once
// The trigger pairs (or the solid contact pairs) that touch now, as the component layer last
// reported them. Entries add a pair, exits take it away; an exit for a pair that is not here (one
// already ended when a collider left) is not reported twice.
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/physics/backend/types.h"

#include <vector>

namespace cr {

class Collider;

class TriggerPairs {
public:
    struct Pair {
        phys::ColliderId a;
        phys::ColliderId b;
        Ref<Collider> colliderA;
        Ref<Collider> colliderB;
        /// The object of the body each collider belongs to, when that is not the collider's own
        /// object (a collider on a child of the body); none otherwise. A collider keeps its body
        /// for as long as a pair lasts (moving to another ends its pairs), so this is taken once.
        Ref<SceneObject> bodyObjectA;
        Ref<SceneObject> bodyObjectB;
        /// A solid contact pair (else a trigger pair), with the last world point and the normal
        /// out of b toward a (world units).
        bool contact = false;
        glm::vec3 point{0.0f};
        glm::vec3 normal{0.0f, 1.0f, 0.0f};
    };

    /// False when the pair is already there.
    bool add(const Pair& pair);
    /// Takes the pair (a, b) away; false when it was not there.
    bool remove(phys::ColliderId a, phys::ColliderId b, Pair* taken = nullptr);
    /// Takes every pair with `id` on either side away and returns them, in order.
    std::vector<Pair> removeAllOf(phys::ColliderId id);
    bool contains(phys::ColliderId a, phys::ColliderId b) const;
    std::size_t size() const { return pairs_.size(); }
    bool empty() const { return pairs_.empty(); }
    void clear() { pairs_.clear(); }

private:
    // Sorted by (a, b).
    std::vector<Pair> pairs_;
};

}  // namespace cr
