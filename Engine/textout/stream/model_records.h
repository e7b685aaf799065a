// The commands of the text-model file that carry more than a value or two, and how they are read. Each reader starts
// after the command's name and takes its end too. Lengths are in twips.
#pragma once

#include <tav/text_output.h>

#include <string>
#include <vector>

#include "textout/stream/tag_reader.h"

namespace tav {

constexpr int kTwipsPerInch = 1440;
constexpr size_t kMaxImageNameLength = 291;

/// Beyond any real length, and small enough for sums over a table row to stay within an int.
constexpr int kMaxModelNumber = 1 << 23;

/// The versions of the file, times ten, from which on it has...
constexpr int kInnerRectVersion = 32;
constexpr int kFullLetterVersion = 40;  ///< also the gray image, and tab stops for each line of a cell

struct PageDescriptor {
    int version = 60;
    std::string FileName;
    int PageNum = 0;
    std::string ExtFileName;  ///< of the gray or colour image that the page was made from
    int ExtPageNum = 0;
    int ExtPageBPS = 0;
    int Fax = 0;
    int Inversion = 0;
    int Rotation = 0;
    int Slope = 0;
    int resolution = 1;
    SIZE pixels{};
    RECT textArea{};
    int language = -1;
    int windowCount = 0;
    size_t letterSize = sizeof(tagLETTER);
};

enum class WindowKind { Text = 0, Table = 1, Graphics = 2 };

struct WindowRecord {
    WindowKind kind = WindowKind::Text;
    RECT rect{};
    RECT inner{};  ///< with room for the text when it is set anew
};

/// The indents are measured from the window's edges.
struct ParagraphRecord {
    int spaceBefore = 0;
    int alignment = OUT_ALIGN_LEFT;
    int leftIndent = 0;
    int rightIndent = 0;
    int firstLineIndent = 0;
    int lineSpacing = OUT_SPACING_SINGLE;
};

enum class TabKind { Left = 0, Right = 1, Center = 2, Decimal = 3, FirstLine = 4 };

struct TabStop {
    int position = 0;
    TabKind kind = TabKind::Left;
};

constexpr size_t kMaxTabStops = 128;
constexpr size_t kMaxRowCells = 128;

/// A decimal parameter, held within kMaxModelNumber.
int ReadNumber(TagReader& in);
/// The same, but a negative one is malformed.
int ReadCount(TagReader& in);
int PixelsToTwips(int pixels, int resolution);

PageDescriptor ReadPageDescriptor(TagReader& in);
WindowRecord ReadWindow(TagReader& in, const PageDescriptor& page);
ParagraphRecord ReadParagraph(TagReader& in);
/// More than `maxCount` stops are malformed.
std::vector<TabStop> ReadTabStops(TagReader& in, size_t maxCount);
/// The right edges of the first kMaxRowCells cells, from the start of the row.
std::vector<int> ReadRowEdges(TagReader& in);
/// The OUT_FONT_ index of a font class.
int ReadFontIndex(TagReader& in);

/// The record after Tag::Letter. Of the short records of old files only the code is known.
tagLETTER ReadLetter(TagReader& in, const PageDescriptor& page);
/// The parts of Tag::LineEndHyphen: up to its letter, which gives false at the end of the file, and after it.
bool ReadHyphenStart(TagReader& in);
void ReadHyphenEnd(TagReader& in);

/// Drops the rest of any element.
void SkipElement(TagReader& in, Tag tag, const PageDescriptor& page);

/// The components of a colour of OUTMARK.
TAV_COLOR MarkColor(int bits);

}  // namespace tav
