#pragma once
// A rewarded video loaded by the mobile ads SDK. The game sets the event handlers, shows it once and
// destroys it through `destroy` before it drops it; a destroyed video delivers nothing more.
//
// Every handler runs on the main thread at the frame after its event (see AdSdk).
#include "engine/core/ref.h"
#include "kits/adnet/ad_types.h"

#include <functional>
#include <memory>
#include <string>

namespace cr {

class AdSdk;
class AdOverlay;

class RewardedVideo : public std::enable_shared_from_this<RewardedVideo> {
public:
    RewardedVideo(AdSdk& sdk, std::string unitId);

    std::function<void()> onOpened;
    std::function<void()> onClosed;
    std::function<void()> onImpressionRecorded;
    std::function<void()> onClicked;
    std::function<void(const AdError&)> onFailedToShow;
    std::function<void(const AdValue&)> onPaid;

    const std::string& unitId() const { return unitId_; }
    /// Shows the video full screen. `onReward` runs only when it was watched to the end. A video
    /// can be shown once; showing it again, or after `destroy`, fails to show.
    void show(std::function<void(const AdReward&)> onReward);
    /// Whether `show` would start the video now.
    bool canShow() const { return !shown_ && !destroyed_; }
    /// Frees the video; no handler of it runs after this (not even one already posted).
    void destroy();
    bool destroyed() const { return destroyed_; }
    bool shown() const { return shown_; }
    /// The overlay while it is on screen (tests press its buttons).
    AdOverlay* overlay() const;

private:
    void deliver(std::function<void(RewardedVideo&)> call);
    void failToShow(const std::string& message, int code);

    Ref<AdSdk> sdk_;
    std::string unitId_;
    std::function<void(const AdReward&)> onReward_;
    Ref<AdOverlay> overlay_;
    bool shown_ = false;
    bool destroyed_ = false;
};

}  // namespace cr
