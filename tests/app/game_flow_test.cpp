// The whole game through its own binary, as a player goes through it: the menu's play button, two
// presses of the selection's right arrow, play, the loading screen, the race with the third roster
// animal as the player's, the pause panel, and its home button back to the menu. Every run plays
// the same input timeline with the same seed and frame time and stops at a different frame, so
// each one sees the state the longer runs pass through.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A coarse frame time keeps the runs short under the sanitizers; the screens pace themselves by
// frames (the loading screen) or by scaled seconds (the race's intro and countdown), so the flow is
// the same at any frame time as long as the clicks below leave room for them.
constexpr double kDt = 0.05;  // seconds per frame
constexpr int kSeed = 7;

// The timeline, in frames (a click presses on its frame and releases, which fires the button, on
// the next; a scene asked for in a frame is loaded at the start of the one after).
constexpr long kMenuPlay = 5;     // menu (loaded before frame 1) -> selection from frame 7
constexpr long kRightOnce = 20;   // shown animal 0 -> 1
constexpr long kRightTwice = 30;  // shown animal 1 -> 2
constexpr long kSelectPlay = 40;  // selection -> loading from frame 42
// The loading screen asks for the race on its 250th frame step, so the race is loaded on frame
// 292; its intro (6 s) and countdown (six numbers of 0.8 s) show the instruction panel from about
// frame 292 + 10.8 / kDt = 508.
constexpr long kGo = 530;          // the instruction panel's button starts the race
constexpr long kPause = 545;       // the display's pause button
constexpr long kStopPaused = 555;  // a run that ends with the pause panel open
constexpr long kHome = 560;        // the pause panel's home button -> menu from frame 562
constexpr long kStopInMenu = 580;  // a run that ends back in the menu

constexpr int kChosen = 2;  // the roster index the two right arrows reach

struct GameRun {
    int exitCode = -1;
    nlohmann::json report;
    std::string output;
};

std::string runDir() {
    static int n = 0;
    const std::string dir =
        ::testing::TempDir() + "/game-flow-" + std::to_string(::getpid()) + "-" + std::to_string(n++);
    std::filesystem::create_directories(dir);
    return dir;
}

/// Runs the game headless with `args` after the fixed ones, with no shell in between, and reads
/// its report; the run's output goes to a file that failures print.
GameRun runGame(const std::vector<std::string>& args) {
    const std::string dir = runDir();
    const std::string report = dir + "/report.json", out = dir + "/out.txt";
    std::vector<std::string> argv{CR_GAME_BINARY, "--headless", "--data-dir", dir + "/data", "--report", report};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    for (std::string& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);

    GameRun r;
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            ::dup2(fd, STDOUT_FILENO);
            ::dup2(fd, STDERR_FILENO);
            ::close(fd);
        }
        ::execv(cargv[0], cargv.data());
        ::_exit(127);
    }
    if (pid < 0) return r;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(report);
    if (in) r.report = nlohmann::json::parse(in, nullptr, false);
    std::ifstream o(out);
    r.output.assign(std::istreambuf_iterator<char>(o), {});
    return r;
}

/// The flow's timeline, written once per test program.
const std::string& timelineFile() {
    static const std::string path = [] {
        const std::string file = runDir() + "/flow.json";
        const nlohmann::json timeline = nlohmann::json::array({
            {{"frame", kMenuPlay}, {"click", "Canvas/Play"}},
            {{"frame", kRightOnce}, {"click", "Canvas/Right"}},
            {{"frame", kRightTwice}, {"click", "Canvas/Right"}},
            {{"frame", kSelectPlay}, {"click", "Canvas/Play"}},
            {{"frame", kGo}, {"click", "PanelCanvas/InstructionPanel/GoButton"}},
            {{"frame", kPause}, {"click", "MainCanvas/PauseButton"}},
            {{"frame", kHome}, {"click", "PanelCanvas/PausePanel/Home"}},
        });
        std::ofstream(file) << timeline.dump(2) << "\n";
        return file;
    }();
    return path;
}

