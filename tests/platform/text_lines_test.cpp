/*
 * Checks that a text is cut into the same lines whether it is given whole or comes from a source
 * in small pieces. LinesOf drains a reader into ReadLine values, and InPieces builds a source
 * whose reads end in the middle of lines and line ends. Lines longer than the limit are cut and
 * marked, but still read to their end, so that numbers and offsets stay right.
 */
#include "platform/text_lines.h"

#include <gtest/gtest.h>

#include <vector>

namespace tav {
namespace {

struct ReadLine {
    std::string text;
    bool tooLong;
    bool operator==(const ReadLine&) const = default;
};

// The test library calls this for failure messages; a plus sign marks a line that was cut.
void PrintTo(const ReadLine& line, std::ostream* out) { *out << '"' << line.text << '"' << (line.tooLong ? "+" : ""); }

std::vector<ReadLine> LinesOf(LineReader&& reader) {
    std::vector<ReadLine> lines;
    while (reader.Next()) {
        EXPECT_EQ(reader.Number(), static_cast<int>(lines.size()) + 1);
        lines.push_back({std::string(reader.Line()), reader.IsTooLong()});
    }
    return lines;
}

/// A source that hands the text out in pieces of `piece` characters, so that lines and their ends straddle reads.
LineReader InPieces(const std::string& text, size_t piece, size_t longest, LineEnds ends) {
    // The source owns a copy of the text and its position, so it does not depend on the argument
    // staying alive.
    return LineReader(
        [text, piece, at = size_t{0}](std::span<char> buffer) mutable {
            // At the end of the text the position equals its length, for which copy returns 0, and
            // that tells the reader there is no more.
            const size_t count = text.copy(buffer.data(), std::min(piece, buffer.size()), at);
            at += count;
            return static_cast<ptrdiff_t>(count);
        },
        longest, ends);
}

// The limit counts characters without the line end: with 3, "abc\r" is whole and "abcd\r" is cut.
// With kAnyBreak, "\r\n" is one break but "\n\r" is two, which gives the empty line after "c".
TEST(TextLines, EveryLineIsReadToItsEndAndKeepsWhatItsReaderCanUse) {
    const std::string huge(10'000'000, 'x');
    const struct {
        std::string text;
        size_t longest;
        std::vector<ReadLine> lines;
        LineEnds ends = LineEnds::kLineFeed;
    } cases[] = {
        {"", kWholeLines, {}},
        {"a\nb", kWholeLines, {{"a", false}, {"b", false}}},
        {"a\r\n\r\nb\r\n", kWholeLines, {{"a", false}, {"", false}, {"b", false}}},
        {"a\rb\n\r", kWholeLines, {{"a\rb", false}, {"", false}}},
        // The carriage return of a last line whose line feed is missing ends it as a whole line end would.
        {"a\r\nb\r", kWholeLines, {{"a", false}, {"b", false}}},
        {"abc\r", 3, {{"abc", false}}},
        {"abcd\r", 3, {{"abc", true}}},
        {"abc\r\nabcd\r\nab\n", 3, {{"abc", false}, {"abc", true}, {"ab", false}}},
        // The rest of a long line is no line of its own.
        {"; " + std::string(600, ' ') + "Time Out = 1\nTime Out = 2\n", 511,
         {{"; " + std::string(509, ' '), true}, {"Time Out = 2", false}}},
        {"[Ocr]\n" + huge + "\nlast", 511, {{"[Ocr]", false}, {huge.substr(0, 511), true}, {"last", false}}},
        {huge + "\r\n", kWholeLines, {{huge, false}}},
        {"a\rb\r\nc\n\rdef\r", 2, {{"a", false}, {"b", false}, {"c", false}, {"", false}, {"de", true}},
         LineEnds::kAnyBreak},
    };
    for (const auto& [text, longest, lines, ends] : cases) {
        SCOPED_TRACE(text.substr(0, 40));
        EXPECT_EQ(LinesOf(LineReader(text, longest, ends)), lines);
        // The pieces are compared with a reader over the same first 4096 characters, not with the
        // expected lines, because the cut changes the longest texts; without it, ten million
        // characters would be read one at a time.
        for (const size_t piece : {1, 2, 7}) EXPECT_EQ(LinesOf(InPieces(text.substr(0, 4096), piece, longest, ends)),
                                                     LinesOf(LineReader(text.substr(0, 4096), longest, ends)));
    }
}

TEST(TextLines, ATextSplitsIntoItsLinesWithoutTheirEnds) {
    const struct {
        std::string_view text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"[First]\r\nkey=1\r\n[Last]\r", {"[First]", "key=1", "[Last]"}},
        {"W4W5.DLN\n1\nFine\t1\tx\r", {"W4W5.DLN", "1", "Fine\t1\tx"}},
        {"a\rb\n\n", {"a\rb", ""}},
    };
    for (const auto& [text, lines] : cases) EXPECT_EQ(SplitLines(text), lines) << testing::PrintToString(text);
}

TEST(TextLines, ALineTellsWhereTheNextBeginsAndASourceThatFailsEndsTheReading) {
    // The limit of 2 cuts both lines, yet the offsets count them in full: "one\r\n" ends at 5 and
    // "two\n" at 9.
    LineReader lines(std::string_view("one\r\ntwo\nthree"), 2);
    ASSERT_TRUE(lines.Next());
    EXPECT_EQ(lines.Offset(), 5u);
    ASSERT_TRUE(lines.Next());
    EXPECT_EQ(lines.Offset(), 9u);

    int reads = 0;
    // The first read gives a whole line and the start of another. The failure then comes before
    // the end of "b" is known, so "b" is not handed out as a line.
    LineReader failing([&reads](std::span<char> buffer) -> ptrdiff_t {
        if (reads++ > 0) return -1;
        buffer[0] = 'a';
        buffer[1] = '\n';
        buffer[2] = 'b';
        return 3;
    });
    EXPECT_TRUE(failing.Next());
    EXPECT_FALSE(failing.Next());
    EXPECT_TRUE(failing.Failed());
    EXPECT_FALSE(failing.Next());
}

}  // namespace
}  // namespace tav
