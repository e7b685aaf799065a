/*
 * Checks what trace calls write to the trace files in a temporary home and what they send to the
 * debugger. Trace texts go to the main file and the module's file, detail texts to the module's
 * file alone. Indentation and tag are state kept between calls, so the order of the calls decides
 * how each line looks.
 */
#include "platform/trace.h"

#include <gtest/gtest.h>
#include <tav/diagnostics.h>

#include <vector>

#include "support/temp_folder.h"
#include "support/temp_home.h"

namespace tav::test {
namespace {

const std::string kBanner = "\n********* Session starts: *********\n\n";

// The notice sink is a plain function without a context argument, so what it collects has to live
// outside the test.
std::vector<std::string> debuggerTexts;

void KeepDebuggerText(TAV_NOTICE_KIND kind, const char*, const char* text) {
    if (kind == TAV_NOTICE_DEBUG) debuggerTexts.emplace_back(text);
}

TEST(Trace, LevelsChooseTheIndentationAndTheFiles) {
    if (!EnterTempHome()) return;
    WriteFileText(HomePath("TAVAPI.!"), "");
    WriteFileText(HomePath("TAVAPI2.!"), "");
    WriteFileText(HomePath("TAVIMG.!"), "");
    api_trace_set_module_file("TAVIMG.!");

    // Entering indents the lines after it, not its own; leaving takes the indentation back before
    // its line is written, and a second, unmatched leave stays at the margin. The tag is cut to
    // six characters.
    api_trace(kTraceEnter, "enter\n");
    api_trace_set_tag("LONGTAGNAME");
    const SIZE size{3, 4};
    Trace("%s %s\n", api_trace_size(&size), api_trace_rect(nullptr));
    TraceDetail("detail\n");
    api_trace(kTraceFlushLeft, "left\n");
    api_trace(kTraceLeave, "leave\n");
    api_trace(kTraceLeave, "again\n");

    const std::string before = kBanner + "enter\n  LONGTA:cx: 3, cy: 4 (null)\n";
    const std::string after = "LONGTA:left\nLONGTA:leave\nLONGTA:again\n";
    EXPECT_EQ(ReadFileText(HomePath("TAVAPI.!")), before + after);
    EXPECT_EQ(ReadFileText(HomePath("TAVIMG.!")), before + "  LONGTA:detail\n" + after);
    EXPECT_EQ(ReadFileText(HomePath("TAVAPI2.!")), "");
}

TEST(Trace, TheDebuggerSeesEachTextOnceForEachFileWritten) {
    if (!EnterTempHome()) return;
    WriteFileText(HomePath("TAVAPI.!"), "");
    WriteFileText(HomePath("TAVAPI2.!"), "");
    TavDiagSetNoticeSink(KeepDebuggerText);

    Trace("both\n");
    TraceDetail("second\n");
    TavDiagSetNoticeSink(nullptr);

    // The banner arrives once although it precedes the first text in both files; "both" arrives
    // once for each of them.
    const std::vector<std::string> expected = {kBanner, "both\n", "both\n", "second\n"};
    EXPECT_EQ(debuggerTexts, expected);
}

TEST(Trace, LinesStayWithinTheirBufferHoweverDeepOrLong) {
    if (!EnterTempHome()) return;
    WriteFileText(HomePath("TAVAPI.!"), "");
    api_trace_set_tag("API");
    for (int i = 0; i < 400; ++i) api_trace(kTraceEnter, "unmatched\n");

    // Emptying the file leaves one line to measure. Its 511 characters include the indentation and
    // the tag, padded to six characters, and the indentation left by 400 enters must still leave
    // room for some of the message.
    WriteFileText(HomePath("TAVAPI.!"), "");
    Trace("%s", std::string(1000, 'x').c_str());
    const std::string line = ReadFileText(HomePath("TAVAPI.!"));
    EXPECT_EQ(line.size(), 511u);
    EXPECT_NE(line.find(" API   :xxx"), std::string::npos);
}

}  // namespace
}  // namespace tav::test
