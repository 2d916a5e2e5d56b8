#pragma once
// The racing frames of the real race scene measured in this process beside their floor: the race
// loaded headless with the systems the game's runner adds (physics, navigation, animation, culling-
// only rendering, the retained UI), driven by the autopilot past the start, then, from that moment:
//   frames   the engine's whole frame (World::tick), `frames` times
//   bullet   raw Bullet doing those frames' physics: the same objects (shapes, poses, masses,
//            filter groups) moved into a plain Bullet world, standing objects asleep so its step
//            leaves their bounds alone, Bullet's own solver as the game has it, pairs that cannot
//            make contact (two standing objects, a trigger) filtered out as Bullet's filter groups
//            allow; stepped from the frames' first moment as many 0.02 s steps in each frame as
//            the game took, with what the game made of each frame put back before the next (every
//            pose, velocity and sleep that changed, standing objects re-bounded where moved): the
//            least a hand-written loop needs to follow the race's motion. No trigger overlaps, no
//            contact reports, no scene sync: the game's frame pays those on top
//   crowd    raw DetourCrowd updating the same agents, once per frame as the game does
//   anim     the animation floor: every curve of every clip the race's Animation components are
//            playing, evaluated at its time as it advances, the values written into a flat array of
//            local transforms (one per animated target), read after the last frame; no binding,
//            blending or scene writes
//   ui       the UI pass of a frame (the pointer routed over the layout, the paint-free render step)
// All in CPU seconds of this process. The floor is bullet + crowd + anim + ui.
#include <filesystem>
#include <string>

namespace crbench {

struct FloorRun {
    int frames = 0;
    double frameSeconds = 0;
    double bulletSeconds = 0;
    double crowdSeconds = 0;
    double animSeconds = 0;
    double uiSeconds = 0;
    std::string error;

    double floorSeconds() const { return bulletSeconds + crowdSeconds + animSeconds + uiSeconds; }
};

/// One measurement at `dt` seconds a frame over `frames` racing frames; `workDir` (made fresh) holds
/// the settings store and the navigation cache.
FloorRun measureRacingFloor(double dt, int frames, const std::filesystem::path& workDir);

}  // namespace crbench
