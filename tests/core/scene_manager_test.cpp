// Scene switching: requests wait for the next frame, objects kept across loads survive, handles to
// the old scene go none, and a broken scene leaves the current one in place.
#include "engine/assets/scene_manager.h"
#include "engine/core/log.h"
#include "probe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

using namespace cr;
using crtest::journal;

namespace {

// Fixture for tests that switch between the fixture scenes. Roots are set again for each test
// because the registry of assets is shared and some tests here point it elsewhere.
class Scenes : public ::testing::Test {
protected:
    void SetUp() override {
        installLog(true);
        crtest::registerProbe();
        Assets::instance().setRoots({std::string(CR_TEST_FIXTURES) + "/core"});
        journal().clear();
        logCapture().clear();
    }
};

TEST_F(Scenes, SwitchIsDeferredKeepsSurvivorsAndClearsHandles) {
    World w;
    w.scenes().loadBuildList("build.json");
    // loadNow switches at once, without a tick, and returns an error text that is empty on
    // success.
    ASSERT_EQ(w.scenes().loadNow(0), "");
    EXPECT_EQ(w.currentScene().name, "First");
    Ref<SceneObject> a(w.findByPath("A"));
    Ref<SceneObject> keeper(w.findByPath("Keeper"));
    ASSERT_TRUE(a);
    // This is frame 1 and lets the first scene run. The request below is carried out in the next
    // tick, hence the 2 at the head of the expected journal lines.
    w.tick(0.02);
    journal().clear();
    w.scenes().load("Second");
    EXPECT_TRUE(a) << "nothing happens until the next frame";
    w.tick(0.02);
    EXPECT_FALSE(a);
    EXPECT_TRUE(keeper);
    EXPECT_EQ(w.currentScene().buildIndex, 1);
    // The old scene is torn down before the new one is created, and the new one starts this frame.
    auto lines = journal().lines;
    // Gives the index of an exact journal line, or the number of lines if it is absent. An absent
    // line on the left of a comparison therefore fails it.
    auto pos = [&](const std::string& s) { return std::find(lines.begin(), lines.end(), s) - lines.begin(); };
    EXPECT_LT(pos("2 a onDestroy"), pos("2 s onCreate"));
    EXPECT_LT(pos("2 s onCreate"), pos("2 s onStart"));
    EXPECT_EQ(journal().with("keeper onDestroy").size(), 0u);
}

TEST_F(Scenes, BrokenSceneIsLoggedAndTheCurrentOneStays) {
    std::string dir = ::testing::TempDir() + "/scenes";
    std::filesystem::create_directories(dir);
    std::string bad = dir + "/bad.json";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the scene is loaded.
    std::ofstream(bad) << "{\"objects\": [ {\"components\": [ {\"type\": \"Probe\", \"value\": true} ]} ]}";
    World w;
    w.scenes().loadBuildList("build.json");
    ASSERT_EQ(w.scenes().loadNow(1), "");
    Ref<SceneObject> s(w.findByPath("S"));
    w.scenes().loadFile(bad);
    w.tick(0.02);
    EXPECT_TRUE(s);
    EXPECT_EQ(w.currentScene().name, "Second");
    // Column 59 is where the value true starts. An int field refuses a boolean, although an int
    // operation accepts one as its event argument.
    EXPECT_TRUE(logCapture().contains(":1:59: expected an integer, found a boolean"));
    // An unknown index is turned down when it is requested: the log line is there without a tick,
    // and nothing is left pending.
    w.scenes().load(17);
    EXPECT_TRUE(logCapture().contains("no scene with build index 17"));
    EXPECT_FALSE(w.scenes().hasPending());
}

TEST_F(Scenes, BuildListCardsAreReadOrNamedWhereTheyAreWrong) {
    const std::string dir = ::testing::TempDir() + "/cards";
    std::filesystem::create_directories(dir);
    // The content is no real image. The list only needs the file to exist.
    std::ofstream(dir + "/pic.png") << "png";
    // The temporary folder comes first, so its build.json is found before the one among the
    // fixtures, which still supply first.json.
    Assets::instance().setRoots({dir, std::string(CR_TEST_FIXTURES) + "/core"});
    struct Case { std::string card; std::string error; };
    // An empty error means the list must load. A missing key is reported at the card's opening
    // brace, column 67, and an unknown key at the key itself, column 103.
    const Case cases[] = {
        {"", ""},
        {R"(, "library": {"title": "Pond", "line": "Frogs.", "picture": "pic.png"})", ""},
        {R"(, "library": {"title": "Pond", "line": "Frogs."})", ""},
        {R"(, "library": {"title": "Pond"})", "build.json:1:67: missing \"line\""},
        {R"(, "library": {"title": "Pond", "line": "Frogs.", "pic": "pic.png"})", "build.json:1:103: unknown key \"pic\""},
        {R"(, "library": {"title": "Pond", "line": "Frogs.", "picture": "none.png"})", "missing picture \"none.png\""},
        {R"(, "library": {"title": "Pond", "line": "Frogs.", "picture": "../pic.png"})", "picture path must be relative"},
        {R"(, "library": "Pond")", "expected an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        // Opening the stream cuts the file to nothing first, so each case starts from its own text
        // alone.
        std::ofstream(dir + "/build.json") << R"({ "scenes": [ { "name": "First", "path": "first.json")" << c.card << "} ] }";
        World w;
        try {
            w.scenes().loadBuildList("build.json");
            // Reached only if loading did not throw, so a case that expects an error fails here.
            // The catch block makes the opposite check.
            EXPECT_EQ(c.error, "");
            const auto* e = w.scenes().entry("First");
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->card.has_value(), !c.card.empty());
            if (e->card) {
                EXPECT_EQ(e->card->title, "Pond");
                EXPECT_EQ(e->card->line, "Frogs.");
                // The picture is optional; a card without one loads with an empty string.
                EXPECT_EQ(e->card->picture, c.card.find("picture") != std::string::npos ? "pic.png" : "");
            }
        } catch (const FileError& e) {
            EXPECT_NE(c.error, "") << e.what();
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
            EXPECT_TRUE(w.scenes().buildList().empty()) << "a broken list loads nothing";
        }
    }
}

TEST_F(Scenes, NamesMatchExactlyFirstThenIgnoringCase) {
    World w;
    // Two names differ only in case. If the first match ignoring case won, "Menu" would give index
    // 0 instead of 1. Part of a name, such as "librar", matches nothing.
    w.scenes().setBuildList({{0, "menu", "first.json"}, {1, "Menu", "second.json"}, {2, "Library", "first.json"}});
    EXPECT_EQ(w.scenes().entry("Menu")->index, 1);
    EXPECT_EQ(w.scenes().entry("menu")->index, 0);
    EXPECT_EQ(w.scenes().entry("library")->index, 2);
    EXPECT_EQ(w.scenes().entry("LIBRARY")->index, 2);
    EXPECT_EQ(w.scenes().entry("librar"), nullptr);
}

}  // namespace

