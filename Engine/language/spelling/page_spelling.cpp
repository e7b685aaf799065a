// SpellAll: checks the words of a recognised page, and corrects rejected ones from their letters' alternatives, from
// the confusion table or, where letters could not be read, by a pattern search in the engine.
#include <tav/image_ops.h>
#include <tav/recognition_spelling.h>

#include <algorithm>
#include <tav/letter.hpp>

#include "language/spelling/spell_globals.h"
#include "language/spelling/suspicion_marks.h"
#include "language/wordcheck/registry.h"
#include "platform/rect.h"
#include "platform/scope_exit.h"

using namespace tav;

namespace {

// TakeWord cuts a longer run here and takes the rest as a further word, so 70 letters without an
// end count as two words, of 64 and 6.
constexpr size_t kLongestWord = 64;
constexpr int kPercentPerReport = 5;
// The bits of a letter's layout that are not leader bits. MergeWithNext and SplitOff use them to
// move the ends from one letter to another.
constexpr BYTE kEndBits = static_cast<BYTE>(~TAV_LETTER_LEADER_MASK);

constexpr char kRejectedByte = '~';
constexpr char kAnyLetter = '?';

// ---- The pattern search ----

/// By the low seven bits of the byte.
bool SurroundsPattern(char byte) {
    // The tilde is missing on purpose: it stands for an unread letter and must stay in the core,
    // so "(~at)" gives the core "~at". Because the high bit is dropped, the byte 0xA8 counts as
    // "(".
    constexpr std::string_view kPunctuation = "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}";
    return kPunctuation.find(static_cast<char>(byte & 0x7F)) != kPunctuation.npos;
}

/// In a pattern and its matches the two bytes have exchanged their meanings.
std::string AsPattern(std::string_view word) {
    std::string pattern(word);
    // "c~t" becomes "c?t", and a question mark that was really read becomes a tilde, so that it
    // does not act as a wildcard.
    for (char& byte : pattern) byte = byte == kRejectedByte ? kAnyLetter : byte == kAnyLetter ? kRejectedByte : byte;
    return pattern;
}

/// The word with its unread letters filled in, when they are fewer than half.
std::optional<std::string> SearchByPattern(SpellEngine& engine, std::string_view word) {
    const SplitWord parts = SplitPunctuation(word, SurroundsPattern);
    const std::string pattern = AsPattern(parts.core);
    // The half is rounded down: one unread letter of four passes, but one of three does not, nor
    // two of five. An empty core also stops here, as 0 is not below 0.
    if (std::ranges::count(pattern, kAnyLetter) >= std::ssize(pattern) / 2) return std::nullopt;

    std::optional<std::string> match = engine.FirstMatch(pattern);
    for (size_t i = 0; match && i < std::min(pattern.size(), match->size()); ++i) {
        if (pattern[i] != kAnyLetter && pattern[i] != (*match)[i]) match = engine.NextMatch();
    }
    // CorrectByPattern compares the answer with the word byte by byte, so a match of another
    // length cannot be used.
    if (!match || match->size() != pattern.size()) return std::nullopt;
    // Undoes the exchange of AsPattern for a question mark that was really read.
    std::ranges::replace(*match, kRejectedByte, kAnyLetter);
    return std::string(parts.leading).append(*match).append(parts.trailing);
}

// ---- The walk ----

void ChangeCode(tagLETTER& letter, WCHAR code) {
    letter.code = code;
    letter.info |= TAV_INFO_CHANGED_BY_SPELLING;
}

// Goes through the page's letters word by word. The word is judged on copies, word_ and text_,
// while marks and corrections go to the page itself. The place of the word is kept as indexes, and
// the letters are fetched anew where needed, because a correction can insert or delete one.
class PageSpeller {
public:
    PageSpeller(SpellInstance& instance, CImage& image, SpellCounters& counters)
        : instance_(instance), engine_(instance.Engine()), image_(image), counters_(counters) {}

