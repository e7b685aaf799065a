/*
 * Rebuilds the text model of one page from its letters and writes it out as a stream of tagged
 * commands. AppendPage fills the model and runs the measuring passes, then PageWriter puts out a
 * descriptor, each window with its contents, and a page end. Text goes from cell to paragraph to
 * line to letter, and tables go cell by cell with row marks between. What a window's commands have
 * set so far is kept in state_, so that a letter's style is written only where it changes.
 * Positions and indents turn from pixels into twips as they are written.
 */
#include <algorithm>
#include <tav/image.hpp>
#include <tav/letter.hpp>

#include "platform/rect.h"
#include "platform/text.h"
#include "textout/formats/language_count.h"
#include "textout/formats/page_language.h"
#include "textout/pagemodel/layout_measures.h"
#include "textout/pagemodel/model_file.h"
#include "textout/stream/tag_writer.h"

namespace tav {
namespace {

constexpr char kFileVersion[] = "6.0";
constexpr int kLetterRecordFormat = 2;
constexpr int kDefaultPoints = 10;
constexpr int kEmptyCellStopPixels = 10;
// The parameter that sets this BoldOn apart from the plain one, which is written without any.
constexpr int kSecondBoldKind = 1;
constexpr int kUnstatedFace = -1;
/// The second value of a font class that is neither serif (1) nor sans-serif (0).
constexpr int kNeitherSerifClass = 2;

/// The zones that get an empty paragraph on a page without letters.
constexpr char kPlainTextTypes[] = {ZONE_TYPE_TEXT,   ZONE_TYPE_COLUMN_TEXT, ZONE_TYPE_TEXT_H, ZONE_TYPE_CAPTION,
                                    ZONE_TYPE_TEXT_C, ZONE_TYPE_TEXT_PIECE,  ZONE_TYPE_TEXT_O, ZONE_TYPE_TEXT_E};

/// A name that the file cannot hold is left out, and with it the page's pictures.
std::string_view StorableName(const char* path) {
    const std::string_view name = TextOrEmpty(path);
    // A name of exactly the greatest length still passes. A longer one becomes empty and is not
    // cut, since a cut name would point to a different image.
    return name.size() > kMaxImageNameLength || std::ranges::any_of(name, IsFramingByte) ? "" : name;
}

class PageWriter {
public:
    PageWriter(AtmIO& model, TagWriter& out) : model_(model), out_(out) {}

    void Write(const CImage& image) {
        WriteDescriptor(image);
        // The descriptor has already announced image.ZoneCount() windows. AtmIO makes one for each
        // zone, in zone order, so leaving one out here would make that count wrong.
        for (const AtmWindow& window : model_.windows) WriteWindow(window);
        out_.TagPutEmpty(Tag::PageEnd);
    }

private:
    /// What the commands written so far in a window have set. Styles are not closed at its end.
    struct WindowState {
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool secondBold = false;
        // Zero until a letter is written, so the first letter of 10 points states its size even
        // after WriteDefaultFont, which does not touch this state.
        int pointSize = 0;
        int fontClass = 0;
        int16_t language = 0;
        int16_t secondLanguage = 0;
    };

    // An inch has 1440 twips, so 150 pixels at a resolution of 300 come to 720.
    int Twips(int pixels) const { return PixelsToTwips(pixels, model_.resolution); }
    void PutRect(const RECT& r) { out_.Parameters(Twips(r.left), Twips(r.top), Twips(r.right), Twips(r.bottom)); }

    void WriteDescriptor(const CImage& image) {
        out_.TagPutCommand(Tag::Page);
        out_.Parameters(kFileVersion, StorableName(image.GetPathName()), image.GetPage());
        out_.Parameters(StorableName(image.GetGrayPathName()), image.GetGrayPage(), image.BitsPerPixel());
        out_.Parameters(image.GetFaxCorrection(), image.GetInversion(), IMG_ROTATE_NO + image.GetRotation(),
                        image.GetSlope());
        // These go out as they are, while the rectangle that follows them is in twips.
        out_.Parameters(model_.resolution, image.Width(), image.Height());
        PutRect(TextArea(model_));
        out_.Parameters(LanguageOfPage(), image.ZoneCount(), kLetterRecordFormat);
        out_.TagPutEnd();
    }

    /// The spelling language where the client has chosen one. Otherwise that of most of its words, so that a page of
    /// one of several languages is not taken for the first of them, and when no word tells, the first enabled one.
    int LanguageOfPage() const {
        if (const std::optional<int> chosen = ChosenSpellLanguage()) return *chosen;
        LanguageCount count;
        for (const AtmLine& line : model_.lines) {
            for (const tagLETTER& letter : line.letters) {
                // The word must end before the letter is added, because the space stands in front
                // of it. In "ab cd" the c closes "ab", and would otherwise be counted with it.
                if (letter.spaces > 0) count.EndWord();
                count.Add(letter);
            }
            // AddLine has set the spaces of a line's first letter to 0, so without this the last
            // word of one line would run into the first of the next.
            count.EndWord();
        }
        const int leading = count.Leading();
        return leading != LANG_NONE ? leading : PageLanguage();
    }

