#pragma once
// The ad tests' world: the host with the UI and the persistent ads object; and a log sink that
// notes which thread wrote each line.
#include "ads/mediation_controller.h"
#include "engine/core/world.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/ui_system.h"
#include "tests/support/world_host.h"
#include "kits/adnet/ad_sdk.h"
#include "kits/adnet/ad_settings.h"
#include "kits/adnet/video_network.h"
#include "kits/adnet/video_network_manager.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace adtest {

/// Settings for quick, certain runs: both networks fill and show every time, short latencies.
cr::AdSettings quickSettings();

/// Every log line with the OS thread that wrote it.
class ThreadLog {
public:
    struct Line {
        std::string text;
        std::size_t thread;
    };
    ThreadLog();
    ~ThreadLog();
    std::vector<Line> lines() const;
    /// Lines that contain `needle`, in order.
    std::vector<Line> with(const std::string& needle) const;
    static std::size_t mainThread();

private:
    struct Sink;
    std::shared_ptr<Sink> sink_;
};

/// A frame length (s) for the tests: ten frames a second keeps latencies short in frames.
constexpr double kDt = 0.1;

/// The host with the UI system, its settings store, and the persistent ads object.
struct AdWorld {
    explicit AdWorld(const cr::AdSettings& settings = quickSettings(), uint64_t seed = 7);

    cr::test::WorldHost host{{.systems = cr::test::kHostUi}};
    cr::World& world = host.world();
    cr::ui::UiSystem& ui = host.ui();
    std::shared_ptr<cr::AdSettings> adSettings;

    /// The persistent ads object: AdSdk, MediationController, VideoNetwork, VideoNetworkManager.
    cr::SceneObject* ads = nullptr;
    cr::AdSdk* sdk = nullptr;
    cr::MediationController* controller = nullptr;
    cr::VideoNetwork* network = nullptr;
    cr::VideoNetworkManager* manager = nullptr;

    void makeAdsObject();
    void frames(int n);
    /// Frames until `done` holds (at most `limit`); returns whether it did.
    template <class F> bool until(F done, int limit = 400) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            world.tick(kDt);
        }
        return done();
    }
    int coins() const { return host.settings().getInt("allCoins", 0); }
};

/// Presses a button of the overlay on screen through its click events ("Close", "Video").
bool pressOverlay(cr::World& world, const std::string& button);

}  // namespace adtest
