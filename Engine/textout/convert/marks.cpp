/*
 * Copies a text model command by command and adds letters and colour commands wherever the OUTMARK
 * settings ask for a mark. InsertMarks makes no copy when nothing is set; otherwise MarkInserter
 * reads to the end of the stream, writing closing marks before a command and opening marks after
 * it. The open spans and the two word flags carry over from one command to the next, so the
 * commands must be handled in stream order.
 */
#include "textout/convert/marks.h"

#include <tav/charset.h>
#include <tav/codepages.h>

#include <algorithm>
#include <tav/letter.hpp>
#include <utility>

#include "platform/trace.h"
#include "textout/stream/copy_command.h"
#include "textout/stream/model_records.h"
#include "textout/stream/text_failure.h"

namespace tav {
namespace {

// One nonzero colour or one text that is not empty is enough to need the copy.
bool HasMarks(const TxtIO& txt) {
    const OUTMARK& mark = txt.OMark;
    return mark.Col_SuspCharacter || mark.Col_RejectionSymbol || mark.Col_MissingSymbol || mark.Col_SuspWord ||
           std::ranges::any_of(txt.markTexts, [](const WCHAR* text) { return text[0] != 0; });
}

// The converted bytes are dropped; the answer lies in the return code, which reports a substituted
// character.
bool IsMissingFromExportPage(WCHAR code) {
    BYTE bytes[4];
    int length = 0;
    return ChrConv2Export(code, sizeof bytes, bytes, &length) == TAV_ERR_CHR_SUBSTITUTED;
}

class MarkInserter {
public:
    MarkInserter(const TxtIO& txt, TagReader& in, TagWriter& out) : txt_(txt), colors_(txt.OMark), in_(in), out_(out) {}

    void Run() {
        Tag previous = Tag::EndOfStream;
        for (Tag tag = in_.TagGetCommand(); tag != Tag::EndOfStream; previous = tag, tag = in_.TagGetCommand()) {
            if (tag == Tag::Letter || tag == Tag::LineEndHyphen) {
                CopyLetter(tag == Tag::LineEndHyphen);
            } else {
                // Runs before the copy so that closing marks land in front of the command that
                // ends the stretch.
                MarkBefore(tag, previous == Tag::LineEndHyphen);
                CopyCommand(tag, in_, out_);
                MarkAfter(tag);
            }
        }
    }

private:
    /// A stretch of the text that has a mark at each end.
    struct Span {
        OUTMARKTEXT startText;
        OUTMARKTEXT endText;
        bool open = false;
    };

    void MarkBefore(Tag tag, bool afterHyphen) {
        switch (tag) {
            case Tag::Window:
                return Close(window_);
            case Tag::Paragraph:
                return Close(paragraph_);
            case Tag::NextCell:
            case Tag::RowEnd:
                // The line closes before the paragraph that holds it, so the end texts come out
                // from the inside outwards.
                Close(line_);
                Close(paragraph_);
                if (tag == Tag::RowEnd) End(row_);
                atWordStart_ = false;
                break;
            case Tag::SoftLineEnd:
            case Tag::HardLineEnd:
            case Tag::FixedLineEnd:
                // A word split by a line-end hyphen goes on in the next line, so a suspect word
                // stays open across this line end.
                if (!afterHyphen) CloseSuspectWord();
                End(line_);
                // A soft or fixed line end leaves the paragraph open; a hard one ends it too,
                // after the line's own end text.
                if (tag == Tag::HardLineEnd) Close(paragraph_);
                atWordStart_ = false;
                break;
            case Tag::PageEnd:
                CloseSuspectWord();
                Close(paragraph_);
                Close(window_);
                WriteText(OUT_MARK_PAGE_END);
                atWordStart_ = true;
                break;
            default:
                break;
        }
    }

    void MarkAfter(Tag tag) {
        if (tag == Tag::Page) WriteText(OUT_MARK_PAGE_START);
        if (tag != Tag::Window && tag != Tag::Paragraph && tag != Tag::Row) return;
        Open(tag == Tag::Window ? window_ : tag == Tag::Paragraph ? paragraph_ : row_);
        atWordStart_ = true;
    }

