/*
 * Turns page, paragraph and character records into commands, written through the inherited
 * TagWriter. The header writes what the parameters predefine; values left on automatic are written
 * by page or by paragraph. The commands for page length, side and top margins, line spacing and
 * font lead with the value in force before, so the fields that hold it must not change until it
 * has been passed on. Indents count from textLeft and textRight, which the caller must set before
 * it writes a paragraph's format. Characters go out as plain bytes where the settings allow, else
 * as a foreign character with a substitute.
 */
#include "textout/intermediate/icf_writer.h"

#include <tav/charset.h>
#include <tav/codepages.h>

#include <cstdlib>
#include <tav/charcode.hpp>
#include <utility>

#include "platform/rect.h"
#include "platform/trace.h"
#include "textout/formats/output_languages.h"

namespace tav {
namespace {

constexpr int kDocumentKind = 3;
constexpr int kTwipsPerLine = 240;
constexpr int kTwipsPerPoint = 20;
constexpr int kHalfColumn = kTwipsPerColumn / 2;
/// A font of n points has this over n characters to the inch.
constexpr int kPitchTimesPoints = 120;

constexpr int kBitmapColumns = 256;
constexpr size_t kStopsWithKinds = 40;

constexpr Tag kAlignmentTags[] = {Tag::AlignLeft, Tag::AlignRight, Tag::AlignCenter, Tag::AlignJustified};

// Rounds to the nearest column for positions from 0 up: 215 twips give (215 + 72) / 144 = 1, and
// 216 give 2.
int Columns(int twips) { return (twips + kHalfColumn) / kTwipsPerColumn; }
int Lines(int twips) { return (twips + kTwipsPerLine / 2) / kTwipsPerLine; }

int SpacingTwips(int spacing) {
    return spacing >= OUT_SPACING_HALF && spacing <= OUT_SPACING_DOUBLE ? (spacing + 1) * kSpacingStep : kTwipsPerLine;
}

/// How a ruler and a tab bitmap spell a kind of stop.
struct TabSpelling {
    const char* letter;
    BYTE nibble;
};

TabSpelling SpellingOf(TabKind kind) {
    // Indexed by TabKind, so the entries must keep its order; a kind outside the range is spelt as
    // a left stop.
    constexpr TabSpelling kSpellings[] = {{"L", 0}, {"R", 2}, {"C", 1}, {"D", 3}, {"V", 8}};
    return kSpellings[kind >= TabKind::Left && kind <= TabKind::FirstLine ? static_cast<int>(kind) : 0];
}

/// Left and right are edges of the text; top and bottom are the margins' heights.
RECT MarginsOf(const OUTDOCUMENT& document, const PageDescriptor& page, const Paper& paper) {
    if (document.Margins != OUT_AUTO) {
        const auto [left, top, right, bottom] = document.nMargins;
        // The predefined right margin is a width and becomes an edge here: paper 12240 wide with a
        // margin of 1440 gives 10800.
        return {left, top, paper.width - right, bottom};
    }
    const RECT& area = page.textArea;
    // On paper that is not upright the text area is turned a quarter: its top becomes the left
    // edge and its bottom the right edge, while its right and left sides give the heights of the
    // top and bottom margins.
    if (paper.orientation != OUT_PORTRAIT) return {area.top, paper.length - area.right, area.bottom, area.left};
    return {area.left, area.top, area.right, PixelsToTwips(page.pixels.cy, page.resolution) - area.bottom};
}

BYTE AsciiSubstitute(WCHAR code) {
    BYTE substitute = 0;
    if (const tagTAVERR error = ChrConvToPredefBit8(code, CHR_PAGE_437, &substitute)) {
        TraceDetail("Error: ChrConvToPredefBit8 (%04X, SET_ASCII, %p) = %04X (%c%c)\n", code, &substitute, error,
                    BaseOf(code), AccentOf(code));
    }
    return substitute;
}

}  // namespace

void IcfWriter::WriteDocumentHeader(const Paper& paper) {
    const OUTDOCUMENT& document = settings_.ODocu;
    const OUTPARAGRAPH& paragraphs = settings_.OPara;
    Command(Tag::Document, kDocumentKind);
    if (settings_.OChar.OutPutFont != OUT_NONE) WriteFontTable();
    if (document.PaperSize == OUT_PREDEFINED) WritePaper(paper);
    if (document.Language == OUT_PREDEFINED) Command(Tag::Language, LocaleOf(document.nLanguage));
    if (paragraphs.LineSpacing == OUT_PREDEFINED) WriteLineSpacing(SpacingTwips(paragraphs.nLineSpacing));
    // The range is checked because the value indexes kAlignmentTags. The alignment fields stay as
    // they are, so EndAlignment finds left still in force and does not cancel the predefined
    // alignment.
    if (paragraphs.Alignment == OUT_PREDEFINED && paragraphs.nAlignment >= OUT_ALIGN_LEFT &&
        paragraphs.nAlignment <= OUT_ALIGN_JUSTIFY) {
        TagPutEmpty(kAlignmentTags[paragraphs.nAlignment]);
    }
}

void IcfWriter::WriteFontTable() {
    const std::span<const char* const> all = settings_.OChar.FontNames;
    // Automatic fonts fill the table with the predefined names. Otherwise the last name stands
    // alone at index 0, which is why WriteFontInfo maps an index past the predefined ones to 0.
    const auto names = settings_.OChar.OutPutFont == OUT_AUTO ? all.first(OUT_FONT_PREDEFINED) : all.last(1);
    const int count = static_cast<int>(names.size());
    TagPutCommand(Tag::FontTable);
    Parameters(count, 3, Hex2{0});  // three parameters for each font
    for (int index = 0; index < count; ++index) Parameters(index, names[index], Hex2{0});
    TagPutEnd();
}

void IcfWriter::WritePaper(const Paper& paper) {
    const int textLength = paper.length - kTwipsPerInch;
    Command(Tag::Orientation, paper.orientation);
    Command(Tag::PageLength, pageLength_, textLength_, Lines(paper.length), Lines(textLength), paper.length,
            textLength);
    Command(Tag::PageWidth, Columns(paper.width), paper.width);
    pageLength_ = paper.length;
    textLength_ = textLength;
}

void IcfWriter::WritePageSetup(const PageDescriptor& page, const Paper& paper) {
    const OUTDOCUMENT& document = settings_.ODocu;
    if (document.PaperSize == OUT_AUTO) WritePaper(paper);
    if (document.Margins != OUT_NONE) WriteMargins(MarginsOf(document, page, paper));
    // Written for the page even if this language is in force already, and kept as what
    // WriteParagraphLanguage compares with.
    if (document.Language == OUT_AUTO) WriteLocale(LocaleOf(OutputLanguageOf(page.language)));
}

void IcfWriter::WriteParagraphLanguage(int language) {
    if (settings_.ODocu.Language != OUT_AUTO) return;
    const int locale = LocaleOf(OutputLanguageOf(language));
    if (locale != locale_) WriteLocale(locale);
}

void IcfWriter::WriteLocale(int locale) {
    Command(Tag::Language, locale);
    locale_ = locale;
}

void IcfWriter::WriteMargins(const RECT& edges) {
    const auto [left, top, right, bottom] = edges;
    Command(Tag::SideMargins, leftColumn_, rightColumn_, Columns(left), Columns(right), left, right);
    Command(Tag::TopMargin, topLines_, Lines(top), top);
    Command(Tag::BottomMargin, Lines(bottom), bottom);
    leftColumn_ = Columns(left);
    rightColumn_ = Columns(right);
    topLines_ = Lines(top);
}

void IcfWriter::WriteFrame(FrameKind kind, POINT corner, SIZE size) {
    Command(Tag::Window, Hex2{static_cast<int>(kind)}, 1, 4, 0, 2, 1, size.cx, size.cy, corner.x, corner.y, 0, 0, 0, 0,
            Hex4{0}, 0, 0, "", 0);
}

void IcfWriter::WriteTextBox(const RECT& rect) { WriteFrame(FrameKind::TextBox, {rect.left, rect.top}, SizeOf(rect)); }

void IcfWriter::WriteParagraphFormat(const ParagraphRecord& paragraph, const Paper& paper) {
    const OUTPARAGRAPH& wanted = settings_.OPara;
    const int spacing = SpacingTwips(paragraph.lineSpacing);
    if (wanted.LineSpacing == OUT_AUTO && !settings_.ODocu.TextInBoxes && spacing != lineSpacing_) {
        WriteLineSpacing(spacing);
    }
    if (wanted.ParagraphIndent != OUT_NONE) WriteIndents(paragraph, paper);
    if (wanted.Alignment == OUT_AUTO) WriteAlignment(paragraph.alignment);
    if (wanted.SpaceBefore != OUT_NONE) {
        const int space = wanted.SpaceBefore == OUT_AUTO ? paragraph.spaceBefore : wanted.nSpaceBefore;
        Command(Tag::SpaceBefore, space, space / kSpacingStep);
    }
}

void IcfWriter::WriteLineSpacing(int twips) {
    Command(Tag::LineSpacing, std::exchange(lineSpacing_, twips) / kSpacingStep, twips / kSpacingStep);
}

void IcfWriter::WriteIndents(const ParagraphRecord& paragraph, const Paper& paper) {
    // Less than a column is no indent.
    const auto snapped = [](int indent, int to) { return std::abs(indent - to) < kTwipsPerColumn ? to : indent; };
    const bool predefined = settings_.OPara.ParagraphIndent == OUT_PREDEFINED;
    const int leftIndent = predefined ? 0 : snapped(paragraph.leftIndent, 0);
    const int rightIndent = predefined ? 0 : snapped(paragraph.rightIndent, 0);
    const int left = textLeft + leftIndent;
    // The first line is snapped to the left indent as that came out above: indents of 100 and 120
    // give 0 and 0, while 100 and 300 give 0 and 300.
    const int first =
        textLeft + (predefined ? settings_.OPara.nFirstLineIndent : snapped(paragraph.firstLineIndent, leftIndent));

    if (!settings_.UseDovra) {
        std::vector<TabStop> stops;
        // The stops go from left to right, so a first line that hangs out comes before the left
        // stop and an indented one after it. If both fall together, the left stop serves alone.
        if (first < left) stops.push_back({first, TabKind::FirstLine});
        stops.push_back({left, TabKind::Left});
        if (first > left) stops.push_back({first, TabKind::FirstLine});
        // With half a column taken off, Columns(), which adds it again, rounds down to the column
        // that holds the right edge.
        stops.push_back({textRight - rightIndent - kHalfColumn, TabKind::Right});
        WriteRuler(stops);
    }
    // With UseDovra this is a position from the left, otherwise a distance from the right side of
    // the paper that meets the ruler's right stop: width 12240 and textRight 10800 without an
    // indent give 1512, which is 12240 less the stop at 10728.
    const int right =
        settings_.UseDovra ? textRight - rightIndent : rightIndent + paper.width - textRight + kHalfColumn;
    Command(Tag::Indents, left / kTwipsPerColumn, first / kTwipsPerColumn, left, first, right);
    if (first != left && !settings_.UseDovra) Command(Tag::Tab, 1);
}

void IcfWriter::WriteAlignment(int alignment) {
    if (alignment < OUT_ALIGN_LEFT || alignment > OUT_ALIGN_JUSTIFY) return;
    // Follows the order of the alignment values. Centring is written each time, flush right once:
    // two flush right paragraphs, each closed by EndAlignment, give the commands right, left,
    // left.
    const bool inForce[] = {alignedLeft_, rightWritten_, false, justified_};
    if (!inForce[alignment]) TagPutEmpty(kAlignmentTags[alignment]);
    alignedLeft_ = alignment == OUT_ALIGN_LEFT;
    justified_ = alignment == OUT_ALIGN_JUSTIFY;
    rightWritten_ |= alignment == OUT_ALIGN_RIGHT;
}

void IcfWriter::EndAlignment(const ParagraphRecord& paragraph) {
    const bool flushRight = paragraph.alignment == OUT_ALIGN_RIGHT || paragraph.alignment == OUT_ALIGN_JUSTIFY;
    if (flushRight && settings_.OPara.Alignment != OUT_NONE) WriteAlignment(OUT_ALIGN_LEFT);
}

void IcfWriter::WriteRuler(std::span<const TabStop> stops) {
    TagPutCommand(Tag::Ruler);
    Parameters(Hex2{1}, static_cast<int>(stops.size()));
    for (const TabStop& stop : stops) TagPutInt(stop.position);
    for (const TabStop& stop : stops) TagPutText(SpellingOf(stop.kind).letter);
    TagPutEnd();
    WriteTabBitmap(stops);
}

void IcfWriter::WriteTabBitmap(std::span<const TabStop> stops) {
    std::array<BYTE, kBitmapColumns / 8> columns{};
    std::array<BYTE, kStopsWithKinds / 2> kinds{};
    for (size_t i = 0; i < stops.size(); ++i) {
        const int column = Columns(stops[i].position);
        // Bits run from the highest down: a stop at 1440 twips is column 10, so byte 1 gets 0x20.
        // A stop beyond the last column has no bit, but its position is still listed below.
        if (column >= 0 && column < kBitmapColumns) columns[column / 8] |= 0x80 >> column % 8;
        // Two kinds share a byte, the earlier in the high half: a right stop and then a centred
        // one give 0x21. From the forty-first stop on, no kind is stored.
        if (i < kStopsWithKinds) kinds[i / 2] |= SpellingOf(stops[i].kind).nibble << (i % 2 == 0 ? 4 : 0);
    }
    TagPutCommand(Tag::TabStops);
    for (const BYTE byte : columns) TagPutHex2(byte);
    for (const BYTE byte : kinds) TagPutHex2(byte);
    for (size_t i = 0; i < kStopsWithKinds; ++i) TagPutHex2(0);
    TagPutInt(static_cast<int>(stops.size()));
    for (const TabStop& stop : stops) TagPutInt(stop.position);
    TagPutEnd();
}

void IcfWriter::WriteFontInfo(int points, int font) {
    // Rounds 120 / points to the nearest: 11 points give (5 + 120) / 11 = 11. A size of 0 gives
    // pitch 0 instead of a division by zero.
    const int pitch = points > 0 ? (points / 2 + kPitchTimesPoints) / points : 0;
    const int index = font < OUT_FONT_PREDEFINED ? font : 0;
    Command(Tag::Font, pitch_, font_, pitch, index, points * kTwipsPerPoint, settings_.OChar.FontNames[font]);
    pitch_ = pitch;
    font_ = index;
}

void IcfWriter::WriteTab() { settings_.UseDovra ? Command(Tag::Tab, 0) : Command(Tag::Tab); }

void IcfWriter::WriteCharacter(WCHAR code) {
    BYTE bytes[4];
    int length = 0;
    if (const tagTAVERR error = ChrConv2Export(code, sizeof bytes, bytes, &length)) {
        TraceDetail("Error: ChrConv2Export (%04X) = %04X (%c%c)\n", code, error, BaseOf(code), AccentOf(code));
    }
    if (length == 0) return;
    if (settings_.UseDovra || (settings_.UseXCS && length > 1)) return WriteAsUnicode(code);

    for (const BYTE byte : std::span(bytes, length)) {
        // A framing byte, as in a barcode or in half of a 16-bit character, would be taken for a command.
        if (IsFramingByte(byte) || (settings_.UseXCS && byte > 0x7F)) {
            WriteAsForeignByte(code, byte);
        } else {
            TagPutByte(byte);
        }
    }
}

void IcfWriter::WriteAsUnicode(WCHAR code) {
    // The replacement is fetched by IcfSettings when UseXCS is set. UseDovra implies UseXCS, so it
    // has been fetched on both ways into this method.
    if (code == CHR_REJECTED) code = settings_.rejectedCode;
    WCHAR unicode = 0;
    if (const tagTAVERR error = ChrConv2Unicode(code, &unicode)) {
        TraceDetail("Error: ChrConv2Unicode (%04X, %04X) = %04X (%c%c)\n", code, unicode, error, BaseOf(code),
                    AccentOf(code));
    }
    Command(Tag::ForeignCharacter, kUnicodeCharacterSet, Hex4{unicode});
    Command(Tag::Substitute, Hex2{AsciiSubstitute(code)});
}

void IcfWriter::WriteAsForeignByte(WCHAR code, BYTE byte) {
    Command(Tag::ForeignCharacter, kByteCharacterSet, Hex2{byte});
    // The substitute stands for the whole character, so it is repeated for each byte that comes
    // here. It goes out as a plain byte if it is ASCII and no framing byte; otherwise it needs a
    // command as well.
    const BYTE substitute = AsciiSubstitute(code);
    if (substitute > 0x7F || IsFramingByte(substitute)) return Command(Tag::Substitute, Hex2{substitute});
    TagPutByte(substitute);
}

}  // namespace tav
