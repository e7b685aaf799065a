/*
 * Holds the tunables of loading and judges by two separate sets of limits whether a page may be
 * loaded. CheckPageLimits tests resolution, pixels and inches, and returns a code with the
 * offending number. The BeyondRecognition functions measure the sides in twips and return a
 * sentence for the user, empty when the page fits. RecognisablePagesOnly puts the second test in
 * place as a page limit, which turns such a sentence into a refusal.
 */
#include "preprocess/loading/load_rules.h"

#include <tav/kernel.h>

#include <algorithm>

#include "image/binarise/conversion_plan.h"

namespace tav {
namespace {

constexpr unsigned kFolderNameSize = 260;
constexpr int kHighestLoadDpi = 600;
constexpr int kLongestSidePixels = 8400;
constexpr int kLongestSideInches = 22;
constexpr int kTwipsPerInch = 1440, kMaxTwips = 32767;

// For clients to note their own times in.
INT_THRESHOLD img_RecognizeCoverPage_start("img_RecognizeCoverPage_start", 0);
INT_THRESHOLD img_RecognizeCoverPage_end("img_RecognizeCoverPage_end", 0);

/// Inches with two decimals, cut rather than rounded, so that a page just too long never reads as the limit.
std::string Inches(int64_t hundredths) {
    // 2205 hundredths split into "22" and "5"; the zero put before a single digit makes it 22.05
    // and not 22.5.
    const std::string cents = std::to_string(hundredths % 100);
    return std::to_string(hundredths / 100) + "." + (cents.size() < 2 ? "0" : "") + cents + " inches";
}

/// The first side that is longer than recognition takes at the resolution `judged`, in the words of a refusal.
std::string SideBeyondRecognition(SIZE size, SIZE stated, SIZE judged,
                                  PageResolution resolution = PageResolution::Stated) {
    const char* origin = resolution == PageResolution::Drawn ? " dpi at which it is drawn" : " dpi that it states";
    const struct {
        int pixels, stated, judged;
        const char* side;
    } sides[] = {{size.cx, stated.cx, judged.cx, "wide"}, {size.cy, stated.cy, judged.cy, "long"}};
    for (const auto& side : sides) {
        // Multiplies both sides instead of dividing, so nothing is lost to rounding, and in 64
        // bits, so nothing overflows. At 600 dpi 13652 pixels still pass and 13653 do not.
        if (int64_t{side.pixels} * kTwipsPerInch <= int64_t{side.judged} * kMaxTwips) continue;
        // A page may state 0 dpi, which must not end in a division by zero.
        const auto inchesAt = [&](int dpi) { return Inches(int64_t{side.pixels} * 100 / std::max(dpi, 1)); };
        std::string text = "the page is " + inchesAt(side.stated) + " " + side.side + " at the " +
                           std::to_string(side.stated) + origin;
        // A side of 20000 pixels stated at 300 dpi but judged at 600 is named with both lengths,
        // 66.66 and 33.33 inches. Where both resolutions agree, one length is enough.
        if (side.judged != side.stated) text += " and " + inchesAt(side.judged) + " at " + std::to_string(side.judged);
        return text + ", and a page of at most " + Inches(int64_t{kMaxTwips} * 100 / kTwipsPerInch) + " is read";
    }
    return {};
}

// Without enlargement the inches decide up to 381 dpi, where 22 inches are 8382 pixels; from 382
// dpi on the limit of 8400 pixels is the tighter one.
bool IsValidSide(int pixels, int dpi, Enlargement enlargement) {
    return pixels >= kSmallestPageSide && pixels <= kLongestSideInches * dpi &&
           Enlarged(pixels, enlargement) <= kLongestSidePixels;
}

}  // namespace

INT_THRESHOLD img_load_display("img_load_display", 0);
INT_THRESHOLD img_load_PDFcontourdiff("img_load_PDFcontourdiff", 5);
INT_THRESHOLD img_load_start("img_load_start", 0);
INT_THRESHOLD img_load_end("img_load_end", 0);
INT_THRESHOLD img_load_downsampleoff("img_load_downsampleoff", 0);
ARRAY_THRESHOLD img_load_saveimages("img_load_saveimages", "", kFolderNameSize);
ARRAY_THRESHOLD img_load_savebinaryimage("img_load_savebinaryimage", "", kFolderNameSize);
INT_THRESHOLD img_load_usepaletteimg("img_load_usepaletteimg", 0);
INT_THRESHOLD img_load_enhancementbeforedeskew("img_load_enhancementbeforedeskew", 0);
INT_THRESHOLD img_load_progress("img_load_progress", 1);

tagTAVERR LoadError::Record() const { return TavSetError(code, value, cause.empty() ? nullptr : cause.c_str()); }

LoadError CheckPageLimits(SIZE size, SIZE dpi, int bitsPerPixel) {
    // The resolution is checked first, so the sides are measured with a value between 75 and 600.
    for (const int resolution : {dpi.cx, dpi.cy})
        if (resolution < kLowestLoadDpi || resolution > kHighestLoadDpi) return {TAV_ERR_IMG_RESOLUTION, resolution};
    // Pages of more than one bit are judged by the size they would have after automatic
    // enhancement, so one that fits as it stands can still be refused.
    const Enlargement enlargement = bitsPerPixel == 1 ? Enlargement::None : EnlargementFor(IMG_RESENH_AUTO, dpi);
    if (!IsValidSide(size.cx, dpi.cx, enlargement)) return {TAV_ERR_IMG_TOO_LARGE, size.cx};
    if (!IsValidSide(size.cy, dpi.cy, enlargement)) return {TAV_ERR_IMG_TOO_LARGE, size.cy};
    return {};
}

std::string BeyondRecognition(SIZE size, SIZE dpi) { return SideBeyondRecognition(size, dpi, dpi); }

std::string BeyondRecognitionAtLikelyResolutions(SIZE size, SIZE dpi, PageResolution resolution) {
    // A page drawn at a resolution of the reader's choice has its true size: no other resolution could make it fit.
    if (resolution == PageResolution::Drawn) return SideBeyondRecognition(size, dpi, dpi, resolution);
    // Stated values of 72, 1200 and 4800 dpi are judged as 600, 1200 and 2400. Raising a low value
    // makes the page shorter, which gives it the benefit of the doubt.
    const auto likely = [](int stated) { return std::clamp(stated, kHighestLoadDpi, kHighestRecognitionDpi); };
    return SideBeyondRecognition(size, dpi, {likely(dpi.cx), likely(dpi.cy)});
}

// The bit depth is left unnamed, since this limit is about the length of the sides alone.
RecognisablePagesOnly::RecognisablePagesOnly()
    : ScopedPageLimit([](SIZE size, SIZE dpi, int, PageResolution resolution) -> PageRefusal {
          std::string cause = BeyondRecognitionAtLikelyResolutions(size, dpi, resolution);
          if (cause.empty()) return {};
          return {TAV_ERR_IMG_TOO_LARGE, std::move(cause)};
      }) {}

}  // namespace tav
