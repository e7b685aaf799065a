/*
 * Reads the text model tag by tag and writes the matching commands of the intermediate document.
 * ATM2ICF runs one IcfConversion: it writes the header, passes the tags to Convert and flushes the
 * output at the end. The handlers share one reader, so a handler has to use up its command before
 * the loop asks for the next tag. They also share state that is set from the outside in: a page
 * sets the paper and text edges, a window sets the table and box, and a paragraph sets the
 * alignment its lines use.
 */
#include "textout/intermediate/atm_to_icf.h"

#include <tav/charcode.h>

#include <algorithm>
#include <utility>

#include "platform/rect.h"
#include "textout/formats/txt_io.h"
#include "textout/intermediate/icf_pictures.h"
#include "textout/intermediate/icf_tables.h"
#include "textout/intermediate/language_ahead.h"
#include "textout/intermediate/paper_choice.h"
#include "textout/intermediate/traced_step.h"
#include "textout/stream/copy_command.h"

namespace tav {
namespace {

constexpr WCHAR kTabCode = 9;
constexpr int kDefaultPoints = 10;
constexpr int kUnknownPoints = -1;

class IcfConversion {
public:
    IcfConversion(TxtIO& txt, const std::string& modelPath, const std::string& icfPath, std::string unmarkedModelPath)
        : txt_(txt),
          settings_(txt),
          in_(modelPath),
          out_(icfPath, settings_),
          unmarkedModelPath_(std::move(unmarkedModelPath)) {}

    /// Whether every picture could be written.
    bool Run() {
        ReportProgress(0);
        StartDocument();
        TraceDetail("Main loop...\n");
        for (Tag tag = in_.TagGetCommand(); tag != Tag::EndOfStream; tag = in_.TagGetCommand()) {
            // Reports only when the percentage has risen, so the client is not called for every
            // letter.
            if (in_.PercentRead() > reportedPercent_) ReportProgress(in_.PercentRead());
            Convert(tag);
        }
        EndDocument();
        ReportProgress(100);
        return !pictureLeftOut_;
    }

private:
    /// Follows the text model also when it is not retained, so that no style is switched on twice.
    struct Style {
        Tag on;
        Tag off;
        bool retained;
        bool active = false;
    };

    void ReportProgress(int percent) {
        reportedPercent_ = percent;
        // The client's answer counts as a result like any other, which lets the callback end the
        // conversion.
        RequireSuccess(txt_.ReportProgress(TAV_PROCESS_READ_TEXT_MODEL, "READINGTMP", percent));
    }

    void ChooseDocumentPaper() {
        const OUTDOCUMENT& document = settings_.ODocu;
        // With OUT_AUTO the paper is chosen anew in StartPage, and the document header gets the
        // default Paper: portrait with width and length 0.
        if (document.PaperSize == OUT_AUTO) return;
        const bool fromImages = document.nPaperSize == OUT_PAPER_FROM_IMAGE_MAXIMUM;
        // OUT_PAPER_FROM_IMAGE_MAXIMUM is one past the last row of PaperTable, so it is let
        // through here although IsPaperRow refuses it.
        if (!fromImages && !IsPaperRow(document.nPaperSize)) FailText(TAV_ERR_TXT_ARGUMENT, {}, document.nPaperSize);

        if (fromImages && document.PaperSize == OUT_PREDEFINED) {
            TraceDetail("FindMaxPaper (%p, %p, %p, %p, %p) = ", &in_, &page_, &paper_.orientation, &paper_.width,
                        &paper_.length);
            FinishTracedStep([&] { paper_ = FindMaxPaper(in_); });
        } else {
            TraceDetail("pTxtIO->ODocu.PaperSize != OUT_AUTO\n");
            // If the from-image number gets here because PaperSize is not OUT_PREDEFINED, it has
            // no row and PaperOf falls back to A4.
            paper_ = PaperOf(document.nPaperSize, document.nOrientation);
        }
    }

    void StartDocument() {
        ChooseDocumentPaper();
        TraceDetail("WriteDocumentHeader (%p, %d, %d, %d) = ", &out_, paper_.orientation, paper_.width, paper_.length);
        FinishTracedStep([&] { out_.WriteDocumentHeader(paper_); });

        // Otherwise the document starts with the member defaults, 10 points and serif, until the
        // model names a font.
        if (settings_.OChar.OutPutFont == OUT_PREDEFINED) {
            points_ = std::clamp(settings_.OChar.nCharacterSize, -kMaxModelNumber, kMaxModelNumber);
            font_ = OUT_FONT_PREDEFINED;
        }
        TraceDetail("WriteFontInfo (%p, %p, %p, %d, %d) = ", &out_, &points_, &font_, points_, font_);
        FinishTracedStep([&] { out_.WriteFontInfo(points_, font_); });
        // Makes sure that table_ is not null should a row come before the first window.
        ResetTable();
    }

