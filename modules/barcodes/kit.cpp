// The 2-D barcode kit. It has one work image, whatever its name, and finds symbols of any size in any direction.
#include <tav/codepages.h>
#include <tav/engine_module.h>
#include <tav/images.h>

#include <cstring>
#include <memory>
#include <optional>
#include <tav/locked_bitmap.hpp>

#include "barcodes/decoder.h"

using namespace tav::engine;

namespace {

/// The kit's results.
constexpr int kSuccess = 0, kFailure = 1;
constexpr int kBestQuality = 100;

struct KitType {
    int bit;
    BAR_TYPE plain;
    BAR_TYPE checked;  ///< when check sums are asked for
};

// The order matters to BitOf, which takes the first row that fits: FCS_EAN13 stands before
// FCS_EAN8, and both share BAR_EAN. Where a row has the same type twice, asking for check sums
// changes nothing.
constexpr KitType kKitTypes[] = {
    {FCS_CODE39, BAR_CODE39, BAR_CODE39_CHECKED},
    {FCS_CODABAR, BAR_CODABAR, BAR_CODABAR},
    {FCS_ITF, BAR_ITF, BAR_ITF_CHECKED},
    {FCS_CODE128, BAR_CODE128, BAR_CODE128},
    {FCS_CODE93, BAR_CODE93, BAR_CODE93},
    {FCS_UPC_A, BAR_UPC_A, BAR_UPC_A},
    {FCS_UPC_E, BAR_UPC_E, BAR_UPC_E},
    {FCS_EAN13, BAR_EAN, BAR_EAN},
    {FCS_EAN8, BAR_EAN, BAR_EAN},
    {FCS_2D, BAR_2D, BAR_2D},
    {FCS_UCC_128, BAR_UCC_128, BAR_UCC_128},
};

// The state that the calls below share. The settings last until Reset, the image until the next
// load or Reset, and the two lists until the next read of a loaded image or Reset.
struct Kit {
    std::optional<Ink> image;
    int typeBits = 0;
    bool testsCheckSums = false;
    std::vector<Barcode> read;
    std::vector<Barcode> damaged;
} kit;

BarcodeTypes SelectedTypes() {
    BarcodeTypes types;
    for (const KitType& type : kKitTypes) {
        if (kit.typeBits & type.bit) types.set(kit.testsCheckSums ? type.checked : type.plain);
    }
    return types;
}

int BitOf(const Barcode& barcode) {
    // The decoder has one type for both EAN sizes, so the length decides. Without this test a text
    // of 8 characters would be reported as FCS_EAN13, the first row with BAR_EAN.
    if (barcode.type == BAR_EAN && barcode.text.size() == 8) return FCS_EAN8;
    for (const KitType& type : kKitTypes) {
        if (barcode.type == type.plain || barcode.type == type.checked) return type.bit;
    }
    return 0;
}

// This forgets the chosen types and options along with the image and the results, so types must be
// selected after the work image is created, not before.
int Reset() {
    kit = {};
    return kSuccess;
}

}  // namespace

int FcsApiOpen(int, int) { return Reset(); }
int FcsApiClose() { return Reset(); }
int FcsCreateWorkImage(const char*, int, int, int) { return Reset(); }
int FcsFreeImage(const char*) { return Reset(); }
int FcsSetBarCodeSearchOrder(int, int, int) { return kSuccess; }

int FcsLoadImage(const char*, const char* path, int, int, int page) {
    // The old image goes first, so that after a failed load a read fails too instead of finding
    // the symbols of the former image.
    kit.image.reset();
    HIMG handle = nullptr;
    // The caller counts pages from 1 and the library from 0.
    const tagTAVERR result = TavLoadImgFilePage(path, page - 1, &handle);
    // It takes the handle before any check, so that each return below frees the image. As it is
    // declared before the lock on the bitmap, the lock is released first.
    const std::unique_ptr<tagTAVIMGSTRUCT, decltype(&TavFreeImg)> owner(handle, TavFreeImg);
    CImage* const image = result == TAV_OK ? CImage::CheckHandle(handle) : nullptr;
    if (!image || image->BitsPerPixel() != 1) return kFailure;
    const tav::LockedBitmap bitmap(*image);
    if (!bitmap) return kFailure;
    kit.image.emplace(bitmap, image->Bounds());
    return kSuccess;
}

int FcsSelectBarCodeTypes(int types) {
    kit.typeBits = types;
    return kSuccess;
}

int FcsSetBarCodeMetrics(double, double, int, int, const char* options) {
    kit.testsCheckSums = options && std::strchr(options, 'C');
    return kSuccess;
}

int FcsReadBarCodes(const char*, int maxBarcodes, int minCharacters, BOOL fixedLength, int minPartialCharacters,
                    int* barcodes, int* partialReads) {
    if (!kit.image) return kFailure;
    kit.read.clear();
    kit.damaged.clear();
    for (Barcode& barcode : DecodeBarcodes(*kit.image, SelectedTypes())) {
        const auto length = std::ssize(barcode.text);
        // With minCharacters 8, a text of 13 characters passes only when fixedLength is not set.
        const bool hasLength = fixedLength ? length == minCharacters : length >= minCharacters;
        if (barcode.isDamaged) {
            if (minPartialCharacters > 0) kit.damaged.push_back(std::move(barcode));
        } else if (hasLength && length <= FCS_DATA_SIZE && std::ssize(kit.read) < maxBarcodes) {
            kit.read.push_back(std::move(barcode));
        }
    }
    *barcodes = static_cast<int>(kit.read.size());
    *partialReads = static_cast<int>(kit.damaged.size());
    return kSuccess;
}

int FcsGetBarCodeData(const char*, int number, BOOL partial, BYTE data[FCS_DATA_SIZE], FCS_BARCODE* record) {
    const std::vector<Barcode>& list = partial ? kit.damaged : kit.read;
    // Numbers start at 1: with two results, 1 and 2 are valid, and 0 and 3 fail.
    if (number < 1 || number > std::ssize(list)) return kFailure;
    const Barcode& barcode = list[number - 1];
    for (std::size_t i = 0; i < barcode.text.size(); ++i) {
        // ASCII is copied as it is. For other characters '?' is stored first and stands unless the
        // conversion writes over it.
        data[i] = barcode.text[i] < 0x80 ? static_cast<BYTE>(barcode.text[i]) : '?';
        if (barcode.text[i] >= 0x80) ChrConvUnicode_2_8P(barcode.text[i], CHR_PAGE_WINDOWS_ANSI, &data[i]);
    }
    *record = {.length = static_cast<int32_t>(barcode.text.size()),
               .type = BitOf(barcode),
               .quality = partial ? 0 : kBestQuality,
               .x = barcode.box.left,
               .y = barcode.box.top,
               .width = barcode.box.Width(),
               .height = barcode.box.Height()};
    return kSuccess;
}
