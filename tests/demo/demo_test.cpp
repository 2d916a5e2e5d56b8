// The effects demo on its real scene: each key's sound walks 0..29 and wraps, a key is ignored while
// its effect runs (except the laser), the explosion's and the coin's frames and delays, the jump's
// gravity arc landing back on the ground sprite, the game-over tumble coming back to rest, laser
// shots following the spawn point's up axis and going when off screen, and the caption.
#include "tests/demo/demo_world.h"

#include "demo/demo_caption.h"
#include "engine/core/transform.h"
#include "engine/ui/text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace demo::test {
namespace {

using cr::Vec3;

std::string clip(const char* kind, int i) {
    char name[64];
    std::snprintf(name, sizeof name, "%s_%02d.wav", kind, i);
    return name;
}

TEST(DemoSounds, TheIndexWalksTo29ThenWraps) {
    struct Case {
        int index, next;
    };
    for (const Case c : {Case{0, 1}, Case{1, 2}, Case{28, 29}, Case{29, 0}}) EXPECT_EQ(Demo::nextSoundIndex(c.index), c.next);
    struct Caption {
        int effect, next;
        const char* text;
    };
    for (const Caption c : {Caption{3, 7, "Laser 7 / 30"}, Caption{5, 0, "Explosion 30 / 30"}, Caption{0, 1, "Jump 1 / 30"},
                            Caption{1, 12, "Power-up 12 / 30"}, Caption{2, 29, "Game over 29 / 30"}})
        EXPECT_EQ(DemoCaption::text(c.effect, c.next), c.text);
}

TEST(DemoEffects, ThirtyExplosionsWalkEverySoundAndComeBackToTheFirst) {
    EffectsWorld w;
    w.frame();
    std::vector<std::string> want;
    for (int i = 0; i < 30; ++i) {
        w.tap("6", 1.0 / 30);
        ASSERT_TRUE(w.until([&] { return !w.demo().aniExplosion; }, 2, 1.0 / 30)) << i;
        want.push_back(clip("explosion", i));
    }
    EXPECT_EQ(w.demo().explosionSoundIndex, 0);
    EXPECT_EQ(w.played(), want);
}

TEST(DemoEffects, AKeyIsIgnoredWhileItsEffectRuns) {
    EffectsWorld w;
    w.frame();
    // Five presses during one flash: one sound.
    for (int i = 0; i < 5; ++i) w.tap("2");
    EXPECT_TRUE(w.demo().aniPowerUp);
    EXPECT_EQ(w.played(), std::vector<std::string>{clip("powerup", 0)});
    // After each flash ends: the next sound each time.
    for (int i = 1; i < 5; ++i) {
        ASSERT_TRUE(w.until([&] { return !w.demo().aniPowerUp; }, 1));
        w.tap("2");
    }
    EXPECT_EQ(w.played(), (std::vector<std::string>{clip("powerup", 0), clip("powerup", 1), clip("powerup", 2),
                                                    clip("powerup", 3), clip("powerup", 4)}));
    EXPECT_EQ(w.demo().powerUpSpriteRenderer->sprite.get(), w.demo().powerUpSprites[1].get()) << "powered while it runs";
    ASSERT_TRUE(w.until([&] { return !w.demo().aniPowerUp; }, 1));
    EXPECT_EQ(w.demo().powerUpSpriteRenderer->sprite.get(), w.demo().powerUpSprites[0].get()) << "idle again";
}

// Which frame of `frames` the renderer shows each frame, with the time it first showed.
struct Shown {
    int frame;
    double at;
};
std::vector<Shown> watch(EffectsWorld& w, const cr::SpriteRenderer& r, const std::vector<cr::AssetRef<cr::Sprite>>& frames,
                         double seconds, double& t) {
    std::vector<Shown> out;
    const double dt = 1.0 / 60;
    for (int f = 0; f < static_cast<int>(seconds / dt); ++f) {
        w.frame(dt);
        t += dt;
        int index = -1;
        for (std::size_t i = 0; i < frames.size(); ++i)
            if (r.sprite.get() == frames[i].get()) index = static_cast<int>(i);
        if (out.empty() || out.back().frame != index) out.push_back({index, t});
    }
    return out;
}

TEST(DemoEffects, TheExplosionShowsTenFramesATenthOfASecondApartThenNothing) {
    EffectsWorld w;
    w.frame();
    Demo& d = w.demo();
    ASSERT_EQ(d.explosionSprites.size(), 10u);
    EXPECT_FALSE(d.explosionSpriteRenderer->sprite) << "nothing shows before the first explosion";
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        w.input().hold("6");
        double t = 0;
        std::vector<Shown> shown = watch(w, *d.explosionSpriteRenderer, d.explosionSprites, 1.5, t);
        w.input().release("6");
        // Nothing until the first frame, frames 0..9 in order, then nothing again.
        ASSERT_EQ(shown.front().frame, -1);
        shown.erase(shown.begin());
        ASSERT_EQ(shown.size(), 11u);
        for (int i = 0; i < 10; ++i) EXPECT_EQ(shown[static_cast<std::size_t>(i)].frame, i);
        EXPECT_EQ(shown[10].frame, -1);
        EXPECT_FALSE(d.explosionSpriteRenderer->sprite);
        for (int i = 1; i <= 10; ++i)
            EXPECT_NEAR(shown[static_cast<std::size_t>(i)].at - shown[static_cast<std::size_t>(i) - 1].at, 0.1, 1.0 / 60 + 1e-6);
        // The delay is not reset: the very first explosion shows its first frame on the frame after
        // the key; a later one a step (0.1 s) after it.
        EXPECT_NEAR(shown[0].at, round == 0 ? 2.0 / 60 : 1.0 / 60 + 0.1, 1.0 / 60 + 1e-6);
        // About a second: each step ends on the first frame past its 0.1 s, up to a frame late.
        EXPECT_NEAR(shown[10].at - shown[0].at, 1.0 + 5.0 / 60, 5.0 / 60 + 1e-6) << "about a second";
        w.run(0.3);
    }
}

