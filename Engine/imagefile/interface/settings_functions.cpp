// Start-up, settings, and what there is to know about a format.
#include <tav/image_settings.h>
#include <tav/imagefile.h>
#include <tav/kernel.h>

#include <algorithm>
#include <tav/image.hpp>

#include "imagefile/base/formats.h"
#include "imagefile/base/imf_file.h"
#include "imagefile/base/settings.h"
#include "imagefile/modules/max_api.h"
#include "imagefile/pdf/text_module.h"
#include "platform/section_lock.h"
#include "platform/text.h"
#include "platform/trace.h"

using namespace tav;

namespace {

// The lowest value that ImfSetJPGQuality accepts; the range is -1 to 100.
constexpr int kFormatDecidesQuality = -1;
constexpr int kBestQuality = 100;

// Names for ImfGetFormatinfo, found by a linear search. A format without an entry here is reported
// as "NONAME", so a new format needs a line to get a name.
constexpr std::pair<IMF_FORMAT, std::string_view> kDescriptions[] = {{FF_TIFNO, "TIFF (no compression)"},
                                                                     {FF_TIFPB, "TIFF (PackBits)"},
                                                                     {FF_TIFHU, "TIFF (Standard G3)"},
                                                                     {FF_TIFG31, "TIFF (FAX G3/1D)"},
                                                                     {FF_TIFG32, "TIFF (FAX G3/2D)"},
                                                                     {FF_TIFG4, "TIFF (FAX G4)"},
                                                                     {FF_TIFLZW, "TIFF (LZW)"},
                                                                     {FF_PCX, "PCX"},
                                                                     {FF_SIM, "SIMPLE"},
                                                                     {FF_BMP_NO, "BMP (no compression)"},
                                                                     {FF_BMP_RLE8, "BMP (compressed)"},
                                                                     {FF_BMP_RLE4, "BMP (compressed)"},
                                                                     {FF_AWD, "Microsoft Fax"},
                                                                     {FF_PDA, "Pelka's PDA"},
                                                                     {FF_PNG, "Portable Network Graphic format"},
                                                                     {FF_XIF, "Quillmar's XIFF"},
                                                                     {FF_GIF, "GIF"},
                                                                     {FF_TIFJPG, "TIFF (JPEG NEW)"}};

// RequiredDepth answers 0 for these formats, and that is what makes the save functions refuse
// them.
bool IsReadOnly(IMF_FORMAT format) {
    return format == FF_BMP_RLE8 || format == FF_BMP_RLE4 || format == FF_AWD || format == FF_PDA || format == FF_XIF;
}

/// A code that no format has keeps the image's depth, unless it lies above the formats.
int RequiredDepth(IMF_FORMAT format, int depth) {
    // 0 tells the caller that the format cannot be written at any depth, so this test must come
    // before the rules for depth.
    if (format > FF_TIFJPG || IsReadOnly(format)) return 0;
    if (IsFaxTiff(format) || format == FF_SIM) return 1;
    // JPEG has a lower bound: a 1-bit image needs 8 bits, while a 24-bit image stays at 24.
    if (IsJpeg(format) || format == FF_TIFJPG) return std::max(depth, 8);
    // GIF has an upper bound: 24 bits become 8, while 4 bits stay at 4.
    if (format == FF_GIF) return std::min(depth, 8);
    // Only 4-bit images are raised, and only while the module is there; otherwise the depth is
    // kept.
    if (IsMax(format) && depth == 4 && IsMaxModuleAvailable()) return 8;
    return depth;
}

void ClearDescriptions() {
    ImfGlobals().readDescription.Set({});
    ImfGlobals().writeDescription.Set({});
}

}  // namespace

int ImfGetVer() { return TAV_VERSION; }

// Switches LZW and BMP palettes back on, whatever was set before. The choice of engine is not
// reset, and it decides whether the descriptions are cleared, so an ImfSetImfMode call made
// earlier takes effect here.
tagTAVERR ImfInit() {
    ImfGlobals().lzwEnabled = true;
    ImfGlobals().bmpPaletteEnabled = true;
    if (!ImfGlobals().objectEngine) {
        // Held to the end of this block, so the two descriptions are cleared under one lock.
        const SectionLock lock(TAV_SECTION_IMAGE_FILES);
        ClearDescriptions();
    }
    return TAV_OK;
}

