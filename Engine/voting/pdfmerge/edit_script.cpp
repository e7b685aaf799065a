/*
 * Walks two texts side by side and appends one mark per code to each script. Where the next codes
 * agree they are marked equal; where they differ, a cost search finds the nearest anchor, and the
 * stretch before it is compared again with a window one shorter. At window 1 the stretch is marked
 * as substitutions and insertions. Each round removes from both texts just what it has marked, so
 * the scripts stay as long as the texts.
 */
#include "voting/pdfmerge/edit_script.h"

#include <algorithm>

#include "platform/stop.h"

namespace tav::pdfmerge {
namespace {

using Text = std::u16string_view;

constexpr size_t kSubstitutionCost = 10;
constexpr size_t kInsertionCost = 11;

/// How many codes of each text lie before the next anchor.
struct Repair {
    size_t first;
    size_t second;
};

/// The cheapest way to an anchor; without one, all of both texts.
Repair ChooseRepair(Text first, Text second, size_t window) {
    const size_t longer = std::max(first.size(), second.size());
    const size_t shorter = std::min(first.size(), second.size());
    // Failure counts as `longer`, which costs at least as much as the starting best and so can
    // never be chosen.
    const auto distanceToAnchor = [&](Text text, Text other, size_t from) -> size_t {
        const int found = FindText(text.substr(from), other.substr(from, window));
        return found < 0 ? longer : found;
    };

    Repair best{first.size(), second.size()};
    size_t bestCost = kInsertionCost * longer;
    for (size_t paired = 0; paired + window <= shorter && kSubstitutionCost * paired <= bestCost; ++paired) {
        ThrowIfStopped();
        const size_t inFirst = distanceToAnchor(first, second, paired);
        const size_t inSecond = distanceToAnchor(second, first, paired);
        const size_t cost = kSubstitutionCost * paired + kInsertionCost * std::min(inFirst, inSecond);
        if (cost >= bestCost) continue;
        bestCost = cost;
        best = inFirst < inSecond ? Repair{paired + inFirst, paired} : Repair{paired, paired + inSecond};
    }
    return best;
}

// Lengths 3 and 1 give "sii" and "s".
void MarkUnequal(EditScripts& scripts, size_t firstLength, size_t secondLength) {
    const size_t paired = std::min(firstLength, secondLength);
    scripts.first.append(paired, kSubstitutedCode).append(firstLength - paired, kInsertedCode);
    scripts.second.append(paired, kSubstitutedCode).append(secondLength - paired, kInsertedCode);
}

}  // namespace

int FindText(Text text, Text pattern) {
    const size_t position = text.find(pattern);
    return position == text.npos ? -1 : static_cast<int>(position);
}

// With window 2, "abXcd" and "abcd" first match "ab". Then "cd" is found one code on in the first
// text at cost 11, so X alone goes to window 1 and is marked inserted. The scripts are "..i.." and
// "....". A window of 0 would remove nothing, and the loop would not end.
void DiffTexts(EditScripts& scripts, Text first, Text second, size_t window) {
    while (!first.empty() && !second.empty()) {
        const size_t length = std::min({window, first.size(), second.size()});
        Repair done{length, length};
        if (first.starts_with(second.substr(0, length))) {
            scripts.first.append(length, kEqualCode);
            scripts.second.append(length, kEqualCode);
        } else if (done = ChooseRepair(first, second, window); window > 1) {
            DiffTexts(scripts, first.substr(0, done.first), second.substr(0, done.second), window - 1);
        } else {
            MarkUnequal(scripts, done.first, done.second);
        }
        first.remove_prefix(done.first);
        second.remove_prefix(done.second);
    }
    MarkUnequal(scripts, first.size(), second.size());
}

}  // namespace tav::pdfmerge
