/*
 * Reads barcode zones with an outside kit that takes image files and gives back bytes. Recognize
 * opens one named work image, works out the options once for the page and then lets a ZoneReading
 * handle each matching zone in turn. That reading saves the zone to a temporary file, has the kit
 * load and search it, and turns each result into letters. The enabled types and the last type live
 * in the OBar object, the fax flag in OCore. The first failing zone ends the page, but the work
 * image is still freed.
 */
#include "recognition/modules/barcode_kit.h"

#include <tav/codepages.h>
#include <tav/image_ops.h>
#include <tav/images.h>

#include <algorithm>
#include <tav/image.hpp>
#include <tav/letter.hpp>

#include "platform/file.h"
#include "platform/rect.h"
#include "platform/trace.h"
#include "recognition/manager/ocr_data.h"
#include "recognition/modules/barcode.h"
#include "recognition/modules/barcode_kit_options.h"
#include "recognition/modules/core.h"
#include "recognition/run/silenced_progress.h"
#include "recognition/run/stopwatch.h"

namespace tav {
namespace {

constexpr int kKitVersion = 343;
constexpr const char* kWorkImage = "recimg";
constexpr int kBestQuality = 100;
constexpr BYTE kPointSize = 10;
// A partial read gets no box from the barcode data, so its letter takes this fixed size at the
// zone's top left corner.
constexpr SIZE kPartialReadSize = {1, 30};

tagTAVERR Failed(const char* call, tagTAVERR result) {
    TraceDetail("O2DBar::%s failed\n", call);
    return result;
}

// Ordinary barcode zones count too when they are assigned to this kit; HandOverOptions then
// chooses the types by the zone's fm.
bool IsKitZone(const tagZONE& zone) {
    return zone.rm == RM_BARCODE_2D && (zone.fm == FM_BARCODE_2D || zone.fm == FM_BARCODE);
}

/// Pushes a span back into its room, and cuts it when it is too long for that.
void FitInto(int room, int32_t& start, int32_t& length) {
    // The sum is made in 64 bits so that large values cannot overflow. With room 100, start 95 and
    // length 10 the sum is 105, so start becomes 90; with length 130 the span is cut to 100 and
    // starts at 0.
    if (int64_t{start} + length <= room) return;
    length = std::min(length, room);
    start = room - length;
}

// The kit saw only the saved zone, so its coordinates count from the zone's corner and are shifted
// to the page here. The barcode is taken by value: the fitting changes a copy, and each letter's
// box is worked out from the kit's own figures.
RECT BoxOnPage(FCS_BARCODE barcode, const RECT& zone) {
    FitInto(Height(zone), barcode.y, barcode.height);
    FitInto(Width(zone), barcode.x, barcode.width);
    const int left = zone.left + barcode.x, top = zone.top + barcode.y;
    return {left, top, left + barcode.width, top + barcode.height};
}

}  // namespace

/// The kit's work on one zone of the recognition image.
class O2DBar::ZoneReading {
public:
    ZoneReading(O2DBar& kit, CImage& page, int index, STATISTIC& statistics, TAV_LETTER_CALLBACK deliver)
        : kit_(kit),
          api_(kit.api_),
          page_(page),
          zone_(page.Zone(index)),
          index_(index),
          statistics_(statistics),
          deliver_(deliver) {}