/// The flow's timeline played until `stopFrame`, reading `probes` at the end.
GameRun runFlowUntil(long stopFrame, const std::vector<std::string>& probes) {
    std::vector<std::string> args{"--input", timelineFile(), "--seed", std::to_string(kSeed), "--dt",
                                  std::to_string(kDt), "--frames", std::to_string(stopFrame)};
    for (const std::string& p : probes) {
        args.push_back("--probe");
        args.push_back(p);
    }
    return runGame(args);
}

nlohmann::json readJson(const std::string& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    return nlohmann::json::parse(in, nullptr, true);
}

/// The object of the race scene file with this id, at any depth.
const nlohmann::json* findById(const nlohmann::json& objects, const std::string& id) {
    for (const nlohmann::json& o : objects) {
        if (o.value("id", "") == id) return &o;
        if (o.contains("children"))
            if (const nlohmann::json* c = findById(o["children"], id)) return c;
    }
    return nullptr;
}

/// What the generated race scene says about its racers and its clock.
struct RaceFile {
    std::vector<std::string> animalNames;  // the controller's roster, in roster order
    std::vector<std::vector<double>> startPlaces;  // world units, as the file places them
    double timeLimit = 0;                  // seconds
};

RaceFile readRaceFile() {
    RaceFile f;
    const nlohmann::json scene = readJson(std::string(CR_GENERATED_ASSET_DIR) + "/scenes/race.json");
    const nlohmann::json* gc = findById(scene["objects"], "gameController");
    if (!gc) {
        ADD_FAILURE() << "the race scene has no object 'gameController'";
        return f;
    }
    for (const nlohmann::json& c : (*gc)["components"]) {
        if (c.value("type", "") != "GameController") continue;
        f.timeLimit = c.at("tm").get<double>();
        for (const nlohmann::json& id : c.at("Animals")) {
            const nlohmann::json* a = findById(scene["objects"], id.get<std::string>());
            if (!a) {
                ADD_FAILURE() << "the race scene has no racer '" << id << "'";
                continue;
            }
            f.animalNames.push_back(a->at("name").get<std::string>());
            f.startPlaces.push_back(a->at("position").get<std::vector<double>>());
        }
    }
    return f;
}

/// The roster's display name at `index`.
std::string rosterName(int index) {
    const nlohmann::json roster = readJson(std::string(CR_GENERATED_ASSET_DIR) + "/critters/roster.json");
    for (const nlohmann::json& a : roster.at("animals"))
        if (a.at("index").get<int>() == index) return a.at("name").get<std::string>();
    ADD_FAILURE() << "no roster animal " << index;
    return {};
}

void expectCleanRun(const GameRun& r, long stopFrame) {
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(r.report.is_object()) << "no report\n" << r.output;
    EXPECT_EQ(r.report["errors"], 0) << r.report["log"].dump(2);
    EXPECT_EQ(r.report["frames"], stopFrame);
}

struct Stop {
    long frame;
    int sceneIndex;
    const char* sceneName;
};

void PrintTo(const Stop& s, std::ostream* os) { *os << s.sceneName << " at frame " << s.frame; }

class ScreensOnTheWay : public ::testing::TestWithParam<Stop> {};

TEST_P(ScreensOnTheWay, EachClickLeadsToTheNextScreen) {
    const Stop s = GetParam();
    const GameRun r = runFlowUntil(s.frame, {});
    expectCleanRun(r, s.frame);
    EXPECT_EQ(r.report["scene"]["index"], s.sceneIndex);
    EXPECT_EQ(r.report["scene"]["name"], s.sceneName);
}

