#pragma once
// Game time of one world. Scaled time stops at a time scale of 0; unscaled time never stops.
#include <cstdint>

namespace cr {

struct Time {
    /// Length of one physics step (s).
    static constexpr float kPhysicsStep = 0.02f;
    /// Longest frame the simulation accepts (s); a longer frame (a hitch, a breakpoint) is cut to
    /// this so physics does not try to catch up for seconds.
    static constexpr float kMaxFrame = 1.0f / 3.0f;

    /// Multiplies frame time for movement, waits and physics. 0 pauses the game; 1 is normal.
    float timeScale = 1;
    /// Scaled frame time (s); inside a physics step, the step length.
    float deltaTime() const { return inPhysicsStep ? kPhysicsStep : frameDelta; }
    /// Real frame time (s), not clamped, not scaled.
    float unscaledDeltaTime = 0;
    /// Scaled time since the world started (s).
    double time = 0;
    /// Real time since the world started (s).
    double unscaledTime = 0;
    /// Frames run so far; the frame being run counts.
    uint64_t frameCount = 0;
    /// Physics steps completed so far.
    uint64_t physicsSteps = 0;
    /// Scaled frame time of this frame (s), clamped to kMaxFrame before scaling.
    float frameDelta = 0;
    bool inPhysicsStep = false;
};

/// Source of real time for the run loop. Tests and the headless runner use a fixed step instead.
class Clock {
public:
    virtual ~Clock() = default;
    /// Seconds since some fixed moment.
    virtual double now() = 0;
};

/// A clock that only moves when told to.
class FakeClock final : public Clock {
public:
    double now() override { return t_; }
    void advance(double s) { t_ += s; }

private:
    double t_ = 0;
};

}  // namespace cr