    void WriteWindow(const AtmWindow& window) {
        out_.TagPutCommand(Tag::Window);
        out_.TagPutInt(static_cast<int>(window.Kind()));
        PutRect(window.zone.rect);
        PutRect(window.inner);
        out_.TagPutInt(window.zone.seq);
        out_.TagPutEnd();

        // A window that begins in bold must say so again even if the one before it ended in bold.
        state_ = {};
        // Tables are tested first, so their rows and cells are written even on a page without
        // lines. Graphics get nothing beyond the window command.
        if (window.IsTable()) {
            WriteTable(model_.CellsOf(window));
        } else if (model_.lines.empty()) {
            if (std::ranges::count(kPlainTextTypes, window.zone.type) > 0) WriteTextOfEmptyPage();
        } else if (window.Kind() == WindowKind::Text) {
            // A window that is not a table has exactly one cell, so its first is all of its text.
            WriteText(model_.cells[window.firstCell]);
        }
    }

    void WriteParagraphStart(const ParagraphRecord& format) {
        out_.Command(Tag::Paragraph, Twips(format.spaceBefore), format.alignment, Twips(format.leftIndent),
                     Twips(format.rightIndent), Twips(format.firstLineIndent), format.lineSpacing);
    }

    // Leaves state_.fontClass alone. The overload for a paragraph records the class as well, so
    // that letters which agree with the paragraph's vote do not repeat it.
    void WriteFontClass(bool proportional, int serif) {
        out_.Command(Tag::FontClass, proportional, serif, kUnstatedFace);
    }

    void WriteFontClass(const AtmParagraph& paragraph) {
        WriteFontClass(paragraph.proportional, paragraph.serif);
        state_.fontClass = (paragraph.serif ? TAV_STYLE_SERIF : TAV_STYLE_SANS_SERIF) |
                           (paragraph.proportional ? TAV_STYLE_PROPORTIONAL : 0);
    }

    void WriteDefaultFont() {
        WriteFontClass(true, true);
        out_.Command(Tag::FontSize, kDefaultPoints);
    }

    void WriteTextOfEmptyPage() {
        WriteParagraphStart({});
        WriteFontClass(false, false);
        WriteDefaultFont();
        out_.TagPutEmpty(Tag::HardLineEnd);
    }

    void WriteText(const AtmCell& cell) {
        if (cell.paragraphs.empty()) {
            WriteParagraphStart({});
            // The size comes before the class here, the reverse of WriteDefaultFont, so calling
            // that instead would change the output.
            out_.Command(Tag::FontSize, kDefaultPoints);
            WriteFontClass(true, true);
            out_.TagPutEmpty(Tag::HardLineEnd);
        }
        for (const int index : cell.paragraphs) {
            const AtmParagraph& paragraph = model_.paragraphs[index];
            WriteParagraphStart(paragraph.format);
            WriteFontClass(paragraph);
            const std::span<const AtmLine> lines = model_.LinesOf(paragraph);
            for (const AtmLine& line : lines) {
                WriteLetters(line.letters, true);
                // The last line is known by its address, so the loop must go over references and
                // not copies. A paragraph of three lines ends them soft, soft and hard.
                out_.TagPutEmpty(&line == &lines.back() ? Tag::HardLineEnd : Tag::SoftLineEnd);
            }
        }
    }

    /// A row is a run of cells that touch each other from left to right.
    void WriteTable(std::span<const AtmCell> cells) {
        WriteDefaultFont();
        // With cells spanning 0 to 100, 100 to 200 and again 0 to 100, the third starts a row
        // because 0 is not 200. The index past the end counts as a start, which gives the last
        // cell its RowEnd and keeps cells[i] from being read there.
        const auto startsRow = [&](size_t i) {
            return i == 0 || i == cells.size() || cells[i].rect.left != cells[i - 1].rect.right;
        };
        for (size_t i = 0; i < cells.size(); ++i) {
            if (startsRow(i)) WriteRowStart(cells.subspan(i));
            WriteCell(cells[i]);
            out_.TagPutEmpty(startsRow(i + 1) ? Tag::RowEnd : Tag::NextCell);
        }
    }

    void WriteRowStart(std::span<const AtmCell> cells) {
        const RECT& first = cells.front().rect;
        // The span runs to the end of the table, and the row is the leading cells with the same
        // top and bottom as the first. Their number has to be known before the widths are written.
        const auto end = std::ranges::find_if(
            cells, [&](const AtmCell& cell) { return cell.rect.top != first.top || cell.rect.bottom != first.bottom; });
        out_.TagPutCommand(Tag::Row);
        out_.Parameters(static_cast<int>(end - cells.begin()), Twips(Height(first)));
        for (const AtmCell& cell : std::span(cells.begin(), end)) out_.TagPutInt(Twips(Width(cell.rect)));
        out_.TagPutEnd();
    }

    void WriteTabStop(int pixels, LineAlignment alignment) {
        out_.Command(Tag::TabStops, 1, Twips(pixels), static_cast<int>(alignment));
    }

