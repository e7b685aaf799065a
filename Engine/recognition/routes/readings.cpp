/*
 * Carries letters from the engines' callbacks to the final delivery. While a ZoneIsolation narrows
 * the page to one engine, the engine's callback appends to a buffer in the shared modules, which a
 * route then moves into a Reading. CanVote must have approved the readings before Vote gets them,
 * because Vote picks its call by their number alone. Deliver passes the outcome on.
 */
#include "recognition/routes/readings.h"

#include <tav/vote.h>
#include <tav/vote_routes.h>

#include <algorithm>

#include "recognition/manager/ocr_data.h"
#include "recognition/modules/module_objects.h"

namespace tav {
namespace {

tagTAVERR CollectInto(LetterBuffer& buffer, const tagLETTER* letter) {
    if (IsStopRequested()) return TAV_ERR_CANCELLED;  // the buffer may be the next page's by now
    return letter ? buffer.Append(*letter) : TAV_ERR_POINTER;
}

}  // namespace

ZoneIsolation::ZoneIsolation(CImage& image, tagRECOGNITIONMODULE route, tagRECOGNITIONMODULE engine, Restores restores)
    : image_(image) {
    // The snapshot puts the zones back in its own destructor. The list of modules then stays
    // empty, and the destructor below has nothing to do.
    if (restores == Restores::Zones) {
        snapshot_.emplace(image, ZoneKeeps::Learnt);
    } else {
        for (const CZone& zone : image.Zones()) modules_.push_back(zone.rm);
    }
    // Overwrites the modules, so the old ones must have been saved above.
    for (CZone& zone : image.Zones()) zone.rm = zone.rm == route ? engine : RM_NONE;
}

ZoneIsolation::~ZoneIsolation() {
    if (modules_.empty() || IsStopRequested()) return;
    // The number of zones may have changed during recognition, so only indexes that exist both in
    // the list and in the image are restored.
    const size_t count = std::min(modules_.size(), static_cast<size_t>(image_.ZoneCount()));
    for (size_t index = 0; index < count; ++index) image_.Zone(static_cast<int>(index)).rm = modules_[index];
}

bool CanVote(std::span<const Reading* const> readings) {
    const auto fits = [](const Reading* reading) { return reading->letters.Count() <= TAV_VOTE_MAX_LETTERS; };
    return readings.size() >= 2 && std::ranges::all_of(readings, fits);
}

Reading Vote(CImage& image, std::span<const Reading* const> readings) {
    const auto letters = [&](int index) { return readings[index]->letters.Letters().data(); };
    const auto count = [&](int index) { return readings[index]->letters.Count(); };
    void* const check = OcrData().checkHandle;
    tagLETTER* voted = nullptr;
    WORD votedCount = 0;
    // Any number other than three is voted as two, so a shorter list would be read past its end.
    const tagTAVERR result = readings.size() == 3 ? _VotePlusB(image.Handle(), check, letters(0), count(0), letters(1),
                                                               count(1), letters(2), count(2), &voted, &votedCount)
                                                  : _VotePlusA(image.Handle(), check, letters(0), count(0), letters(1),
                                                               count(1), &voted, &votedCount, 0, 0, 0, 0);
    // The voted letters get their owner before the check for a stop, which may throw.
    Reading reading{LetterBuffer::Adopt(voted, votedCount), result};
    ThrowIfStopped();
    return reading;
}

void MarkZonesAsVoted(CImage& image) {
    for (CZone& zone : image.Zones()) zone.reserved |= ZONE_SPELL_SUSPECTS_ONLY;
}

tagTAVERR Deliver(const LetterBuffer& letters, TAV_LETTER_CALLBACK deliver) {
    tagTAVERR firstRefusal = TAV_OK;
    for (tagLETTER& letter : letters.Letters()) {
        const tagTAVERR answer = deliver(&letter);
        // A refusal does not end the loop. The remaining letters are still offered, and later
        // refusals do not replace the first.
        if (firstRefusal == TAV_OK) firstRefusal = answer;
    }
    return firstRefusal;
}

}  // namespace tav

using namespace tav;

tagTAVERR GCollectLettersVote(tagLETTER* letter) { return CollectInto(Modules().voter.collected, letter); }

tagTAVERR GCollectLettersVote2(tagLETTER* letter) { return CollectInto(Modules().voter.collectedBeside, letter); }

tagTAVERR GCollectLettersDot(tagLETTER* letter) { return CollectInto(Modules().dotMatrix.collected, letter); }
