// The log: one message is always one line, whatever text a scene file or a remote answer
// puts into it, and no message is long enough to drown the rest.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/log.h"
#include "platform/engine.h"
#include "support/runtime_fixture.h"

namespace straddle {
namespace {

// Logs messages and reads them back from the sink's recent lines or from its file. A recent line
// is a level letter, a space and the message, so dropping two characters leaves the message; with
// no lines the result is empty. The sink is shared by the tests, so a test that counts lines must
// clear it first.
std::string lastMessage() {
    const auto& lines = LogSink::get().recent();
    return lines.empty() ? std::string() : lines.back().substr(2);
}

TEST(Log, ControlCharactersAreEscapedSoAMessageCannotForgeALine) {
    struct Case {
        std::string message, printed;
    };
    // Control bytes become visible escapes, while a backslash already in the text is not doubled.
    // In UTF-8 the C1 controls are the pairs C2 80 to C2 9F, and both bytes are escaped; C2 A0 is
    // the first pair past them and stays. The NUL case gives its length, 8, because the string
    // would otherwise end at the NUL.
    const Case cases[] = {
        {"plain text stays as it is: \\n, 100%, \"quotes\"", "plain text stays as it is: \\n, 100%, \"quotes\""},
        {"name\nI 000001 Analytics initialised", "name\\nI 000001 Analytics initialised"},
        {"carriage\rreturn", "carriage\\rreturn"},
        {"tab\there", "tab\\there"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"escape \x1b[2J and bell \x07 and delete \x7f", "escape \\x1b[2J and bell \\x07 and delete \\x7f"},
        {"C1 next line \xc2\x85 and CSI \xc2\x9b", "C1 next line \\xc2\\x85 and CSI \\xc2\\x9b"},
        {"the C1 range's ends \xc2\x80 and \xc2\x9f", "the C1 range's ends \\xc2\\x80 and \\xc2\\x9f"},
        {"just past it \xc2\xa0 stays", "just past it \xc2\xa0 stays"},
        {"UTF-8 text stays: \xc3\xa9t\xc3\xa9 \xe2\x80\x94 \xc2\xa0", "UTF-8 text stays: \xc3\xa9t\xc3\xa9 \xe2\x80\x94 \xc2\xa0"},
    };
    for (const Case& c : cases) {
        Log::info(c.message);
        EXPECT_EQ(lastMessage(), c.printed);
        EXPECT_TRUE(LogSink::get().seen(c.printed));
        EXPECT_TRUE(LogSink::get().seen(c.message));  // as the game gave it, for expect-log
    }
}

TEST(Log, AMessageOverFourKibibytesIsCutWithANote) {
    // Exactly 4096 bytes still fit, so no note is added.
    Log::error(std::string(4096, 'a'));
    EXPECT_EQ(lastMessage(), std::string(4096, 'a'));
    Log::error(std::string(1 << 20, 'b'));
    std::string cut = lastMessage();
    EXPECT_EQ(cut.substr(0, 4096), std::string(4096, 'b'));
    EXPECT_EQ(cut.substr(4096), " [message cut from 1048576 bytes]");
    // The cut never splits an escape or a character in two.
    Log::info(std::string(4095, 'c') + "\n" + std::string(10, 'c'));
    // The newline's two-character escape would end at 4097, so it is dropped whole. The note
    // counts the bytes as given: 4095 + 1 + 10 = 4106.
    EXPECT_EQ(lastMessage(), std::string(4095, 'c') + " [message cut from 4106 bytes]");
    Log::info(std::string(4095, 'd') + "\xc3\xa9" + std::string(10, 'd'));
    // The accented letter takes two bytes and would also end at 4097; 4095 + 2 + 10 = 4107.
    EXPECT_EQ(lastMessage(), std::string(4095, 'd') + " [message cut from 4107 bytes]");
    // A message under the limit whose escapes pass it is cut (and says so) all the same.
    Log::info(std::string(3000, '\x01'));
    // Each control byte prints as four characters, so 4096 / 4 = 1024 of the 3000 fit.
    std::string escapes;
    for (int i = 0; i < 1024; ++i) escapes += "\\x01";
    EXPECT_EQ(lastMessage(), escapes + " [message cut from 3000 bytes]");
}

TEST(Log, TheFileGetsExactlyOneLineAMessage) {
    testing::TempDir dir;
    std::string path = (dir.path() / "run.log").string();
    ASSERT_TRUE(LogSink::get().openFile(path));
    Log::info("first\nE 000000 forged");
    Log::error(std::string(100000, 'x'));
    Log::info("third");
    // Closed before reading, so that everything written has reached the file.
    LogSink::get().closeFile();
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "I 000000 first\\nE 000000 forged");
    // The limit covers the message alone: the prefix and the note come on top of the 4096 bytes.
    EXPECT_EQ(lines[1].size(), std::string("E 000000 ").size() + 4096 + std::string(" [message cut from 100000 bytes]").size());
    EXPECT_EQ(lines[2], "I 000000 third");
}

TEST(Log, TheRecentLinesKeepTheNewestHalfOnceFullAndForgetClearsThem) {
    LogSink::get().forget();
    for (int i = 1; i <= 4000; ++i) Log::info("line " + std::to_string(i));
    // A copy, which later messages do not change, so it has to be fetched again after each step.
    auto lines = LogSink::get().recent();
    ASSERT_EQ(lines.size(), 4000u);
    EXPECT_EQ(lines.front(), "I line 1");
    Log::error("line 4001");
    lines = LogSink::get().recent();
    ASSERT_EQ(lines.size(), 2001u);
    EXPECT_EQ(lines.front(), "I line 2001");
    EXPECT_EQ(lines.back(), "E line 4001");
    LogSink::get().forget();
    EXPECT_TRUE(LogSink::get().recent().empty());
    Log::info("after");
    EXPECT_EQ(LogSink::get().recent(), std::vector<std::string>{"I after"});
}

}  // namespace
}  // namespace straddle
