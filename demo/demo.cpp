/*
 * Steps six sprite effects from one frame callback. The tumble, flash, coin and explosion share a
 * pattern: a key press raises a flag and plays a sound, then a step method counts a delay down
 * each frame and lowers the flag at the end, and presses in between are ignored. Each of these
 * step methods runs before its own key check, so an effect moves for the first time in the frame
 * after its press. The jump has no flag and integrates the character's height each frame, while
 * laser shots live in a list that is pruned before it is walked.
 */
#include "demo/demo.h"

#include "engine/assets/scene_loader.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "kits/touch/touch_input.h"

#include <algorithm>

namespace demo {

using namespace cr;

namespace {

// Showing an element the scene did not fill is a scene error: it ends the frame step there, logged.
template <class T>
const T& element(const std::vector<T>& list, int index, const char* field) {
    // Valid indexes run from 0 to size - 1, so an empty list throws even for index 0.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        throw MissingReference(std::string(field) + "[" + std::to_string(index) + "] is past the " +
                               std::to_string(list.size()) + " entries the scene gives");
    return list[static_cast<std::size_t>(index)];
}

// Changes the height only; x and z are written back as they were read.
void setHeight(Transform& t, float y) {
    const Vec3 p = t.position();
    t.setPosition({p.x, y, p.z});
}

}  // namespace

// `index` is the caller's own counter, taken by reference, so each effect walks its sounds
// independently.
void Demo::playSound(const std::vector<AssetRef<AudioClip>>& sounds, int& index, const char* field) {
    // A list shorter than the 30 variants plays nothing for the missing ones; the index still
    // walks all 30, so the caption and the other effects carry on.
    if (index >= 0 && static_cast<std::size_t>(index) < sounds.size() && sounds[static_cast<std::size_t>(index)])
        audioSource->playOneShot(sounds[static_cast<std::size_t>(index)]);
    else
        spdlog::warn("Demo on '{}': {}[{}] has no clip; nothing plays", object().name(), field, index);
    // DemoCaption detects a played effect only by comparing these indexes between frames, so the
    // index has to move on the warning path too. From 28 it goes to 29, then back to 0.
    index = nextSoundIndex(index);
}

void Demo::onFrame() {
    const float t = deltaTime();
    const TouchInput keys = TouchInput::of(world());
    // 1-2. Game-over tumble.
    tumble(t);
    if (keys.getKeyDown("3") && !aniGameOver) {
        // Looked up before any state changes: if the sprite is missing, the throw leaves the
        // effect idle.
        gameOverSpriteRenderer->sprite = element(gameOverSprites, 1, "gameOverSprites");
        aniGameOverDelay = 2;
        // An upward launch speed, despite the name. With the default pull of 25 it reaches zero
        // after 0.36 s, and the object falls from there.
        gameOverGravity = 9;
        aniGameOver = true;
        playSound(gameOverSounds, gameOverSoundIndex, "gameOverSounds");
    }
    // 3-4. Power-up flash.
    flash(t);
    if (keys.getKeyDown("2") && !aniPowerUp) {
        aniPowerUp = true;
        powerUpSpriteRenderer->sprite = element(powerUpSprites, 1, "powerUpSprites");
        aniPowerUpDelay = 0.75f;
        playSound(powerUpSounds, powerUpSoundIndex, "powerUpSounds");
    }
    // 5-6. Coin spin. The step delay is not reset, so the first frame shows when it runs out.
    spinCoin(t);
    if (keys.getKeyDown("5") && !aniCoin) {
        // The first step increments before it shows anything, so -1 makes it land on frame 0.
        coinSpriteIndex = -1;
        aniCoin = true;
        playSound(coinSounds, coinSoundIndex, "coinSounds");
    }
    // 7-8. Explosion, likewise.
    explode(t);
    if (keys.getKeyDown("6") && !aniExplosion) {
        // Starts one before frame 0, as for the coin. The delay left from an earlier run is 0.1 s
        // at most; on the very first run it is 0, so frame 0 appears at the next step that has a
        // positive time.
        explosionSpriteIndex = -1;
        aniExplosion = true;
        playSound(explosionSounds, explosionSoundIndex, "explosionSounds");
    }
    // 9. Jump while key 1 is held.
    jump(t, keys.getKey("1"));
    // 10-11. Lasers: the live shots fly, then a new one is fired (and first moves next frame).
    flyLasers(t);
    if (keys.getKeyDown("4")) fireLaser();
}