tagTAVERR ImfQuit() {
    ClearDescriptions();
    QuitMaxModule();
    // The traces stand on either side of PdfQuit, so a log with the first alone shows that PdfQuit
    // did not return.
    Trace("Imf - ImfQuit PdfQuit elott\n");
    PdfQuit();
    Trace("Imf - ImfQuit PdfQuit utan\n");
    return TAV_OK;
}

// StartFile reads this setting when it opens a file. A handle that is already open is told apart
// by its own value, so it stays with its engine.
void ImfSetImfMode(BOOL objectEngine) { ImfGlobals().objectEngine = objectEngine; }

tagTAVERR ImfEL(int lzwEnabled) {
    ImfGlobals().lzwEnabled = lzwEnabled;
    return TAV_OK;
}

tagTAVERR ImfSetJPGQuality(int quality) {
    // Values such as -2 or 101 are refused before the stored quality is touched.
    if (quality < kFormatDecidesQuality || quality > kBestQuality) return RecordFailure(TAV_ERR_ARGUMENT, 0, "IMF.DLL");
    return TavSetJPGQuality(quality);
}

tagTAVERR ImfGetJPGQuality(int* quality) { return TavGetJPGQuality(quality); }

tagTAVERR ImfEnableBMPPalette(int enable) {
    ImfGlobals().bmpPaletteEnabled = enable;
    return TAV_OK;
}

tagTAVERR ImfIsBMPPaletteEnabled(int* enabled) {
    if (!enabled) return TAV_ERR_ARGUMENT;
    *enabled = ImfGlobals().bmpPaletteEnabled;
    return TAV_OK;
}

tagTAVERR ImfGetFormatinfo(IMF_FORMAT format, int size, char* buffer) {
    const auto found = std::ranges::find(kDescriptions, format, &std::pair<IMF_FORMAT, std::string_view>::first);
    // An unknown format is no failure: the buffer gets "NONAME" and the result is still TAV_OK.
    CopyAtMost(buffer, size, found == std::end(kDescriptions) ? "NONAME" : found->second);
    return TAV_OK;
}

tagTAVERR ImfGetAppendMode(IMF_FORMAT format, int* canAppend) {
    if (!canAppend) return TAV_ERR_ARGUMENT;
    *canAppend = IsMax(format) ? IsMaxModuleAvailable() : IsMultiPage(format);
    return TAV_OK;
}

// Gives the depth an image must have to be saved in `format`. TAV_OK does not mean that the format
// can be written: that is told by a depth other than 0. On an error `*bitsPerPixel` is left unset,
// so callers must test the result first.
tagTAVERR ImfMatchFileformat(HIMG handle, IMF_FORMAT format, WORD* bitsPerPixel) {
    if (!handle || !bitsPerPixel) return RecordFailure(TAV_ERR_ARGUMENT);
    const CImage* image = CImage::CheckHandle(handle);
    if (!image) return TAV_ERR_IMG_HANDLE;
    *bitsPerPixel = RequiredDepth(format, image->BitsPerPixel());
    return TAV_OK;
}

// Returns the description kept for reading. ImfSetImageDescription fills a separate one for
// writing, so a text set there does not come back here.
tagTAVERR ImfGetImageDescription(char* buffer, int size) {
    CopyAtMost(buffer, size, ImfGlobals().readDescription.Get());
    return TAV_OK;
}

tagTAVERR ImfSetImageDescription(const char* text) {
    try {
        ImfGlobals().writeDescription.Set(std::string(TextOrEmpty(text)));
    } catch (const std::bad_alloc&) {
        // Building the string can run out of memory. The description is then emptied, so that the
        // text set before is not taken for the new one.
        ImfGlobals().writeDescription.Set({});
        return TAV_ERR_IMF_MEMORY;
    }
    return TAV_OK;
}
