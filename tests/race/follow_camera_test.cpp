// The race camera in the mini race: it pulls in in front of a tree trunk or a crown that comes
// between it and the player's animal, eases back out once the way is clear, and takes no notice
// of other animals.
#include "engine/nav/nav_agent.h"
#include "engine/physics/sphere_collider.h"
#include "race/follow_camera.h"
#include "race_fixture.h"

#include <gtest/gtest.h>

using namespace cr;
using race::FollowCamera;
using racetest::RaceWorld;

namespace {

struct CameraRace {
    RaceWorld r;
    SceneObject* wolf = nullptr;
    SceneObject* cam = nullptr;
    FollowCamera* follow = nullptr;

    CameraRace() {
        r.frames(2);
        wolf = &r.at("Spawner/Wolf");
        cam = &r.world().createObject("TestCam");
        // Straight behind the wolf, 6 back and 2 up: where it wants to be from the start.
        cam->transform().setPosition(wolf->transform().position() + Vec3(0, 2, -6));
        follow = &cam->addComponent<FollowCamera>();
        follow->distance = 6;
        follow->height = 2;
        follow->lookHeight = 1;
        follow->lookAhead = 4;
    }
    // How far the camera stands from the point above the wolf it sweeps from.
    float reach() const {
        return glm::length(cam->transform().position() - (wolf->transform().position() + Vec3(0, 1, 0)));
    }
    SceneObject& tree(float back, int layer, float radius) {
        SceneObject& t = r.world().createObject("Tree");
        t.setLayer(layer);
        t.transform().setPosition(wolf->transform().position() + Vec3(0, 1.5f, -back));
        t.addComponent<SphereCollider>().setRadius(radius);
        return t;
    }
};

TEST(FollowCamera, PullsInFrontOfWhatStandsBetweenAndEasesOutWhenClear) {
    struct Case {
        const char* name;
        int layer;
        bool pulls;
    };
    const Case cases[] = {
        {"a trunk on the default layer", 0, true},
        {"a crown on the foliage layer", 11, true},
        {"another animal on the player layer", 8, false},
    };
    for (const Case& c : cases) {
        CameraRace s;
        s.r.frames(5);
        const float full = s.reach();
        EXPECT_NEAR(full, std::sqrt(36.0f + 1.0f), 0.05f) << c.name;
        SceneObject& t = s.tree(3.5f, c.layer, 0.6f);
        s.r.frames(20);
        if (c.pulls) {
            // In front of the obstacle (its near side 2.9 back), not inside or behind it.
            EXPECT_LT(s.reach(), 2.9f) << c.name;
            EXPECT_GT(s.reach(), 1.0f) << c.name;
            EXPECT_GT(s.cam->transform().position().z, t.transform().position().z + 0.6f) << c.name;
        } else {
            EXPECT_NEAR(s.reach(), full, 0.05f) << c.name;
        }
        // Once it is gone the camera eases back: not at once, but within a couple of seconds.
        s.r.world().destroy(t);
        s.r.frames(6);
        if (c.pulls) EXPECT_LT(s.reach(), full - 0.5f) << c.name << ": eases, never snaps back";
        s.r.frames(180);
        EXPECT_NEAR(s.reach(), full, 0.1f) << c.name;
    }
}

TEST(FollowCamera, FramesTheAnimalToItsShareOfThePicture) {
    CameraRace s;
    s.follow->screenShare = 0.22f;
    s.follow->collisionRadius = 0;
    // The camera stands where the wolf's height (its navigation agent's) fills 22 % of the
    // picture at 60 degrees, eased there within a few seconds.
    s.r.frames(240);
    const float h = s.wolf->getComponent<NavAgent>()->height();
    const float k = s.follow->framingScale(h, 16.0f / 9);
    EXPECT_NE(k, 1.0f);
    const float across = glm::length(Vec2(6 * k, 2 * k - h / 2));
    EXPECT_NEAR(h / (2 * across * std::tan(glm::radians(30.0f))), 0.22f, 0.01f);
    const Vec3 want = s.wolf->transform().position() + Vec3(0, 2 * k, -6 * k);
    EXPECT_LT(glm::length(s.cam->transform().position() - want), 0.1f);
    // A narrow screen widens the view and brings the camera nearer to keep the share.
    s.follow->minHorizontalFieldOfView = 80;
    EXPECT_GT(s.follow->baseFieldOfView(4.0f / 3), 60);
    EXPECT_LT(s.follow->framingScale(h, 4.0f / 3), k);
    EXPECT_FLOAT_EQ(s.follow->framingScale(h, 16.0f / 9), k);
}

}  // namespace