    void EndDocument() {
        TavSetError(TAV_OK, 0, "");
        TraceDetail("Main loop end...\n");
        TraceDetail("FlushICFWriteBuffer(%p, FALSE) = ", &out_);
        FinishTracedStep([&] { out_.FlushICFWriteBuffer(); });
        TraceDetail("RemoveInputBuffer (%p)\n", &in_);
        in_.RemoveInputBuffer();
    }

    void Convert(Tag tag) {
        switch (tag) {
            case Tag::Letter:
                return WriteLetter();
            case Tag::LineEndHyphen:
                return WriteLineEndHyphen();
            case Tag::Page:
                return StartPage();
            case Tag::PageEnd:
                return EndPage();
            case Tag::Window:
                return StartWindow();
            case Tag::Paragraph:
                return StartParagraph();
            case Tag::TabStops:
                return WriteTabStops();
            case Tag::SoftLineEnd:
            case Tag::HardLineEnd:
            case Tag::FixedLineEnd:
                return EndLine(tag);
            case Tag::FontSize:
                return ChangeFontSize();
            case Tag::FontClass:
                return ChangeFontFace();
            case Tag::Row:
                return table_->StartRow();
            case Tag::NextCell:
                return table_->NextCell();
            case Tag::RowEnd:
                return table_->EndRow();
            case Tag::ColorOn:
            case Tag::ColorOff:
                return CopyCommand(tag, in_, out_);
            default:
                // ChangeStyle uses up the command only if it returns true. For any other tag the
                // reader still stands in the command, which is then skipped whole.
                if (ChangeStyle(tag)) return;
                TraceDetail("Unknown command: \"%s\"\n", TagName(tag).data());
                return in_.TagSkipCommand();
        }
    }

    // ---- Pages and windows ----

    void StartPage() {
        // The break is written before a page that follows a finished one, not after each page, so
        // a document of three pages gets two breaks and none at its end.
        if (pageDone_ && settings_.ODocu.RetainpageBreaks == 1) out_.TagPutEmpty(Tag::PageBreak);
        page_ = ReadPageDescriptor(in_);
        atLineStart_ = dropTab_ = true;
        // Must precede the text edges, because a predefined right margin is measured from
        // paper_.width.
        if (settings_.ODocu.PaperSize == OUT_AUTO) paper_ = ChoosePaper(page_.pixels, page_.resolution);
        if (!settings_.ODocu.TextInBoxes) settings_.UseDovra ? SetTextEdges(0, 0) : SetTextEdgesFromMargins();
        out_.WritePageSetup(page_, paper_);
    }

    void EndPage() {
        out_.SetActive(true);
        in_.TagGetEnd();
        out_.EndAlignment(paragraph_);
        // Styles switched on inside a box are switched off before its FrameEnd. Without a box they
        // stay on until the next window starts.
        if (boxOpen_) CloseStyles();
        CloseTextBox();
        // release() gives up the ownership first, so that pageImage_ cannot free the image again,
        // and leaves it empty for the next page to load its own.
        if (pageImage_) RequireSuccess(TavFreeImg(pageImage_.release()));
        pageDone_ = true;
    }

    void StartWindow() {
        out_.SetActive(true);
        // Forgets the size, so that the first font size in the window counts as changed and is
        // written even if it equals the last one of the window before.
        points_ = kUnknownPoints;
        font_ = OUT_FONT_SERIF;
        // What the previous window left open is closed from the inside out, styles, then
        // alignment, then box, before the new window changes the state.
        CloseStyles();
        out_.EndAlignment(paragraph_);
        CloseTextBox();

        const WindowRecord window = ReadWindow(in_, page_);
        // Set before the calls below, since StartLine takes dropTab_ from it and SetTextEdgesOf
        // chooses the edges by it.
        inTable_ = window.kind == WindowKind::Table;
        StartLine();
        ResetTable();
        SetTextEdgesOf(window);
        if ((window.kind == WindowKind::Text || inTable_) && settings_.InBoxes()) {
            out_.WriteTextBox(window.inner);
            boxOpen_ = true;
        }
        if (window.kind == WindowKind::Graphics && settings_.ODocu.RetainGraphics != OUT_GRAPHICS_NONE) {
            WritePicture(window);
        }
    }

    void ResetTable() {
        table_ = settings_.TablesByTabs() ? TableByTabs(in_, out_, page_, languages_, settings_)
                                          : TableByCells(in_, out_, page_, languages_);
    }

    void CloseTextBox() {
        // The exchange makes a second call harmless: EndPage closes the box, and the StartWindow
        // of the next page finds nothing to close.
        if (std::exchange(boxOpen_, false)) out_.TagPutEmpty(Tag::FrameEnd);
    }