// Integrates speed, then height, then spin, until the delay runs out. The motion ignores the
// ground meanwhile; only the reset at the end brings the object back.
void Demo::tumble(float t) {
    if (!aniGameOver) return;
    // The fall speed is capped at 12. From 9 with a pull of 25, the cap is reached after 21 / 25 =
    // 0.84 s.
    gameOverGravity = std::max(gameOverGravity - gameOverGravityMulti * t, -12.0f);
    Transform& go = gameOverGo->transform();
    go.translate({0, gameOverGravity * t, 0}, Space::World);
    Vec3 euler = quatToEuler(go.rotation());
    // The angle accumulates on the current rotation: over the two seconds it grows by about 30.
    euler.z += 15 * t;
    go.setRotation(eulerToQuat(euler));
    aniGameOverDelay -= t;
    if (aniGameOverDelay < 0) {
        gameOverSpriteRenderer->sprite = element(gameOverSprites, 0, "gameOverSprites");
        // The integrated height ends wherever the frame times led it, so it is set to exactly 0,
        // not moved back by an offset. Sideways position is kept.
        setHeight(go, 0);
        go.setRotation(eulerToQuat({0, 0, 0}));
        aniGameOver = false;
    }
}

// The powered sprite was already set by the key press; this only waits and puts sprite 0 back.
void Demo::flash(float t) {
    if (!aniPowerUp) return;
    aniPowerUpDelay -= t;
    if (aniPowerUpDelay < 0) {
        powerUpSpriteRenderer->sprite = element(powerUpSprites, 0, "powerUpSprites");
        aniPowerUp = false;
    }
}

// Shows one frame per expired delay. With 4 sprites the index runs 0, 1, 2, 3, and the fifth
// expiry finds 4 == size, which ends the spin and returns to sprite 0.
void Demo::spinCoin(float t) {
    if (!aniCoin) return;
    aniCoinDelay -= t;
    if (aniCoinDelay >= 0) return;
    coinSpriteIndex += 1;
    // Set, not added to, so time overshot is dropped: a long frame advances the spin by one
    // sprite, not several.
    aniCoinDelay = 0.05f;
    // With an empty list this matches at the first step. The flag is lowered before the lookup
    // throws, so the error comes once per key press and not every frame.
    if (coinSpriteIndex == static_cast<int>(coinSprites.size())) {
        aniCoin = false;
        coinSpriteRenderer->sprite = element(coinSprites, 0, "coinSprites");
    } else {
        coinSpriteRenderer->sprite = element(coinSprites, coinSpriteIndex, "coinSprites");
    }
}

// Steps like spinCoin, at 0.1 s a frame, but ends on no sprite. An empty list therefore just ends
// at the first step, without a throw.
void Demo::explode(float t) {
    if (!aniExplosion) return;
    aniExplosionDelay -= t;
    if (aniExplosionDelay >= 0) return;
    explosionSpriteIndex += 1;
    aniExplosionDelay = 0.1f;
    if (explosionSpriteIndex == static_cast<int>(explosionSprites.size())) {
        aniExplosion = false;
        explosionSpriteRenderer->sprite = {};
    } else {
        explosionSpriteRenderer->sprite = element(explosionSprites, explosionSpriteIndex, "explosionSprites");
    }
}

// Runs every frame, key or no key, since it also does the falling and picks the sprite. Keeping
// the key held starts a new jump, with the next sound, in the frame after each landing.
void Demo::jump(float t, bool held) {
    // While the character stands, this settles at -3, and the clamp at the end of the method holds
    // the height at 0.
    playerGravity = std::max(playerGravity - gravityMulti * t, -3.0f);
    Transform& body = player->transform();
    // Exact comparison works because landing writes a literal 0. It is read before the lift, so
    // the frame that starts a jump still shows the ground sprite.
    const bool grounded = body.position().y == 0;
    playerSpriteRenderer->sprite = element(playerSprites, grounded ? 0 : 1, "playerSprites");
    if (held && grounded) {
        // Leaves the ground even if the time step is 0; otherwise the height would stay 0 and the
        // next frame would start the jump and its sound again.
        body.translate({0, 0.01f, 0}, Space::World);
        // Replaces the speed gathered so far. With the default pull of 15 the rise lasts about 5 /
        // 15 = 0.33 s.
        playerGravity = 5;
        playSound(jumpSounds, jumpSoundIndex, "jumpSounds");
    }
    // The position is read again here so that the small lift above is included.
    const float height = body.position().y + playerGravity * t;
    // Below the ground is the landing: exactly 0, so the next frame finds it on the ground.
    setHeight(body, height >= 0 ? height : 0.0f);
}