    // The image must be loaded before the search, and the options set before it too, since
    // FcsReadBarCodes takes only some of them as arguments. A failure while fetching leaves the
    // letters already delivered with the client.
    tagTAVERR Run(const BarcodeKitOptions& options) {
        if (const tagTAVERR result = HandOverImage()) return result;
        if (const tagTAVERR result = HandOverOptions(options)) return result;
        int barcodes = 0, partialReads = 0;
        const auto read = [&] {
            return api_.FcsReadBarCodes(kWorkImage, options.maxBarcodes, options.minCharacters, options.fixedLength,
                                        options.minPartialCharacters, &barcodes, &partialReads);
        };
        if (kit_.Enter(read) != 0) return Failed("FcsReadBarCodes", TAV_ERR_GENERAL);

        // The kit numbers its results from 1, and counts barcodes and partial reads separately.
        for (int number = 1; number <= barcodes; ++number) {
            if (!Fetch(number, false)) return Failed("FcsGetBarCodeData", TAV_ERR_GENERAL);
            DeliverBarcode();
        }
        for (int number = 1; number <= partialReads; ++number) {
            if (!Fetch(number, true)) return Failed("FcsGetBarCodeData", TAV_ERR_GENERAL);
            DeliverPartialRead();
        }
        return TAV_OK;
    }

private:
    tagTAVERR HandOverImage() {
        // The file object stays in scope until the kit has loaded the image, so the path is still
        // valid for that call.
        TempFile file;
        if (file.Create("barimg", ".tif") != TAV_OK) return Failed("TavGetTmpPath", TAV_ERR_MODULE_START);
        if (SaveZone(file.Path()) != TAV_OK) return Failed("TavSaveImgArea", TAV_ERR_FILE_WRITE);
        const auto load = [&] { return api_.FcsLoadImage(kWorkImage, file.Path().c_str(), 0, 0, 1); };
        return kit_.Enter(load) == 0 ? TAV_OK : Failed("FcsLoadImage", TAV_ERR_FILE_READ);
    }

    tagTAVERR SaveZone(const std::string& path) {
        const SilencedProgress silence;
        return TavSaveImgArea(path.c_str(), FF_TIFG32, page_.Handle(), &zone_.rect, 0);
    }

    tagTAVERR HandOverOptions(const BarcodeKitOptions& options) {
        // A zone of FM_BARCODE_2D ignores the enabled types and searches for 2-D codes only.
        if (api_.FcsSelectBarCodeTypes(zone_.fm == FM_BARCODE_2D ? FCS_2D : options.types) != 0) {
            return Failed("FcsSelectBarCodeTypes", TAV_ERR_ARGUMENT);
        }
        // Without an order from the INI file this call is skipped, and the kit keeps the order it
        // has.
        if (const auto& order = options.searchOrder;
            order && api_.FcsSetBarCodeSearchOrder((*order)[0], (*order)[1], (*order)[2]) != 0) {
            return Failed("FcsSetBarCodeSearchOrder", TAV_ERR_ARGUMENT);
        }
        const char* switches = options.switches.empty() ? nullptr : options.switches.c_str();
        if (api_.FcsSetBarCodeMetrics(options.width, options.height, options.orientation, options.quality, switches)) {
            return Failed("FcsSetBarCodeMetrics", TAV_ERR_ARGUMENT);
        }
        return TAV_OK;
    }

    bool Fetch(int number, bool partial) {
        // Clearing the record first keeps the fields of the previous barcode from showing through
        // in this one.
        barcode_ = {};
        return api_.FcsGetBarCodeData(kWorkImage, number, partial, data_, &barcode_) == 0;
    }

    tagLETTER NewLetter(const RECT& box, int quality) const {
        tagLETTER letter{};
        SetBox(letter, box);
        letter.baseline = static_cast<int16_t>(letter.height);
        letter.zone = static_cast<WORD>(index_);
        // The kit's quality runs opposite to doubt: quality 85 gives doubt 15, and the 0 passed
        // for a partial read gives 100.
        letter.doubt = static_cast<BYTE>(kBestQuality - quality);
        letter.style = TAV_STYLE_PROPORTIONAL;
        letter.pointSize = kPointSize;
        return letter;
    }

