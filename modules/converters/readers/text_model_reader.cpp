/*
 * Replays a text-model file, command by command, as calls to a DocumentWriter. Read loops over the
 * tags and Take sends each to its handler; letters gather in text_, and a boundary such as the end
 * of a paragraph, cell or window moves them to the writer or into table_. Rows are held back until
 * the window ends, because placing a row needs the one above it. Chosen decides between no
 * setting, what the file says and what the caller prescribes.
 */
#include "readers/text_model_reader.h"

#include <algorithm>
#include <tav/letter.hpp>
#include <utility>

#include "platform/text.h"
#include "readers/text_collector.h"
#include "textout/formats/output_languages.h"
#include "textout/stream/text_failure.h"

namespace tav {
namespace {

// The three values are worked out before the choice, so an argument must be valid to evaluate in
// any mode. A mode that is neither automatic nor predefined gives `none`.
template <class Value>
Value Chosen(OUTMODE mode, Value none, Value automatic, Value predefined) {
    return mode == OUT_AUTO ? automatic : mode == OUT_PREDEFINED ? predefined : none;
}

// A spacing n means n + 1 half lines: 2 gives 3 * kSingleSpacing / 2, one and a half lines. Values
// outside the range are clamped first.
int SpacingTwips(int spacing) {
    return (std::clamp<int>(spacing, OUT_SPACING_HALF, OUT_SPACING_DOUBLE) + 1) * kSingleSpacing / 2;
}

int AlignmentOf(TabKind kind) {
    if (kind == TabKind::Center) return OUT_ALIGN_CENTER;
    return kind == TabKind::Right || kind == TabKind::Decimal ? OUT_ALIGN_RIGHT : OUT_ALIGN_LEFT;
}

class TextModelReader {
public:
    TextModelReader(const char* path, const OutputParameters& parameters, DocumentWriter& writer)
        : in_(path), wanted_(parameters), writer_(writer) {}

    void Read(ReadingProgress progress) {
        writer_.StartDocument(Fonts());
        for (Tag tag = in_.TagGetCommand(); tag != Tag::EndOfStream; tag = in_.TagGetCommand()) {
            progress.Report(in_);
            // The handlers rely on page_, so a file whose first command is not a page is refused
            // before one of them runs.
            if (pageCount_ == 0 && tag != Tag::Page) FailText(TAV_ERR_TXT_MALFORMED, "Bad or missing ATM file ID");
            Take(tag);
        }
        EndWindow();
        writer_.EndDocument();
    }

private:
    std::vector<std::string> Fonts() const {
        const auto name = [&](int font) { return std::string(TextOrEmpty(wanted_.character.FontNames[font])); };
        // A run's font number indexes this list, so the automatic order has to match the numbers
        // that ReadFontIndex gives; the other two modes use number 0.
        return Chosen<std::vector<std::string>>(wanted_.character.OutPutFont, {},
                                                {name(OUT_FONT_SERIF), name(OUT_FONT_SANS_SERIF),
                                                 name(OUT_FONT_FIXED_SERIF), name(OUT_FONT_FIXED_SANS_SERIF)},
                                                {name(OUT_FONT_PREDEFINED)});
    }

    void Take(Tag tag) {
        // A case that returns leaves the rest of the command to the function it calls; the ones
        // that break share the skip at the end.
        switch (tag) {
            case Tag::Letter:
                return TakeLetter(ReadLetter(in_, page_));
            case Tag::LineEndHyphen:
                return TakeLineEndHyphen();
            case Tag::Page:
                return StartPage();
            case Tag::Window:
                return StartWindow();
            case Tag::Paragraph:
                return StartParagraph();
            case Tag::Row:
                return StartRow();
            case Tag::TabStops:
                return TakeTabStops();
            case Tag::FontClass:
                font_ = ReadFontIndex(in_);
                return;
            case Tag::FontSize:
                points_ = ReadNumber(in_);
                break;
            case Tag::SoftLineEnd:
                text_.EndLine();
                break;
            case Tag::HardLineEnd:
            case Tag::FixedLineEnd:
                // Within a row, a hard line end is a break inside the cell and not the end of a
                // paragraph.
                inRow_ ? text_.EndLine() : EndParagraph();
                break;
            case Tag::NextCell:
            case Tag::RowEnd:
                EndCell(tag == Tag::RowEnd);
                break;
            case Tag::PageEnd:
                EndWindow();
                break;
            default:
                return text_.TakeStyleCommand(tag, in_);
        }
        in_.TagSkipCommand();
    }