void Demo::flyLasers(float t) {
    // References to destroyed shots test false; they must go before the loop, which dereferences
    // each entry.
    std::erase_if(laserGameObjects, [](const Ref<SceneObject>& shot) { return !shot; });
    for (const Ref<SceneObject>& shot : laserGameObjects) {
        SpriteRenderer* look = shot->getComponentInChildren<SpriteRenderer>(true);
        if (!look) throw MissingReference("the laser shot '" + shot->name() + "' has no SpriteRenderer");
        // Destroyed at the end of the frame: the list lets it go in the next frame's first pass.
        if (!isVisible(*look)) world().destroy(*shot);
        else shot->transform().translate(laserSpawnPosition->transform().up() * (12 * t), Space::World);
    }
}

// No flag guards this, so each press adds a shot and several can be in flight.
void Demo::fireLaser() {
    Transform& spawn = laserSpawnPosition->transform();
    // Position and rotation are taken from the spawn object at this moment; flyLasers later moves
    // the shot without turning it.
    laserGameObjects.push_back(instantiate(world(), laserPrefab, spawn.position(), spawn.rotation()));
    playSound(laserSounds, laserSoundIndex, "laserSounds");
}

// Pairs each member with its registered name; a new member stays unknown to the registry until it
// is added here.
void Demo::describe(TypeRegistry& registry) {
    registry.component<Demo>("Demo")
        .field("audioSource", &Demo::audioSource)
        .field("jumpSounds", &Demo::jumpSounds)
        .field("playerSprites", &Demo::playerSprites)
        .field("player", &Demo::player)
        .field("playerSpriteRenderer", &Demo::playerSpriteRenderer)
        .privateField("playerGravity", &Demo::playerGravity)
        .privateField("gravityMulti", &Demo::gravityMulti)
        .privateField("jumpSoundIndex", &Demo::jumpSoundIndex)
        .field("explosionSounds", &Demo::explosionSounds)
        .field("explosionSprites", &Demo::explosionSprites)
        .field("explosionSpriteRenderer", &Demo::explosionSpriteRenderer)
        .privateField("explosionSpriteIndex", &Demo::explosionSpriteIndex)
        .privateField("explosionSoundIndex", &Demo::explosionSoundIndex)
        .privateField("aniExplosion", &Demo::aniExplosion)
        .privateField("aniExplosionDelay", &Demo::aniExplosionDelay)
        .field("coinSounds", &Demo::coinSounds)
        .field("coinSprites", &Demo::coinSprites)
        .field("coinSpriteRenderer", &Demo::coinSpriteRenderer)
        .privateField("coinSpriteIndex", &Demo::coinSpriteIndex)
        .privateField("coinSoundIndex", &Demo::coinSoundIndex)
        .privateField("aniCoin", &Demo::aniCoin)
        .privateField("aniCoinDelay", &Demo::aniCoinDelay)
        .field("powerUpSounds", &Demo::powerUpSounds)
        .field("powerUpSprites", &Demo::powerUpSprites)
        .field("powerUpSpriteRenderer", &Demo::powerUpSpriteRenderer)
        .privateField("powerUpSoundIndex", &Demo::powerUpSoundIndex)
        .privateField("aniPowerUp", &Demo::aniPowerUp)
        .privateField("aniPowerUpDelay", &Demo::aniPowerUpDelay)
        .field("gameOverSounds", &Demo::gameOverSounds)
        .field("gameOverSprites", &Demo::gameOverSprites)
        .field("gameOverSpriteRenderer", &Demo::gameOverSpriteRenderer)
        .field("gameOverGo", &Demo::gameOverGo)
        .privateField("aniGameOver", &Demo::aniGameOver)
        .privateField("aniGameOverDelay", &Demo::aniGameOverDelay)
        .privateField("gameOverGravity", &Demo::gameOverGravity)
        .privateField("gameOverGravityMulti", &Demo::gameOverGravityMulti)
        .privateField("gameOverSoundIndex", &Demo::gameOverSoundIndex)
        .field("laserSounds", &Demo::laserSounds)
        .field("laserPrefab", &Demo::laserPrefab)
        .field("laserSpawnPosition", &Demo::laserSpawnPosition)
        .privateField("laserSoundIndex", &Demo::laserSoundIndex)
        .privateField("laserGameObjects", &Demo::laserGameObjects);
}

}  // namespace demo
