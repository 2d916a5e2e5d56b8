#pragma once
// The full-screen "video" a stand-in network shows: a short animated house ad that counts down its
// length, with a close (or skip) button. It covers every other canvas and stops every press, and it
// survives scene loads, so a screen change under it cannot cut it short.
//
// It runs on unscaled time, so a paused game does not stall it. Its callbacks run on the main
// thread, in the frame step or in the button press that caused them.
#include "engine/core/component.h"
#include "engine/math/math.h"

#include <array>
#include <functional>
#include <string>

namespace cr {

class TypeRegistry;

class World;
namespace ui { class Text; class Image; class Button; class RectTransform; }

class AdOverlay : public Behaviour {
public:
    static void describe(TypeRegistry& registry);

    struct Options {
        /// Shown top left ("Rewarded video", "Test video").
        std::string title = "Rewarded video";
        /// Length of the video (seconds).
        float length = 15;
        /// False: the close button shows from the start. True: a skip button shows after
        /// `skipAfter` seconds and turns into a close button once the video has ended.
        bool skippable = false;
        /// Seconds.
        float skipAfter = 5;
    };

    /// Opens an overlay in `world` (a new root object "AdOverlay" that survives loads).
    static AdOverlay& open(World& world, const Options& options);

    /// Called once, on the first frame the video is on screen.
    std::function<void()> onShown;
    /// A press on the video itself.
    std::function<void()> onClickThrough;
    /// The countdown reached 0: the video was watched to the end.
    std::function<void()> onWatched;
    /// The close or skip button; `watched` tells whether the video had ended.
    std::function<void(bool watched)> onClosed;

    float length() const { return options_.length; }
    /// Seconds of the video played so far.
    float elapsed() const { return elapsed_; }
    /// Seconds left, 0 once watched.
    float remaining() const;
    bool watched() const { return watched_; }
    bool shown() const { return shown_; }
    /// Whether the close or skip button is there to press now.
    bool closable() const;

    /// The close (or skip) button. Ignored before it shows.
    void Close();
    /// A press on the video.
    void ClickThrough();

    void onFrame() override;

private:
    void build();
    void refresh();

    Options options_;
    float elapsed_ = 0;
    bool shown_ = false;
    bool watched_ = false;
    bool closed_ = false;
    Ref<ui::Text> countdown_;
    Ref<ui::Image> progress_;
    Ref<ui::Image> coin_;
    std::array<Ref<ui::RectTransform>, 2> clouds_;
    Ref<SceneObject> closeButton_;
    Ref<ui::Text> closeLabel_;
};

/// "Reward in 12" while the video runs, then "Reward earned" (whole seconds, rounded up).
std::string overlayCountdownText(float remainingSeconds, bool rewarded);

}  // namespace cr
