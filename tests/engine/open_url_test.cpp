// Opening an address: what reaches the desktop's opener and what is refused. The addresses come
// from saved settings and remote answers, so every hostile form must stop at the check.
#include <gtest/gtest.h>

#include <vector>

#include "engine/address_check.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "platform/engine.h"

namespace straddle {
namespace {

TEST(OpenUrl, OnlyWellFormedAddressesReachTheOpener) {
    struct Case {
        std::string address;
        bool opened;
        std::string opens = "";  ///< what the opener gets, when not the address itself
    };
    const std::string longPath = "https://example.org/" + std::string(2048 - 20, 'a');
    const Case cases[] = {
        // What the game's links really are.
        {"https://example.org/privacy", true},
        {"http://example.org", true},
        {"https://www.example.org:8443/a/b?x=1&y=%C3%A9#top", true},
        {"https://example.org/p?a=1&b='x'", true},
        {"https://en.example.org/wiki/Car_(vehicle);v=2", true},  // sub-delimiters are address characters
        {"https://[2001:db8::1]:443/x", true},
        {"https://127.0.0.1/", true},
        {"market://details?id=org.example.game", true},
        {"market://details?id=", true},  // no bundle id yet: the bare store page
        {"market://search?q=pub:Example", true},
        {"market://dev?id=5700313618786177705", true},  // a developer's page: "more games"
        {"market://dev?id=1", true},
        // Schemes are case-insensitive; the opener gets them in lower case.
        {"HTTPS://example.org/more", true, "https://example.org/more"},
        {"Http://Example.org/Path", true, "http://Example.org/Path"},
        {"MARKET://details?id=org.example.game", true, "market://details?id=org.example.game"},
        {"mArKeT://dev?id=57", true, "market://dev?id=57"},
        {longPath, true},  // exactly 2,048 bytes
        // Not well formed, or not ours to open.
        {"", false},
        {"https:", false},
        {"https://", false},
        {"https:--help", false},
        {"--help", false},
        {"http:javascript:alert(1)", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"HTTPS//example.org", false},
        {"ftp://example.org/x", false},
        {"market://", false},
        {"market://details", false},
        {"market://dev", false},
        {"market://dev?q=1", false},
        {"market://developer?id=Example", false},
        {"market://dev?id=1 2", false},
        {"HTTPS:example.org", false},
        {"HTTP:javascript:alert(1)", false},
        {"FILE:///etc/passwd", false},
        {"JavaScript:alert(1)", false},
        {"HTTPS://", false},
        {"HTTPS://user@example.org/", false},
        {"https://user:secret@example.org/", false},
        {"https://example.org@elsewhere.example/", false},
        {"https://example.org:0/", false},
        {"https://example.org:99999/", false},
        {"https://example.org:/", false},
        {"https://-bad-.example/", false},
        {"https://bad-.example/", false},       // a label may not end in a hyphen either
        {"https://example.org-/", false},
        {"https://in-side.example/", true},
        {"https://a..b/", false},
        {"https://$(reboot)/", false},
        {"https://`id`.example/", false},
        {"https://example.org/a%2", false},
        {"https://example.org/a%zz", false},
        {"https://example.org/a%4G", false},     // the second digit is checked too
        {"https://example.org/a%4fb", true},
        {"https://example.org/#a#b", false},
        {"https://example.org/[x]", false},
        // Characters no address holds: percent-encoded or refused.
        {"https://example.org/a b", false},
        {"https://example.org/\"quoted\"", false},
        {"https://example.org/`id`", false},
        {"https://example.org/a;rm -rf ~\n", false},
        {"https://example.org/\r\nI 000001 forged", false},
        {"https://example.org/\t", false},
        {"https://example.org/\x7f", false},
        {"https://example.org/\xc2\x85", false},          // C1 next line
        {"https://example.org/\xe2\x80\xae" "gpj.exe", false},  // U+202E right-to-left override
        {"https://ex\xc3\xa4mple.org/", false},             // a host must be in its ASCII form
        {std::string("https://example.org/\0x", 22), false},
        {longPath + "a", false},
        {"https://example.org/" + std::string(1 << 20, 'a'), false},
    };
    Runtime rt({"", "", false});  // as a window would: accepted addresses reach the opener hook
    std::vector<std::string> opened;
    rt.hooks().openUrl = [&](std::string_view a) { opened.emplace_back(a); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address.substr(0, 80));
        opened.clear();
        LogSink::get().forget();
        App::openUrl(c.address);
        EXPECT_EQ(openableAddress(c.address), c.opened);
        std::string opens = c.opens.empty() ? c.address : c.opens;
        EXPECT_EQ(opened, c.opened ? std::vector<std::string>{opens} : std::vector<std::string>{});
        EXPECT_EQ(LogSink::get().errorCount(), c.opened ? 0 : 1);
        if (!c.opened && c.address.size() < 4000) {
            EXPECT_TRUE(LogSink::get().seen("open-url refused: " + c.address));
        }
    }
}

TEST(OpenUrl, AHeadlessRunLogsTheAddressAndOpensNothing) {
    Runtime rt({"", "", true});
    int calls = 0;
    rt.hooks().openUrl = [&](std::string_view) { ++calls; };
    LogSink::get().forget();
    App::openUrl("https://example.org/privacy");
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(LogSink::get().seen("open-url https://example.org/privacy"));
    EXPECT_EQ(LogSink::get().errorCount(), 0);
}

}  // namespace
}  // namespace straddle