TEST(DemoEffects, TheCoinSpinsThroughEightFramesAndEndsOnTheFirst) {
    EffectsWorld w;
    w.frame();
    Demo& d = w.demo();
    ASSERT_EQ(d.coinSprites.size(), 8u);
    w.input().hold("5");
    double t = 0;
    std::vector<Shown> shown = watch(w, *d.coinSpriteRenderer, d.coinSprites, 0.8, t);
    // Frame 0 at rest, then 0..7, then back to 0.
    ASSERT_EQ(shown.size(), 9u);
    for (int i = 1; i < 8; ++i) EXPECT_EQ(shown[static_cast<std::size_t>(i)].frame, i);
    EXPECT_EQ(shown[8].frame, 0);
    EXPECT_FALSE(d.aniCoin);
    EXPECT_NEAR(shown[8].at - shown[1].at, 0.35, 2.0 / 60) << "seven steps of 0.05 s after the second frame";
    EXPECT_EQ(w.played(), std::vector<std::string>{clip("coin", 0)}) << "a held key plays once";
}

TEST(DemoEffects, TheJumpRisesFallsAndLandsOnTheGroundSprite) {
    EffectsWorld w;
    w.frame();
    Demo& d = w.demo();
    cr::Transform& hero = d.player->transform();
    ASSERT_EQ(hero.position().y, 0.0f);
    w.tap("1");
    float peak = 0;
    double airborne = 2.0 / 60;
    bool airSprite = false;
    while (hero.position().y > 0 && airborne < 3) {
        peak = std::max(peak, hero.position().y);
        airSprite = airSprite || d.playerSpriteRenderer->sprite.get() == d.playerSprites[1].get();
        w.frame();
        airborne += 1.0 / 60;
    }
    // Up at 5 units/s against 15 units/s², falling at most 3 units/s: 0.83 high, about 0.71 s.
    EXPECT_NEAR(peak, 5.0f * 5.0f / 30.0f, 0.1f);
    EXPECT_NEAR(airborne, 1.0 / 3 + 0.2 + 0.53 / 3, 0.06);
    EXPECT_TRUE(airSprite);
    EXPECT_EQ(hero.position().y, 0.0f) << "landed exactly on the ground";
    w.frame();
    EXPECT_EQ(d.playerSpriteRenderer->sprite.get(), d.playerSprites[0].get());
    EXPECT_EQ(w.played(), std::vector<std::string>{clip("jump", 0)});

    // Held, it jumps again each time it lands; let go, it stays down.
    w.input().hold("1");
    w.run(3);
    w.input().release("1");
    EXPECT_GE(w.played().size(), 4u);
    EXPECT_LE(w.played().size(), 6u);
    w.run(1.5);
    const std::size_t jumps = w.played().size();
    w.run(1);
    EXPECT_EQ(w.played().size(), jumps);
    EXPECT_EQ(hero.position().y, 0.0f);
}