    Paper PaperOfPage() const {
        const OUTDOCUMENT& document = wanted_.document;
        if (document.PaperSize != OUT_AUTO && IsPaperRow(document.nPaperSize)) {
            return PaperOf(document.nPaperSize, document.nOrientation);
        }
        const auto [width, height] = page_.pixels;
        return {width > height ? OUT_LANDSCAPE : OUT_PORTRAIT, PixelsToTwips(width, page_.resolution),
                PixelsToTwips(height, page_.resolution)};
    }

    void StartPage() {
        EndWindow();
        page_ = ReadPageDescriptor(in_);
        const OUTDOCUMENT& document = wanted_.document;
        const Paper paper = PaperOfPage();
        // The counter rises even when breaks are not wanted, as Read also uses it; the first page,
        // at 0, gets no break.
        writer_.StartPage(
            {.breakBefore = pageCount_++ > 0 && document.RetainpageBreaks,
             .paper = Chosen<std::optional<Paper>>(document.PaperSize, {}, paper, paper),
             .margins = Chosen<std::optional<RECT>>(document.Margins, {}, MarginsAround(page_.textArea, paper),
                                                    PredefinedMargins(document))});
        text_.locale = LocaleOf(Chosen(document.Language, 0, OutputLanguageOf(page_.language), document.nLanguage));
        text_.findsLanguages = document.Language == OUT_AUTO;
    }

    void StartWindow() {
        EndWindow();
        window_ = ReadWindow(in_, page_);
        text_.ResetStyles();
        text_.StartZone();
        font_ = OUT_FONT_SERIF;
        points_ = 0;
        format_ = {};
    }

    void EndWindow() {
        // Outside a row this does nothing. In one, the open cell has to join table_ before the
        // table is written.
        EndCell(true);
        if (!table_.empty()) writer_.WriteTable(std::exchange(table_, {}));
        EndParagraph();
    }

    void StartParagraph() {
        if (!inRow_) EndParagraph();
        const ParagraphRecord found = ReadParagraph(in_);
        const OUTPARAGRAPH& given = wanted_.paragraph;
        const bool centered = found.alignment == OUT_ALIGN_CENTER;
        // The file measures the first line from the same origin as the left indent, while the
        // format wants the difference: 300 against 500 becomes -200, a hanging indent.
        format_ = {
            .alignment = Chosen<int>(given.Alignment, OUT_ALIGN_LEFT, found.alignment, given.nAlignment),
            .spaceBefore = Chosen(given.SpaceBefore, 0, found.spaceBefore, given.nSpaceBefore),
            .lineSpacing =
                SpacingTwips(Chosen<int>(given.LineSpacing, OUT_SPACING_SINGLE, found.lineSpacing, given.nLineSpacing)),
            .leftIndent = Chosen(given.ParagraphIndent, 0, centered ? 0 : found.leftIndent, 0),
            .rightIndent = Chosen(given.ParagraphIndent, 0, centered ? 0 : found.rightIndent, 0),
            .firstLineIndent = Chosen(given.ParagraphIndent, 0, centered ? 0 : found.firstLineIndent - found.leftIndent,
                                      given.nFirstLineIndent)};
    }

    void EndParagraph() {
        if (!text_.IsEmpty()) writer_.WriteParagraph(text_.TakeParagraph(format_));
    }

    // ---- Tables ----

    void StartRow() {
        EndCell(true);
        // Text before a table's first row is a paragraph of its own and would otherwise land in
        // the first cell.
        if (table_.empty()) EndParagraph();
        rowEdges_ = ReadRowEdges(in_);
        table_.emplace_back();
        inRow_ = true;
        rowOffset_.reset();
    }

