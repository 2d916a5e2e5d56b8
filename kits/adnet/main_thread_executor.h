#pragma once
// The ad SDKs' bridge between their worker thread and the game's main thread.
//
// Ad networks do their work (initialisation, fetching a video, pricing an impression) away from the
// game thread and may call their handlers there. Nothing the game owns (scene objects, the settings
// store, handles) may be touched from that thread, so everything a handler needs to do on the game's
// side is posted here and runs at the start of the next frame (the input step), on the main thread.
//
// Worker jobs are released by game time, not by wall time: a job due at 0.8 s starts on the worker in
// the first frame whose unscaled time has reached 0.8 s, runs while that frame goes on, and whatever
// it posts runs at the next frame. The next frame waits for jobs released earlier to finish, so a
// seeded headless run sees every ad event on the same frame every time.
#include "engine/core/system.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace cr {

class World;

class MainThreadExecutor final : public System {
public:
    MainThreadExecutor();
    /// Stops the worker thread; jobs and actions still waiting are dropped.
    ~MainThreadExecutor() override;
    MainThreadExecutor(const MainThreadExecutor&) = delete;
    MainThreadExecutor& operator=(const MainThreadExecutor&) = delete;

    /// Any thread. Runs `action` on the main thread at the start of the next frame.
    void post(std::function<void()> action);
    /// Main thread. Runs `job` on the worker thread in the first frame whose unscaled time has
    /// reached `dueSeconds` (unscaled world time, seconds); jobs run one at a time in the order given.
    void runOnWorker(double dueSeconds, std::function<void()> job);

    /// True on the worker thread (for the SDKs' own checks and the tests).
    bool onWorkerThread() const { return std::this_thread::get_id() == workerId_.load(); }
    /// Actions posted and not yet run (any thread).
    std::size_t pendingActions() const;
    /// Worker jobs not yet finished, released or not (any thread).
    std::size_t pendingJobs() const;

    /// Step 2 of the frame: waits for jobs released in earlier frames, runs the actions posted
    /// before this frame, then releases the jobs that are due.
    void pollInput(World& world) override;

private:
    struct Job {
        double due = 0;
        std::function<void()> run;
    };
    void workerLoop();

    mutable std::mutex mutex_;
    std::condition_variable workAvailable_;
    std::condition_variable workDone_;
    std::deque<std::function<void()>> actions_;
    std::deque<Job> waiting_;     // not yet due (main thread adds, main thread releases)
    std::deque<Job> released_;    // due; the worker takes them in order
    int running_ = 0;             // released jobs the worker has taken and not finished
    bool stopping_ = false;
    std::thread worker_;
    std::atomic<std::thread::id> workerId_{};
};

/// The executor of `world`, shared by every ad SDK in it: made and added to the world's systems on
/// first use, removed from them when the last holder lets go. Main thread only.
std::shared_ptr<MainThreadExecutor> sharedExecutor(World& world);

}  // namespace cr
