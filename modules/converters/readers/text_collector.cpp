/*
 * Gathers characters into runs of one style, runs into lines and lines into a paragraph or table
 * cell, and counts languages on the side. The reader sets `style` and calls Append; TakeParagraph
 * and TakeCell then end the open line, move the lines out and settle the locale, so the same
 * collector serves the next block. The functions after it limit page margins and pass progress to
 * the client.
 */
#include "readers/text_collector.h"

#include <algorithm>
#include <utility>

#include "textout/formats/output_languages.h"
#include "textout/stream/text_failure.h"

namespace tav {
namespace {

constexpr int kMinIndent = 144;
constexpr int kSpaceBetweenZones = 120;
constexpr int kMinCellWidth = 120;
constexpr int kUnknownCellWidth = kTwipsPerInch;
constexpr int kColorBits = OUT_COLOR_BRIGHT | OUT_COLOR_RED | OUT_COLOR_GREEN | OUT_COLOR_BLUE;

/// Indents that only tell how long the lines happened to be would squeeze the text once it flows.
void KeepMeaningfulIndents(ParagraphFormat& format, size_t lineCount) {
    if (format.alignment == OUT_ALIGN_CENTER || format.alignment == OUT_ALIGN_RIGHT) {
        format.leftIndent = format.firstLineIndent = 0;
    }
    if (format.alignment == OUT_ALIGN_CENTER || lineCount == 1 || format.rightIndent < kMinIndent)
        format.rightIndent = 0;
    if (format.leftIndent < kMinIndent) format.leftIndent = 0;
    if (std::abs(format.firstLineIndent) < kMinIndent) format.firstLineIndent = 0;
    // Runs last, since the left indent may just have become 0: a left indent of 100 and a first
    // line of -300 end as 0 and 0, so the first line does not start left of the margin.
    format.firstLineIndent = std::max(format.firstLineIndent, -format.leftIndent);
}

}  // namespace

void TextCollector::TakeStyleCommand(Tag tag, TagReader& in) {
    if (tag == Tag::BoldOn || tag == Tag::BoldOff) style.bold = tag == Tag::BoldOn;
    if (tag == Tag::ItalicOn || tag == Tag::ItalicOff) style.italic = tag == Tag::ItalicOn;
    if (tag == Tag::UnderlineOn || tag == Tag::UnderlineOff) style.underline = tag == Tag::UnderlineOn;
    if (tag == Tag::ColorOn) outerColors_.push_back(std::exchange(style.color, ReadNumber(in) & kColorBits));
    // Colours nest, so the end of one brings back the colour around it; an end without a start
    // changes nothing.
    if (tag == Tag::ColorOff && !outerColors_.empty()) {
        style.color = outerColors_.back();
        outerColors_.pop_back();
    }
    in.TagSkipCommand();
}

void TextCollector::ResetStyles() { style = {.color = style.color}; }

void TextCollector::Append(WCHAR code, int language) {
    if (findsLanguages) languages_.Add(code, language);
    // Only a mark can follow the hyphen of its line.
    if (std::exchange(line_.hyphenated, false)) line_.runs.back().codes += CHR_HYPHEN;
    if (line_.runs.empty() || line_.runs.back().style != style) line_.runs.push_back({style, {}});
    line_.runs.back().codes += code;
}

void TextCollector::AppendLineEndHyphen() {
    // A hyphen with no text or a blank before it breaks no word and is written at once; otherwise
    // it waits in the flag until Append or the end of the line settles it.
    const bool standsAlone = line_.runs.empty() || line_.runs.back().codes.back() == CHR_BLANK;
    if (standsAlone) return Append(CHR_HYPHEN);
    line_.hyphenated = true;
}

void TextCollector::EndLine() {
    languages_.EndWord();
    if (!line_.runs.empty()) lines_.push_back(std::exchange(line_, {}));
}

std::vector<TextLine> TextCollector::TakeLines() {
    EndLine();
    return std::exchange(lines_, {});
}

int TextCollector::TakeLocale() {
    const int leading = languages_.Leading();
    languages_.Clear();
    return leading != LANG_NONE ? LocaleOf(OutputLanguageOf(leading)) : locale;
}

Paragraph TextCollector::TakeParagraph(const ParagraphFormat& format) {
    // Braces evaluate from left to right: TakeLines has to end the last word before TakeLocale
    // counts the languages.
    Paragraph paragraph{format, TakeLines(), TakeLocale()};
    KeepMeaningfulIndents(paragraph.format, paragraph.lines.size());
    // An empty paragraph leaves the flag set for the next one with text.
    if (!paragraph.lines.empty() && std::exchange(startsZone_, false)) {
        paragraph.format.spaceBefore = std::max(format.spaceBefore, kSpaceBetweenZones);
    }
    return paragraph;
}

void TextCollector::TakeCell(TableRow& row, int right, int alignment) {
    const int left = row.empty() ? 0 : row.back().right;
    // With the last edge at 2880, a right edge of 2900 leaves 20 twips, under the 120 required, so
    // the cell gets an inch and ends at 4320.
    const int usableRight = right - left >= kMinCellWidth ? right : left + kUnknownCellWidth;
    row.push_back({std::min(usableRight, kMaxModelNumber), {{.alignment = alignment}, TakeLines(), TakeLocale()}});
}

RECT MarginsAround(const RECT& textArea, const Paper& paper) {
    const auto margin = [](int width) { return std::clamp(width, 0, kTwipsPerInch); };
    return {margin(textArea.left), margin(textArea.top), margin(paper.width - textArea.right),
            margin(paper.length - textArea.bottom)};
}

RECT PredefinedMargins(const OUTDOCUMENT& document) {
    const auto [left, top, right, bottom] = document.nMargins;
    return {left, top, right, bottom};
}

void ReadingProgress::Report(const TagReader& in) {
    // As the count starts from -1, the first report goes out even at 0 percent; after that the
    // callback hears of rises alone.
    if (!callback_ || in.PercentRead() <= reported_) return;
    reported_ = in.PercentRead();
    if (callback_(reported_) == 1) FailText(TAV_ERR_CANCELLED);
}

}  // namespace tav
