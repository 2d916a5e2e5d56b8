// The test host: systems in the runner's order, teardown with callbacks while the systems live,
// objects by path, input at the input step, and a settings folder that goes with the host.
#include "tests/support/world_host.h"

#include "engine/anim/animation_system.h"
#include "engine/assets/field_codecs.h"
#include "engine/core/reflect.h"
#include "engine/gui/gui_system.h"
#include "engine/input/input.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/settings_store.h"
#include "engine/render/debug_draw.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace cr;
using cr::test::WorldHost;

namespace {

std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

/// Writes its callbacks at teardown, with how many of the host's systems the world still has.
class TeardownJournal : public Behaviour {
public:
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }

private:
    void note(const char* what) {
        journal().push_back(object().name() + " " + what + " systems=" + std::to_string(world().systems().size()));
    }
};

void registerJournal() { TypeRegistry::instance().component<TeardownJournal>("TeardownJournal"); }

const char* kScene = R"({"objects": [
  {"name": "Track", "components": [{"type": "TeardownJournal"}], "children": [
    {"name": "Gate", "children": [{"name": "Flag", "components": [{"type": "TeardownJournal"}]}]}
  ]},
  {"name": "Sky"}
]})";

TEST(WorldHost, AddsTheRunnersSystemsInItsFrameOrder) {
    WorldHost host;
    const auto& s = host.world().systems();
    ASSERT_EQ(s.size(), 8u);
    EXPECT_EQ(s[0], &host.input());
    EXPECT_EQ(s[1], &host.debugLines());
    EXPECT_EQ(s[2], &host.physics());
    EXPECT_EQ(s[3], &host.navigation());
    EXPECT_EQ(s[4], &host.animation());
    EXPECT_EQ(s[5], &host.render());
    EXPECT_EQ(s[6], &host.ui());
    EXPECT_EQ(s[7], &host.gui());

    // A smaller set keeps the same order and refuses the systems it was made without.
    WorldHost some({.systems = cr::test::kHostAnimation | cr::test::kHostPhysics});
    ASSERT_EQ(some.world().systems().size(), 2u);
    EXPECT_EQ(some.world().systems()[0], &some.physics());
    EXPECT_EQ(some.world().systems()[1], &some.animation());
    EXPECT_THROW(some.ui(), std::logic_error);
}

TEST(WorldHost, TeardownDestroysObjectsWithTheirCallbacksWhileTheSystemsLive) {
    registerJournal();
    journal().clear();
    {
        WorldHost host;
        ASSERT_EQ(host.loadJson(kScene), "");
        SceneObject& kept = host.world().createObject("Ads");
        kept.addComponent<TeardownJournal>();
        host.world().keepAcrossLoads(kept);
        host.frames(2);
        EXPECT_TRUE(journal().empty());
    }
    // Roots in creation order, each subtree from its root down, the kept object too; every system
    // still in the world.
    EXPECT_EQ(journal(), (std::vector<std::string>{
                             "Track onDisable systems=8", "Flag onDisable systems=8", "Track onDestroy systems=8",
                             "Flag onDestroy systems=8", "Ads onDisable systems=8", "Ads onDestroy systems=8"}));
}

TEST(WorldHost, FindsObjectsByTheProbesPathSyntax) {
    registerJournal();
    WorldHost host({.systems = 0});
    ASSERT_EQ(host.loadJson(kScene), "");
    EXPECT_EQ(host.at("Track/Gate/Flag").name(), "Flag");
    EXPECT_EQ(&host.get<TeardownJournal>("Track/Gate/Flag").object(), &host.at("Track/Gate/Flag"));
    EXPECT_EQ(host.find("Track/Flag"), nullptr);
    EXPECT_EQ(host.find("Gate"), nullptr);
    try {
        host.at("Track/Gate/Pole");
        ADD_FAILURE() << "no throw";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "no object at Track/Gate/Pole");
    }
    EXPECT_THROW(host.get<TeardownJournal>("Sky"), std::runtime_error);

    // A broken inline scene names itself, line and column, and adds nothing.
    const std::size_t before = host.world().objectCount();
    const std::string err = host.loadJson("{\"objects\": [\n  {\"name\": \"A\",}\n]}", "broken.json");
    EXPECT_NE(err.find("broken.json:2:"), std::string::npos) << err;
    EXPECT_EQ(host.world().objectCount(), before);
}

TEST(WorldHost, InputArrivesAtTheInputStepWithItsEdges) {
    WorldHost host({.systems = cr::test::kHostInput});
    Input& in = host.world().input();
    host.input().press("space");
    host.frames(1);
    EXPECT_TRUE(in.getKeyDown("space"));
    EXPECT_TRUE(in.getButtonDown("space"));
    host.frames(1);
    EXPECT_TRUE(in.getKeyUp("space"));
    EXPECT_FALSE(in.getKey("space"));

    host.input().hold("1");
    host.frames(3);
    EXPECT_TRUE(in.getKey("1"));
    EXPECT_FALSE(in.getKeyDown("1"));
    host.input().release("1");
    host.frames(1);
    EXPECT_TRUE(in.getKeyUp("1"));

    std::vector<std::uint64_t> seen;
    host.input().everyFrame([&](Input&, std::uint64_t frame) { seen.push_back(frame); });
    host.frames(2);
    // Six frames ran before; the hook sees the seventh and eighth.
    EXPECT_EQ(seen, (std::vector<std::uint64_t>{7, 8}));
}

TEST(WorldHost, TheSettingsFolderIsTheHostsAlone) {
    std::filesystem::path dir;
    {
        WorldHost a, b;
        dir = a.dataDir();
        EXPECT_NE(a.dataDir(), b.dataDir());
        a.settings().setInt("allCoins", 40);
        EXPECT_EQ(b.settings().getInt("allCoins", 0), 0);
        a.reopenSettings();
        EXPECT_EQ(a.world().settings().getInt("allCoins", 0), 40);
        EXPECT_TRUE(std::filesystem::exists(dir));
    }
    EXPECT_FALSE(std::filesystem::exists(dir));
}

}  // namespace
