/*
 * Joins the separate lines of a paragraph into runs that a writer can break anew, and turns
 * internal codes into Unicode.
 */
#include "document/running_text.h"

#include <tav/charset.h>
#include <tav/codepages.h>

namespace tav {
namespace {

/// Not so in "1990-" and "1995", or in "Anglo-" and "Saxon".
bool HyphenBreaksWord(const TextLine& line, const TextLine& next) {
    return ChrIsAlpha(line.runs.back().codes.back()) && ChrIsLower(next.runs.front().codes.front());
}

}  // namespace

char16_t UnicodeOfCode(WCHAR code) {
    if (code == CHR_REJECTED) ChrGetRejected(&code);
    return I2U(code);
}

std::vector<TextRun> JoinLines(const std::vector<TextLine>& lines, WCHAR lineEnd) {
    std::vector<TextRun> joined;
    for (size_t i = 0; i < lines.size(); ++i) {
        for (const TextRun& run : lines[i].runs) {
            // Runs of equal style merge across lines too. A hyphen or line end added below takes
            // the style of the text before it.
            if (joined.empty() || joined.back().style != run.style) joined.push_back({run.style, {}});
            joined.back().codes += run.codes;
        }
        const bool isLast = i + 1 == lines.size();
        if (lines[i].hyphenated) {
            // "exam-" before "ple" gets a soft hyphen. A hyphen on the last line stays a real one.
            joined.back().codes += !isLast && HyphenBreaksWord(lines[i], lines[i + 1]) ? CHR_SOFT_HYPHEN : CHR_HYPHEN;
        } else if (!isLast) {
            joined.back().codes += lineEnd;
        }
    }
    return joined;
}

}  // namespace tav
