/*
 * Gives the ad tests settings with certain outcomes, a log sink that notes threads, and a world
 * whose ads object holds the SDK, the mediation controller, the second network and its manager,
 * all on one settings asset. A test builds the world, then the ads object, then steps frames and
 * presses overlay buttons by path.
 */
#include "ad_fixture.h"

#include "ads/register_ads.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"

#include <spdlog/details/os.h>
#include <spdlog/sinks/base_sink.h>

#include <gtest/gtest.h>


namespace adtest {

using namespace cr;

AdSettings quickSettings() {
    AdSettings s;
    s.mobile.rewardedUnitId = "test-rewarded-unit";
    s.mobile.initLatency = 0.2f;
    s.mobile.loadLatency = 0.3f;
    s.mobile.fillRate = 1;
    s.mobile.showFailureRate = 0;
    s.mobile.videoLength = 2;
    s.mobile.paidCurrency = "USD";
    s.mobile.paidValue = 12000;
    s.network.gameId = "test-game";
    s.network.rewardedPlacementId = "test-rewarded-placement";
    s.network.testMode = true;
    s.network.initLatency = 0.2f;
    s.network.loadLatency = 0.3f;
    s.network.fillRate = 1;
    s.network.showFailureRate = 0;
    s.network.videoLength = 2;
    s.network.skipAfter = 0.5f;
    return s;
}

// The base sink locks its own mutex around a write, but a test reads from outside that lock, so
// `read` guards `lines` between the logging threads and the reader.
struct ThreadLog::Sink final : spdlog::sinks::base_sink<std::mutex> {
    std::vector<Line> lines;
    mutable std::mutex read;
    void sink_it_(const spdlog::details::log_msg& msg) override {
        std::lock_guard lock(read);
        lines.push_back({std::string(msg.payload.data(), msg.payload.size()), msg.thread_id});
    }
    void flush_() override {}
};

ThreadLog::ThreadLog() : sink_(std::make_shared<Sink>()) {
    installLog(true);
    spdlog::default_logger()->sinks().push_back(sink_);
}

ThreadLog::~ThreadLog() {
    auto& sinks = spdlog::default_logger()->sinks();
    // Removal is by pointer, so the logger's other sinks stay.
    std::erase(sinks, sink_);
}

std::vector<ThreadLog::Line> ThreadLog::lines() const {
    std::lock_guard lock(sink_->read);
    return sink_->lines;
}

std::vector<ThreadLog::Line> ThreadLog::with(const std::string& needle) const {
    std::vector<Line> out;
    // lines() returns a copy, so the search runs without holding the lock and lines logged
    // meanwhile do not disturb it.
    for (auto& l : lines()) if (l.text.find(needle) != std::string::npos) out.push_back(l);
    return out;
}

// Reports the calling thread, so call it from the main one. The id comes from the same spdlog
// function that fills msg.thread_id, which makes the two comparable.
std::size_t ThreadLog::mainThread() { return spdlog::details::os::thread_id(); }

AdWorld::AdWorld(const AdSettings& settings, uint64_t seed) {
    registerAdsTypes();
    world.random().seed(seed);
    adSettings = std::make_shared<AdSettings>(settings);
}

void AdWorld::makeAdsObject() {
    SceneObject& o = world.createObject("Ads");
    // Built inactive so every field is in place before the components' creation step.
    o.setActive(false);
    sdk = &o.addComponent<AdSdk>();
    sdk->settings.path = "ads.json";
    sdk->settings.asset = adSettings;
    controller = &o.addComponent<MediationController>();
    controller->settings = sdk->settings;
    network = &o.addComponent<VideoNetwork>();
    network->settings = sdk->settings;
    manager = &o.addComponent<VideoNetworkManager>();
    manager->settings = sdk->settings;
    o.setActive(true);
    ads = &o;
}

void AdWorld::frames(int n) {
    for (int i = 0; i < n; ++i) world.tick(kDt);
}

bool pressOverlay(World& world, const std::string& button) {
    SceneObject* o = world.findByPath("AdOverlay/" + button);
    if (!o || !o->activeInHierarchy()) return false;
    o->require<ui::Button>().invokeClick();
    return true;
}

}  // namespace adtest
