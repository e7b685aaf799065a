/*
 * Turns a stream of commands and text bytes into calls of a DocumentWriter. Bytes are gathered,
 * decoded together when a command ends the run, and passed to the text collector. A paragraph,
 * table or picture is written when the input completes it. Page settings are only noted, and
 * Writer starts the document and the page when something is about to be written. Commands change
 * shared state, so their order counts: the stops of a ruler, for example, are measured from the
 * margins stated before it.
 */
#include "readers/intermediate_reader.h"

#include <tav/charset.h>
#include <tav/codepages.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "readers/picture_reader.h"
#include "readers/text_collector.h"
#include "textout/stream/text_failure.h"

namespace tav {
namespace {

constexpr size_t kMaxParameterLength = 255;
/// What the right indent of a paragraph holds beyond the paper's width.
constexpr int kRightIndentAllowance = 72;

enum ConverterResult { kStopped = 1, kUnreadableInput = 2, kUnwritableOutput = 4 };

/// The parameters of a command. One that is missing reads as 0 or as empty.
class Parameters {
public:
    // Making this object reads the input up to and including the end of the command, so it must be
    // made exactly once for a command whose parameters are wanted.
    explicit Parameters(TagReader& in) {
        while (in.Peek() != kCommandEnd) texts_.push_back(in.TagGetText(kMaxParameterLength));
        in.TagGetEnd();
    }

    std::string Text(size_t index) const { return index < texts_.size() ? texts_[index] : std::string(); }
    int operator[](size_t index) const { return Number(index, 10); }
    int Hex(size_t index) const { return Number(index, 16); }
    /// A count of things that the further parameters list.
    size_t Count(size_t index) const { return std::min<size_t>(std::max((*this)[index], 0), texts_.size()); }

private:
    // Text that does not begin with a number gives 0, and a number beyond the limit is cut to it
    // in either direction.
    int Number(size_t index, int base) const {
        return static_cast<int>(
            std::clamp<long>(std::strtol(Text(index).c_str(), nullptr, base), -kMaxModelNumber, kMaxModelNumber));
    }

    std::vector<std::string> texts_;
};

std::u16string DecodeExportBytes(const std::string& bytes) {
    std::u16string codes;
    for (const BYTE byte : bytes) {
        WCHAR code = CHR_DEFAULT_MISSING;
        if (ChrConvFrombit8(byte, &code) == TAV_ERR_CHR_OUTPUT) break;
        codes += code;
    }
    // Equal lengths mean that each byte gave one code. If the loop stopped early, the whole text
    // is converted again below, not just the rest.
    if (codes.size() == bytes.size()) return codes;

    // The export page is a 16-bit set. The zeros end the text also after a character that is cut short.
    std::u16string text(bytes.size() + 1, u'\0');
    ChrConvExport2UnicodeString((bytes + std::string(8, '\0')).c_str(), static_cast<int>(text.size()), text.data());
    codes = text.c_str();
    // The conversion above gives Unicode, but the collector and the writers expect internal codes.
    std::ranges::transform(codes, codes.begin(), U2I);
    return codes;
}

TabKind TabKindOf(const std::string& letter) {
    if (letter == "R") return TabKind::Right;
    if (letter == "C") return TabKind::Center;
    return letter == "D" ? TabKind::Decimal : TabKind::Left;
}

int CellAlignmentOf(int value) {
    constexpr int kCentered = 2;
    return value == 0 ? OUT_ALIGN_LEFT : value == kCentered ? OUT_ALIGN_CENTER : OUT_ALIGN_RIGHT;
}

class IntermediateReader {
public:
    IntermediateReader(const char* path, DocumentWriter& writer) : in_(path), writer_(writer) {
        TxtGetoutputParameters(&document_, nullptr, nullptr, nullptr);
    }

    void Read(ReadingProgress progress) {
        if (in_.TagGetCommand() != Tag::Document) FailText(TAV_ERR_TXT_MALFORMED);
        in_.TagSkipCommand();
        while (const std::optional<BYTE> next = in_.Peek()) {
            progress.Report(in_);
            if (next == kCommandEscape) {
                TakeCommand(in_.TagGetCommand());
            } else {
                bytes_ += static_cast<char>(in_.TagGetByte());
            }
        }
        // The last bytes may belong to an open cell, so they are decoded before the table ends.
        // The table ends before the paragraph because EndParagraph writes nothing while a cell is
        // open.
        DecodeText();
        EndTable();
        EndParagraph();
        // Going through Writer starts the document and its first page even when the input held no
        // text.
        Writer().EndDocument();
    }

private:
    struct OpenCell {
        int column;  ///< the first and the last of those that it covers, from 1
        int lastColumn;
        int alignment;
    };

