// The ad settings file: every key read, defaults for the rest, and file errors with their place.
#include "engine/assets/assets.h"
#include "engine/assets/json_doc.h"
#include "kits/adnet/ad_settings.h"

#include <gtest/gtest.h>

using namespace cr;

namespace {

// The first section gives all its keys, while the second leaves some out, so one text shows both
// reading and falling back to defaults.
TEST(AdSettings, ReadsEveryKeyAndKeepsDefaultsForTheRest) {
    AdSettings s = AdSettings::parse(R"({
        "mobileAds": {"rewardedUnitId": "unit-1", "initLatency": 0.1, "loadLatency": 2, "fillRate": 0.25,
                      "loadFailureMessage": "nothing", "showFailureRate": 0.5, "showFailureMessage": "broken",
                      "videoLength": 30, "paidCurrency": "EUR", "paidValue": 4500},
        "videoNetwork": {"gameId": "g-9", "rewardedPlacementId": "p-1", "testMode": false}
    })", "ads.json");
    EXPECT_EQ(s.mobile.rewardedUnitId, "unit-1");
    EXPECT_FLOAT_EQ(s.mobile.initLatency, 0.1f);
    EXPECT_FLOAT_EQ(s.mobile.loadLatency, 2.0f);
    EXPECT_FLOAT_EQ(s.mobile.fillRate, 0.25f);
    EXPECT_EQ(s.mobile.loadFailureMessage, "nothing");
    EXPECT_FLOAT_EQ(s.mobile.showFailureRate, 0.5f);
    EXPECT_EQ(s.mobile.showFailureMessage, "broken");
    EXPECT_FLOAT_EQ(s.mobile.videoLength, 30.0f);
    EXPECT_EQ(s.mobile.paidCurrency, "EUR");
    EXPECT_EQ(s.mobile.paidValue, 4500);
    EXPECT_EQ(s.network.gameId, "g-9");
    EXPECT_EQ(s.network.rewardedPlacementId, "p-1");
    EXPECT_FALSE(s.network.testMode);
    // The expected values come from a fresh settings object, so changing a default does not break
    // this test.
    VideoNetworkSettings defaults;
    EXPECT_FLOAT_EQ(s.network.videoLength, defaults.videoLength);
    EXPECT_FLOAT_EQ(s.network.skipAfter, defaults.skipAfter);
}

// A message starts with file, line and column, both counted from 1. An unknown key is placed at
// its opening quote and a bad value at the value: in the first case the key's quote is character
// 16, in the second the value 1.5 starts at character 28.
TEST(AdSettings, BadFilesAreErrorsAtTheirPlace) {
    struct Case { const char* text; const char* error; };
    const Case cases[] = {
        {"{\"mobileAds\": {\"fillRat\": 1}}", "ads.json:1:16: unknown key \"fillRat\""},
        {"{\"mobileAds\": {\"fillRate\": 1.5}}", "ads.json:1:28: a rate from 0 to 1"},
        {"{\"videoNetwork\": {\"loadLatency\": -1}}", "ads.json:1:34: a time of 0 seconds or more"},
        {"{\"mobileAds\": {\"paidValue\": 1.5}}", "ads.json:1:29: a whole number of millionths"},
        {"{\"other\": {}}", "ads.json:1:2: unknown key \"other\""},
    };
    for (const Case& c : cases) {
        try {
            AdSettings::parse(c.text, "ads.json");
            // Reached when parse returns normally, so bad input that is accepted fails the test
            // instead of passing unnoticed.
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const FileError& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
}

TEST(AdSettings, TheGamesFileNamesEveryIdTheNetworksNeed) {
    // The asset type is registered before the load that asks for it.
    registerAdSettingsAsset();
    Assets::instance().setRoots({CR_ASSET_DIR});
    std::string error;
    auto s = Assets::instance().load<AdSettings>("ads.json", error);
    // Stops here on a failed load, with the loader's message, because the lines below dereference
    // the result.
    ASSERT_TRUE(s) << error;
    EXPECT_FALSE(s->mobile.rewardedUnitId.empty());
    EXPECT_FALSE(s->network.gameId.empty());
    EXPECT_FALSE(s->network.rewardedPlacementId.empty());
    EXPECT_GT(s->mobile.videoLength, 0);
}

}  // namespace