    void SetTextEdges(int left, int right) {
        out_.textLeft = left;
        out_.textRight = right;
    }

    void SetTextEdgesFromMargins() {
        const OUTDOCUMENT& document = settings_.ODocu;
        if (document.Margins == OUT_AUTO) SetTextEdges(page_.textArea.left, page_.textArea.right);
        if (document.Margins == OUT_PREDEFINED) {
            // On A4 in portrait, 11905 twips wide, a right margin of 1440 puts the right edge at
            // 10465. For a value of Margins other than the two tested, the edges stay as they
            // were.
            SetTextEdges(document.nMargins[OUT_MARGIN_LEFT], paper_.width - document.nMargins[OUT_MARGIN_RIGHT]);
        }
    }

    void SetTextEdgesOf(const WindowRecord& window) {
        // Here the edges count from the window itself: an inner rectangle from 1000 to 6000 gives
        // 0 and 5000.
        if (inTable_ && settings_.IsRTF) return SetTextEdges(0, Width(window.inner));
        if (inTable_ || (settings_.IsRTF && !settings_.ODocu.TextInBoxes)) return SetTextEdgesFromMargins();
        SetTextEdges(0, 0);
    }

    // Loads the page image at the first picture that needs it and keeps it for the others until
    // EndPage. A failed load is tried again at the next picture of the page.
    bool HavePageImage() {
        if (page_.FileName.empty() && page_.ExtFileName.empty()) return false;
        return pageImage_ ||
               LoadIMG(page_, {in_.Handle(), unmarkedModelPath_}, settings_.ODocu.RetainGraphics, pageImage_) == TAV_OK;
    }

    void WritePicture(const WindowRecord& window) {
        if (HavePageImage()) return WriteGraphic(out_, pageImage_.get(), window, page_.resolution, settings_.InBoxes());
        // The conversion goes on without the picture. Run reports the loss at the end, and ATM2ICF
        // turns it into TAV_WARN_TXT_NO_IMAGES.
        pictureLeftOut_ = true;
    }

    // ---- Paragraphs and lines ----

    bool AlignsByPage() const { return settings_.OPara.Alignment == OUT_AUTO; }
    bool InTableWithCellLines() const { return inTable_ && page_.version >= kFullLetterVersion; }

    void StartLine() {
        atLineStart_ = true;
        dropTab_ = inTable_;
    }

    void StartParagraph() {
        paragraph_ = ReadParagraph(in_);
        if (!inTable_) {
            out_.WriteParagraphLanguage(languages_.UpTo({Tag::Paragraph, Tag::Window, Tag::PageEnd, Tag::Page}));
            out_.WriteParagraphFormat(paragraph_, paper_);
        }
        StartLine();
    }

    void WriteTabStops() {
        std::vector<TabStop> stops = ReadTabStops(in_, kMaxTabStops);
        // Comes after ReadTabStops, because the command has to be read even when its stops are not
        // used.
        if (InTableWithCellLines() && settings_.TablesByTabs()) return;
        const int origin = InTableWithCellLines() && settings_.UseDovra ? 0 : out_.textLeft;
        // The stops are moved from the text edge to the origin of the ruler: with textLeft at
        // 1440, a stop at 720 is written as 2160.
        for (TabStop& stop : stops) stop.position += origin;
        out_.WriteRuler(stops);
    }

    void WriteLineAlignment() {
        if (paragraph_.alignment == OUT_ALIGN_RIGHT) out_.TagPutEmpty(Tag::RightLine);
        if (paragraph_.alignment != OUT_ALIGN_CENTER) return;
        settings_.UseCTXParam ? out_.Command(Tag::CenteredLine, 0, 0, 100) : out_.Command(Tag::CenteredLine);
    }

    void EndLine(Tag tag) {
        in_.TagGetEnd();
        if (AlignsByPage() && !inTable_) {
            if (paragraph_.alignment == OUT_ALIGN_RIGHT) out_.TagPutEmpty(Tag::RightLineEnd);
            if (paragraph_.alignment == OUT_ALIGN_CENTER) out_.TagPutEmpty(Tag::CenteredLineEnd);
        }
        if (tag == Tag::FixedLineEnd) out_.TagPutEmpty(Tag::NewLine);
        // A hard end inside a cell moves the table on to its next line instead of ending the line
        // in the document. In a table, a soft end is written as a hard one; a fixed end writes
        // NewLine and then a hard end.
        if (tag == Tag::HardLineEnd && InTableWithCellLines()) {
            table_->NextLine();
        } else {
            out_.TagPutEmpty(tag == Tag::SoftLineEnd && !inTable_ ? Tag::SoftLineEnd : Tag::HardLineEnd);
        }
        StartLine();
    }

    // ---- Characters ----

