/*
 * Reads the commands of a text-model file in sequence and rebuilds the letters of one page,
 * counted from 0. LetterReader keeps the current window, cell, font and styles as the commands
 * change them, and TakeRecord stamps this state on a letter as it arrives. Ends work the other way
 * round: a command that closes something marks the last letter already taken. Commands of earlier
 * pages are followed as well, but their letters are dropped, and reading stops at the end of the
 * wanted page.
 */
#include <optional>
#include <tav/letter.hpp>
#include <utility>

#include "textout/pagemodel/model_file.h"
#include "textout/stream/model_records.h"
#include "textout/stream/text_failure.h"

namespace tav {
namespace {

/// Puts a paragraph's alignment into its first letter.
INT_THRESHOLD _atmtxt_para_alignintospaceerr("_atmtxt_para_alignintospaceerr", 0);
/// Makes the end of a table row end a paragraph.
INT_THRESHOLD _editor_usedfromgt("_editor_usedfromgt", 0);

constexpr BYTE kEndsParagraph = TAV_LETTER_LINE_END | TAV_LETTER_PARAGRAPH_END;
constexpr BYTE kEndsWindow = kEndsParagraph | TAV_LETTER_ZONE_END;
/// In the doubt of a space that an editor has marked, and then in the space count of the next letter.
constexpr BYTE kMarkedSpace = 255;

class LetterReader {
public:
    LetterReader(const std::string& fileName, int page) : in_(fileName), wantedPage_(page) {}

    std::vector<tagLETTER> Read() {
        for (Tag tag = in_.TagGetCommand(); tag != Tag::EndOfStream; tag = in_.TagGetCommand()) {
            if (tag == Tag::LineEndHyphen) in_.TagGetByte();
            // A line-end hyphen is a command that holds a byte and then a letter record. The
            // letter is taken here, and the rest of the command is skipped below.
            if (tag == Tag::LineEndHyphen || tag == Tag::Letter) TakeRecord(in_.TagGetLetter());
            if (tag == Tag::Letter) continue;

            // A damaged command is passed over. If it matters, the next element fails.
            TextResultOf([&] {
                TakeCommand(tag);
                in_.TagSkipCommand();
            });
            if (tag == Tag::PageEnd && page_ == wantedPage_) break;
        }
        // Moves the member out, so a reader serves for one Read().
        return std::move(letters_);
    }

private:
    struct Styles {
        bool bold = false;
        bool secondBold = false;
        bool italic = false;
        bool underline = false;
    };

    void TakeCommand(Tag tag) {
        switch (tag) {
            case Tag::Page:
                ++page_;
                // StartWindow counts up first, so the first window of a page becomes 0.
                window_ = -1;
                break;
            case Tag::Window:
                return StartWindow();
            case Tag::Paragraph:
                return StartParagraph();
            case Tag::SoftLineEnd:
            case Tag::FixedLineEnd:
                return MarkLast(TAV_LETTER_LINE_END);
            case Tag::NextCell:
                return EndCell(0);
            case Tag::RowEnd:
                return EndCell(_editor_usedfromgt != 0 ? kEndsParagraph : 0);
            case Tag::PageEnd:
                return MarkLast(kEndsWindow);
            default:
                return TakeStyle(tag);
        }
    }

    void TakeStyle(Tag tag) {
        switch (tag) {
            case Tag::FontClass:
                proportionalClass_ = in_.TagGetInt();
                serifClass_ = in_.TagGetInt();
                break;
            case Tag::FontSize:
                pointSize_ = in_.TagGetInt();
                break;
            // Looks at the argument without consuming it. A '1' means the second kind of bold,
            // provided that the editor wants letter classes; BoldOff ends both kinds.
            case Tag::BoldOn:
                (letterClasses_ && in_.Peek() == '1' ? styles_.secondBold : styles_.bold) = true;
                break;
            case Tag::BoldOff:
                styles_.bold = styles_.secondBold = false;
                break;
            case Tag::ItalicOn:
            case Tag::ItalicOff:
                styles_.italic = tag == Tag::ItalicOn;
                break;
            case Tag::UnderlineOn:
            case Tag::UnderlineOff:
                styles_.underline = tag == Tag::UnderlineOn;
                break;
            default:
                break;
        }
    }

