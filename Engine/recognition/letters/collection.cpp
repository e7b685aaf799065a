// The letter callbacks of the engines and the plug-ins.
#include "recognition/letters/collection.h"

#include <tav/charset.h>

#include <tav/image.hpp>
#include <tav/letter.hpp>
#include <utility>

#include "platform/stop.h"
#include "recognition/letters/unicode_letters.h"
#include "recognition/manager/ocr_data.h"

using namespace tav;

namespace {

// Zones count from 0, so a number equal to the zone count is already outside. Without an image
// there is nothing to check against, and no letter is refused.
bool LacksZone(const CImage* image, const tagLETTER& letter) { return image && letter.zone >= image->ZoneCount(); }

// A letter passes when at least one set that contains its code is also in the zone's mask. A code
// found in no set leaves `sets` at 0 and is marked.
void MarkIfOutsideCharSet(tagLETTER& letter, const CZone& zone) {
    uint32_t sets = 0;
    ChrIsChrenabledInSet(letter.code, &sets);
    if (!(sets & zone.charSetMask)) letter.marks |= TAV_MARK_OUTSIDE_FILTER;
}

/// From the pixels of the enlarged image that the engines read to those of the page.
void ScaleToPage(tagLETTER& letter, double factor) {
    // At 1 or below the boxes already count as page pixels. Above that, fractions are cut off:
    // with a factor of 2, a left edge of 301 becomes 150.
    if (factor <= 1) return;
    letter.left = static_cast<WORD>(letter.left / factor);
    letter.top = static_cast<WORD>(letter.top / factor);
    letter.width = static_cast<WORD>(letter.width / factor);
    letter.height = static_cast<WORD>(letter.height / factor);
    letter.baseline = static_cast<int16_t>(letter.baseline / factor);
}

// Takes the letter by value, so the engine's own stays unchanged. A plug-in's zone is translated
// first, because the checks and the character set lookup below need the page's numbering.
tagTAVERR Collect(tagLETTER letter) {
    if (IsStopRequested()) return TAV_ERR_CANCELLED;
    OCRGLOBALDATA& data = OcrData();
    const bool fromPlugIn = !data.plugInZones.empty();
    if (fromPlugIn) {
        if (letter.zone >= data.plugInZones.size()) return TAV_ERR_ZONE;
        letter.zone = static_cast<WORD>(data.plugInZones[letter.zone]);
    }
    if (LacksZone(data.imageForCharSets, letter) || LacksZone(data.imageInRecognition, letter)) return TAV_ERR_ZONE;

    if (data.imageForCharSets) MarkIfOutsideCharSet(letter, data.imageForCharSets->Zone(letter.zone));
    if (const CImage* page = data.imageInRecognition) {
        if (!fromPlugIn) ScaleToPage(letter, page->GetEnhancementFactor());
        // Compared after scaling, since the limits are in page pixels. Such a letter is dropped
        // without an error being returned.
        if (Right(letter) >= page->Width() || Bottom(letter) >= page->Height()) return TAV_OK;
    }
    return data.letters.Append(letter);
}

}  // namespace

CharSetMarking::CharSetMarking(CImage& image) { OcrData().imageForCharSets = &image; }

CharSetMarking::~CharSetMarking() {
    if (!IsStopRequested()) OcrData().imageForCharSets = nullptr;
}

PlugInNumbering::PlugInNumbering(std::vector<int> zones) { OcrData().plugInZones = std::move(zones); }

PlugInNumbering::~PlugInNumbering() {
    if (!IsStopRequested()) OcrData().plugInZones.clear();
}

tagTAVERR CollectLetters(tagLETTER* letter) { return letter ? Collect(*letter) : TAV_ERR_POINTER; }

tagTAVERR CollectLettersU(tagLETTER* letter) {
    if (!letter) return TAV_ERR_POINTER;
    // The conversion works on a copy, so the caller's letter keeps its Unicode code.
    tagLETTER converted = *letter;
    ConvertFromUnicode(converted);
    return Collect(converted);
}
