/*
 * Simulates a video network in which a placement is loaded, shown, and must then be loaded again.
 * `initialize` and `load` queue a worker job that decides the outcome from copied values, then
 * posts back to the main thread, where the component's state is changed and the listener called.
 * `show` checks that state on the main thread and opens an overlay whose callbacks post the rest
 * of the listener's calls. The state they share is `initialized_` and the ready flags.
 */
#include "kits/adnet/video_network.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/world.h"
#include "kits/adnet/ad_overlay.h"

namespace cr {

const char* showErrorName(ShowError e) {
    switch (e) {
        case ShowError::NotStarted: return "not started";
        case ShowError::NothingLoaded: return "nothing loaded";
        case ShowError::PlayerFailed: return "player failed";
        case ShowError::BadPlacement: return "bad placement";
    }
    return "unknown";
}

void VideoNetwork::onCreate() {
    executor();
    // One draw from the world's generator seeds both engines, so both follow from the world's
    // seed. They are separate because a standard engine must not be used from two threads at once:
    // the worker draws for `load`, the main thread for `show`.
    const uint64_t seed = world().random().engine()();
    workerRandom_ = std::make_shared<std::mt19937_64>(seed);
    mainRandom_.seed(seed ^ 0xD1B54A32D192ED03ull);
}

MainThreadExecutor& VideoNetwork::executor() {
    if (!executor_) executor_ = sharedExecutor(world());
    return *executor_;
}

void VideoNetwork::post(std::function<void()> action) { executor().post(std::move(action)); }

AdOverlay* VideoNetwork::overlay() const { return overlay_.get(); }

// A placement never loaded has no entry and one already shown has false; `find` lets this const
// method look without adding an entry.
bool VideoNetwork::isReady(const std::string& placementId) const {
    auto it = ready_.find(placementId);
    return it != ready_.end() && it->second;
}

void VideoNetwork::initialize(const std::string& gameId, bool testMode, InitListener listener) {
    Ref<VideoNetwork> self(this);
    MainThreadExecutor* exec = &executor();
    exec->runOnWorker(world().time().unscaledTime + config().initLatency,
                      [exec, self, gameId, testMode, listener = std::move(listener)] {
        const bool valid = !gameId.empty();
        exec->post([self, valid, testMode, listener] {
            if (!valid) {
                if (listener.failed) listener.failed("Invalid game id.");
                return;
            }
            if (VideoNetwork* n = self.get()) {
                n->initialized_ = true;
                n->testMode_ = testMode;
            }
            if (listener.complete) listener.complete();
        });
    });
}

void VideoNetwork::load(const std::string& placementId, LoadListener listener) {
    ++loads_;
    // Gives the job an engine even when `load` runs before `onCreate` has seeded one.
    if (!workerRandom_) workerRandom_ = std::make_shared<std::mt19937_64>(0);
    // A copy, so the worker never reads the settings asset.
    const VideoNetworkSettings cfg = config();
    Ref<VideoNetwork> self(this);
    MainThreadExecutor* exec = &executor();
    exec->runOnWorker(world().time().unscaledTime + cfg.loadLatency,
                      [exec, self, placementId, cfg, rng = workerRandom_, listener = std::move(listener)] {
        std::string message;
        // An empty message means success. With a fill rate of 0.8, a draw of 0.5 loads and 0.9
        // fails; an empty id fails without using up a draw.
        if (placementId.empty()) message = "Invalid placement id.";
        else if (std::uniform_real_distribution<double>(0.0, 1.0)(*rng) >= cfg.fillRate) message = cfg.loadFailureMessage;
        exec->post([self, placementId, message, listener] {
            VideoNetwork* n = self.get();
            if (!message.empty() || !n) {
                if (listener.failed) listener.failed(placementId, message.empty() ? "The network has shut down." : message);
                return;
            }
            n->ready_[placementId] = true;
            if (listener.loaded) listener.loaded(placementId);
        });
    });
}

void VideoNetwork::show(const std::string& placementId, ShowListener listener) {
    ++shows_;
    // Posting keeps `failed` from running inside `show`. The lambda refers to `listener` itself,
    // so it must be used before the listener is moved away below.
    auto fail = [this, placementId, &listener](ShowError error, std::string message) {
        post([placementId, error, message, failed = listener.failed] {
            if (failed) failed(placementId, error, message);
        });
    };
    if (!initialized_) return fail(ShowError::NotStarted, "The video network is not initialised.");
    if (placementId.empty()) return fail(ShowError::BadPlacement, "Invalid placement id.");
    if (!isReady(placementId)) return fail(ShowError::NothingLoaded, "Placement '" + placementId + "' is not ready.");
    if (overlay_) return fail(ShowError::PlayerFailed, "A video is already playing.");
    const VideoNetworkSettings& cfg = config();
    // The video is used up before the failure draw, so a player failure there needs a new `load`;
    // the checks above leave a ready video ready.
    ready_[placementId] = false;
    if (std::uniform_real_distribution<double>(0.0, 1.0)(mainRandom_) < cfg.showFailureRate)
        return fail(ShowError::PlayerFailed, cfg.showFailureMessage);

    AdOverlay::Options options;
    options.title = testMode_ ? "Test video" : "Sponsored video";
    options.length = cfg.videoLength;
    options.skippable = true;
    options.skipAfter = cfg.skipAfter;
    AdOverlay& o = AdOverlay::open(world(), options);
    overlay_ = Ref<AdOverlay>(o);
    auto shared = std::make_shared<ShowListener>(std::move(listener));
    // The overlay may outlive this component; its callbacks hold the executor itself.
    std::shared_ptr<MainThreadExecutor> exec = executor_;
    o.onShown = [exec, placementId, shared] {
        exec->post([placementId, shared] { if (shared->started) shared->started(placementId); });
    };
    o.onClickThrough = [exec, placementId, shared] {
        exec->post([placementId, shared] { if (shared->clicked) shared->clicked(placementId); });
    };
    o.onClosed = [exec, placementId, shared](bool watched) {
        const ShowCompletion state = watched ? ShowCompletion::Completed : ShowCompletion::Skipped;
        exec->post([placementId, shared, state] { if (shared->completed) shared->completed(placementId, state); });
    };
}

void VideoNetwork::describe(TypeRegistry& registry) {
    registry.component<VideoNetwork>("VideoNetwork").field("settings", &VideoNetwork::settings);
}

}  // namespace cr