    tagTAVERR Run() {
        if (image_.Letters().empty()) return TAV_OK;
        // The size is read again for every word and the next start is taken from end_, which
        // MergeWithNext and SplitOff adjust when they change the number of letters.
        for (; start_ < image_.Letters().size(); start_ = end_) {
            TakeWord();
            // A callback that stops the work is no error: words already done keep their
            // corrections, and this one is not counted.
            if (!ReportProgress()) return TAV_OK;
            ++counters_.words;
            if (const tagTAVERR error = SpellWordInWork()) return error;
        }
        Report(100);
        return TAV_OK;
    }

private:
    void TakeWord() {
        const std::span<const tagLETTER> page = image_.Letters();
        word_.clear();
        std::u16string codes;
        end_ = start_;
        // At least one letter is taken, whatever it is, so the walk moves forward.
        do {
            tagLETTER& letter = word_.emplace_back(page[end_++]);
            // Changed in the copy and not on the page. IsWordRejected leaves soft hyphens out, so
            // "exam-" and "ple" on the next line are checked as "example".
            if (letter.code == CHR_HYPHEN && EndsLine(letter)) letter.code = CHR_SOFT_HYPHEN;
            codes += letter.code;
        } while (!EndsWord(word_.back()) && word_.size() < kLongestWord && end_ < page.size());
        text_ = engine_.FromCodes(codes);
        // The first letter's zone decides the checks and corrections for the whole word.
        zoneIndex_ = word_.front().zone;
    }

    /// These two answer whether to go on.
    bool Report(int percent) {
        tagPROGRESSMONITOR progress{TAV_PROCESS_SPELLING, lastPercent_ = percent, {}};
        const LPCALLBACKFN callback = SpellState().progress;
        return !callback || callback(&progress) == TAV_OK;
    }

    bool ReportProgress() {
        // Stays below 100 even for the last word: with 200 letters it is 199 * 100 / 200 = 99. The
        // 100 is left for the end of Run.
        const int percent = static_cast<int>((end_ - 1) * 100 / image_.Letters().size());
        // After a report of 10 the callback is next asked at 15 or more; in between the answer is
        // to go on.
        return percent < lastPercent_ + kPercentPerReport || Report(percent);
    }

    tagTAVERR SpellWordInWork() {
        const bool rejected = IsWordRejected();
        // The mark is set before any correction is tried, so it stays on a word for which none is
        // found. A successful correction takes it away again.
        MarkRejected(rejected);
        if (!rejected || !MayCorrect()) return TAV_OK;
        // A word with unread letters gets the pattern search and nothing else. For other words the
        // table is tried only if the letters' own alternatives gave nothing.
        if (HasUnreadLetter()) {
            CorrectByPattern();
            return TAV_OK;
        }
        return CorrectByAlternatives() ? TAV_OK : CorrectByConfusions();
    }

    std::span<tagLETTER> WordOnPage() const { return image_.Letters().subspan(start_, end_ - start_); }
    bool ZoneExists() const { return zoneIndex_ < image_.ZoneCount(); }
    const CZone& Zone() const { return image_.Zone(zoneIndex_); }
    bool HasUnreadLetter() const { return std::ranges::any_of(word_, IsRejected); }

    void MarkRejected(bool rejected) {
        // Sets or clears the bit, so a mark from an earlier stage disappears from a word that
        // passes here.
        for (tagLETTER& letter : WordOnPage()) SetBits(letter.doubt, TAV_DOUBT_SUSPECT_WORD, rejected);
    }

    bool IsWordRejected() {
        if (!ZoneExists() || !(Zone().reserved & ZONE_SPELL_CHECK)) return false;
        // Such a word is rejected without asking the instance.
        if (HasUnreadLetter()) return true;
        // In a zone limited to suspects, a word without that mark passes unchecked. The mark is
        // read from the copy, which was made before MarkRejected touches the page.
        if ((Zone().reserved & ZONE_SPELL_SUSPECTS_ONLY) && !InSuspectWord(word_.front())) return false;
        std::u16string undivided = text_.codes;
        std::erase(undivided, CHR_SOFT_HYPHEN);
        Verdict verdict;
        const tagTAVERR result = instance_.CheckInZone(image_.Handle(), zoneIndex_, undivided, verdict);
        // A check that fails counts as a rejection; the verdict is then not read.
        return result != TAV_OK || verdict == CW_REJECTED || verdict == CW_NOT_FOUND;
    }

    bool StartsSentence() const {
        constexpr std::string_view kSentenceEnds = ".!?";
        // The letter just before the word decides. The first word of the page has none and does
        // not count as the start of a sentence.
        return start_ > 0 &&
               kSentenceEnds.find(engine_.ByteOf(image_.Letters()[start_ - 1].code)) != kSentenceEnds.npos;
    }

