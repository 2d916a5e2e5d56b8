/*
 * Draws a full-screen advert from plain UI shapes and reports its progress through callbacks. open
 * stores the options before it calls build, whose layout depends on them, and build keeps
 * references to the widgets that refresh later rewrites from the elapsed time. onFrame advances
 * that time and moves the state one way, from shown to watched, while button presses arrive at
 * Close and ClickThrough by their registered names. Handlers can be attached after open returns,
 * because onShown waits for the first onFrame.
 */
#include "kits/adnet/ad_overlay.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_build.h"

#include <cmath>

namespace cr {

namespace {

// ART's palette.
const Colour kPanel{0.118f, 0.165f, 0.22f, 1.0f};     // #1E2A38
const Colour kSky{0.31f, 0.64f, 0.85f, 1.0f};         // #4FA3D9
const Colour kGrass{0.498f, 0.749f, 0.302f, 1.0f};    // #7FBF4D
const Colour kCoin{1.0f, 0.824f, 0.247f, 1.0f};       // #FFD23F
const Colour kWhite{1, 1, 1, 1};

using ui::element;
using ui::label;
using ui::stretched;

UiEvent call(SceneObject& target, const char* op) {
    UiEvent e;
    e.target = Ref<SceneObject>(target);
    e.component = "AdOverlay";
    e.operation = op;
    return e;
}

}  // namespace

// Rounds up, so 11.2 s left reads 12. The small subtraction keeps float noise from adding a
// second: 12.00005 also reads 12, not 13.
std::string overlayCountdownText(float remainingSeconds, bool rewarded) {
    if (rewarded) return "Reward earned";
    int whole = saturatingInt(std::ceil(std::max(remainingSeconds, 0.0f) - 1e-4f));
    return "Reward in " + std::to_string(whole);
}

AdOverlay& AdOverlay::open(World& world, const Options& options) {
    SceneObject& root = world.createObject("AdOverlay");
    world.keepAcrossLoads(root);
    auto& canvas = root.addComponent<ui::Canvas>();
    // Above every screen's canvases.
    canvas.sortOrder = 10000;
    AdOverlay& overlay = root.addComponent<AdOverlay>();
    overlay.options_ = options;
    overlay.build();
    return overlay;
}

void AdOverlay::build() {
    World& w = world();
    SceneObject& root = object();

    auto& backdrop = stretched(w, root, "Backdrop").addComponent<ui::Image>();
    backdrop.colour = kPanel;  // opaque, and it stops every press meant for the screen below

    SceneObject& video = element(w, root, "Video", {0.5f, 0.5f}, {0, 10}, {880, 495});
    auto& sky = video.addComponent<ui::Image>();
    sky.colour = kSky;
    sky.cornerRadius = 18;
    video.addComponent<ui::Button>().onClick.push_back(call(root, "ClickThrough"));

    for (int i = 0; i < 2; ++i) {
        SceneObject& cloud = element(w, video, "Cloud" + std::to_string(i), {0.0f, 0.0f}, {0, 0}, {170, 60});
        auto& puff = cloud.addComponent<ui::Image>();
        puff.colour = kWhite;
        puff.cornerRadius = 30;
        // The decorations let presses through, so a press on one still counts as a press on the
        // video.
        puff.raycastTarget = false;
        clouds_[static_cast<std::size_t>(i)] = Ref<ui::RectTransform>(cloud.require<ui::RectTransform>());
    }

    auto& grass = element(w, video, "Grass", {0.5f, 1.0f}, {0, 0}, {880, 150}).addComponent<ui::Image>();
    grass.colour = kGrass;
    grass.cornerRadius = 18;
    grass.raycastTarget = false;

    SceneObject& coin = element(w, video, "Coin", {0.5f, 0.5f}, {0, -40}, {120, 120});
    auto& coinImage = coin.addComponent<ui::Image>();
    coinImage.colour = kCoin;
    coinImage.cornerRadius = 60;
    coinImage.raycastTarget = false;
    coin_ = Ref<ui::Image>(coinImage);
    auto& shine = element(w, coin, "Shine", {0.5f, 0.5f}, {-20, -20}, {40, 40}).addComponent<ui::Image>();
    shine.colour = {1.0f, 0.953f, 0.69f, 1.0f};  // #FFF3B0
    shine.cornerRadius = 20;
    shine.raycastTarget = false;

    auto& caption = label(element(w, video, "Caption", {0.5f, 1.0f}, {0, -40}, {820, 70}),
                          "Race every day in Critter Rally!", 40, ui::FontFace::Bold, ui::HorizontalAlign::Centre);
    caption.raycastTarget = false;

    label(element(w, root, "Title", {0.0f, 0.0f}, {40, 30}, {600, 60}), options_.title, 36, ui::FontFace::Bold,
          ui::HorizontalAlign::Left);
    countdown_ = Ref<ui::Text>(label(element(w, root, "Countdown", {0.5f, 0.0f}, {0, 30}, {500, 60}), "", 36,
                                     ui::FontFace::Regular, ui::HorizontalAlign::Centre));

    SceneObject& track = element(w, root, "Progress", {0.5f, 1.0f}, {0, -40}, {880, 16});
    auto& trackImage = track.addComponent<ui::Image>();
    trackImage.colour = {1, 1, 1, 0.25f};
    trackImage.cornerRadius = 8;
    auto& fill = stretched(w, track, "Fill").addComponent<ui::Image>();
    fill.colour = kCoin;
    fill.cornerRadius = 8;
    fill.fillMethod = ui::FillMethod::Horizontal;
    fill.fillAmount = 0;
    progress_ = Ref<ui::Image>(fill);

    // A 96 by 96 button with a corner radius of 48 is a circle around the X; the word Skip needs
    // the wider shape.
    SceneObject& close = element(w, root, "Close", {1.0f, 0.0f}, {-24, 24}, {options_.skippable ? 160.0f : 96.0f, 96});
    auto& closeImage = close.addComponent<ui::Image>();
    closeImage.colour = {0.227f, 0.302f, 0.388f, 1.0f};  // lighter than the backdrop
    closeImage.cornerRadius = 48;
    close.addComponent<ui::Button>().onClick.push_back(call(root, "Close"));
    auto& closeText = label(stretched(w, close, "Label"), options_.skippable ? "Skip" : "X", 40, ui::FontFace::Bold,
                            ui::HorizontalAlign::Centre);
    closeText.raycastTarget = false;
    closeButton_ = Ref<SceneObject>(close);
    closeLabel_ = Ref<ui::Text>(closeText);
    // Must come last, since it uses the references stored above. It gives the countdown, clouds
    // and close button their right state before the first frame.
    refresh();
}

float AdOverlay::remaining() const { return watched_ ? 0.0f : std::max(options_.length - elapsed_, 0.0f); }

// Without skipping, the video can be closed early, and onClosed then gets false. With skipping,
// watched_ covers a skipAfter longer than the video: at length 3 and skipAfter 5, the button shows
// at 3 s.
bool AdOverlay::closable() const {
    if (!options_.skippable) return true;
    return watched_ || elapsed_ >= options_.skipAfter;
}

void AdOverlay::refresh() {
    countdown_->text = overlayCountdownText(remaining(), watched_);
    // A length of 0 counts as a full bar and avoids dividing by zero.
    progress_->fillAmount = options_.length > 0 ? std::min(elapsed_ / options_.length, 1.0f) : 1.0f;
    // The coin of the house ad bounces across the meadow while the video plays.
    auto& rt = coin_->object().require<ui::RectTransform>();
    // The absolute sine turns the wave into hops between y -40 and -100, while x swings 300 to
    // either side.
    rt.anchoredPosition = {300.0f * std::sin(elapsed_ * 1.7f), -40.0f - 60.0f * std::abs(std::sin(elapsed_ * 4.0f))};
    // Clouds drift right and wrap round.
    for (std::size_t i = 0; i < clouds_.size(); ++i) {
        // The wrap at 710 is the video's width of 880 less a cloud's 170. The second cloud starts
        // at 390 and is back at 0 after 8 s.
        float x = std::fmod(60.0f + 330.0f * static_cast<float>(i) + 40.0f * elapsed_, 710.0f);
        clouds_[i]->anchoredPosition = {x, 40.0f + 70.0f * static_cast<float>(i)};
    }
    closeButton_->setActive(closable());
    if (options_.skippable) closeLabel_->text = watched_ ? "Close" : "Skip";
}

void AdOverlay::onFrame() {
    if (closed_) return;
    // The first frame only announces the video; its delta is not counted, so playing time starts
    // with the second.
    if (!shown_) {
        shown_ = true;
        if (onShown) onShown();
    } else if (!watched_) {
        elapsed_ += world().time().unscaledDeltaTime;
    }
    // Pinning elapsed_ to the length hides the overshoot of the last frame. watched_ is set before
    // the callback, so onWatched runs once and its handler already sees the video as ended.
    if (!watched_ && elapsed_ >= options_.length) {
        elapsed_ = options_.length;
        watched_ = true;
        if (onWatched) onWatched();
    }
    refresh();
}

// closed_ is set before the callback, so a handler that calls Close again does nothing, and the
// object is destroyed only after the handler has returned.
void AdOverlay::Close() {
    if (closed_ || !closable()) return;
    closed_ = true;
    if (onClosed) onClosed(watched_);
    world().destroy(object());
}

void AdOverlay::ClickThrough() {
    // A press before the first frame is dropped, so a click is not reported ahead of onShown.
    if (closed_ || !shown_) return;
    if (onClickThrough) onClickThrough();
}

void AdOverlay::describe(TypeRegistry& registry) {
    // The button events made in call name the component and these operations as strings, so a
    // rename has to change both places.
    registry.component<AdOverlay>("AdOverlay")
        .op("Close", &AdOverlay::Close)
        .op("ClickThrough", &AdOverlay::ClickThrough);
}

}  // namespace cr
