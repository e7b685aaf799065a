/*
 * Produces spelling candidates for a recognized word, one per call of Next. AlternativeWalk puts
 * the recognizer's other readings in place of letters, first one change at a time and then more.
 * ConfusionWalk replaces one or two neighbouring characters by an entry of the confusion table,
 * with a single change per candidate. Both start each candidate from the unchanged word.
 */
#include "language/spelling/correction_candidates.h"

#include <tav/charset.h>

#include <algorithm>

namespace tav {
namespace {

// A word of 9 letters may get 9 / 4 + 1 = 3 changes, unless kMostChanges is lower.
constexpr size_t kLettersPerChange = 4;

bool IsInCharSet(WCHAR code, DWORD mask) {
    uint32_t sets = 0;
    return ChrIsChrenabledInSet(code, &sets) == TAV_OK && (sets & mask);
}

constexpr bool IsReading(WCHAR alternative) { return alternative != 0 && alternative != CHR_REJECTED; }

}  // namespace

// ---- Alternatives ----

AlternativeWalk::AlternativeWalk(std::span<const tagLETTER> letters, DWORD charSetMask)
    : mostChanges_(std::min(letters.size() / kLettersPerChange + 1, kMostChanges)) {
    for (const tagLETTER& letter : letters) {
        const WCHAR first = letter.alternatives[0], second = letter.alternatives[1];
        if (IsReading(first) && IsInCharSet(first, charSetMask)) {
            // The position is taken before the letter is appended, which makes it the letter's own
            // index. Options are thus sorted by position, as the binary search in PickEarliestFrom
            // requires. A second reading counts only where the first was admitted.
            options_.push_back({word_.size(), first});
            if (IsReading(second)) options_.push_back({word_.size(), second});
        }
        word_ += letter.code;
    }
}

bool AlternativeWalk::Next() {
    if (!Advance()) {
        changes_ = mostChanges_ = 0;  // so that the walk stays at its end
        return false;
    }
    candidate_ = word_;
    for (const size_t pick : std::span(picks_).first(changes_))
        candidate_[options_[pick].position] = options_[pick].code;
    return true;
}

/// Counts like an odometer. When all picks have run out, it starts again with one more.
bool AlternativeWalk::Advance() {
    for (size_t i = changes_; i-- > 0;) {
        if (++picks_[i] < options_.size() && PickEarliestFrom(i + 1)) return true;
    }
    return ++changes_ <= mostChanges_ && PickEarliestFrom(0);
}

bool AlternativeWalk::PickEarliestFrom(size_t first) {
    for (size_t i = first; i < changes_; ++i) {
        // Each pick starts at a later letter than the one before, so no letter is changed twice.
        // Too few letters left means failure.
        const size_t position = i == 0 ? 0 : options_[picks_[i - 1]].position + 1;
        picks_[i] = std::ranges::lower_bound(options_, position, {}, &Option::position) - options_.begin();
        if (picks_[i] == options_.size()) return false;
    }
    return true;
}

// ---- Confusions ----

ConfusionWalk::ConfusionWalk(const ConfusionTable& table, const SpellEngine& engine, std::string_view bytes,
                             const CZone& zone)
    : table_(table),
      engine_(engine),
      word_(engine.FromBytes(bytes)),
      module_(zone.rm),
      charSetMask_(zone.charSetMask) {}

bool ConfusionWalk::Next() {
    // Tries the single character at each position, then the pair that starts there: "abc" gives
    // the sources a, ab, b, bc, c. The position stays at the end afterwards, so further calls
    // return false too.
    while (change_.position < word_.codes.size()) {
        if (TakeNextReplacement()) {
            candidate_ = word_.codes;
            candidate_.replace(change_.position, change_.sourceLength, change_.replacement);
            return true;
        }
        nextReplacement_ = 0;
        const bool pairFollows = change_.sourceLength == 1 && change_.position + 1 < word_.codes.size();
        change_.sourceLength = pairFollows ? 2 : 1;
        if (!pairFollows) ++change_.position;
    }
    return false;
}

/// A replacement outside the character set ends its list.
bool ConfusionWalk::TakeNextReplacement() {
    // The source is looked up in Unicode but replaced in the internal codes, so both forms of the
    // word must have the same positions.
    const auto replacements =
        table_.ReplacementsOf(word_.unicode.substr(change_.position, change_.sourceLength), module_);
    if (nextReplacement_ == replacements.size()) return false;
    change_.replacement.clear();
    for (const WCHAR unicode : replacements[nextReplacement_++]) {
        const WCHAR code = U2I(unicode);
        if (!IsInCharSet(code, charSetMask_)) return false;
        // Passing through the engine's byte brings each character to the code that the engine has
        // for it.
        change_.replacement += engine_.CodeOf(engine_.ByteOf(code));
    }
    return true;
}

}  // namespace tav
