// The two sources of other readings of a rejected word. Each is a walk that makes one candidate at a time, and keeps to
// the characters of the zone's character set.
#pragma once

#include <tav/letter.h>

#include <array>
#include <span>
#include <string>
#include <tav/zone.hpp>
#include <vector>

#include "language/spelling/confusion_table.h"
#include "language/spelling/spell_engine.h"

namespace tav {

/// Puts the engine's alternatives in place of one letter, then of two, then of three; from the left, and the first
/// alternative before the second.
class AlternativeWalk {
public:
    AlternativeWalk() = default;
    AlternativeWalk(std::span<const tagLETTER> letters, DWORD charSetMask);

    bool Next();
    /// In internal codes.
    const std::u16string& Candidate() const { return candidate_; }

private:
    static constexpr size_t kMostChanges = 3;

    struct Option {
        size_t position;
        WCHAR code;
    };

    bool Advance();
    bool PickEarliestFrom(size_t first);

    std::u16string word_;
    std::u16string candidate_;
    std::vector<Option> options_;
    std::array<size_t, kMostChanges> picks_{};  ///< indexes of options, at ascending positions
    size_t changes_ = 0;
    size_t mostChanges_ = 0;
};

/// A replacement of one or two letters by one or two others.
struct Substitution {
    size_t position = 0;
    size_t sourceLength = 1;
    std::u16string replacement;  ///< internal codes
};

/// Makes one substitution of the confusion table at a time; from the left, and of one letter before two.
class ConfusionWalk {
public:
    ConfusionWalk(const ConfusionTable& table, const SpellEngine& engine, std::string_view bytes, const CZone& zone);

    bool Next();
    /// In internal codes.
    const std::u16string& Candidate() const { return candidate_; }
    const Substitution& Change() const { return change_; }

private:
    bool TakeNextReplacement();

    const ConfusionTable& table_;
    const SpellEngine& engine_;
    const SpellWord word_;
    const int module_;
    const DWORD charSetMask_;
    Substitution change_;
    size_t nextReplacement_ = 0;
    std::u16string candidate_;
};

}  // namespace tav
