// Only http and https addresses reach the browser; everything else is refused with a log line.
#include "engine/core/log.h"
#include "engine/platform/open_url.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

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
    };
    for (const Case& c : cases) EXPECT_EQ(cr::isOpenableUrl(c.url), c.openable) << '"' << c.url << '"';
}

TEST(OpenUrl, RefusedAddressesAreLoggedAndNeverHandedOn) {
    cr::installLog(true);
    std::vector<std::string> opened;
    cr::setUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    cr::logCapture().clear();
    EXPECT_TRUE(cr::openUrl("https://example.org/store"));
    EXPECT_FALSE(cr::openUrl("file:///home/player/.ssh/id_rsa"));
    EXPECT_FALSE(cr::openUrl("javascript:alert(1)"));
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/store"});
    EXPECT_EQ(cr::logCapture().count("only http and https addresses are opened"), 2);
    EXPECT_TRUE(cr::logCapture().contains("not opening \"file:///home/player/.ssh/id_rsa\""));

    cr::setUrlOpener([](const std::string&) { return false; });  // the browser could not start
    EXPECT_FALSE(cr::openUrl("https://example.org"));
    cr::setUrlOpener({});
}

}  // namespace
