// Only http and https addresses reach the browser; everything else is refused with a log line.
#include "engine/core/log.h"
#include "engine/platform/open_url.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Checks which addresses may leave the game and what openUrl reports back. A table runs through
// the isOpenableUrl predicate first; then openUrl is driven with a recording opener installed
// through setUrlOpener, and last with an empty one, which brings back the desktop launch of
// xdg-open. The installed opener and the log capture outlive a single call, so the tests set the
// opener they need and clear the capture before counting lines.
TEST(OpenUrl, OnlyHttpAndHttpsAddressesWithAHost) {
    struct Case { std::string url; bool openable; };
    const Case cases[] = {
        {"https://example.org/critter-rally", true},
        {"http://example.org", true},
        {"HTTPS://EXAMPLE.ORG/Store?id=7&ref=menu#top", true},
        {"https://example.org:8443/a/b", true},
        {"http://192.168.1.2/", true},
        {"https://", false},
        {"http:///etc/passwd", false},
        {"https://?q=1", false},
        {"https://@host", false},
        {"http:example.org", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org", false},
        {"mailto:someone@example.org", false},
        {"market://details?id=game", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"example.org", false},
        {"", false},
        {" https://example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--help", false},
        {"https://example.org/\x7f", false},
        {"https://example.org/$(reboot);x", true},  // harmless: never given to a shell
        {"xhttps://example.org", false},
        {"httpss://example.org", false},
        {"https://example.org/" + std::string(2028, 'a'), true},   // 2,048 bytes
        {"https://example.org/" + std::string(2029, 'a'), false},
        {"https://example.org/" + std::string(1 << 20, 'a'), false},
    };
    for (const Case& c : cases) EXPECT_EQ(cr::isOpenableUrl(c.url), c.openable) << '"' << c.url << '"';
}

TEST(OpenUrl, RefusedAddressesAreLoggedAndNeverHandedOn) {
    cr::installLog(true);
    std::vector<std::string> opened;
    // The lambda holds a reference to the local list, so it has to be replaced before this test
    // returns.
    cr::setUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    cr::logCapture().clear();
    EXPECT_TRUE(cr::openUrl("https://example.org/store"));
    EXPECT_FALSE(cr::openUrl("file:///home/player/.ssh/id_rsa"));
    EXPECT_FALSE(cr::openUrl("javascript:alert(1)"));
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/store"});
    // One line for each of the two refused calls; the accepted address adds none.
    EXPECT_EQ(cr::logCapture().count("only http and https addresses are opened"), 2);
    EXPECT_TRUE(cr::logCapture().contains("not opening \"file:///home/player/.ssh/id_rsa\""));

    cr::setUrlOpener([](const std::string&) { return false; });  // the browser could not start
    // The address itself is acceptable, so the false can only be the opener's own result handed
    // back.
    EXPECT_FALSE(cr::openUrl("https://example.org"));
    cr::setUrlOpener({});
}

// The desktop opener's own outcome counts: one that cannot start or fails at once is reported.
TEST(OpenUrl, ALaunchThatFailsIsReportedAsAFailure) {
    cr::installLog(true);
    cr::setUrlOpener({});
    const std::filesystem::path bin = std::filesystem::path(::testing::TempDir()) / ("opener-" + std::to_string(::getpid()));
    std::filesystem::create_directories(bin);
    // Copied into a string because setenv may invalidate the pointer getenv returned.
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    struct Case { const char* script; bool opened; const char* says; };
    // PATH holds only the test folder during the call, so no installed xdg-open can answer, and
    // the last script must name /bin/sleep in full. The third script exits 9 unless the address
    // arrives unchanged as its first argument.
    const Case cases[] = {
        {nullptr, false, "cannot start xdg-open"},
        {"#!/bin/sh\nexit 3\n", false, "xdg-open failed with status 3"},
        {"#!/bin/sh\n[ \"$1\" = 'https://example.org/a?b=1' ] || exit 9\nexit 0\n", true, "opened"},
        {"#!/bin/sh\n/bin/sleep 3\n", true, "opened"},  // a browser in the foreground
    };
    for (const Case& c : cases) {
        std::filesystem::remove(bin / "xdg-open");
        if (c.script) {
            // The temporary stream closes at the end of this statement, so the script is complete
            // before it is run.
            std::ofstream(bin / "xdg-open") << c.script;
            // A newly written file has no execute permission, and without it the launch would fail
            // for the wrong reason.
            std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
        }
        ::setenv("PATH", bin.c_str(), 1);
        cr::logCapture().clear();
        const auto start = std::chrono::steady_clock::now();
        const bool opened = cr::openUrl("https://example.org/a?b=1");
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ::setenv("PATH", oldPath.c_str(), 1);
        EXPECT_EQ(opened, c.opened) << (c.script ? c.script : "no opener");
        EXPECT_TRUE(cr::logCapture().contains(c.says)) << cr::logCapture().lines().back();
        // The last script sleeps for 3 seconds, so staying under 2.5 shows that openUrl returned
        // while it was still running.
        EXPECT_LT(took, 2.5) << "the game waits only a moment for the opener";
    }
    std::filesystem::remove_all(bin);
}

}  // namespace
