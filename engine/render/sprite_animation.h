#pragma once
// A flip-book on a sprite renderer: shows the frames of a sprite sheet (or a list of sprites) one
// after another at `frameRate`, once or looping, and tells whoever listens each time a loop ends:
// the message `loopMessage` to its object (scene files wire it) and the `onLoopEnd` callback (code).
// A loop that ends several times in one long frame tells each time, so a count of loops is always
// right. It drives the SpriteRenderer on its own object, in the late frame step (step 9), after
// the frame step's behaviours have started or stopped it.
//
//   { "type": "SpriteRenderer", "pixelsPerUnit": 16 },
//   { "type": "SpriteAnimation", "sheet": "sprites/demo/coin.sheet.json", "frameRate": 20,
//     "loopMessage": "CoinTurned" }
//
// The frame shown at a time is a pure function (frameAt), which is also what code drawing 2D
// overlays with the renderer's 2D layer uses.
#include "engine/assets/assets.h"
#include "engine/core/component.h"
#include "engine/render/sprite_asset.h"
#include "engine/render/sprite_sheet.h"

#include <functional>
#include <string>
#include <vector>

namespace cr {

class TypeRegistry;

class SpriteAnimation : public Behaviour {
public:
    /// The frames, in order. Used when `frames` is empty.
    AssetRef<SpriteSheet> sheet;
    /// The frames, in order; wins over `sheet`.
    std::vector<AssetRef<Sprite>> frames;
    /// Frames per second; 0 takes the sheet's rate (12 without a sheet).
    float frameRate = 0;
    /// Starts again after the last frame; otherwise stops there.
    bool loop = true;
    bool playOnStart = true;
    /// Sent to its object (no receiver needed) at the end of every loop, and at the end of a play
    /// that does not loop. Empty sends nothing.
    std::string loopMessage;
    /// A play that does not loop clears the sprite when it ends, instead of holding the last frame.
    bool hideWhenDone = false;
    /// Steps in real time, so it keeps moving while the game is paused.
    bool unscaledTime = false;

    /// Called with the number of loops ended so far (1 at the end of the first).
    std::function<void(int loops)> onLoopEnd;

    /// From the first frame.
    void play();
    /// Holds the frame shown.
    void stop();
    bool isPlaying() const { return playing_; }
    /// The frame shown (0 is the first).
    int frame() const { return frame_; }
    /// Loops ended since the last play.
    int loops() const { return loops_; }
    /// Frames it plays: `frames`, or the sheet's.
    int frameCount() const;
    /// Frames per second it plays at.
    float rate() const;

    /// Advances by `dt` seconds and shows the frame of the new time (the late frame step calls it).
    void step(float dt);

    /// The frame shown `time` seconds into a play of `count` frames at `rate` frames per second.
    static int frameAt(double time, float rate, int count, bool loop);

    static void describe(TypeRegistry& registry);

    void onStart() override;
    void onLateFrame() override;

private:
    void show(int frame);
    AssetRef<Sprite> sprite(int frame) const;

    bool playing_ = false;
    double time_ = 0;  // seconds into the current loop
    int frame_ = 0;
    int loops_ = 0;
};

}  // namespace cr