    /// One letter for each byte, all with the barcode's box.
    void DeliverBarcode() {
        // The type goes into the OBar object as well, so the last type read is found there
        // whichever engine read it.
        const BAR_TYPE type = kit_.barcodes_.lastType = BarTypeOfKit(barcode_.type);
        // The length comes from the kit, and the clamp keeps the loop inside data_.
        const int length = std::clamp<int>(barcode_.length, 0, FCS_DATA_SIZE);
        for (int i = 0; i < length; ++i) {
            tagLETTER letter = NewLetter(BoxOnPage(barcode_, zone_.rect), barcode_.quality);
            if (const tagTAVERR result = ChrConvFromPredefBit8(data_[i], CHR_PAGE_WINDOWS_ANSI, &letter.code)) {
                // A byte that cannot be converted is only traced; its letter is delivered all the
                // same, so the count of letters still matches the length.
                TraceDetail("O2DBar::Code conversion error%3d:\n", result);
            }
            // The first alternative carries the barcode type as a number, not a character.
            letter.alternatives[0] = static_cast<WCHAR>(type);
            SetBits(letter.layout, TAV_LETTER_WORD_END, i == length - 1);
            deliver_(&letter);
        }
        statistics_.characters += length;
        ++statistics_.words;
    }

    // The bytes fetched for a partial read are not used. The client gets one rejected character
    // that forms a word of its own, and it counts as rejected but not among the characters or
    // words.
    void DeliverPartialRead() {
        const RECT& rect = zone_.rect;
        tagLETTER letter =
            NewLetter({rect.left, rect.top, rect.left + kPartialReadSize.cx, rect.top + kPartialReadSize.cy}, 0);
        letter.code = CHR_REJECTED;
        letter.layout = TAV_LETTER_WORD_END;
        deliver_(&letter);
        ++statistics_.rejected;
    }

    O2DBar& kit_;
    const BarcodeKitEntries& api_;
    CImage& page_;
    const tagZONE zone_;
    const int index_;
    STATISTIC& statistics_;
    const TAV_LETTER_CALLBACK deliver_;
    FCS_BARCODE barcode_{};
    BYTE data_[FCS_DATA_SIZE] = {};
};

// Both objects are kept by reference and must outlive this one. Their values are read anew for
// each page, so later changes to them take effect.
O2DBar::O2DBar(OBar& barcodes, const OCore& core)
    : OModule({.fileName = "SEAFCS32.DLL",
               .row = TAV_MODULE_BARCODE_2D,
               .methods = {FM_BARCODE_2D, FM_BARCODE},
               .parametersKey = kKeyBarcode2dParams,
               .frame = SectionFrame::HeaderOnly},
              &api_),
      barcodes_(barcodes),
      core_(core) {}

tagTAVERR O2DBar::Use() {
    TraceDetail("O2DBar::Use\n");
    return OModule::Use();
}

tagTAVERR O2DBar::Start() {
    TraceDetail(" OK\n");
    return api_.FcsApiOpen(0, 0) == 0 ? TAV_OK : TAV_ERR_MODULE_START;
}

int O2DBar::Version() { return kKitVersion; }

tagTAVERR O2DBar::Recognize(CImage& image, STATISTIC& statistics, TAV_LETTER_CALLBACK deliver) {
    if (!IsReady()) return NotReady();
    const Stopwatch stopwatch;
    CImage* page = nullptr;
    if (const tagTAVERR result = ImgGetOCRImg(image.Handle(), &page)) return result;
    // The returns up to this point come before the work image exists, so they have nothing to
    // free.
    if (api_.FcsCreateWorkImage(kWorkImage, 0, 0, -1) != 0) return Failed("FcsCreateWorkImage", TAV_ERR_MODULE_START);

    const BarcodeKitOptions options(barcodes_.enabled, OcrData().tradeOff, core_.faxed, parameters);
    tagTAVERR result = TAV_OK;
    // A failure ends the loop instead of returning, so that the image is freed and the time
    // counted below.
    for (int index = 0; index < page->ZoneCount() && result == TAV_OK; ++index) {
        if (IsKitZone(page->Zone(index))) result = ZoneReading(*this, *page, index, statistics, deliver).Run(options);
    }
    api_.FcsFreeImage(kWorkImage);
    statistics.engineTime += stopwatch.Milliseconds();
    return result;
}

}  // namespace tav
