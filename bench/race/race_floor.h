#pragma once
// The racing frames of the real race scene measured in this process beside their floor: the race
// loaded headless with the systems the game's runner adds (physics, navigation, animation, culling-
// only rendering, the retained UI), driven by the autopilot past the start, then, from that moment:
//   frames   the engine's whole frame (World::tick), `frames` times
//   bullet   raw Bullet stepping the same bodies and colliders: its own bounds refresh of every
//            object and its step, as many 0.02 s steps as those frames hold
//   crowd    raw DetourCrowd updating the same agents, once per frame
//   anim     the animation floor: every curve of every clip the race's Animation components are
//            playing, evaluated at its time, once per frame, with no binding, blending or writing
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