    void StartWindow() {
        MarkLast(kEndsWindow);
        ++window_;
        cell_ = 0;
        styles_ = {};  // the writer starts each window plain, without closing the styles of the one before
        inTable_ = static_cast<WindowKind>(in_.TagGetInt()) == WindowKind::Table;
    }

    void StartParagraph() {
        MarkLast(kEndsParagraph);
        // The arguments may stay unread, since Read() skips the rest of the command.
        if (_atmtxt_para_alignintospaceerr == 0) return;
        in_.TagGetInt();  // the space before
        pendingAlignment_ = static_cast<BYTE>(in_.TagGetInt());
    }

    void EndCell(BYTE furtherEnds) {
        if (!inTable_) return;
        // Counts on across rows: after two NextCell and a RowEnd, the next row starts with cell 3.
        ++cell_;
        MarkLast(TAV_LETTER_CELL_END | furtherEnds);
    }

    void MarkLast(BYTE ends) {
        if (!letters_.empty()) letters_.back().layout |= ends;
    }

    void TakeRecord(tagLETTER letter) {
        if (page_ != wantedPage_) return;
        // A blank yields no letter of its own; it becomes the space count of the next one.
        if (letter.code == CHR_BLANK) {
            lettersSinceSpace_ = 0;
            pendingSpace_ = letterClasses_ && letter.doubt == kMarkedSpace ? kMarkedSpace : 1;
            return;
        }
        // After a blank and the letters A, B, C, the arrival of C clears the count of B, while A
        // keeps the 1 it got from the blank. The counter exceeds 1 after two letters have been
        // stored, so back() exists.
        if (lettersSinceSpace_++ > 1) letters_.back().spaces = 0;
        // Without the test, a letter with no blank before it would lose the count from its own
        // record.
        if (pendingSpace_ != 0) letter.spaces = std::exchange(pendingSpace_, 0);
        letter.extra |= std::exchange(pendingAlignment_, 0);
        // Ordinary bold takes precedence when both kinds are on.
        if (styles_.secondBold && !styles_.bold) letter.extra |= TAV_EXTRA_SECOND_BOLD;
        letter.style |= StyleBits();
        letter.zone = static_cast<WORD>(window_);
        letter.cell = static_cast<WORD>(cell_);
        letter.pointSize = static_cast<BYTE>(pointSize_);
        letters_.push_back(letter);
    }

    BYTE StyleBits() const {
        BYTE bits = 0;
        SetBits(bits, TAV_STYLE_BOLD, styles_.bold);
        SetBits(bits, TAV_STYLE_ITALIC, styles_.italic);
        SetBits(bits, TAV_STYLE_UNDERLINE, styles_.underline);
        SetBits(bits, TAV_STYLE_PROPORTIONAL, proportionalClass_ != 0);
        // With letter classes, class 0 is sans serif, 1 is serif and 2 is neither. Without them, a
        // class other than 0 is serif and sans serif is not reported.
        SetBits(bits, TAV_STYLE_SANS_SERIF, letterClasses_ && serifClass_ == 0);
        SetBits(bits, TAV_STYLE_SERIF, letterClasses_ ? serifClass_ == 1 : serifClass_ != 0);
        return bits;
    }

    TagReader in_;
    const int wantedPage_;
    const bool letterClasses_ = EditorWantsLetterClasses();
    std::vector<tagLETTER> letters_;

    int page_ = -1;
    int window_ = -1;
    int cell_ = 0;
    bool inTable_ = false;
    Styles styles_;
    int proportionalClass_ = 0;
    int serifClass_ = 0;
    int pointSize_ = 10;
    int lettersSinceSpace_ = 0;
    BYTE pendingSpace_ = 0;
    BYTE pendingAlignment_ = 0;
};

}  // namespace

std::vector<tagLETTER> ATM2Letter(const std::string& fileName, int page) { return LetterReader(fileName, page).Read(); }

}  // namespace tav
