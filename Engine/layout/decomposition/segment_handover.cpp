/*
 * Keeps one set of copies for the whole process, taken from a decomposition, until a client
 * fetches it. SetBeloves() must have switched this on before the decomposition runs, or
 * CopyForGetSegm() does nothing. GetSegm() moves the set out under the same mutex, so a second
 * call without a new decomposition between gives zero counts and null pointers.
 */
#include "layout/decomposition/segment_handover.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <tav/decomposition.hpp>
#include <tav/diagnostics.hpp>
#include <utility>

#include "layout/decomposition/decomp.h"

namespace tav {
namespace {

// Owns an array until HandOver() passes it to the client. The count is nonzero only while there is
// an array to go with it.
template <class Item>
class ClientArray {
public:
    /// Stays empty, and gives false, when memory runs out.
    bool Fill(const std::vector<Item>& items) {
        if (items.empty()) return true;
        items_ = CopyArray(items.data(), items.size());
        count_ = items_ ? std::ssize(items) : 0;
        return items_ != nullptr;
    }

    void HandOver(int* count, Item** items) {
        if (count) *count = count_;
        // Without a place for the pointer the array is not released, and is freed together with
        // its owner.
        if (items) *items = items_.release();
    }

private:
    DiagPtr<Item[]> items_;
    int count_ = 0;
};

// The two rule lists describe the same rules: once with the end points as found, once made exactly
// vertical or horizontal.
struct Copies {
    ClientArray<RECT> words;
    ClientArray<RECT> lines;
    ClientArray<tagTAVLINE> foundRules;
    ClientArray<tagTAVLINE> uprightRules;
    ClientArray<RECT> frames;
};

std::atomic<bool> wanted = false;
std::mutex copiesMutex;

/// Never destroyed: the allocator may be gone by then.
Copies& KeptCopies() {
    static Copies* const copies = new Copies;
    return *copies;
}

template <class Records>
std::vector<RECT> RectsOf(const Records& records) {
    std::vector<RECT> rects;
    for (const auto& record : records) rects.push_back(record.rect);
    return rects;
}

tagTAVLINE LineOf(const DECOMPRULE& rule, POINT start, POINT end) {
    return {start.x, start.y, end.x, end.y, TAV_LINE_RULE, {}, static_cast<WORD>(rule.thickness), TAV_LINE_SOLID};
}

}  // namespace

void CopyForGetSegm(const CDecomp& decomp) {
    if (!wanted) return;
    std::vector<tagTAVLINE> found;
    std::vector<tagTAVLINE> upright;
    // Fills both lists in step, so that an index means the same rule in each, with the vertical
    // rules first.
    const auto addRule = [&](const DECOMPRULE& rule, POINT uprightEnd) {
        found.push_back(LineOf(rule, {rule.x1, rule.y1}, {rule.x2, rule.y2}));
        upright.push_back(LineOf(rule, {rule.x, rule.y}, uprightEnd));
    };
    for (const DECOMPRULE& rule : decomp.verticalRules) addRule(rule, {rule.x, rule.Bottom()});
    for (const DECOMPRULE& rule : decomp.horizontalRules) addRule(rule, {rule.Right(), rule.y});

    const std::lock_guard lock(copiesMutex);
    // The old copies go first, so a failure below never leaves arrays of an earlier decomposition.
    Copies& copies = KeptCopies() = {};
    // Stops at the first array that cannot be allocated: those before it stay filled, and those
    // after it stay empty.
    if (copies.words.Fill(RectsOf(decomp.boxes)) && copies.lines.Fill(RectsOf(decomp.lines)) &&
        copies.foundRules.Fill(found) && copies.uprightRules.Fill(upright)) {
        copies.frames.Fill(RectsOf(decomp.frameBoxes));
    }
}

}  // namespace tav

void SetBeloves(int on) { tav::wanted = on != 0; }

void GetSegm(int* wordCount, RECT** words, int* lineCount, RECT** lines, int* frameCount, RECT** frames,
             int* foundRuleCount, tagTAVLINE** foundRules, int* uprightRuleCount, tagTAVLINE** uprightRules) {
    const std::lock_guard lock(tav::copiesMutex);
    // Leaves an empty set behind; whatever the client does not take is freed on return.
    tav::Copies copies = std::exchange(tav::KeptCopies(), {});
    copies.words.HandOver(wordCount, words);
    copies.lines.HandOver(lineCount, lines);
    copies.frames.HandOver(frameCount, frames);
    copies.foundRules.HandOver(foundRuleCount, foundRules);
    copies.uprightRules.HandOver(uprightRuleCount, uprightRules);
}
