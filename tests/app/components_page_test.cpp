// docs/components.md is what `critter-rally --list-types` prints: the scene author's reference
// cannot fall behind the registry. The listing needs nothing of a running game, so it also runs
// where no window, sound or data folder could be opened.
#include "engine/core/type_listing.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>

namespace {

struct Listing {
    int exitCode = -1;
    std::string out;
};

/// The binary's listing with a home, data folder and video driver that would make any attempt to
/// open a window or a settings store fail or leave a trace in `home`.
Listing listTypes(const std::filesystem::path& home) {
    const std::string cmd = "cd '" + home.string() + "' && env HOME='" + home.string() + "' XDG_DATA_HOME='" +
                            home.string() + "' SDL_VIDEODRIVER=no-such-driver SDL_AUDIODRIVER=no-such-driver '" +
                            CR_GAME_BINARY + "' --list-types 2>&1";
    Listing l;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return l;
    std::array<char, 65536> buf{};
    std::size_t n = 0;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) l.out.append(buf.data(), n);
    const int status = ::pclose(p);
    l.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return l;
}

std::string readFile(const std::filesystem::path& f) {
    std::ifstream in(f, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

/// "line N: expected ... / got ..." for the first line that differs.
std::string firstDifference(const std::string& page, const std::string& listing) {
    std::istringstream a(page), b(listing);
    std::string la, lb;
    for (int line = 1;; ++line) {
        const bool moreA = static_cast<bool>(std::getline(a, la)), moreB = static_cast<bool>(std::getline(b, lb));
        if (!moreA && !moreB) return "they differ only in line endings";
        if (!moreA || !moreB || la != lb)
            return "first difference at line " + std::to_string(line) + ":\n  page:    " + (moreA ? la : "<end>") +
                   "\n  listing: " + (moreB ? lb : "<end>");
    }
}

TEST(ComponentsPage, IsWhatListTypesPrintsAndTheListingTouchesNothing) {
    const cr::test::TempDir scratch("list-types");
    const std::filesystem::path& home = scratch.path();
    const Listing l = listTypes(home);
    ASSERT_EQ(l.exitCode, 0) << l.out.substr(0, 2000);
    EXPECT_TRUE(std::filesystem::is_empty(home)) << "the listing opened a store or wrote a file";

    const std::string page = readFile(std::filesystem::path(CR_SOURCE_DIR) / "docs/components.md");
    EXPECT_TRUE(page == l.out) << "docs/components.md is stale: run " << cr::kComponentsPageCommand
                               << " and commit the page; " << firstDifference(page, l.out);
    // What the page promises of every listed type.
    EXPECT_NE(l.out.find("Written by " + std::string(cr::kComponentsPageCommand)), std::string::npos);
    for (const char* needle : {"### GlobalConditionC\n", "| `eventId` | int | `1` |", "### AudioSource\n",
                               "Operations: `Play()`, `Stop()`", "### GameController\n", "Routines: `Countdown`",
                               "| EvAction | `Spawn` = 0, `Enable` = 1, `Delete` = 2, `None` = 3 |"})
        EXPECT_NE(l.out.find(needle), std::string::npos) << needle;
}

TEST(ComponentsPage, DefaultsAreShownAsAFileWouldWriteThem) {
    struct Case { nlohmann::json value; const char* shown; };
    const Case cases[] = {
        {0.4f, "0.4"},                      // the float, not its double's digits
        {-0.0f, "0"},
        {1e-9f, "0"},                       // rounding dust of a rotation read back
        {123456.7f, "123457"},
        {nlohmann::json::array({1.0f, 0.5f, 0.0f, 1.0f}), "[1, 0.5, 0, 1]"},
        {nlohmann::json{{"brakeing", false}}, "{\"brakeing\": false}"},
        {"a \"b\"", "\"a \\\"b\\\"\""},
        {nullptr, "null"},
        {7, "7"},
    };
    for (const Case& c : cases) EXPECT_EQ(cr::formatDefault(c.value), c.shown) << c.value.dump();
}

}  // namespace
