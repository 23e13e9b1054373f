// The maker's web site of the version page: which address is shown and opened,
// and which addresses the banner refuses to hand to the desktop.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/dialogs/web_site.h"
#include "tests/support/run_program.h"

namespace q {
namespace {

// The scheme is matched without regard to case, and a file address must have an empty host, hence
// three slashes. A space or line break anywhere refuses the whole address, even when it starts
// with a good one.
TEST(WebSite, OnlyWebPagesAndLocalFilesAreOpened) {
    struct Case {
        const char* address;
        bool opens;
    } cases[] = {
        {"https://example.org/", true},
        {"HTTP://example.org/a?b=c", true},
        {"file:///home/player/game/site/index.html", true},
        {"", false},
        {"example.org", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org/", false},
        {"file://host/share/page.html", false},     // a file on another machine
        {"steam://run/1", false},                   // another program's scheme
        {"https://example.org/ --new-window", false},  // a second argument smuggled in
        {"https://example.org/\nfile:///etc/passwd", false},
        {"-help", false},
    };
    for (const Case& c : cases) EXPECT_EQ(web_address_opens(c.address), c.opens) << c.address;
}

TEST(WebSite, ALocalPageIsWrittenAsAFileAddress) {
    EXPECT_EQ(file_address("/games/snow/site/index.html"), "file:///games/snow/site/index.html");
    // Every byte of the UTF-8 form is escaped on its own, so the single character 雪 becomes
    // %E9%9B%AA and the space %20, while the slashes stay as separators.
    EXPECT_EQ(file_address("/my games/雪/site/index.html"),
              "file:///my%20games/%E9%9B%AA/site/index.html");
    // A raw # or ? would start the fragment or query of an address. A folder name with either must
    // still give an address that opens.
    EXPECT_TRUE(web_address_opens(file_address("/my games/a#b?c/site/index.html")));
}

TEST(WebSite, TheVersionPageShowsALocalPageByItsLastTwoParts) {
    EXPECT_EQ(web_site_label("https://maker.example/games/snow/"), "https://maker.example/games/snow/");
    // Only the last two parts of a local path are shown after an ellipsis, which keeps the
    // player's folders off the page. A path with a single part has nothing to cut and is shown
    // whole.
    EXPECT_EQ(web_site_label("file:///home/player/games/snow/site/index.html"), "\u2026/site/index.html");
    EXPECT_EQ(web_site_label("file:///index.html"), "file:///index.html");
    EXPECT_EQ(web_site_label(""), "");
}

TEST(WebSite, TheSettingWinsThenTheGamesOwnPageThenNone) {
    std::filesystem::path root = test::fresh_temp_dir("site");
    ASSERT_FALSE(root.empty());
    // The root is passed with its trailing slash. The steps build on each other: first an empty
    // folder, then one with its own page, then a setting that wins although the page exists.
    EXPECT_EQ(web_site_address("", root.string() + "/"), "") << "no page, no setting";
    std::filesystem::create_directories(root / "site");
    std::ofstream(root / "site" / "index.html") << "<html></html>";
    EXPECT_EQ(web_site_address("", root.string() + "/"), file_address((root / "site" / "index.html").string()));
    EXPECT_EQ(web_site_address("https://maker.example/", root.string() + "/"), "https://maker.example/");
    // With no root there is no folder to search, so the result is empty, not a path relative to
    // the working directory.
    EXPECT_EQ(web_site_address("", ""), "");
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace q