// The race and the way back are checked at length below; these are the cheap screens before them.
INSTANTIATE_TEST_SUITE_P(GameFlow, ScreensOnTheWay,
                         ::testing::Values(Stop{kMenuPlay, 0, "Menu"},         // the game starts at the menu
                                           Stop{kMenuPlay + 1, 0, "Menu"},     // play fired, the load is next
                                           Stop{kMenuPlay + 2, 1, "Select"},   // play, on its release
                                           Stop{kSelectPlay + 1, 1, "Select"}, // still choosing
                                           Stop{kSelectPlay + 2, 2, "Loading"},
                                           Stop{kSelectPlay + 251, 2, "Loading"},  // its 250th frame step asks for the race
                                           Stop{kSelectPlay + 252, 3, "Race"}),
                         [](const ::testing::TestParamInfo<Stop>& i) {
                             return std::string(i.param.sceneName) + "AtFrame" + std::to_string(i.param.frame);
                         });

TEST(GameFlow, TwoRightArrowsShowAndStoreTheThirdAnimal) {
    const std::string name = rosterName(kChosen);
    ASSERT_FALSE(name.empty());
    const std::string stand = "Stand/Turntable/";
    const GameRun r = runFlowUntil(kSelectPlay - 2,
                                   {"AnimalSelect:AnimalSelect.Animal_index", "Canvas/AnimalName:Text.text",
                                    stand + name + ":SceneObject.active", stand + rosterName(0) + ":SceneObject.active",
                                    stand + rosterName(1) + ":SceneObject.active"});
    expectCleanRun(r, kSelectPlay - 2);
    EXPECT_EQ(r.report["scene"]["index"], 1);
    EXPECT_EQ(r.report["settings"]["AnimalNum"], kChosen);
    const nlohmann::json& p = r.report["probes"];
    EXPECT_EQ(p["AnimalSelect:AnimalSelect.Animal_index"], kChosen);
    EXPECT_EQ(p["Canvas/AnimalName:Text.text"], name);
    EXPECT_EQ(p[stand + name + ":SceneObject.active"], true);
    EXPECT_EQ(p[stand + rosterName(0) + ":SceneObject.active"], false);
    EXPECT_EQ(p[stand + rosterName(1) + ":SceneObject.active"], false);
}