    void WriteLetter() {
        const WCHAR code = ReadLetter(in_, page_).code;
        // The alignment waits for the first letter of the line, and the exchange keeps it from
        // being written again before the second.
        if (AlignsByPage() && std::exchange(atLineStart_, false)) WriteLineAlignment();
        WriteCharacter(code);
    }

    void WriteLineEndHyphen() {
        if (!ReadHyphenStart(in_)) return;
        const WCHAR code = ReadLetter(in_, page_).code;
        // A hyphen that only splits a word becomes a SoftHyphen; another character in its place is
        // written as it is. ReadHyphenEnd must follow in both cases to finish the command.
        code == CHR_HYPHEN ? out_.TagPutEmpty(Tag::SoftHyphen) : WriteCharacter(code);
        ReadHyphenEnd(in_);
    }

    void WriteCharacter(WCHAR code) {
        if (code != kTabCode) return out_.WriteCharacter(code);
        // Only a tab clears dropTab_: of two tabs in a table line the first is dropped and the
        // second is written.
        if (!std::exchange(dropTab_, false)) out_.WriteTab();
    }

    void ChangeFontSize() {
        const int points = ReadNumber(in_);
        in_.TagGetEnd();
        // The size is remembered even when it is not written. The sizes 10, 12, 12 lead to one
        // change at the first 12 and none at the second.
        const bool changed = std::exchange(points_, points) != points;
        if (changed && settings_.OChar.OutPutFont == OUT_AUTO) out_.WriteFontInfo(points_, font_);
    }

    void ChangeFontFace() {
        const int font = ReadFontIndex(in_);
        // With a font set by the client the model's font is read but not stored, so font_ keeps
        // the client's choice.
        if (settings_.OChar.OutPutFont != OUT_AUTO) return;
        if (std::exchange(font_, font) != font) out_.WriteFontInfo(points_, font_);
    }

    /// False for a command that is about no style.
    bool ChangeStyle(Tag tag) {
        for (Style& style : styles_) {
            if (tag != style.on && tag != style.off) continue;
            tag == Tag::BoldOn ? in_.TagSkipCommand() : in_.TagGetEnd();
            SetStyle(style, tag == style.on);
            return true;
        }
        return false;
    }

    void SetStyle(Style& style, bool active) {
        // Writes only real changes: a second BoldOn without a BoldOff between them writes nothing.
        if (style.active != active && style.retained) out_.TagPutEmpty(active ? style.on : style.off);
        style.active = active;
    }

    void CloseStyles() {
        for (Style& style : styles_) SetStyle(style, false);
    }

    // The order of the members matters, as they are initialised in this order: out_ and styles_
    // use settings_, and languages_ is built from in_ and page_.
    const TxtIO& txt_;
    const IcfSettings settings_;
    TagReader in_;
    IcfWriter out_;
    const std::string unmarkedModelPath_;
    int reportedPercent_ = 0;
    bool pictureLeftOut_ = false;

    Paper paper_;
    PageDescriptor page_;
    PageImage pageImage_;
    bool pageDone_ = false;
    LanguageAhead languages_{in_, page_};

    bool boxOpen_ = false;
    bool inTable_ = false;
    std::unique_ptr<IcfTable> table_;

    ParagraphRecord paragraph_;
    bool atLineStart_ = false;
    bool dropTab_ = false;  ///< the first tab of a line in a table leads to its first cell, which has its own stop

    int points_ = kDefaultPoints;
    int font_ = OUT_FONT_SERIF;
    std::array<Style, 3> styles_{{{Tag::BoldOn, Tag::BoldOff, settings_.OChar.RetainBold == 1},
                                  {Tag::ItalicOn, Tag::ItalicOff, settings_.OChar.RetainItalic == 1},
                                  {Tag::UnderlineOn, Tag::UnderlineOff, settings_.OChar.RetainUnderline == 1}}};
};

}  // namespace

tagTAVERR ATM2ICF(const std::string& modelPath, const std::string& icfPath, const std::string& unmarkedModelPath) {
    api_trace(kTraceDetailEnter, "ATM2ICF (%s, %s) = ????\n", modelPath.c_str(), icfPath.c_str());
    const tagTAVERR result = TextResultOf([&] {
        // An empty path says that there is no separate unmarked model to look in for the page
        // image.
        IcfConversion conversion(StartedTxtIO(), modelPath, icfPath,
                                 unmarkedModelPath == modelPath ? std::string() : unmarkedModelPath);
        // Thrown only after Run has written and flushed the whole document, so this result comes
        // with a complete file that lacks pictures.
        if (!conversion.Run()) throw TextFailure{TAV_WARN_TXT_NO_IMAGES};
    });
    api_trace(kTraceDetailLeave, "ATM2ICF (%s, %s) = %04X\n", modelPath.c_str(), icfPath.c_str(), result);
    return result;
}

}  // namespace tav
