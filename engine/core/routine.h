#pragma once
// Resumable routines: C++20 coroutines owned by the behaviour that started them. They stop when
// their object is deactivated or destroyed, and their frames are freed safely while suspended.
//
//   Routine Countdown() {
//       co_await waitSeconds(6);        // scaled game time; stands still at time scale 0
//       co_await nextFrame();
//   }
#include <coroutine>
#include <cstdint>
#include <exception>
#include <string>
#include <utility>

namespace cr {

class Behaviour;
class World;
struct RoutineCtl;

class Routine {
public:
    struct promise_type {
        RoutineCtl* ctl = nullptr;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        // Suspended at first so the scheduler, not the caller, decides when the body runs (it runs
        // the body at once inside startRoutine, with the control block already in place).
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { reset(); h_ = std::exchange(o.h_, {}); }
        return *this;
    }
    ~Routine() { reset(); }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;

    Handle release() { return std::exchange(h_, {}); }
    bool valid() const { return static_cast<bool>(h_); }

private:
    void reset() { if (h_) { h_.destroy(); h_ = {}; } }
    Handle h_;
};

enum class WaitKind : uint8_t { Running, NextFrame, Seconds, Realtime, PhysicsStep, Done };

/// Scheduler record of one routine (owned by the world).
struct RoutineCtl {
    Routine::Handle handle;
    Behaviour* owner = nullptr;
    World* world = nullptr;
    std::string name;
    WaitKind kind = WaitKind::Running;
    /// Frame on which the wait was issued; a wait never ends in the pass that issued it.
    uint64_t issuedFrame = 0;
    /// Scaled or real time (s) or physics step count at which the wait ends.
    double until = 0;
    bool dead = false;
    bool running = false;
};

struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};

/// Waits `seconds` of scaled game time; resumes on the first frame at or past that time.
struct WaitSeconds : WaitBase {
    double seconds;
    void await_suspend(Routine::Handle h) const;
};
/// Waits `seconds` of real time, even at time scale 0.
struct WaitRealtime : WaitBase {
    double seconds;
    void await_suspend(Routine::Handle h) const;
};
/// Resumes in the routine pass of the next frame.
struct NextFrame : WaitBase {
    void await_suspend(Routine::Handle h) const;
};
/// Resumes after the next physics step (after its trigger callbacks).
struct NextPhysicsStep : WaitBase {
    void await_suspend(Routine::Handle h) const;
};

inline WaitSeconds waitSeconds(double s) { return WaitSeconds{{}, s}; }
inline WaitRealtime waitRealtime(double s) { return WaitRealtime{{}, s}; }
inline NextFrame nextFrame() { return {}; }
inline NextPhysicsStep nextPhysicsStep() { return {}; }

}  // namespace cr
