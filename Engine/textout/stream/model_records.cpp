/*
 * Turns the parameters of the text model's longer commands into records, taking them strictly in
 * file order. Numbers go through ReadNumber, whose limit keeps later arithmetic within range. The
 * page descriptor has to be read first: its version decides which fields a window has, and its
 * letterSize how many bytes ReadLetter takes. Fields that an older version lacks keep a default or
 * are copied from a related one.
 */
#include "textout/stream/model_records.h"

#include <algorithm>

#include "textout/stream/text_failure.h"

namespace tav {
namespace {

constexpr size_t kMaxIdLength = 63;
constexpr size_t kShortOldLetterSize = 11;
constexpr size_t kLongOldLetterSize = 15;
constexpr char kWrongSequence[] = "There is a wrong command sequence in the ATM file";

int ReadVersion(TagReader& in) {
    constexpr struct {
        const char* id;
        int version;
    } kVersions[] = {{"3.0", 30}, {"3.2", 32}, {"4.0", 40}, {"6.0", 60}};

    const std::string id = in.TagGetText(kMaxIdLength);
    for (const auto& known : kVersions) {
        // Only the start has to match, so an ID of 3.2 with more text after it is still version
        // 32.
        if (id.starts_with(known.id)) return known.version;
    }
    FailText(TAV_ERR_TXT_MALFORMED, "Bad or missing ATM file ID");
}

// The braces matter: they fix the order of the calls from left to right, which the arguments of an
// ordinary function call would not.
RECT ReadRect(TagReader& in) { return {ReadNumber(in), ReadNumber(in), ReadNumber(in), ReadNumber(in)}; }

}  // namespace

int ReadNumber(TagReader& in) { return std::clamp(in.TagGetInt(), -kMaxModelNumber, kMaxModelNumber); }

int ReadCount(TagReader& in) {
    const int count = ReadNumber(in);
    if (count < 0) FailText(TAV_ERR_TXT_MALFORMED);
    return count;
}

int PixelsToTwips(int pixels, int resolution) {
    // The product needs 64 bits, since kMaxModelNumber * 1440 is beyond an int. 100 pixels at a
    // resolution of 300 are 480 twips. The resolution must not be zero, which ReadPageDescriptor
    // ensures for its own.
    const int64_t twips = int64_t{pixels} * kTwipsPerInch / resolution;
    return static_cast<int>(std::clamp<int64_t>(twips, -kMaxModelNumber, kMaxModelNumber));
}

PageDescriptor ReadPageDescriptor(TagReader& in) {
    PageDescriptor page;
    page.version = ReadVersion(in);
    page.FileName = in.TagGetText(kMaxImageNameLength);
    page.PageNum = ReadNumber(in);
    if (page.version >= kFullLetterVersion) {
        page.ExtFileName = in.TagGetText(kMaxImageNameLength);
        page.ExtPageNum = ReadNumber(in);
        page.ExtPageBPS = ReadNumber(in);
    }
    // The order of this list is the order in the file.
    for (int* correction : {&page.Fax, &page.Inversion, &page.Rotation, &page.Slope}) *correction = ReadNumber(in);
    page.resolution = ReadNumber(in);
    if (page.resolution < 1) FailText(TAV_ERR_TXT_MALFORMED);
    page.pixels = {ReadNumber(in), ReadNumber(in)};
    page.textArea = ReadRect(in);
    page.language = ReadNumber(in);
    page.windowCount = ReadCount(in);
    // The flag is read in every version to keep the place, but counts only before
    // kFullLetterVersion; later letters have the full size of tagLETTER.
    const bool shortLetters = ReadNumber(in) != 0;
    if (page.version < kFullLetterVersion) page.letterSize = shortLetters ? kShortOldLetterSize : kLongOldLetterSize;
    in.TagGetEnd();
    return page;
}

WindowRecord ReadWindow(TagReader& in, const PageDescriptor& page) {
    WindowRecord window;
    window.kind = static_cast<WindowKind>(ReadNumber(in));
    window.rect = ReadRect(in);
    window.inner = page.version >= kInnerRectVersion ? ReadRect(in) : window.rect;
    ReadNumber(in);  // the zone's sequence number
    in.TagGetEnd();
    return window;
}

ParagraphRecord ReadParagraph(TagReader& in) {
    const ParagraphRecord paragraph{ReadNumber(in), ReadNumber(in), ReadNumber(in),
                                    ReadNumber(in), ReadNumber(in), ReadNumber(in)};
    in.TagGetEnd();
    return paragraph;
}

std::vector<TabStop> ReadTabStops(TagReader& in, size_t maxCount) {
    // Only maxCount stops are read. A further one in the file then stands where TagGetEnd wants
    // the end of the command, and that fails.
    std::vector<TabStop> stops(std::min<size_t>(ReadCount(in), maxCount));
    for (TabStop& stop : stops) stop = {ReadNumber(in), static_cast<TabKind>(ReadNumber(in))};
    in.TagGetEnd();
    return stops;
}

std::vector<int> ReadRowEdges(TagReader& in) {
    std::vector<int> edges(std::min<size_t>(ReadCount(in), kMaxRowCells));
    ReadNumber(in);  // the row's height
    int right = 0;
    // Widths of 100, 200 and 150 become edges at 100, 300 and 450. With 128 cells of at most 1 <<
    // 23 the sum reaches 1 << 30 and still fits an int.
    for (int& edge : edges) edge = right += ReadNumber(in);
    // Skipping, not TagGetEnd, because the widths of cells beyond kMaxRowCells may still follow.
    in.TagSkipCommand();
    return edges;
}

int ReadFontIndex(TagReader& in) {
    const bool proportional = ReadNumber(in) == 1;
    const bool serif = ReadNumber(in) == 1;
    ReadNumber(in);
    in.TagGetEnd();
    if (proportional) return serif ? OUT_FONT_SERIF : OUT_FONT_SANS_SERIF;
    return serif ? OUT_FONT_FIXED_SERIF : OUT_FONT_FIXED_SANS_SERIF;
}

tagLETTER ReadLetter(TagReader& in, const PageDescriptor& page) {
    if (page.letterSize == sizeof(tagLETTER)) return in.TagGetLetter();
    BYTE record[kLongOldLetterSize];
    in.TagGetBytes({record, page.letterSize});
    tagLETTER letter{};
    // The low byte comes first: 0x41, 0x04 give 0x0441. The other fields stay zero.
    letter.code = static_cast<WCHAR>(record[0] | record[1] << 8);
    return letter;
}

bool ReadHyphenStart(TagReader& in) {
    // The letter inside the command has its own kLetterStart, so it is read like the start of an
    // element.
    const Tag next = in.TagGetCommand();
    if (next != Tag::Letter && next != Tag::EndOfStream) FailText(TAV_ERR_TXT_MALFORMED, kWrongSequence);
    return next == Tag::Letter;
}

void ReadHyphenEnd(TagReader& in) {
    if (in.TagGetByte() != kParameterEnd) FailText(TAV_ERR_TXT_MALFORMED, kWrongSequence);
    in.TagGetEnd();
}

void SkipElement(TagReader& in, Tag tag, const PageDescriptor& page) {
    if (tag == Tag::LineEndHyphen) in.TagGetByte();
    // A letter record may hold the byte kCommandEnd, so it must be taken by its length before
    // anything searches for the end. A plain letter has no end to search for.
    if (tag == Tag::LineEndHyphen || tag == Tag::Letter) ReadLetter(in, page);
    if (tag != Tag::Letter) in.TagSkipCommand();
}

TAV_COLOR MarkColor(int bits) {
    const auto level = [bits](int component) -> BYTE {
        if (!(bits & component)) return 0;
        // Brightness only lifts components that are set: red and bright give 255, 0, 0, while
        // bright alone stays black.
        return bits & OUT_COLOR_BRIGHT ? 255 : 127;
    };
    return {TAV_COLOR_RGB, level(OUT_COLOR_RED), level(OUT_COLOR_GREEN), level(OUT_COLOR_BLUE)};
}

}  // namespace tav