    void TakeCommand(Tag tag) {
        // This comes before DecodeText because a foreign character may be one more byte of the run
        // being gathered, and a character of several bytes must be decoded as a whole.
        if (tag == Tag::ForeignCharacter) return TakeForeignCharacter(Parameters(in_));
        // The substitute repeats a character already taken, so it is dropped, and the run of bytes
        // goes on across it.
        if (tag == Tag::Substitute) return in_.TagSkipCommand();
        // The text before the command must reach the collector while the style, paragraph and cell
        // that it belongs to are still current.
        DecodeText();
        switch (tag) {
            case Tag::Picture:
                if (!writer_.TakesPictures()) return in_.TagSkipCommand();
                EndParagraph();
                return Writer().WritePicture(ReadPicture(in_, pictureSize_));
            case Tag::BoldOn:
            case Tag::BoldOff:
            case Tag::ItalicOn:
            case Tag::ItalicOff:
            case Tag::UnderlineOn:
            case Tag::UnderlineOff:
            case Tag::ColorOn:
            case Tag::ColorOff:
                return text_.TakeStyleCommand(tag, in_);
            default:
                // The four handlers each pick out their own tags and ignore the rest. No tag has a
                // case in two of them, so their order does not matter.
                const Parameters values(in_);
                TakePageCommand(tag, values);
                TakeParagraphCommand(tag, values);
                TakeTextCommand(tag, values);
                TakeTableCommand(tag, values);
        }
    }

    // ---- The document and its pages ----

    void TakePageCommand(Tag tag, const Parameters& values) {
        switch (tag) {
            case Tag::FontTable:
                // Count limits the stated number to the number of parameters: 500 fonts in a
                // command of 16 parameters become 16. The names are parameters 4, 7, 10 and so on,
                // and those past the end are empty.
                fonts_.resize(values.Count(0));
                for (size_t font = 0; font < fonts_.size(); ++font) fonts_[font] = values.Text(4 + 3 * font);
                return;
            case Tag::PageBreak:
                EndTable();
                EndParagraph();
                // This starts the page before the break if that has not happened yet. Without it
                // two breaks in a row would start only one page, and an empty page would be lost.
                Writer();
                breakBefore_ = true;
                break;
            case Tag::Orientation:
                paper_.orientation = values[0];
                break;
            case Tag::PageLength:
                paper_.length = values[4];
                break;
            case Tag::PageWidth:
                paper_.width = values[1];
                break;
            case Tag::SideMargins:
                // The top and bottom are set to 0 here and filled in by the next two commands,
                // which have no effect before this one.
                statedMargins_ = RECT{values[4], 0, values[5], 0};
                break;
            case Tag::TopMargin:
                if (statedMargins_) statedMargins_->top = values[2];
                break;
            case Tag::BottomMargin:
                if (statedMargins_) statedMargins_->bottom = values[1];
                break;
            case Tag::Language:
                // Also between the paragraphs of a page.
                text_.locale = values[0];
                return;
            default:
                return;
        }
        // Only the cases that break arrive here. The change takes effect at the next call of
        // Writer, which then starts a page.
        pageChanged_ = true;
    }

    /// The text's edges on the page. Those that were found on a landscape page are stated as if it were turned.
    RECT TextArea() const {
        const auto [left, top, right, bottom] = statedMargins_.value_or(RECT{});
        const bool turned = document_.Margins == OUT_AUTO && paper_.orientation != OUT_PORTRAIT;
        // The stated left and right are positions, but top and bottom are margins: with a length
        // of 15840 and a bottom margin of 1440, the lower edge is at 14400. When turned, the
        // bottom margin becomes the left edge, and a length of 12240 with a top margin of 720 puts
        // the right edge at 11520.
        return turned ? RECT{bottom, left, paper_.length - top, right} : RECT{left, top, right, paper_.length - bottom};
    }

    /// The writer, once it knows the fonts and the page that the next text belongs to.
    DocumentWriter& Writer() {
        // The fonts are handed over once, so a font table that comes after the first output no
        // longer reaches the writer.
        if (!std::exchange(started_, true)) writer_.StartDocument(fonts_);
        // The flag is true at first, so the first output starts a page even when no page command
        // came.
        if (!std::exchange(pageChanged_, false)) return writer_;

        // Taking the break out of the flag reports it once: a later change of paper or margins
        // alone starts a page without a break.
        PageSetup page{std::exchange(breakBefore_, false), {}, {}};
        if (paper_.width > 0 && paper_.length > 0) page.paper = paper_;
        if (statedMargins_) {
            page.margins = document_.Margins == OUT_PREDEFINED
                               ? PredefinedMargins(document_)
                               : MarginsAround(TextArea(), page.paper.value_or(PaperOf(OUT_PAPER_A4, OUT_PORTRAIT)));
        }
        writer_.StartPage(page);
        return writer_;
    }