// A link in an asset folder that leads out of it is not followed; links that stay inside are.
TEST(AssetPaths, LinksOutOfTheAssetFolderAreRefused) {
    namespace fs = std::filesystem;
    installLog(true);
    // The process id keeps test runs that share a temp folder out of each other's way.
    const fs::path base = fs::path(::testing::TempDir()) / ("asset-links-" + std::to_string(::getpid()));
    fs::remove_all(base);
    fs::create_directories(base / "root" / "scenes");
    fs::create_directories(base / "outside");
    std::ofstream(base / "root" / "scenes" / "a.json") << "{}";
    std::ofstream(base / "outside" / "secret.json") << "{}";
    fs::create_symlink(base / "outside" / "secret.json", base / "root" / "scenes" / "out.json");
    fs::create_directory_symlink(base / "outside", base / "root" / "away");
    // A relative target is taken from the link's own folder, so this one leads to scenes/a.json
    // and stays inside the root.
    fs::create_symlink("a.json", base / "root" / "scenes" / "alias.json");
    Assets::instance().setRoots({base / "root"});
    struct Case { const char* path; bool found; };
    const Case cases[] = {
        {"scenes/a.json", true}, {"scenes/alias.json", true}, {"scenes/out.json", false}, {"away/secret.json", false},
    };
    logCapture().clear();
    // resolve answers with an empty path for a refused link. One case is a linked file and the
    // other a file below a linked folder, which together make the two log lines counted next.
    for (const Case& c : cases) EXPECT_EQ(!Assets::instance().resolve(c.path).empty(), c.found) << c.path;
    EXPECT_EQ(logCapture().count("leads outside that folder"), 2);
    // Removes the links themselves without following them.
    fs::remove_all(base);
}