    void CopyLetter(bool lineEndHyphen) {
        // When the start of the hyphen record is refused, nothing is copied and no span is opened.
        if (lineEndHyphen && !ReadHyphenStart(in_)) return;
        const tagLETTER letter = in_.TagGetLetter();
        if (lineEndHyphen) ReadHyphenEnd(in_);

        Open(paragraph_);
        Open(line_);
        const bool missing = IsMissingFromExportPage(letter.code);
        MarkBeforeLetter(letter, missing);
        // For a blank the end marks go out first, so that the end of a suspect word stands right
        // behind its last letter: start mark, "a", "b", end mark, blank.
        if (letter.code == CHR_BLANK) MarkAfterLetter(letter, missing);
        if (lineEndHyphen) {
            out_.TagPutLineEndHyphen(letter);
        } else {
            out_.TagPutLetter(letter);
        }
        if (letter.code != CHR_BLANK) MarkAfterLetter(letter, missing);
    }

    void MarkBeforeLetter(const tagLETTER& letter, bool missing) {
        if (missing) StartMark(colors_.Col_MissingSymbol, OUT_MARK_MISSING);
        if (IsSuspicious(letter)) StartMark(colors_.Col_SuspCharacter, OUT_MARK_SUSPICIOUS);
        if (IsRejected(letter)) StartMark(colors_.Col_RejectionSymbol, OUT_MARK_REJECTED);
        if (InSuspectWord(letter) && atWordStart_ && !inSuspectWord_) {
            inSuspectWord_ = true;
            StartMark(colors_.Col_SuspWord, OUT_MARK_SUSPECT_WORD_START);
        }
        // Set after its use above, because it describes the position of the next letter.
        atWordStart_ = letter.code == CHR_BLANK;
    }

    void MarkAfterLetter(const tagLETTER& letter, bool missing) {
        if (missing) EndColor(colors_.Col_MissingSymbol);
        if (letter.code == CHR_BLANK) CloseSuspectWord();
        if (IsSuspicious(letter)) EndColor(colors_.Col_SuspCharacter);
        if (IsRejected(letter)) EndColor(colors_.Col_RejectionSymbol);
    }

    void CloseSuspectWord() {
        // Blanks, line ends and page ends all call this; the exchange makes it write the end mark
        // once for each opened word.
        if (!std::exchange(inSuspectWord_, false)) return;
        EndColor(colors_.Col_SuspWord);
        WriteText(OUT_MARK_SUSPECT_WORD_END);
    }

    void Open(Span& span) {
        if (!std::exchange(span.open, true)) WriteText(span.startText);
    }

    void Close(Span& span) {
        if (span.open) End(span);
    }

    /// Also when the span was never opened, as in an empty line.
    void End(Span& span) {
        WriteText(span.endText);
        span.open = false;
    }

    void StartMark(BYTE colorBits, OUTMARKTEXT text) {
        const TAV_COLOR color = MarkColor(colorBits);
        // ColorOn comes before the text, so the mark text is coloured as well. Zero bits write no
        // command, and EndColor makes the same test, which keeps the pairs balanced.
        if (colorBits != 0) out_.Command(Tag::ColorOn, colorBits, color.red, color.green, color.blue);
        WriteText(text);
    }

    void EndColor(BYTE colorBits) {
        if (colorBits != 0) out_.TagPutEmpty(Tag::ColorOff);
    }

    // Writes straight to the output, so the letters of a mark get no marks themselves. They have a
    // code and otherwise zero fields. The text ends at its first zero unit, and an empty one
    // writes nothing.
    void WriteText(OUTMARKTEXT text) {
        for (const WCHAR unit : std::u16string_view(txt_.markTexts[text])) {
            WCHAR code = 0;
            ChrConvFromUnicode(unit, &code);
            tagLETTER letter{};
            letter.code = code;
            out_.TagPutLetter(letter);
        }
    }

    const TxtIO& txt_;
    const OUTMARK& colors_;
    TagReader& in_;
    TagWriter& out_;
    Span window_{OUT_MARK_ZONE_START, OUT_MARK_ZONE_END};
    Span paragraph_{OUT_MARK_PARAGRAPH_START, OUT_MARK_PARAGRAPH_END};
    Span row_{OUT_MARK_ROW_START, OUT_MARK_ROW_END};
    Span line_{OUT_MARK_LINE_START, OUT_MARK_LINE_END};
    bool atWordStart_ = true;
    bool inSuspectWord_ = false;
};

}  // namespace

std::string InsertMarks(const TxtIO& txt, const std::string& modelName, const std::string& markedName) {
    if (!HasMarks(txt)) {
        TraceDetail("Not needed!\n");
        return modelName;
    }
    TagReader in(modelName);
    TagWriter out(markedName);
    UntilEndOfFile([&] { MarkInserter(txt, in, out).Run(); });
    TavSetError(TAV_OK, 0, "");
    // The caller goes on to read the file by this name, so the buffered commands must reach it
    // first.
    out.FlushICFWriteBuffer();
    return markedName;
}

}  // namespace tav