    /// A capitalised word is taken for a name, unless there is another reason for its capital.
    bool MayCorrect() const {
        if (!ZoneExists() || !(Zone().reserved & ZONE_SPELL_CORRECT) || (Zone().chk_control & CHK_NO_CORRECTION))
            return false;
        // German writes its nouns with a capital, so there a capital is no sign of a name.
        // Elsewhere "Smith" in mid-sentence is left alone unless the zone asks for capitalised
        // words too.
        return !ChrIsUpper(word_.front().code) || engine_.Language() == LANG_GERMAN ||
               (Zone().chk_control & CHK_CORRECT_CAPITALISED) || StartsSentence();
    }

    // ---- Corrections that keep the length ----

    void CorrectByPattern() {
        const std::optional<std::string> bytes =
            engine_.IsPresent() ? SearchByPattern(engine_, text_.bytes) : std::nullopt;
        if (!bytes) return;
        // A byte may be a substitute, so only those that have changed are converted back.
        std::u16string codes = text_.codes;
        // Relies on one byte for each code: the same index must mean the same letter in the codes,
        // the bytes and the answer of SearchByPattern.
        for (size_t i = 0; i < codes.size(); ++i) {
            if ((*bytes)[i] != text_.bytes[i]) codes[i] = engine_.CodeOf((*bytes)[i]);
        }
        Rewrite(codes);
        ++counters_.byPatterns;
    }

    bool CorrectByAlternatives() {
        AlternativeWalk walk(word_, Zone().charSetMask);
        if (!instance_.FindAccepted(walk, image_.Handle(), zoneIndex_)) return false;
        // The walk still stands at the accepted candidate when FindAccepted returns, so no copy
        // has to be handed back.
        Rewrite(walk.Candidate());
        ++counters_.byAlternatives;
        return true;
    }

    void Rewrite(std::u16string_view codes) {
        MarkRejected(false);
        const std::span<tagLETTER> letters = WordOnPage();
        for (size_t i = 0; i < letters.size(); ++i) {
            // Untouched letters are skipped, so they do not get the mark of a changed one.
            if (codes[i] == text_.codes[i]) continue;
            // Soft hyphens belong to the copy; on the page the letter is an ordinary hyphen, and
            // it gets no mark of a change.
            if (codes[i] == CHR_SOFT_HYPHEN) {
                letters[i].code = CHR_HYPHEN;
            } else {
                ChangeCode(letters[i], codes[i]);
            }
        }
    }

    // ---- Corrections from the confusion table ----

    tagTAVERR CorrectByConfusions() {
        if (!ZoneExists()) return TAV_OK;  // The zone's callback may have deleted it.
        ConfusionWalk walk(SpellState().confusions, engine_, text_.bytes, Zone());
        if (!instance_.FindAccepted(walk, image_.Handle(), zoneIndex_)) return TAV_OK;
        ++counters_.byConfusions;
        MarkRejected(false);
        // False means that the image could not insert or delete a letter, and the error is then
        // taken from the one last recorded.
        return Substitute(walk.Change()) ? TAV_OK : TavGetLastError(nullptr, nullptr, 0);
    }

    bool Substitute(const Substitution& change) {
        const size_t index = start_ + change.position;
        const std::span<tagLETTER> page = image_.Letters();
        // The position counts from the start of the word. The first letter takes the first new
        // code in every case, and the lengths decide the rest: "rn" to "m" merges, "m" to "rn"
        // splits, and two for two changes the second letter as well.
        ChangeCode(page[index], change.replacement.front());
        if (change.sourceLength > change.replacement.size()) return MergeWithNext(index);
        if (change.sourceLength < change.replacement.size()) return SplitOff(index, change.replacement.back());
        if (change.sourceLength == 2) {
            ChangeCode(page[index + 1], change.replacement.back());
            page[index + 1].doubt = page[index].doubt;
        }
        return true;
    }

    /// In these two the ends of the word, the line and so on stay with what is now the last letter.
    bool MergeWithNext(size_t index) {
        tagLETTER& letter = image_.Letters()[index];
        const tagLETTER& next = image_.Letters()[index + 1];
        SetBox(letter, Union(Box(letter), Box(next)));
        // Has to come before the deletion: if the second letter ended the word or the line, that
        // would be lost with it and the word would run into the next.
        letter.layout |= next.layout & kEndBits;
        // Keeps the next word's start right: a word at 10 to 14 now ends at 13, where the
        // following letter has moved.
        --end_;
        return image_.DeleteLetter(static_cast<LONG>(index + 1)) != nullptr;
    }