    // ---- Paragraphs ----

    void TakeParagraphCommand(Tag tag, const Parameters& values) {
        switch (tag) {
            case Tag::Window:
                EndParagraph();
                return text_.StartZone();
            case Tag::Ruler:
                return TakeRuler(values);
            case Tag::Indents:
                return TakeIndents(values);
            case Tag::SpaceBefore:
                format_.spaceBefore = values[0];
                return;
            case Tag::LineSpacing:
                format_.lineSpacing = values[1] * kSpacingStep;
                return;
            case Tag::AlignLeft:
            case Tag::AlignJustified:
                format_.alignment = tag == Tag::AlignLeft ? OUT_ALIGN_LEFT : OUT_ALIGN_JUSTIFY;
                return;
            case Tag::AlignCenter:
                format_.alignment = OUT_ALIGN_CENTER;
                return;
            case Tag::AlignRight:
            case Tag::RightLine:  // only the first flush-right paragraph has the other command
                // The format carries over to later paragraphs. A flush-right line in a table would
                // otherwise leave the text after the table aligned right.
                if (!cell_ && tableStops_.empty()) format_.alignment = OUT_ALIGN_RIGHT;
                return;
            default:
                return;
        }
    }

    /// A ruler that no indents follow belongs to a line of a table.
    void TakeRuler(const Parameters& values) {
        if (cell_) return;
        // For two stops, parameters 2 and 3 are the positions and 4 and 5 the letters of their
        // kinds. Positions are turned into distances from the left edge of the text.
        tableStops_.resize(values.Count(1));
        for (size_t i = 0; i < tableStops_.size(); ++i) {
            tableStops_[i] = {values[2 + i] - TextArea().left, TabKindOf(values.Text(2 + tableStops_.size() + i))};
        }
    }

    void TakeIndents(const Parameters& values) {
        // Indents after a ruler show that it belongs to an ordinary paragraph, so its stops are
        // dropped.
        tableStops_.clear();
        // With 1440 and 1800 in parameters 2 and 3, the left indent is 1440 and the first line
        // starts 360 further in. With 12672 in parameter 4 and a paper width of 12240, the right
        // indent is 12672 - 12240 - 72 = 360. It is 0 while the width is unknown.
        format_.leftIndent = values[2];
        format_.firstLineIndent = values[3] - values[2];
        format_.rightIndent = paper_.width > 0 ? values[4] - paper_.width - kRightIndentAllowance : 0;
    }

    void EndParagraph() {
        // The stops are taken out before the return below, so they never pass to a later
        // paragraph, even when this one is empty.
        const std::vector<TabStop> stops = std::exchange(tableStops_, {});
        if (text_.IsEmpty() || cell_) return;
        // A line with table stops gets only these stops and otherwise the default format. The
        // noted format stays as it is for the next ordinary paragraph.
        Writer().WriteParagraph(text_.TakeParagraph(stops.empty() ? format_ : ParagraphFormat{.tabStops = stops}));
    }

    // ---- Text ----

    void TakeTextCommand(Tag tag, const Parameters& values) {
        switch (tag) {
            case Tag::Font:
                text_.style.font = values[3];
                // 240 twips give 12 points. A negative size becomes 0, which means not known.
                text_.style.points = std::max(values[4] / kTwipsPerPoint, 0);
                return;
            case Tag::Tab:
                // With the parameter 1 it only leads to the first-line indent.
                if (values[0] != 1) text_.Append(CHR_TAB);
                return;
            case Tag::SoftHyphen:
                return text_.AppendLineEndHyphen();
            case Tag::SoftLineEnd:
                return text_.EndLine();
            case Tag::HardLineEnd:
                // A cell holds a single paragraph, so a hard line end in it only starts a new
                // line.
                return cell_ ? text_.EndLine() : EndParagraph();
            case Tag::PictureSize:
                pictureSize_ = {values[4], values[5]};
                return;
            default:
                return;
        }
    }

    void TakeForeignCharacter(const Parameters& values) {
        if (values[0] == kUnicodeCharacterSet) {
            // This character goes straight to the collector, so the bytes gathered before it must
            // get there first.
            DecodeText();
            text_.Append(U2I(static_cast<WCHAR>(values.Hex(1))));
        } else {
            bytes_ += static_cast<char>(values.Hex(1));
        }
        // Its substitute follows, as a command or as a bare byte.
        if (in_.Peek().value_or(kCommandEscape) != kCommandEscape) in_.TagGetByte();
    }

