// What passes from a reader to a writer: a document, one paragraph, table or picture at a time. Text is in the
// library's internal character codes, and lengths are in twips.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "textout/formats/paper.h"
#include "textout/stream/model_records.h"

namespace tav {

constexpr int kTwipsPerPoint = 20;
constexpr int kSingleSpacing = 240;

enum class Script { Normal, Subscript, Superscript };

struct RunStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    Script script = Script::Normal;
    int font = 0;    ///< an index into the document's fonts
    int points = 0;  ///< 0 when not known
    int color = 0;   ///< OUT_COLOR_ bits; 0 for none

    bool operator==(const RunStyle&) const = default;
};

struct TextRun {
    RunStyle style;
    std::u16string codes;
};

struct TextLine {
    std::vector<TextRun> runs;  ///< at least one, and none is empty
    bool hyphenated = false;    ///< it ended with a hyphen, which is not in the runs
};

struct ParagraphFormat {
    int alignment = OUT_ALIGN_LEFT;
    int spaceBefore = 0;
    int lineSpacing = kSingleSpacing;
    int leftIndent = 0;
    int rightIndent = 0;
    int firstLineIndent = 0;          ///< from the left indent
    std::vector<TabStop> tabStops{};  ///< only in a line of a table that is laid out with tabs
};

struct Paragraph {
    ParagraphFormat format;
    std::vector<TextLine> lines;
    int locale = 0;  ///< the Windows locale of its language; 0 when none is known
};

struct TableCell {
    int right = 0;  ///< from the table's left edge; grows along the row
    Paragraph text;
};

using TableRow = std::vector<TableCell>;
using Table = std::vector<TableRow>;

struct Picture {
    SIZE twips{};
    SIZE pixels{};
    int bitsPerPixel = 0;
    std::vector<BYTE> palette;  ///< red, green and blue of each entry
    std::vector<BYTE> rows;     ///< from the top, padded to bytes; colours are blue first
};

struct PageSetup {
    bool breakBefore = false;
    std::optional<Paper> paper;
    std::optional<RECT> margins;  ///< the width of each
};

/// Failures are thrown as TextFailure.
class DocumentWriter {
public:
    virtual ~DocumentWriter() = default;

    virtual void StartDocument(const std::vector<std::string>& /*fonts*/) {}
    virtual void StartPage(const PageSetup& page) = 0;
    /// It has at least one line.
    virtual void WriteParagraph(const Paragraph& paragraph) = 0;
    /// It has at least one row, and each row a cell.
    virtual void WriteTable(const Table& table) = 0;
    virtual bool TakesPictures() const { return false; }
    virtual void WritePicture(const Picture& /*picture*/) {}
    virtual void EndDocument() {}
};

}  // namespace tav
