#include "kits/adnet/ad_sdk.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/world.h"
#include "kits/adnet/rewarded_video.h"

#include <spdlog/spdlog.h>

namespace cr {

namespace {

/// A draw in [0, 1).
double unitDraw(std::mt19937_64& rng) { return std::uniform_real_distribution<double>(0.0, 1.0)(rng); }

}  // namespace

void AdSdk::onCreate() {
    executor();
    // The network's own dice, seeded from the game's random source so a seeded run repeats.
    const uint64_t seed = world().random().engine()();
    workerRandom_ = std::make_shared<std::mt19937_64>(seed);
    mainRandom_.seed(seed ^ 0x9E3779B97F4A7C15ull);
}

void AdSdk::onDestroy() {}

MainThreadExecutor& AdSdk::executor() {
    if (!executor_) executor_ = sharedExecutor(world());
    return *executor_;
}

void AdSdk::runOnMainThread(std::function<void()> action) { executor().post(std::move(action)); }

void AdSdk::initialize(InitHandler onComplete) {
    const float latency = config().initLatency;
    executor().runOnWorker(world().time().unscaledTime + latency, [onComplete = std::move(onComplete), latency] {
        InitStatus status;
        status.adapters["rewarded"] = {InitStatus::State::Ready, "Ready", latency};
        if (onComplete) onComplete(status);
    });
}

void AdSdk::loadRewarded(const std::string& unitId, const AdRequest& request, LoadHandler done) {
    ++loads_;
    if (!workerRandom_) workerRandom_ = std::make_shared<std::mt19937_64>(0);
    const MobileAdSettings cfg = config();
    MainThreadExecutor* exec = &executor();
    Ref<AdSdk> self(this);
    // The job holds what it needs by value: the SDK may be gone by the time it runs, and the worker
    // may not touch handles or scene objects.
    exec->runOnWorker(world().time().unscaledTime + cfg.loadLatency,
                      [exec, self, unitId, cfg, rng = workerRandom_, done = std::move(done)] {
        AdError error;
        bool filled = false;
        if (unitId.empty()) {
            error = {1, "Invalid ad unit id."};
        } else if (unitDraw(*rng) < cfg.fillRate) {
            filled = true;
        } else {
            error = {3, cfg.loadFailureMessage};
        }
        exec->post([self, unitId, filled, error, done] {
            AdSdk* sdk = self.get();
            if (filled && sdk) {
                done(std::make_shared<RewardedVideo>(*sdk, unitId), nullptr);
                return;
            }
            AdError e = filled ? AdError{0, "The ad SDK has shut down."} : error;
            done(nullptr, &e);
        });
    });
}

void AdSdk::describe(TypeRegistry& registry) {
    registry.component<AdSdk>("AdSdk").field("settings", &AdSdk::settings);
}

}  // namespace cr