    void DecodeText() {
        for (const WCHAR code : DecodeExportBytes(std::exchange(bytes_, {}))) text_.Append(code);
    }

    // ---- Tables ----

    void TakeTableCommand(Tag tag, const Parameters& values) {
        switch (tag) {
            case Tag::Columns:
                return StartTable(values);
            case Tag::RowStart:
                // The open cell goes to the last row of the table, so it must be closed before the
                // new row is added.
                EndCell();
                if (inTable_) table_.emplace_back();
                coveredColumns_ = 0;
                return;
            case Tag::CellStart:
                EndCell();
                // EndCell appends to the last row, so a cell opens only when there is one. A cell
                // that starts at column 2 and spans 3 columns ends at column 2 + 3 - 1 = 4.
                if (!table_.empty()) cell_ = OpenCell{values[0], values[0] + values[1] - 1, CellAlignmentOf(values[4])};
                return;
            case Tag::CellEnd:
                return EndCell();
            case Tag::TableEnd:
                return EndTable();
            default:
                return;
        }
    }

    void StartTable(const Parameters& values) {
        // The former table and the text before this one are written now, which keeps the document
        // in order.
        EndTable();
        EndParagraph();
        inTable_ = true;
        columnEdges_.resize(values.Count(1));
        // Three values for each column in tenths of an inch, then the same in twips.
        const size_t first = 2 + 3 * columnEdges_.size();
        // With two columns the twips start at parameter 2 + 3 * 2 = 8, the left edge of the table.
        // The right edges are parameters 9 and 12: if 8, 9 and 12 hold 1000, 3000 and 5500, the
        // edges become 2000 and 4500.
        for (size_t i = 0; i < columnEdges_.size(); ++i) columnEdges_[i] = values[first + 3 * i + 1] - values[first];
    }

    void EndCell() {
        if (!cell_) return;
        const OpenCell cell = *std::exchange(cell_, std::nullopt);
        // After a cell over columns 1 and 2, the empty cell for column 2 is dropped and one for
        // column 3 is kept. A covered cell that has text is kept too.
        if (cell.column <= coveredColumns_ && text_.IsEmpty()) return;
        // Column numbers come from the input and may lie outside the stated columns. The right
        // edge is then passed on as 0.
        const bool fitsGrid = cell.lastColumn >= 1 && cell.lastColumn <= std::ssize(columnEdges_);
        text_.TakeCell(table_.back(), fitsGrid ? columnEdges_[cell.lastColumn - 1] : 0, cell.alignment);
        coveredColumns_ = cell.lastColumn;
    }

    void EndTable() {
        EndCell();
        inTable_ = false;
        // Writers are promised at least one cell in each row, so rows that got none are removed.
        std::erase_if(table_, [](const TableRow& row) { return row.empty(); });
        // The table is left empty, so this method can be called again, or without a table, and
        // writes nothing.
        if (!table_.empty()) Writer().WriteTable(std::exchange(table_, {}));
    }

    TagReader in_;
    DocumentWriter& writer_;
    OUTDOCUMENT document_{};
    TextCollector text_;
    std::string bytes_;  ///< text that is not decoded yet

    bool started_ = false;
    std::vector<std::string> fonts_;
    bool pageChanged_ = true;
    bool breakBefore_ = false;
    Paper paper_;
    std::optional<RECT> statedMargins_;  ///< the left and right edge of the text, and the top and bottom margin

    ParagraphFormat format_;
    std::vector<TabStop> tableStops_;
    SIZE pictureSize_{};

    bool inTable_ = false;
    Table table_;
    std::vector<int> columnEdges_;
    std::optional<OpenCell> cell_;
    int coveredColumns_ = 0;  ///< a cell that spans columns is followed by empty ones for them
};

}  // namespace

void ReadIntermediate(const char* path, CONVERTER_PROGRESS progress, DocumentWriter& writer) {
    IntermediateReader(path, writer).Read(ReadingProgress(progress));
}

int IntermediateResult(tagTAVERR result) {
    switch (result) {
        case TAV_OK:
            return 0;
        case TAV_ERR_CANCELLED:
            return kStopped;
        case TAV_ERR_FILE_CREATE:
        case TAV_ERR_FILE_WRITE:
        case TAV_ERR_DISK_FULL:
            return kUnwritableOutput;
        // Every failure other than a cancelled run or the three output errors above counts as a
        // fault of the input.
        default:
            return kUnreadableInput;
    }
}

}  // namespace tav