    bool SplitOff(size_t index, WCHAR code) {
        // A copy and not a reference, as it is changed while the first letter stays as it is. It
        // takes over the box and the other fields of the letter that is split.
        tagLETTER second = image_.Letters()[index];
        second.code = code;
        second.spaces = 0;
        // The second letter keeps the end bits and loses the leader bits, which stay with the
        // first.
        second.layout &= kEndBits;
        if (!image_.InsertLetter(static_cast<LONG>(index + 1), &second)) return false;
        // Done after the insertion succeeded, so a failure leaves the first letter with its ends.
        // The letter is fetched again, since the insertion may have moved the page's letters.
        SetBits(image_.Letters()[index].layout, kEndBits, false);
        ++end_;
        return true;
    }

    SpellInstance& instance_;
    SpellEngine& engine_;
    CImage& image_;
    SpellCounters& counters_;
    int lastPercent_ = 0;

    // The word in work:
    size_t start_ = 0, end_ = 0;   ///< its place among the page's letters
    std::vector<tagLETTER> word_;  ///< a copy, in which a hyphen that ends a line is a soft one
    SpellWord text_;
    int zoneIndex_ = 0;
};

tagTAVERR GetLetters(HIMG image, std::span<tagLETTER>& letters) {
    tagLETTER* first = nullptr;
    LONG count = 0;
    const tagTAVERR result = ImgGetText(image, &first, &count);
    // Count and pointer start as 0 and null, so the span is empty if ImgGetText sets neither.
    letters = {first, static_cast<size_t>(count)};
    return result;
}

void RunFinalPass(HIMG image) {
    // The letters are asked for again, because the corrections may have changed their number. If
    // that fails the pass is left out without an error.
    std::span<tagLETTER> letters;
    if (GetLetters(image, letters) == TAV_OK)
        MarkSuspiciousLetters(letters, SpellState().suspicionLevel, SpellState().enabled);
}

}  // namespace

tagTAVERR SpellAll(HIMG image) {
    SpellGlobals& state = SpellState();
    // Reset before anything can fail, so the counters never describe an earlier page.
    state.lastPage = {};
    if (!state.enabled) {
        // The marking of suspicious letters takes place with spelling turned off too.
        RunFinalPass(image);
        return TAV_OK;
    }
    HSPELL spell;
    if (const tagTAVERR error = SpellLangInit(state.language, &spell)) {
        TavSetError(TAV_ERR_SPELL_LANGUAGE, LANG_NONE, "");
        return error;
    }
    const ScopeExit close([&] { SpellLangClose(spell); });
    const tagTAVERR result = OnInstance(spell, [&](SpellInstance& instance) {
        std::span<tagLETTER> letters;
        // Comes before CheckHandle, whose answer is used without a test: a bad image has to be
        // turned away by the error here.
        if (const tagTAVERR error = GetLetters(image, letters)) return error;
        return PageSpeller(instance, *CImage::CheckHandle(image), state.lastPage).Run();
    });
    // Runs after a failed check too, and the caller still gets the result of the check.
    RunFinalPass(image);
    return result;
}

tagTAVERR SpellGetCorrWordNum(int* total, int* byAlternatives, int* byConfusions, int* byPatterns) {
    const SpellCounters& counters = SpellState().lastPage;
    Deliver(byAlternatives, counters.byAlternatives);
    Deliver(byConfusions, counters.byConfusions);
    Deliver(byPatterns, counters.byPatterns);
    // A corrected word adds to one counter only, as SpellWordInWork stops at the first way that
    // works, so the sum is the number of corrected words.
    return Deliver(total, counters.byAlternatives + counters.byConfusions + counters.byPatterns);
}

tagTAVERR SpellGetWordNum(int* count) { return Deliver(count, SpellState().lastPage.words); }

tagTAVERR SpellGetRejectWordNum(HIMG image, int* count) {
    Deliver(count, 0);
    int languageAnalysis = 0;
    OcrGetLA(&languageAnalysis);
    // With both language analysis and spelling off the answer is 0, and marks that may be on the
    // letters are not looked at.
    if (!languageAnalysis && !SpellState().enabled) return TAV_OK;
    std::span<tagLETTER> letters;
    if (const tagTAVERR error = GetLetters(image, letters)) return error;
    // A word carries its mark on all its letters, so counting the last letter alone counts the
    // word once.
    const auto endsRejectedWord = [](const tagLETTER& letter) { return EndsWord(letter) && InSuspectWord(letter); };
    return Deliver(count, static_cast<int>(std::ranges::count_if(letters, endsRejectedWord)));
}