TEST(DemoEffects, TheGameOverTumbleComesBackToRest) {
    EffectsWorld w;
    w.frame();
    Demo& d = w.demo();
    cr::Transform& go = d.gameOverGo->transform();
    const Vec3 start = go.position();
    w.tap("3");
    EXPECT_EQ(d.gameOverSpriteRenderer->sprite.get(), d.gameOverSprites[1].get());
    float highest = 0;
    w.until([&] {
        highest = std::max(highest, go.position().y);
        return !d.aniGameOver;
    }, 3);
    EXPECT_GT(highest, 1.0f) << "it rises first";
    EXPECT_EQ(go.position(), Vec3(start.x, 0, start.z));
    const Vec3 euler = cr::quatToEuler(go.rotation());
    EXPECT_NEAR(std::fmod(euler.z + 180, 360) - 180, 0, 1e-3);
    EXPECT_EQ(d.gameOverSpriteRenderer->sprite.get(), d.gameOverSprites[0].get());
}

TEST(DemoEffects, LaserShotsFollowTheSpawnPointAndGoOffScreen) {
    EffectsWorld w;
    w.frame();
    Demo& d = w.demo();
    w.tap("4");
    w.tap("4");
    ASSERT_EQ(d.laserGameObjects.size(), 2u) << "key 4 always fires";
    cr::Ref<cr::SceneObject> shot = d.laserGameObjects[0];
    const Vec3 a = shot->transform().position();
    w.frame();
    const Vec3 b = shot->transform().position();
    EXPECT_NEAR(b.y - a.y, 12.0f / 60, 1e-4f) << "12 units/s up";
    EXPECT_NEAR(b.x - a.x, 0, 1e-5f);
    // Turned a quarter, the spawn point's up axis lies along x: the shots already flying follow it.
    d.laserSpawnPosition->transform().setRotation(cr::eulerToQuat({0, 0, 90}));
    const Vec3 up = d.laserSpawnPosition->transform().up();
    ASSERT_GT(std::abs(up.x), 0.99f);
    w.frame();
    const Vec3 c = shot->transform().position();
    EXPECT_NEAR(c.x - b.x, up.x * 12.0f / 60, 1e-4f);
    EXPECT_NEAR(c.y - b.y, 0, 1e-4f);
    // Off the screen they go, and leave the list.
    ASSERT_TRUE(w.until([&] { return d.laserGameObjects.empty(); }, 3));
    EXPECT_FALSE(shot);
    EXPECT_EQ(w.played(), (std::vector<std::string>{clip("laser", 0), clip("laser", 1)}));
}

TEST(DemoEffects, TheCaptionNamesTheLastEffectAndItsVariant) {
    EffectsWorld w;
    w.frame();
    auto* caption = w.world().findByPath("Canvas/Caption/Text")->getComponent<cr::ui::Text>();
    EXPECT_EQ(caption->text, "Tap or press 1 to 6");
    for (int i = 0; i < 7; ++i) w.tap("4");
    EXPECT_EQ(caption->text, "Laser 7 / 30");
    w.tap("5");
    EXPECT_EQ(caption->text, "Coin 1 / 30");
}

}  // namespace
}  // namespace demo::test
