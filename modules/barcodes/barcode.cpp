// The barcode engine. Each symbol becomes one line, whose characters share out its width.
#include <tav/codepages.h>
#include <tav/engine_module.h>

#include <tav/letter.hpp>
#include <utility>

#include "barcodes/decoder.h"
#include "support/delivery.h"

using namespace tav::engine;

namespace {

// Null until BarSetCallback is called. Like the two variables below, it outlives a call, so what
// is set once holds for every later BarRecognize.
LPCALLBACKFN progressCallback = nullptr;
// Starts with no bit set: until BarSetEnabled turns types on, only FM_BARCODE_2D zones can yield
// symbols.
BarcodeTypes enabledTypes;
BAR_TYPE lastType = BAR_EAN;

std::vector<tagLETTER> LettersOf(const Barcode& barcode, int zone, const Page& page) {
    // A damaged symbol has empty text; the one reject character stands in for it, so that it still
    // gives a letter, as wide as the whole symbol.
    const std::u16string text = barcode.isDamaged ? std::u16string(1, CHR_UNICODE_REJECTED) : barcode.text;
    const int count = static_cast<int>(text.size());
    std::vector<tagLETTER> letters;
    BYTE spaces = 0;
    for (int i = 0; i < count; ++i) {
        // A blank makes no letter but keeps its share of the width, and is counted in the next
        // letter's spaces.
        if (text[i] == ' ') {
            ++spaces;
            continue;
        }
        Box box = barcode.box;
        // Multiplying before dividing makes neighbours meet without gaps: a width of 100 for 3
        // characters gives 0-33, 33-66 and 66-100.
        box.left += barcode.box.Width() * i / count;
        box.right = barcode.box.left + barcode.box.Width() * (i + 1) / count;
        // A character for which U2I gives zero is kept as a reject, with uncertainty 100.
        const WCHAR code = U2I(text[i]);
        tagLETTER& letter = letters.emplace_back(MakeLetter(code ? code : WCHAR{CHR_REJECTED}, box, zone, page));
        letter.spaces = std::exchange(spaces, 0);
        letter.alternatives[0] = static_cast<WCHAR>(barcode.type);
        tav::SetUncertainty(letter, tav::IsRejected(letter) ? 100 : 0);
        tav::SetEngine(letter, RM_BARCODE);
    }
    return letters;
}

/// A zone that is said to hold a 2-D symbol is searched for one, whichever types are enabled.
BarcodeTypes TypesFor(const PageZone& zone) {
    return zone.method == FM_BARCODE_2D ? BarcodeTypes().set(BAR_2D) : enabledTypes;
}

tagTAVERR ReadZones(const Page& page, Delivery& delivery) {
    bool anyRead = false, anyDamaged = false;
    for (std::size_t i = 0; i < page.zones.size(); ++i) {
        if (const tagTAVERR cancelled = delivery.Report(i, page.zones.size())) return cancelled;
        for (const Barcode& barcode : DecodeBarcodes(page.zones[i].ink, TypesFor(page.zones[i]))) {
            (barcode.isDamaged ? anyDamaged : anyRead) = true;
            // Damaged symbols count too, and a page without symbols leaves the earlier value.
            lastType = barcode.type;
            std::vector<tagLETTER> letters = LettersOf(barcode, page.zones[i].index, page);
            if (const tagTAVERR refusal = delivery.Line(letters)) return refusal;
        }
    }
    // One damaged symbol outweighs any number of good ones, though all their lines have been
    // delivered by now.
    if (anyDamaged) return TAV_WARN_BAD_BARCODE;
    return anyRead || page.zones.empty() ? TAV_OK : TAV_WARN_NO_BARCODE;
}

}  // namespace

tagTAVERR BarInit() { return TAV_OK; }
tagTAVERR BarQuit() { return TAV_OK; }
int BarGetVer() { return kModuleVersion; }

tagTAVERR BarSetCallback(LPCALLBACKFN progress) {
    progressCallback = progress;
    return TAV_OK;
}

tagTAVERR BarSetEnabled(const BAR_ENA enabled[BAR_TYPE_COUNT]) {
    for (int type = 0; type < BAR_TYPE_COUNT; ++type) enabledTypes[type] = enabled[type];
    return TAV_OK;
}

tagTAVERR BarGetEnabled(BAR_ENA enabled[BAR_TYPE_COUNT]) {
    for (int type = 0; type < BAR_TYPE_COUNT; ++type) enabled[type] = enabledTypes[type];
    return TAV_OK;
}

tagTAVERR BarGetLastType(BAR_TYPE* type) {
    *type = lastType;
    return TAV_OK;
}

tagTAVERR BarRecognize(HIMG image, STATISTIC* statistics, TAV_LETTER_CALLBACK deliver) {
    Page page;
    if (const tagTAVERR error = CopyPage(image, ZonesOf(RM_BARCODE), page)) return error;
    Delivery delivery(deliver, progressCallback);
    const tagTAVERR result = ReadZones(page, delivery);
    // Reached after a cancellation or refusal as well, but not when CopyPage fails.
    delivery.AddTo(*statistics);
    return result;
}
