#include "kits/adnet/main_thread_executor.h"

#include "engine/core/ref.h"
#include "engine/core/world.h"

#include <spdlog/spdlog.h>

#include <map>

namespace cr {

MainThreadExecutor::MainThreadExecutor() {
    worker_ = std::thread([this] { workerLoop(); });
    workerId_ = worker_.get_id();
}

MainThreadExecutor::~MainThreadExecutor() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        released_.clear();
    }
    workAvailable_.notify_all();
    if (worker_.joinable()) worker_.join();
}

std::shared_ptr<MainThreadExecutor> sharedExecutor(World& world) {
    static std::map<World*, std::weak_ptr<MainThreadExecutor>> executors;
    if (auto it = executors.find(&world); it != executors.end())
        if (auto e = it->second.lock()) return e;
    auto* raw = new MainThreadExecutor();
    world.addSystem(raw);
    std::shared_ptr<MainThreadExecutor> e(raw, [&world](MainThreadExecutor* p) {
        world.removeSystem(p);
        auto it = executors.find(&world);
        if (it != executors.end() && it->second.expired()) executors.erase(it);
        delete p;
    });
    executors[&world] = e;
    return e;
}

void MainThreadExecutor::post(std::function<void()> action) {
    std::lock_guard lock(mutex_);
    actions_.push_back(std::move(action));
}

void MainThreadExecutor::runOnWorker(double dueSeconds, std::function<void()> job) {
    std::lock_guard lock(mutex_);
    waiting_.push_back({dueSeconds, std::move(job)});
}

std::size_t MainThreadExecutor::pendingActions() const {
    std::lock_guard lock(mutex_);
    return actions_.size();
}

std::size_t MainThreadExecutor::pendingJobs() const {
    std::lock_guard lock(mutex_);
    return waiting_.size() + released_.size() + static_cast<std::size_t>(running_);
}

void MainThreadExecutor::workerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        workAvailable_.wait(lock, [this] { return stopping_ || !released_.empty(); });
        if (stopping_) return;
        Job job = std::move(released_.front());
        released_.pop_front();
        ++running_;
        lock.unlock();
        try {
            job.run();
        } catch (const std::exception& e) {
            spdlog::error("ad worker: a job failed: {}", e.what());
        }
        lock.lock();
        --running_;
        workDone_.notify_all();
    }
}

void MainThreadExecutor::pollInput(World& world) {
    std::deque<std::function<void()>> ready;
    {
        std::unique_lock lock(mutex_);
        // Jobs released in an earlier frame finish before this frame goes on, so what they posted
        // runs now and not at a frame that depends on thread timing.
        workDone_.wait(lock, [this] { return stopping_ || (released_.empty() && running_ == 0); });
        ready.swap(actions_);
    }
    // Posted while these run (by an action or by the worker): the next frame.
    for (auto& action : ready) {
        try {
            action();
        } catch (const SceneError& e) {
            spdlog::error("{}: {} in an ad handler", e.kind(), e.what());
        }
    }
    // Latencies come as floats (0.3f is a little over 0.3); a microsecond of slack keeps a job due
    // at 0.3 s on the frame that starts at 0.3 s.
    const double now = world.time().unscaledTime + 1e-6;
    bool released = false;
    {
        std::lock_guard lock(mutex_);
        // Released in the order they were asked for, among those that are due.
        for (auto it = waiting_.begin(); it != waiting_.end();) {
            if (it->due <= now) {
                released_.push_back(std::move(*it));
                it = waiting_.erase(it);
                released = true;
            } else {
                ++it;
            }
        }
    }
    if (released) workAvailable_.notify_all();
}

}  // namespace cr
