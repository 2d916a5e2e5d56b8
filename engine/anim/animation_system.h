#pragma once
// The animation step of the frame (step 8): every active, enabled Animation and Animator is advanced
// by the scaled frame time, sampled into its object's children, and its clip events are sent. A time
// scale of 0 freezes them: nothing advances, nothing is written, no event fires.
//
// Add one to the world (world.addSystem(&system)); the components join it when their object goes
// live and active, and leave when it is deactivated or destroyed. The system must be removed from
// the world before it is destroyed, or outlive the world.
#include "engine/core/system.h"

#include <cstddef>
#include <vector>

namespace cr {

class AnimatedBehaviour;
class World;

class AnimationSystem final : public System {
public:
    AnimationSystem() = default;
    ~AnimationSystem() override;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    void animate(World& world, float dt) override;

    /// Components in the system (live and active, enabled or not).
    std::size_t size() const;

private:
    friend class AnimatedBehaviour;
    void add(AnimatedBehaviour& c);
    void remove(AnimatedBehaviour& c);
    // Components that went live before this system was added to their world.
    void adopt(World& world);

    std::vector<AnimatedBehaviour*> members_;  // nullptr marks a removed entry during a pass
    bool inPass_ = false;
    bool holes_ = false;
    const World* adopted_ = nullptr;
};

}  // namespace cr