    void WriteCell(const AtmCell& cell) {
        if (cell.paragraphs.empty()) WriteTabStop(kEmptyCellStopPixels, LineAlignment::Left);
        for (const int index : cell.paragraphs) {
            WriteFontClass(model_.paragraphs[index]);
            const std::span<const AtmLine> lines = model_.LinesOf(model_.paragraphs[index]);
            for (const AtmLine& line : lines) {
                if (line.alignment != LineAlignment::Unclassified) {
                    // Stops are measured from the cell's left edge: a position of 350 in a cell
                    // that starts at 300 gives 50 pixels.
                    WriteTabStop(line.alignmentPosition - cell.rect.left, line.alignment);
                }
                // An empty line writes no letters, but its line end still goes out, which keeps
                // the lines below it at their level in the row.
                WriteLetters(line.letters, false);
                if (&line != &lines.back()) out_.TagPutEmpty(Tag::HardLineEnd);
            }
        }
    }

    void WriteLetters(std::span<const tagLETTER> letters, bool runningText) {
        for (const tagLETTER& letter : letters) {
            // The blank goes out before the style changes, so it keeps the style of the word it
            // follows. Before a bold word, BoldOn comes after the blank.
            if (HasSpaceBefore(letter) && &letter != &letters.front()) WriteSpace();
            WriteStyleChanges(letter);
            // Only a hyphen that is the last letter of a line in a text zone is marked as a
            // line-end hyphen. In table cells it stays an ordinary letter.
            if (runningText && &letter == &letters.back() && letter.code == CHR_HYPHEN) {
                out_.TagPutLineEndHyphen(letter);
            } else {
                out_.TagPutLetter(letter);
            }
            state_.language = letter.language;
            state_.secondLanguage = letter.secondLanguage;
        }
    }

    void WriteSpace() {
        tagLETTER space{};
        space.code = CHR_BLANK;
        // The blank takes the languages of the letter before it, which WriteLetters noted once
        // that letter was written.
        space.language = state_.language;
        space.secondLanguage = state_.secondLanguage;
        out_.TagPutLetter(space);
    }

    void WriteStyleChanges(const tagLETTER& letter) {
        // When the editor does not want classes for letters, the class of the paragraph stands for
        // all of them.
        if (letterClasses_) WriteLetterClass(letter.style & TAV_STYLE_FONT_CLASS_MASK);
        Switch(state_.bold, IsBold(letter), Tag::BoldOn, Tag::BoldOff);
        Switch(state_.italic, IsItalic(letter), Tag::ItalicOn, Tag::ItalicOff);
        Switch(state_.underline, IsUnderlined(letter), Tag::UnderlineOn, Tag::UnderlineOff);
        if (letterClasses_) WriteSecondBold(letter.extra & TAV_EXTRA_SECOND_BOLD);
        if (state_.pointSize != letter.pointSize) out_.Command(Tag::FontSize, letter.pointSize);
        state_.pointSize = letter.pointSize;
    }

    void Switch(bool& state, bool wanted, Tag on, Tag off) {
        if (state != wanted) out_.TagPutEmpty(wanted ? on : off);
        state = wanted;
    }

    void WriteLetterClass(int fontClass) {
        if (fontClass == state_.fontClass) return;
        // The serif bit gives 1, the sans-serif bit alone 0, and neither bit 2. A letter with
        // neither always differs from its paragraph's class, since WriteFontClass records one of
        // the two bits.
        const bool stated = fontClass & (TAV_STYLE_SERIF | TAV_STYLE_SANS_SERIF);
        WriteFontClass(fontClass & TAV_STYLE_PROPORTIONAL,
                       stated ? (fontClass & TAV_STYLE_SERIF) != 0 : kNeitherSerifClass);
        state_.fontClass = fontClass;
    }

    void WriteSecondBold(bool wanted) {
        if (wanted && !state_.secondBold) out_.Command(Tag::BoldOn, kSecondBoldKind);
        if (!wanted && state_.secondBold) out_.TagPutEmpty(Tag::BoldOff);
        state_.secondBold = wanted;
    }

    AtmIO& model_;
    TagWriter& out_;
    // Asked once for each writer, so that all windows of a page follow the same answer.
    const bool letterClasses_ = EditorWantsLetterClasses();
    WindowState state_;
};

}  // namespace

// The passes depend on their order: RebuildParagraphs makes the lines and paragraphs that the
// later ones measure and adjust. Without letters the model keeps its windows and cells but has no
// lines, which WriteWindow takes as the sign of an empty page.
void AppendPage(CImage& image, const std::string& fileName) {
    AtmIO model(image);
    if (!image.Letters().empty()) {
        RebuildParagraphs(model, image.Letters());
        MeasureParagraphs(model);
        AlignTableColumns(model);
        EnlargeTextFrames(model);
    }
    // Made only after the passes, so a page whose model cannot be built fails before anything is
    // written for it.
    TagWriter out(fileName);
    PageWriter(model, out).Write(image);
    out.FlushICFWriteBuffer();
}

}  // namespace tav
