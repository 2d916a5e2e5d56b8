#pragma once
// The effects showcase: six keys each play one 2D effect with the next of its 30 sounds, so pressed
// again and again they walk through every variant. Key 1 (held) makes the character jump, 2 flashes
// the power-up, 3 tumbles the game-over critter, 4 fires a laser shot, 5 spins the coin, 6 sets
// off an explosion. Everything happens in the frame step, in the order of the sections below.
//
// The keys are read through the touch layer, so the digit keys of the keyboard, on-screen buttons
// that hold the same keys, and named buttons of that name (a gamepad) all play them.
#include "engine/assets/assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/assets/field_codecs.h"
#include "engine/render/sprite_asset.h"
#include "engine/render/sprite_renderer.h"

#include <string>
#include <vector>

namespace demo {

class Demo : public cr::Behaviour {
public:
    /// Every sound plays through it as a one-shot.
    cr::Ref<cr::AudioSource> audioSource;

    // --- jump (key 1, held) ------------------------------------------------------------------
    /// 30 expected.
    std::vector<cr::AssetRef<cr::AudioClip>> jumpSounds;
    /// 0: on the ground; 1: in the air.
    std::vector<cr::AssetRef<cr::Sprite>> playerSprites;
    /// The jumping character; the ground is world height 0.
    cr::Ref<cr::SceneObject> player;
    cr::Ref<cr::SpriteRenderer> playerSpriteRenderer;

    // --- explosion (key 6) -------------------------------------------------------------------
    std::vector<cr::AssetRef<cr::AudioClip>> explosionSounds;
    /// The animation's frames in order; none shows once it is over.
    std::vector<cr::AssetRef<cr::Sprite>> explosionSprites;
    cr::Ref<cr::SpriteRenderer> explosionSpriteRenderer;

    // --- coin (key 5) ------------------------------------------------------------------------
    std::vector<cr::AssetRef<cr::AudioClip>> coinSounds;
    /// The spin's frames in order; the first shows at rest.
    std::vector<cr::AssetRef<cr::Sprite>> coinSprites;
    cr::Ref<cr::SpriteRenderer> coinSpriteRenderer;

    // --- power-up (key 2) --------------------------------------------------------------------
    std::vector<cr::AssetRef<cr::AudioClip>> powerUpSounds;
    /// 0: idle; 1: powered.
    std::vector<cr::AssetRef<cr::Sprite>> powerUpSprites;
    cr::Ref<cr::SpriteRenderer> powerUpSpriteRenderer;

    // --- game over (key 3) -------------------------------------------------------------------
    std::vector<cr::AssetRef<cr::AudioClip>> gameOverSounds;
    /// 0: at rest; 1: tumbling.
    std::vector<cr::AssetRef<cr::Sprite>> gameOverSprites;
    cr::Ref<cr::SpriteRenderer> gameOverSpriteRenderer;
    /// The object that tumbles; it rests at world height 0.
    cr::Ref<cr::SceneObject> gameOverGo;

    // --- laser (key 4) -----------------------------------------------------------------------
    std::vector<cr::AssetRef<cr::AudioClip>> laserSounds;
    /// The shot; it carries a sprite renderer (on its root or below it).
    cr::TemplateRef laserPrefab;
    /// Where shots start; its up axis is the way they fly, followed as it turns.
    cr::Ref<cr::SceneObject> laserSpawnPosition;

    // --- working state ------------------------------------------------------------------------
    /// Units per second, up positive.
    float playerGravity = 0;
    /// Units per second squared, downward.
    float gravityMulti = 15;
    int jumpSoundIndex = 0;
    /// Current frame; -1 before the first.
    int explosionSpriteIndex = 0;
    int explosionSoundIndex = 0;
    bool aniExplosion = false;
    /// Seconds until the next frame.
    float aniExplosionDelay = 0;
    int coinSpriteIndex = 0;
    int coinSoundIndex = 0;
    bool aniCoin = false;
    float aniCoinDelay = 0;
    int powerUpSoundIndex = 0;
    bool aniPowerUp = false;
    /// Seconds left of the flash.
    float aniPowerUpDelay = 0;
    bool aniGameOver = false;
    /// Seconds left of the tumble.
    float aniGameOverDelay = 0;
    /// Units per second, up positive.
    float gameOverGravity = 0;
    /// Units per second squared, downward.
    float gameOverGravityMulti = 25;
    int gameOverSoundIndex = 0;
    int laserSoundIndex = 0;
    /// Live shots, owned by this behaviour.
    std::vector<cr::Ref<cr::SceneObject>> laserGameObjects;

    /// Variants each effect walks through.
    static constexpr int kVariants = 30;
    /// The sound index after `index` has played: the next one, 29 wrapping to 0.
    static int nextSoundIndex(int index) { return index == kVariants - 1 ? 0 : index + 1; }

    static void describe(cr::TypeRegistry& registry);

    void onFrame() override;

private:
    void playSound(const std::vector<cr::AssetRef<cr::AudioClip>>& sounds, int& index, const char* field);
    void tumble(float t);
    void flash(float t);
    void spinCoin(float t);
    void explode(float t);
    void jump(float t, bool held);
    void flyLasers(float t);
    void fireLaser();
};

}  // namespace demo
