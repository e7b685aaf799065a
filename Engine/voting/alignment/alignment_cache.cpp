/*
 * Keeps the alignments of pairs of results so that they need not be calculated again, at most
 * eight at a time with the most recently requested in front. getSynch finds or builds one,
 * linkSynch takes ownership of an alignment, and unlinkSynch hands it back. associate uses a kept
 * alignment to note each engine's differing readings in the objects of the other.
 */
#include <tav/vote_sync.hpp>

namespace {

constexpr size_t kSlots = 8;

}  // namespace

/// The number of filled slots when the pair is not kept.
size_t CVSynchManager::SlotOf(const CVoteRes* a, const CVoteRes* b) const {
    // Either order matches, so the caller must not assume that its first argument is on the first
    // side.
    const auto isOfPair = [&](const auto& sync) {
        const CVoteRes* first = sync->GetResult(VOTE_SIDE_FIRST);
        const CVoteRes* second = sync->GetResult(VOTE_SIDE_SECOND);
        return (first == a && second == b) || (first == b && second == a);
    };
    return std::ranges::find_if(slots_, isOfPair) - slots_.begin();
}

bool CVSynchManager::isSynch(const CVoteRes* a, const CVoteRes* b) const { return SlotOf(a, b) < slots_.size(); }

// The reference holds until the alignment is unlinked, replaced or pushed out by newer pairs.
const CVoteSync& CVSynchManager::getSynch(const CVoteRes* a, const CVoteRes* b) {
    if (const size_t slot = SlotOf(a, b); slot < slots_.size()) {
        // With slots A B C D and a hit on C the order becomes C A B D.
        std::rotate(slots_.begin(), slots_.begin() + slot, slots_.begin() + slot + 1);
    } else {
        auto sync = std::make_unique<CVoteSync>();
        sync->Syncronize(a, b);
        sync->Differ();
        linkSynch(sync.release());
    }
    return *slots_.front();
}

void CVSynchManager::linkSynch(const CVoteSync* sync) {
    if (!sync) throw VOTE_POINTER_INVALID;
    // If this very alignment is already kept, its slot must let go first, or two owners would
    // delete it.
    unlinkSynch(sync);
    std::unique_ptr<const CVoteSync> owned(sync);
    if (const size_t slot = SlotOf(sync->GetResult(VOTE_SIDE_FIRST), sync->GetResult(VOTE_SIDE_SECOND));
        slot < slots_.size()) {
        // An older alignment of the same pair is destroyed, which also makes the room for the new
        // one.
        slots_.erase(slots_.begin() + slot);
    } else if (slots_.size() == kSlots) {
        slots_.pop_back();
    }
    slots_.insert(slots_.begin(), std::move(owned));
}

const CVoteSync* CVSynchManager::unlinkSynch(const CVoteSync* sync) {
    const auto slot = std::ranges::find_if(slots_, [sync](const auto& kept) { return kept.get() == sync; });
    if (slot == slots_.end()) return nullptr;
    // Releasing before the erase keeps the alignment alive; from here on it belongs to the caller.
    const CVoteSync* released = slot->release();
    slots_.erase(slot);
    return released;
}

// Does nothing for a pair without a kept alignment; none is built here.
void CVSynchManager::associate(CVoteRes* a, CVoteRes* b) {
    const size_t slot = SlotOf(a, b);
    if (slot == slots_.size()) return;
    assoc_letters(a, *slots_[slot]);
    assoc_letters(b, *slots_[slot]);
}

void CVSynchManager::assoc_letters(CVoteRes* result, const CVoteSync& sync) {
    const CVoteRes* other = nullptr;
    const CVSyncArray& links = sync.GetArray(result, &other);
    for (UINT index = 0; index < result->GetObjNum(); ++index) {
        CVoteObj& object = (*result)[index];
        const VoteList list =
            object.List(VOTE_LIST_FIRST_RIVAL).empty() ? VOTE_LIST_FIRST_RIVAL : VOTE_LIST_SECOND_RIVAL;
        // The reading goes to the first empty list of the two, and an object with both filled is
        // left alone.
        if (!object.List(list).empty() || links.GetSyncNum(index) != 1) continue;
        std::u16string rival(other->Text(*links.GetFirstItem(index)));
        if (rival == result->Text(index)) continue;
        // A shorter reading is filled up with zero codes: m against the two codes of rn becomes m
        // and one 0. A longer one keeps its length.
        rival.resize(std::max<size_t>(rival.size(), result->CodeCount(index)));
        object.SetList(list, rival);
    }
}
