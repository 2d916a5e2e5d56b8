#pragma once
// Makes a roster animal race as a rival: follows its loop of waypoints with its navigation agent
// while the race runs, plays a jump where the course asks for one, slows in slow zones and stops at
// the finish, marking the race lost for the player when it gets there first.
#include "engine/anim/clip.h"
#include "engine/assets/assets.h"
#include "engine/core/cached_component.h"
#include "engine/core/routine.h"
#include "engine/core/world.h"
#include "engine/nav/nav_agent.h"

#include <vector>

namespace cr {
class Animation;
class TypeRegistry;
}  // namespace cr

namespace race {

class AIWaypointSystem : public cr::Behaviour {
public:
    static void describe(cr::TypeRegistry& registry);

    /// Where every rival lines up: the start line's world depth.
    static constexpr float kStartDepth = 377.23f;

    std::vector<cr::Ref<cr::SceneObject>> points;
    int destPoint = 0;              // working state
    cr::Ref<cr::NavAgent> agent;    // working state
    bool isJump = false;
    bool raceComplete = false;
    /// Running speed (units per second).
    float speed = 0;
    float tempSpeed = 0;
    cr::AssetRef<cr::anim::Clip> jumpAnim, idleAnim, runAnim;

    void onStart() override;
    void onFrame() override;
    void onTriggerEntry(cr::Collider& other) override;
    void onTriggerExit(cr::Collider& other) override;
    void GotoNextPoint();
    cr::Routine Jumping();

private:
    cr::CachedComponent<cr::Animation> animation_;
};

}  // namespace race
