/*
 * Writes the document as RTF in plain ASCII, with pictures as hexadecimal bitmaps. The constructor
 * picks the code page for the fallback bytes; StartDocument opens the outer group with the font
 * and colour tables, which runs later refer to by number, and EndDocument closes it. Text goes
 * from WriteText, one group for each run, to WriteCharacter, which escapes it or writes Unicode
 * with a fallback byte.
 */
#include "writers/rtf_writer.h"

#include <tav/charcode.h>
#include <tav/charset.h>
#include <tav/codepages.h>

#include <algorithm>
#include <span>
#include <utility>

#include "document/running_text.h"
#include "platform/byte_order.h"
#include "textout/stream/picture_records.h"

namespace tav {
namespace {

constexpr char kDefaultFont[] = "Times New Roman";
constexpr int kDefaultPoints = 10;
constexpr int kMarkColors = 16;
constexpr int kCellPadding = 60;
constexpr uint32_t kBitmapInfoSize = 40;
constexpr size_t kHexBytesInLine = 64;
constexpr int kAnsiCodePage = 1252;
constexpr char kNoFallback = '?';

/// The picture as a device-independent bitmap.
std::vector<BYTE> BitmapOf(const Picture& picture) {
    const auto [width, height] = picture.pixels;
    ByteWriter bitmap;
    bitmap.Write<uint32_t>(kBitmapInfoSize);
    bitmap.Write<int32_t>(width);
    bitmap.Write<int32_t>(height);
    bitmap.Write<uint16_t>(1);  // planes
    bitmap.Write<uint16_t>(static_cast<uint16_t>(picture.bitsPerPixel));
    bitmap.Pad(kBitmapInfoSize - bitmap.Size());  // not compressed, and with a full palette

    for (size_t entry = 0; entry < picture.palette.size(); entry += 3) {
        const BYTE* rgb = &picture.palette[entry];
        // Red sits in bits 16 to 23 and blue lowest, so in little-endian order the bytes are blue,
        // green, red and 0, as a bitmap palette wants them.
        bitmap.Write<uint32_t>(rgb[0] << 16 | rgb[1] << 8 | rgb[2]);
    }
    const size_t rowBytes = PictureRowBytes(width, picture.bitsPerPixel);
    // A positive height in the header means that the bottom row comes first.
    for (int y = height - 1; y >= 0; --y) {
        bitmap.Append(std::span(picture.rows).subspan(y * rowBytes, rowBytes));
        // Rows fill up to a multiple of 4 bytes. The negation is unsigned: 5 bytes need 3 more, 8
        // need none.
        bitmap.Pad(-rowBytes % 4);
    }
    return bitmap.Bytes();
}

const char* AlignmentWord(int alignment) {
    constexpr const char* kWords[] = {"\\ql", "\\qr", "\\qc", "\\qj"};
    // The words are in the order of the OUT_ALIGN_ numbers; a value outside them counts as left.
    return kWords[alignment >= OUT_ALIGN_LEFT && alignment <= OUT_ALIGN_JUSTIFY ? alignment : OUT_ALIGN_LEFT];
}

/// The 8-bit page that the document is stated in, so that a reader without Unicode shows the fallback bytes rightly:
/// the export page when it has a Windows number, else Windows ANSI.
int FallbackCodePage(bool& ofExportPage) {
    char name[CHR_PAGE_TEXT_SIZE] = {};
    CODEPAGEINFO page{};
    // The flag tells FallbackOf which conversion to use, so that its bytes belong to the page
    // named in the header. The export page must therefore stay the same while the document is
    // written.
    ofExportPage = ChrGetInfo(sizeof name, name, 0, nullptr, nullptr) == TAV_OK &&
                   ChrGetCodePageInfoStruc(name, &page) == TAV_OK && page.kind != CHR_KIND_MULTILINGUAL &&
                   page.windowsCodePage != 0;
    return ofExportPage ? page.windowsCodePage : kAnsiCodePage;
}

const char* TabKindWord(TabKind kind) {
    if (kind == TabKind::Right) return "\\tqr";
    if (kind == TabKind::Center) return "\\tqc";
    return kind == TabKind::Decimal ? "\\tqdec" : "";
}

}  // namespace

// Working out codePage_ also sets fallbackOfExportPage_, so if the flag has a default initialiser,
// it must be declared before codePage_, or the result is overwritten.
RtfWriter::RtfWriter(OutputFile& out, int tableMethod)
    : out_(out), tableMethod_(tableMethod), codePage_(FallbackCodePage(fallbackOfExportPage_)) {}

void RtfWriter::StartDocument(const std::vector<std::string>& fonts) {
    out_ << "{\\rtf1\\ansi\\ansicpg" << codePage_ << "\\uc1\\deff0\n{\\fonttbl";
    // A font 0 must exist, as the header's default font and WriteStyle both fall back on it.
    for (const std::string& name : fonts.empty() ? std::vector<std::string>{kDefaultFont} : fonts) {
        out_ << "{\\f" << fontCount_++ << "\\fnil ";
        for (const BYTE byte : name) {
            // A semicolon would end the table entry early.
            if (byte != ';' && byte >= ' ') WriteCharacter(byte);
        }
        out_ << ";}";
    }
    out_ << "}\n{\\colortbl;";
    // The empty entry before the loop is colour 0, the reader's default, so the colour bits 1 to
    // 15 serve directly as table numbers.
    for (int bits = 1; bits < kMarkColors; ++bits) {
        const TAV_COLOR color = MarkColor(bits);
        out_ << "\\red" << color.red << "\\green" << color.green << "\\blue" << color.blue << ';';
    }
    out_ << "}\n";
}

void RtfWriter::StartPage(const PageSetup& page) {
    if (std::exchange(hasPage_, true)) {
        // Without a break, the page runs on in the current section, and its own paper and margins
        // are not written.
        if (!page.breakBefore) return;
        out_ << "\\sect";
    }
    WritePageLayout(page);
}

void RtfWriter::WritePageLayout(const PageSetup& page) {
    out_ << "\\sectd\\sbkpage";
    if (page.paper) {
        out_ << "\\pgwsxn" << page.paper->width << "\\pghsxn" << page.paper->length;
        if (page.paper->orientation != OUT_PORTRAIT) out_ << "\\lndscpsxn";
    }
    if (page.margins) {
        const auto [left, top, right, bottom] = *page.margins;
        out_ << "\\marglsxn" << left << "\\margtsxn" << top << "\\margrsxn" << right << "\\margbsxn" << bottom;
    }
    out_ << '\n';
}

void RtfWriter::WriteParagraph(const Paragraph& paragraph) {
    WriteFormat(paragraph.format);
    WriteText(paragraph, CHR_BLANK);
    out_ << "\\par\n";
}

void RtfWriter::WriteFormat(const ParagraphFormat& format) {
    const auto writeLength = [this](const char* word, int twips) {
        if (twips != 0) out_ << word << twips;
    };
    // Resets what the previous paragraph set, which is why lengths of 0 can be left out below.
    out_ << "\\pard\\plain" << AlignmentWord(format.alignment);
    writeLength("\\li", format.leftIndent);
    writeLength("\\ri", format.rightIndent);
    writeLength("\\fi", format.firstLineIndent);
    writeLength("\\sb", format.spaceBefore);
    // Less than single spacing would print the lines into each other.
    if (format.lineSpacing > kSingleSpacing) out_ << "\\sl" << format.lineSpacing << "\\slmult1";
    // The kind has to precede the position it applies to.
    for (const TabStop& stop : format.tabStops) out_ << TabKindWord(stop.kind) << "\\tx" << std::max(stop.position, 1);
}

void RtfWriter::WriteTable(const Table& table) {
    for (const TableRow& row : table) tableMethod_ == OUT_TABLEUSETABS ? WriteRowWithTabs(row) : WriteRowOfCells(row);
    // Without a paragraph after it, a table would join the next one.
    out_ << "\\pard\\plain\\par\n";
}

void RtfWriter::WriteRowOfCells(const TableRow& row) {
    out_ << "\\trowd\\trgaph" << kCellPadding << '\n';
    // RTF wants the edges of the whole row before the content of its first cell.
    for (const TableCell& cell : row) {
        for (const char side : {'t', 'l', 'b', 'r'}) out_ << "\\clbrdr" << side << "\\brdrs\\brdrw10";
        out_ << "\\cellx" << cell.right << '\n';
    }
    for (const TableCell& cell : row) {
        WriteFormat(cell.text.format);
        // Must follow WriteFormat, whose reset would take the paragraph out of the table.
        out_ << "\\intbl";
        WriteText(cell.text, CHR_LINE_FEED);
        out_ << "\\cell\n";
    }
    out_ << "\\row\n";
}

void RtfWriter::WriteRowWithTabs(const TableRow& row) {
    ParagraphFormat format;
    // A stop at a cell's right edge is where the next cell's text begins.
    for (const TableCell& cell : row) format.tabStops.push_back({cell.right, TabKind::Left});
    WriteFormat(format);
    for (const TableCell& cell : row) {
        WriteText(cell.text, CHR_BLANK);
        out_ << (&cell == &row.back() ? "\\par\n" : "\\tab");
    }
}

void RtfWriter::WritePicture(const Picture& picture) {
    WriteFormat({});
    out_ << "{\\pict\\dibitmap0\\wbmbitspixel" << picture.bitsPerPixel << "\\wbmplanes1";
    out_ << "\\picw" << picture.pixels.cx << "\\pich" << picture.pixels.cy;
    out_ << "\\picwgoal" << picture.twips.cx << "\\pichgoal" << picture.twips.cy << ' ';
    size_t written = 0;
    for (const BYTE byte : BitmapOf(picture)) {
        // Readers skip line breaks between the digits; 64 bytes make a line of 128.
        if (written++ % kHexBytesInLine == 0) out_ << '\n';
        out_.WriteHex(byte);
    }
    out_ << "}\\par\n";
}

void RtfWriter::EndDocument() { out_ << "}\n"; }

void RtfWriter::WriteText(const Paragraph& paragraph, WCHAR lineEnd) {
    for (const TextRun& run : JoinLines(paragraph.lines, lineEnd)) {
        out_ << '{';
        WriteStyle(run.style, paragraph.locale);
        for (const WCHAR code : run.codes) WriteCharacter(UnicodeOfCode(code), FallbackOf(code));
        out_ << '}';
    }
}

void RtfWriter::WriteStyle(const RunStyle& style, int locale) {
    out_ << "\\f" << (style.font > 0 && style.font < fontCount_ ? style.font : 0);
    // RTF counts font sizes in half points: 12 points become fs24, and a size of 0 becomes fs20.
    out_ << "\\fs" << 2 * (style.points > 0 ? style.points : kDefaultPoints);
    if (locale != 0) out_ << "\\lang" << locale;
    if (style.bold) out_ << "\\b";
    if (style.italic) out_ << "\\i";
    if (style.underline) out_ << "\\ul";
    if (style.script != Script::Normal) out_ << (style.script == Script::Subscript ? "\\sub" : "\\super");
    if (style.color != 0) out_ << "\\cf" << style.color;
    out_ << ' ';
}

int RtfWriter::FallbackOf(WCHAR code) const {
    BYTE byte = 0;
    if (fallbackOfExportPage_) {
        char bytes[4];
        int length = 0;
        // The header announces one fallback byte for each Unicode character, so a longer
        // conversion cannot be used.
        if (ChrConv2Export(code, sizeof bytes, bytes, &length) == TAV_OK && length == 1) byte = bytes[0];
    } else if (ChrConvToPredefBit8(code, CHR_PAGE_WINDOWS_ANSI, &byte) != TAV_OK) {
        byte = 0;
    }
    // Control codes, and the 0 that marks a failed conversion, become a question mark.
    return byte >= ' ' ? byte : kNoFallback;
}

void RtfWriter::WriteCharacter(char16_t unicode, int fallback) {
    if (unicode == u'\\' || unicode == u'{' || unicode == u'}') {
        out_ << '\\' << static_cast<char>(unicode);
    } else if (unicode == u'\t' || unicode == u'\n') {
        // The blank ends the control word and is not shown; without it, a following letter would
        // be read as part of the word.
        out_ << (unicode == u'\t' ? "\\tab " : "\\line ");
    } else if (unicode == u'\u00AD') {
        out_ << "\\-";
    } else if (unicode >= u'\x7F') {
        // RTF takes a signed 16-bit number here: U+FB01, 64257, is written as -1279.
        out_ << "\\u" << static_cast<int16_t>(unicode);
        WriteFallback(fallback);
    } else if (unicode >= u' ') {
        out_ << static_cast<char>(unicode);
    }
}

/// What a reader without Unicode shows in place of the character that comes before.
void RtfWriter::WriteFallback(int byte) {
    // Bytes from 0x80 are written in hexadecimal to keep the file ASCII: 0xE9 becomes its two
    // digits after a backslash and an apostrophe.
    if (byte >= 0x80) {
        out_ << "\\'";
        out_.WriteHex(static_cast<BYTE>(byte));
    } else if (byte == '\\' || byte == '{' || byte == '}') {
        out_ << '\\' << static_cast<char>(byte);
    } else {
        out_ << static_cast<char>(byte);
    }
}

}  // namespace tav
