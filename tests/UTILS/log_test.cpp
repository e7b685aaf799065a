/*
 * Checks how the log gathers text, cuts it, writes it to a file and turns it into boxes or
 * exceptions, and that an oversized allocation halts. The log tests feed pieces to their own
 * LOG_CONTROL and then look at the file, the pending message or the notices.
 */
#include <gmock/gmock.h>
#include <tav/diagnostics.h>
#include <tav/memory.hpp>

#include "UTILS/log_capture.h"
#include "support/temp_folder.h"

namespace tav::test {
namespace {

TEST(Log, WritesCompleteLinesAndKeepsAnUnfinishedOne) {
    const TempFolder folder;
    LOG_CONTROL log;
    log.set_file(folder.Path("log").c_str());
    // The pieces that end in \r start new lines here, giving "abc", "defghi" and "jkl". Nothing
    // follows "jkl", so it stays pending and is not written.
    for (const char* piece : {"abc", "def\r", "ghi", "jkl\r"}) log.logger("%s", piece);
    EXPECT_EQ(log.log_action(7, LOG_RECORD, "here", 12), 7);
    EXPECT_THAT(ReadFileText(folder.Path("log")),
                testing::MatchesRegex("[0-9]+:code 7:here line 12, time=[0-9.e-]+ @ .{24}\nabc\ndefghi\n"));
    EXPECT_STREQ(log.get_msg(), "jkl");
    log.clear_log();
    EXPECT_TRUE(folder.Names().empty());
}

TEST(Log, CutsALongMessage) {
    LOG_CONTROL log;
    for (int piece = 0; piece < 3; ++piece) log.logger("%s\r", std::string(700, 'x').c_str());
    EXPECT_EQ(log.get_msg(), std::string(1022, 'x') + '\n');
}

TEST(Log, ShowsBoxesOnlyInTheInteractiveModes) {
    // Static, because the sink is a lambda without captures and could not reach a local vector.
    static std::vector<std::string> boxes;
    TavDiagSetNoticeSink([](TAV_NOTICE_KIND, const char*, const char* text) { boxes.push_back(text); });
    LOG_CONTROL log;
    const auto act = [&](const char* text, LOG_ACTION action) {
        if (text) log.logger("%s", text);
        return ThrownMessage([&] { log.log_action(0, action, nullptr, 1); });
    };
    EXPECT_EQ(act("quiet", LOG_FATAL), "quiet");
    log.set_mode(LOG_WARNING);
    // No text is pending, as the fatal action above used up its own, so no box appears.
    EXPECT_EQ(act(nullptr, LOG_WARNING), "");
    EXPECT_EQ(act("warning", LOG_WARNING), "");
    EXPECT_EQ(act("silent", LOG_SILENT_FATAL), "silent");
    EXPECT_EQ(act("error", LOG_FATAL), "error");
    TavDiagSetNoticeSink(nullptr);
    EXPECT_THAT(boxes, testing::ElementsAre("warning", "error"));
}

TEST(HeapWrappers, HaltWhenTheSizeOverflows) {
    const LogCapture log;
    // The product wraps round to 2, so an unchecked multiplication would ask for just 2 bytes.
    EXPECT_EQ(ThrownMessage([] { ocr_calloc(SIZE_MAX / 2 + 2, 2); }), "i_halt(999)");
    EXPECT_EQ(log.entries.at(0).code, 1);
}

}  // namespace
}  // namespace tav::test