TEST(GameFlow, TheRaceGivesThePlayerTheChosenAnimalAndThePausePanelStopsTheClock) {
    const RaceFile race = readRaceFile();
    ASSERT_GT(race.animalNames.size(), static_cast<std::size_t>(kChosen));
    const std::string chosen = race.animalNames[kChosen];
    EXPECT_EQ(chosen, rosterName(kChosen)) << "the race lists the roster in roster order";
    // The player's animal is moved under the player object; the rivals stay where the file put them.
    const std::string player = "Player/" + chosen;

    std::vector<std::string> probes{
        "GameController:GameController.ind", "Player:PlayerFuncs.ind", "Player:PlayerFuncs.Player",
        player + ":PlayerAnimatorC.enabled", player + ":AIWaypointSystem.enabled", player + ":NavAgent.enabled",
        player + ":Transform.position", chosen + ":SceneObject.name",
        "GameController:GameController.startGame", "GameController:GameController.tm",
        "PanelCanvas/PausePanel:SceneObject.active", "MainCanvas:Canvas.enabled",
        "PanelCanvas/InstructionPanel:SceneObject.active"};
    for (std::size_t i = 0; i < race.animalNames.size(); ++i) {
        if (static_cast<int>(i) == kChosen) continue;
        probes.push_back(race.animalNames[i] + ":PlayerAnimatorC.enabled");
        probes.push_back(race.animalNames[i] + ":AIWaypointSystem.enabled");
    }
    const GameRun r = runFlowUntil(kStopPaused, probes);
    expectCleanRun(r, kStopPaused);
    EXPECT_EQ(r.report["scene"]["index"], 3);
    EXPECT_EQ(r.report["scene"]["name"], "Race");
    EXPECT_EQ(r.report["settings"]["AnimalNum"], kChosen);

    const nlohmann::json& p = r.report["probes"];
    EXPECT_EQ(p["GameController:GameController.ind"], kChosen);
    EXPECT_EQ(p["Player:PlayerFuncs.ind"], kChosen);
    EXPECT_EQ(p["Player:PlayerFuncs.Player"], player);
    EXPECT_EQ(p[chosen + ":SceneObject.name"], nullptr) << "the chosen animal is no longer a racer of its own";
    EXPECT_EQ(p[player + ":PlayerAnimatorC.enabled"], true);
    EXPECT_EQ(p[player + ":AIWaypointSystem.enabled"], false);
    EXPECT_EQ(p[player + ":NavAgent.enabled"], false);
    for (std::size_t i = 0; i < race.animalNames.size(); ++i) {
        if (static_cast<int>(i) == kChosen) continue;
        const std::string& rival = race.animalNames[i];
        EXPECT_EQ(p[rival + ":PlayerAnimatorC.enabled"], false) << rival;
        EXPECT_EQ(p[rival + ":AIWaypointSystem.enabled"], true) << rival;
    }
    // The player starts where the first roster animal stood: the player's starting place. With no
    // stick input it has not moved on the ground since; its body may settle by a hair.
    const nlohmann::json& at = p[player + ":Transform.position"];
    ASSERT_TRUE(at.is_array() && at.size() == 3) << at;
    ASSERT_EQ(race.startPlaces[0].size(), 3u);
    EXPECT_NEAR(at[0].get<double>(), race.startPlaces[0][0], 1e-3);
    EXPECT_NEAR(at[1].get<double>(), race.startPlaces[0][1], 0.05);
    EXPECT_NEAR(at[2].get<double>(), race.startPlaces[0][2], 1e-3);
    EXPECT_NE(race.startPlaces[0], race.startPlaces[kChosen]) << "the swap would prove nothing";

    // Started, then paused: the panel shows, the display is off, and time stands still.
    EXPECT_EQ(p["PanelCanvas/InstructionPanel:SceneObject.active"], false);
    EXPECT_EQ(p["GameController:GameController.startGame"], true);
    EXPECT_EQ(p["PanelCanvas/PausePanel:SceneObject.active"], true);
    EXPECT_EQ(p["MainCanvas:Canvas.enabled"], false);
    // The clock ran from the frame the go button fired through the frame the pause button fired.
    EXPECT_NEAR(p["GameController:GameController.tm"].get<double>(), race.timeLimit - (kPause - kGo + 1) * kDt, 1e-3);
    // Game time ran at scale 1 on every screen until then, and not at all after.
    EXPECT_NEAR(r.report["gameTime"].get<double>(), (kPause + 1) * kDt, 1e-6);
}

TEST(GameFlow, HomeOnThePausePanelReturnsToTheMenu) {
    const GameRun r = runFlowUntil(kStopInMenu, {"MenuScript:MenuScript.enabled", "Canvas/Play:Button.interactable",
                                                 "Canvas/SettingsPanel:SceneObject.active",
                                                 "GameController:GameController.tm", "Player:PlayerFuncs.ind"});
    expectCleanRun(r, kStopInMenu);
    EXPECT_EQ(r.report["scene"]["index"], 0);
    EXPECT_EQ(r.report["scene"]["name"], "Menu");
    EXPECT_EQ(r.report["settings"]["AnimalNum"], kChosen) << "the choice stays stored";
    const nlohmann::json& p = r.report["probes"];
    EXPECT_EQ(p["MenuScript:MenuScript.enabled"], true);
    EXPECT_EQ(p["Canvas/Play:Button.interactable"], true);
    EXPECT_EQ(p["Canvas/SettingsPanel:SceneObject.active"], false);
    EXPECT_EQ(p["GameController:GameController.tm"], nullptr) << "the race is unloaded";
    EXPECT_EQ(p["Player:PlayerFuncs.ind"], nullptr);
    // The pause left the time scale at 0; the menu sets it back, so its time runs again: from its
    // first frame (kHome + 2) or the one after, to the end of the run.
    const double paused = (kPause + 1) * kDt;
    const double t = r.report["gameTime"].get<double>();
    EXPECT_GE(t, paused + (kStopInMenu - kHome - 2) * kDt - 1e-6);
    EXPECT_LE(t, paused + (kStopInMenu - kHome - 1) * kDt + 1e-6);
}

}  // namespace