    void TakeTabStops() {
        const std::vector<TabStop> stops = ReadTabStops(in_, kMaxTabStops);
        // One alignment serves the whole cell, so the first stop decides, and just while the cell
        // has no text.
        if (!stops.empty() && text_.IsEmpty()) cellAlignment_ = AlignmentOf(stops.front().kind);
    }

    /// Beside a cell that reaches down from above, a row starts further right. The file does not say so, but the first
    /// letter of the row shows it: the row starts at the edge of the row above that puts the letter into its cell.
    void FindRowOffset(const tagLETTER& letter) {
        // Setting 0 already marks the offset as found, so later letters of the row do not move it.
        rowOffset_ = 0;
        const size_t cell = table_.back().size();
        if (table_.size() < 2 || cell >= rowEdges_.size()) return;
        const int x = PixelsToTwips(letter.left + letter.width / 2, page_.resolution) - window_.rect.left;
        // With edges above at 1000 and 3000, a first cell 2000 wide and x at 2500, offset 0 fails
        // (2500 > 2000) and offset 1000 fits (2500 <= 3000).
        for (const TableCell& above : table_[table_.size() - 2]) {
            if (x <= *rowOffset_ + rowEdges_[cell]) break;
            rowOffset_ = above.right;
        }
    }

    void EndCell(bool endsRow) {
        if (!inRow_) return;
        TableRow& row = table_.back();
        // A cell beyond the known edges passes 0, which TakeCell turns into a default width.
        const int right = row.size() < rowEdges_.size() ? rowEdges_[row.size()] : 0;
        text_.TakeCell(row, right, std::exchange(cellAlignment_, OUT_ALIGN_LEFT));
        inRow_ = !endsRow;
        // An offset that was not found compares as less than 0 and adds nothing. Otherwise the
        // cells move right and an empty one fills the gap: offset 1000 and an edge of 2000 give
        // edges 1000 and 3000. The next row is then compared with these final positions.
        if (endsRow && rowOffset_ > 0) {
            for (TableCell& cell : row) cell.right = std::min(cell.right + *rowOffset_, kMaxModelNumber);
            row.insert(row.begin(), {*rowOffset_, {}});
        }
    }

    // ---- Letters ----

    void TakeLetter(const tagLETTER& letter) {
        if (inRow_ && !rowOffset_ && letter.width > 0) FindRowOffset(letter);
        const OUTCHARACTER& given = wanted_.character;
        RunStyle& style = text_.style;
        style.bold &= given.RetainBold != 0;
        style.italic &= given.RetainItalic != 0;
        style.underline &= given.RetainUnderline != 0;
        style.script = IsSuperscript(letter) ? Script::Superscript
                       : IsSubscript(letter) ? Script::Subscript
                                             : Script::Normal;
        style.font = Chosen(given.OutPutFont, 0, font_, 0);
        style.points = std::clamp(Chosen(given.OutPutFont, 0, points_, given.nCharacterSize), 0, kMaxModelNumber);
        text_.Append(letter.code, letter.language);
    }

    void TakeLineEndHyphen() {
        if (!ReadHyphenStart(in_)) return;
        const tagLETTER letter = ReadLetter(in_, page_);
        ReadHyphenEnd(in_);
        // A hyphen goes into the collector's line-end flag, so that a writer can treat it apart
        // from the text; another character in its place is ordinary text.
        letter.code == CHR_HYPHEN ? text_.AppendLineEndHyphen() : TakeLetter(letter);
    }

    TagReader in_;
    const OutputParameters& wanted_;
    DocumentWriter& writer_;
    TextCollector text_;

    int pageCount_ = 0;
    PageDescriptor page_;
    WindowRecord window_;
    ParagraphFormat format_;
    int font_ = OUT_FONT_SERIF;
    int points_ = 0;

    Table table_;
    bool inRow_ = false;
    std::vector<int> rowEdges_;
    std::optional<int> rowOffset_;
    int cellAlignment_ = OUT_ALIGN_LEFT;
};

}  // namespace

void ReadTextModel(const char* path, const OutputParameters& parameters, CONVERTER_PROGRESS progress,
                   DocumentWriter& writer) {
    TextModelReader(path, parameters, writer).Read(ReadingProgress(progress));
}

}  // namespace tav
