/*
 * Renders generated models offscreen at 160 by 120 and judges them by counting pixels that differ
 * between two images. The fixture makes a fresh ModelStage for each test. Both images of a pair
 * share one turn and one frame, so the differences come from the model or its pose and not from
 * the camera.
 */
#include "tests/critters/roster_table.h"
#include "tools/critters/viewer/clip_posing.h"
#include "tools/critters/viewer/model_stage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace cr::critters {
namespace {

class CritterStage : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before the stage is created, because SDL reads this variable when it picks
        // its video driver.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        try {
            stage = std::make_unique<ModelStage>(160, 120);
        } catch (const std::exception& e) {
            // A fatal failure in SetUp makes the framework skip the test body, so no test goes on
            // with a null stage.
            FAIL() << "no OpenGL ES 3.0 context on this machine (SDL offscreen driver): " << e.what();
        }
    }
    std::unique_ptr<ModelStage> stage;
};

// A pixel counts when its red, green and blue differences add up to more than 24: 10 + 8 + 6 does
// not count, one more does. Alpha is ignored, and b needs at least as many pixels as a.
int differingPixels(const Image& a, const Image& b) {
    int n = 0;
    for (std::size_t i = 0; i + 3 < a.pixels.size(); i += 4)
        n += std::abs(a.pixels[i] - b.pixels[i]) + std::abs(a.pixels[i + 1] - b.pixels[i + 1]) +
                 std::abs(a.pixels[i + 2] - b.pixels[i + 2]) >
             24;
    return n;
}

TEST_F(CritterStage, DrawsTheAnimalLargeInTheFrame) {
    const ModelDesc wolf = test::loadGeneratedModel("wolf");
    ModelDesc empty;
    empty.parts.push_back(ModelPart{});
    empty.parts.back().name = empty.parts.back().path = "body";
    StageShot shot;
    shot.turn = 90;
    // The empty model gets the wolf's frame so only the animal differs.
    shot.frame = posedBounds(wolf, restPoses(wolf), ModelStage::turnMatrix(90));
    const Image withWolf = stage->render(wolf, restPoses(wolf), shot);
    const Image without = stage->render(empty, restPoses(empty), shot);
    ASSERT_EQ(withWolf.width, 160);
    ASSERT_EQ(withWolf.height, 120);
    const int covered = differingPixels(withWolf, without);
    // Of 19200 pixels, more than 1920 and fewer than 15360 must change, which catches both a tiny
    // animal and one that overflows the view.
    EXPECT_GT(covered, 160 * 120 / 10) << "the wolf should fill a good part of the frame";
    EXPECT_LT(covered, 160 * 120 * 8 / 10);
}

TEST_F(CritterStage, ARunPoseLooksDifferentFromTheRest) {
    const ModelDesc fox = test::loadGeneratedModel("fox");
    const anim::Clip run = test::loadGeneratedClip("fox", "run");
    StageShot shot;
    shot.turn = 90;
    shot.frame = posedBounds(fox, restPoses(fox), ModelStage::turnMatrix(90));
    const Image rest = stage->render(fox, restPoses(fox), shot);
    const Image stride = stage->render(fox, posePartsAt(fox, run, run.length * 0.25), shot);
    EXPECT_GT(differingPixels(rest, stride), 100);
}

}  // namespace
}  // namespace cr::critters
