// The graphics quality levels: names, the stored value and the driver's default, and that each
// level costs no more than the one above it.
#include "engine/render/graphics_quality.h"

#include <gtest/gtest.h>

namespace cr {
namespace {

TEST(GraphicsQuality, NamesReadBackAndAnythingElseIsNoLevel) {
    // Each name must parse back to its own level, so a name that has been stored can be read
    // again.
    for (GraphicsQuality q : {GraphicsQuality::Low, GraphicsQuality::Medium, GraphicsQuality::High})
        EXPECT_EQ(parseQuality(qualityName(q)), q);
    EXPECT_EQ(parseQuality("HIGH"), GraphicsQuality::High);
    // Case is ignored, but nothing else is: no shortened names, no trailing space, no numbers. The
    // empty result tests as false.
    for (const char* bad : {"", "ultra", "med", "low ", "2"}) EXPECT_FALSE(parseQuality(bad)) << bad;
}

TEST(GraphicsQuality, SoftwareRasterisersGetMediumAndAStoredChoiceWins) {
    struct Case { const char* renderer; bool software; };
    // The last entry is a hardware driver whose description mentions LLVM, just as the llvmpipe
    // one does. Matching on LLVM alone would therefore take a real graphics card for software.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Google SwiftShader", true},
        {"Mali-G78", false},
        {"Adreno (TM) 650", false},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isSoftwareRenderer(c.renderer), c.software) << c.renderer;
    // The second argument says whether the renderer is software. It decides only when the stored
    // text is empty or names no level; a stored high stays High even on a software renderer.
    EXPECT_EQ(qualityFromStored("", true), GraphicsQuality::Medium);
    EXPECT_EQ(qualityFromStored("", false), GraphicsQuality::High);
    EXPECT_EQ(qualityFromStored("something old", false), GraphicsQuality::High);
    EXPECT_EQ(qualityFromStored("low", false), GraphicsQuality::Low);
    EXPECT_EQ(qualityFromStored("high", true), GraphicsQuality::High);
}

TEST(GraphicsQuality, EachLevelCostsNoMoreThanTheOneAbove) {
    const QualityLevers low = qualityLevers(GraphicsQuality::Low), medium = qualityLevers(GraphicsQuality::Medium),
                        high = qualityLevers(GraphicsQuality::High);
    EXPECT_EQ(high.renderScale, 1.0f);
    EXPECT_EQ(high.msaaSamples, 4);
    EXPECT_EQ(high.detailDensity, 1.0f);
    EXPECT_EQ(high.minCasterSize, 0.0f);
    EXPECT_LT(low.renderScale, 1.0f);
    EXPECT_GE(low.renderScale, 0.5f);
    EXPECT_EQ(low.msaaSamples, 0);
    // Comparing neighbours is enough, since low against high follows from the two pairs. Equal
    // values are allowed. For minCasterSize a larger value is the cheaper one, so its comparison
    // is turned round.
    for (auto [lo, hi] : {std::pair{low, medium}, std::pair{medium, high}}) {
        EXPECT_LE(lo.renderScale, hi.renderScale);
        EXPECT_LE(lo.msaaSamples, hi.msaaSamples);
        EXPECT_LE(lo.shadowMapSize, hi.shadowMapSize);
        EXPECT_LE(lo.shadowTaps, hi.shadowTaps);
        EXPECT_GE(lo.minCasterSize, hi.minCasterSize);
        EXPECT_LE(lo.detailDensity, hi.detailDensity);
        EXPECT_LE(lo.drawDistanceScale, hi.drawDistanceScale);
        EXPECT_LE(lo.farDetailDistance, hi.farDetailDistance);
        EXPECT_GT(lo.farDetailDistance, 0.0f);
    }
}

}  // namespace
}  // namespace cr
