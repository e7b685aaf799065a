// The setters and getters of the image settings, under the names of the toolkit.
#include "preprocess/settings/image_settings.h"

#include <tav/imagefile_types.h>
#include <tav/kernel.h>
#include <tav/pdf.h>

#include <cstring>

#include "image/page/image_support.h"
#include "platform/text.h"
#include "platform/trace.h"

using namespace tav;

namespace {

using FileName = char[ImageSettings::kFileNameSize];

// Reads and writes go through the block of the calling thread, so a value set on one thread does
// not change the settings of another.
ImageSettings& Settings() { return ThreadImageSettings(); }
// These flags live in a thread block of their own, outside ImageSettings. They are handed out by
// reference so that Set and Store can write them like any other setting.
DWORD& LoadFlags() { return TavGetImfTD()->loadFlags; }

// A refused value leaves the setting as it was and answers TAV_ERR_ARGUMENT, so a setter needs no
// undo.
template <typename T>
tagTAVERR Store(T& setting, T value, bool valid = true) {
    if (valid) setting = value;
    return api_trace_return(valid ? TAV_OK : TAV_ERR_ARGUMENT);
}

// The address is tested before it is written; null answers TAV_ERR_POINTER.
template <typename T>
tagTAVERR Fetch(T* out, T setting) {
    if (out) *out = setting;
    return api_trace_return(out ? TAV_OK : TAV_ERR_POINTER);
}

/// A setter and a getter of one number; `type` is its name in the trace.
template <typename T>
tagTAVERR Set(const char* function, const char* type, T& setting, T value, bool valid = true) {
    // Traced before the value is judged, so refused values show up in the trace as well.
    Trace("%s(%s = %d)\n", function, type, static_cast<int>(value));
    return Store(setting, value, valid);
}

// T is deduced from both the address and the setting, so the two types must agree unless the
// caller names T.
template <typename T>
tagTAVERR Get(const char* function, const char* type, T* out, T setting) {
    Trace("%s(%s * = %p)\n", function, type, static_cast<void*>(out));
    return Fetch(out, setting);
}

/// A getter that accepts null, and traces the value in place of the address.
template <typename T>
tagTAVERR GetIfWanted(const char* function, T* out, T setting) {
    Trace("%s(", function);
    if (out) {
        *out = setting;
        Trace("%d)\n", static_cast<int>(setting));
    } else {
        Trace("null)\n");
    }
    // Null is no error here, in contrast to Get, which answers TAV_ERR_POINTER for it.
    return TAV_OK;
}

// A null name means no change and succeeds. To clear a name, pass an empty string.
tagTAVERR StoreName(FileName& setting, const char* name) {
    if (!name) return TAV_OK;
    // The setting is a reference to the array, so sizeof yields 1024 and not the size of a
    // pointer. 1023 characters plus the terminator fit; a name of 1024 is refused whole instead of
    // being cut.
    if (std::strlen(name) >= sizeof setting) return TavSetError(TAV_ERR_ARGUMENT, 0, name);
    CopyTerminated(setting, name);
    return TAV_OK;
}

// Shared by both file names. A null buffer is accepted and simply gets nothing.
tagTAVERR GetName(const char* function, char* name, size_t size, const FileName& setting) {
    Trace("%s(char * = %p, size_t = %zu)\n", function, static_cast<void*>(name), size);
    if (name) std::strncpy(name, setting, size);
    return api_trace_return(TAV_OK);
}

// Sizes and resolutions must be positive before the line length is worked out, so the product in
// the last test cannot be negative through the width.
tagTAVERR CheckMemoryImage(const IMG_INFO& info) {
    if (info.Size.cx <= 0 || info.Size.cy <= 0 || info.DPI.cx <= 0 || info.DPI.cy <= 0) return TAV_ERR_ARGUMENT;
    if (!IsCommonDepth(info.BitsPerPixel)) return TAV_ERR_IMG_DEPTH;
    // Compares bits in 64-bit arithmetic, so large widths do not overflow. A line of 10 pixels at
    // 24 bits takes 240 bits: 30 bytes per line pass, 29 are refused. Longer lines are fine, which
    // leaves room for padding.
    return 8LL * info.BytesPerLine < int64_t{info.Size.cx} * info.BitsPerPixel ? TAV_ERR_ARGUMENT : TAV_OK;
}

}  // namespace

// ---- The source of the next image ----

tagTAVERR TavSetImgSource(IMG_SOURCE source) { return Set(__func__, "IMG_SOURCE", Settings().source, source); }
tagTAVERR TavGetImgSource(IMG_SOURCE* source) { return Get(__func__, "IMG_SOURCE", source, Settings().source); }

// Order matters to the caller: the name has to be set before the page, because setting a name also
// resets the page.
tagTAVERR TavSetImgFileName(const char* name) {
    Trace("TavSetImgFileName(const char * = %s)\n", api_trace_str(name));
    if (const tagTAVERR refusal = StoreName(Settings().fileName, name)) return api_trace_return(refusal);
    // The page belonged to the previous file. After TavSetImgFilePage(3), a new name brings the
    // page back to 0. A refused name returns earlier and keeps both.
    Settings().filePage = 0;
    if (TextOrEmpty(name).empty()) ImfCloseSamePDF();
    return api_trace_return(TAV_OK);
}

tagTAVERR TavGetImgFileName(char* name, size_t size) { return GetName(__func__, name, size, Settings().fileName); }

// No range is enforced, so kAfterLastPage (-1) can be stored too.
tagTAVERR TavSetImgFilePage(int page) { return Set(__func__, "int", Settings().filePage, page); }

tagTAVERR TavGetImgFilePage(int* page) {
    Trace("TavGetImgFilePage(int * = %p)\n", static_cast<void*>(page));
    // A null address is passed over and still answers TAV_OK, unlike in the getters built on Get.
    if (page) *page = Settings().filePage;
    return api_trace_return(TAV_OK);
}

// Kept apart from the name of the file to load: setting it touches neither that name nor the page.
tagTAVERR TavSetOriginalImageFile(const char* name) {
    Trace("TavSetOriginalImageFile(const char * = %s)\n", api_trace_str(name));
    return api_trace_return(StoreName(Settings().originalFile, name));
}

tagTAVERR TavGetOriginalImageFile(char* name, size_t size) {
    return GetName(__func__, name, size, Settings().originalFile);
}

tagTAVERR TavSetImgMemory(BYTE* bits, const IMG_INFO* info) {
    Trace("TavSetImgMemory(BYTE * = %p, const IMG_INFO * = %p)\n", static_cast<void*>(bits),
          static_cast<const void*>(info));
    // Without a description nothing changes, and the bits that came with the call are ignored as
    // well.
    if (!info) return api_trace_return(TAV_OK);
    // The description is checked before anything is stored, so a refusal leaves the earlier pair
    // of bits and description together.
    if (const tagTAVERR refusal = CheckMemoryImage(*info)) return api_trace_return(TavSetError(refusal, 0, ""));
    // Only the address is kept. The pixels remain the client's, who must keep them alive for as
    // long as this setting is in use.
    Settings().memoryBits = bits;
    return Store(Settings().memoryInfo, *info);
}

tagTAVERR TavGetImgMemory(BYTE** bits) { return Get(__func__, "BYTE *", bits, Settings().memoryBits); }

tagTAVERR TavGetImgMemory2(BYTE** bits, IMG_INFO* info) {
    Trace("TavGetImgMemory2(BYTE ** = %p, IMG_INFO * = %p)\n", static_cast<void*>(bits), static_cast<void*>(info));
    // Only the first address is tested up front. With a null `info` the bits are still delivered,
    // and Fetch then answers TAV_ERR_POINTER.
    if (!bits) return api_trace_return(TAV_ERR_POINTER);
    *bits = Settings().memoryBits;
    return Fetch(info, Settings().memoryInfo);
}

// Replaces the whole set of flags, including the one that TavSetLoadPDFsAsImage switches on.
tagTAVERR TavSetImfLoadFlags(DWORD flags) { return Set(__func__, "DWORD", LoadFlags(), flags); }
tagTAVERR TavGetImfLoadFlags(DWORD* flags) { return GetIfWanted(__func__, flags, LoadFlags()); }

tagTAVERR TavSetLoadPDFsAsImage(BOOL asImage) {
    Trace("TavSetLoadPDFsAsImage(BOOL = %d)\n", asImage);
    return Store(LoadFlags(), asImage ? LoadFlags() | IMF_LOAD_PDF_AS_IMAGE : 0);
}

tagTAVERR TavGetLoadPDFsAsImage(BOOL* asImage) {
    // BOOL is named because the masked flags are a DWORD and deduction would fail. The answer is
    // the masked bit itself, so test it for nonzero and not for 1.
    return Get<BOOL>(__func__, "BOOL", asImage, LoadFlags() & IMF_LOAD_PDF_AS_IMAGE);
}

// ---- Conversion ----

tagTAVERR TavSetImgConvMode(IMG_CONVERSION conversion) {
    // The range test relies on the order of the enumerators, with AUTO lowest and GRAY highest.
    const bool valid = conversion >= IMG_CONVERSION_AUTO && conversion <= IMG_CONVERSION_GRAY;
    return Set(__func__, "IMG_CONVERSION", Settings().conversion, conversion, valid);
}

tagTAVERR TavGetImgConvMode(IMG_CONVERSION* conversion) {
    return Get(__func__, "IMG_CONVERSION", conversion, Settings().conversion);
}

tagTAVERR TavSetImgBinarizationMode(IMG_CONVERSION conversion) {
    // Narrower than the conversion mode: IMG_CONVERSION_NO and IMG_CONVERSION_GRAY are refused
    // here.
    const bool valid =
        conversion == IMG_CONVERSION_AUTO || conversion == IMG_CONVERSION_SET || conversion == IMG_CONVERSION_GLOBAL;
    return Set(__func__, "IMG_CONVERSION", Settings().binarization, conversion, valid);
}

tagTAVERR TavGetImgBinarizationMode(IMG_CONVERSION* conversion) {
    return Get(__func__, "IMG_CONVERSION", conversion, Settings().binarization);
}

tagTAVERR TavSetImgBrightness(int brightness) {
    return Set(__func__, "int", Settings().brightness, brightness, IsValidBrightness(brightness));
}

tagTAVERR TavGetImgBrightness(int* brightness) { return Get(__func__, "int", brightness, Settings().brightness); }

tagTAVERR TavSetImgThreshold(int threshold) {
    // Both ends are allowed: 0 and 256 are stored, while 257 is refused and the old threshold
    // stays.
    return Set(__func__, "int", Settings().threshold, threshold, IsValidThreshold(threshold));
}

tagTAVERR TavGetImgThreshold(int* threshold) { return Get(__func__, "int", threshold, Settings().threshold); }

tagTAVERR TavSetImgResolEnhancement(IMG_RESENH enhancement) {
    return Store(Settings().resolutionEnhancement, enhancement);
}

tagTAVERR TavGetImgResolEnhancement(IMG_RESENH* enhancement) {
    return Fetch(enhancement, Settings().resolutionEnhancement);
}

// ---- Preprocessing ----

tagTAVERR TavSetImgInvert(IMG_INVERT invert) { return Set(__func__, "IMG_INVERT", Settings().invert, invert); }
tagTAVERR TavGetImgInvert(IMG_INVERT* invert) { return Get(__func__, "IMG_INVERT", invert, Settings().invert); }

tagTAVERR TavSetImgDeskew(IMG_DESKEW deskew) { return Set(__func__, "IMG_DESKEW", Settings().deskew, deskew); }
tagTAVERR TavGetImgDeskew(IMG_DESKEW* deskew) { return Get(__func__, "IMG_DESKEW", deskew, Settings().deskew); }

tagTAVERR TavSetImgSlope(int slope) { return Set(__func__, "int", Settings().slope, slope); }
tagTAVERR TavGetImgSlope(int* slope) { return Get(__func__, "int", slope, Settings().slope); }

tagTAVERR TavSetImgRotation(IMG_ROTATE rotation) {
    // An unknown rotation is refused here, whereas DetectSkew quietly treats one as
    // IMG_ROTATE_AUTO.
    const bool valid = rotation >= IMG_ROTATE_AUTO && rotation <= IMG_ROTATE_LEFT;
    return Set(__func__, "IMG_ROTATE", Settings().rotation, rotation, valid);
}

tagTAVERR TavGetImgRotation(IMG_ROTATE* rotation) { return Get(__func__, "IMG_ROTATE", rotation, Settings().rotation); }

tagTAVERR TavSetImgDespeckleMode(BOOL despeckle) { return Store(Settings().despeckle, despeckle); }
tagTAVERR TavGetImgDespeckleMode(BOOL* despeckle) { return Fetch(despeckle, Settings().despeckle); }

// ---- Pixels that are handed in and out ----

tagTAVERR TavSetImgStretchMode(IMG_STRETCHMODE mode) {
    return Set(__func__, "IMG_STRETCHMODE", Settings().stretchMode, mode);
}

tagTAVERR TavGetImgStretchMode(IMG_STRETCHMODE* mode) {
    return Get(__func__, "IMG_STRETCHMODE", mode, Settings().stretchMode);
}

tagTAVERR TavSetImgFormat(IMG_LINEORDER lineOrder, IMG_PADDING padding, IMG_RGBORDER rgbOrder) {
    Trace("TavSetImgFormat(IMG_LINEORDER = %d, IMG_PADDING = %d, IMG_RGBORDER = %d)\n", lineOrder, padding, rgbOrder);
    // Padding is the only one of the three that is checked, and it comes first so that a refusal
    // changes none of them.
    if (!IsValidPadding(padding)) return api_trace_return(TAV_ERR_ARGUMENT);
    Settings().lineOrder = lineOrder;
    Settings().linePadding = padding;
    return Store(Settings().rgbOrder, rgbOrder);
}

tagTAVERR TavGetImgFormat(IMG_LINEORDER* lineOrder, IMG_PADDING* padding, IMG_RGBORDER* rgbOrder) {
    Trace("TavGetImgFormat(IMG_LINEORDER * = %p, IMG_PADDING * = %p, IMG_RGBORDER * = %p)\n",
          static_cast<void*>(lineOrder), static_cast<void*>(padding), static_cast<void*>(rgbOrder));
    // The third address is left to Fetch. If only `rgbOrder` is null, the other two are already
    // filled in when TAV_ERR_POINTER is answered.
    if (!lineOrder || !padding) return api_trace_return(TAV_ERR_POINTER);
    *lineOrder = Settings().lineOrder;
    *padding = Settings().linePadding;
    return Fetch(rgbOrder, Settings().rgbOrder);
}

// Stored unchecked, which lets a client go back to the initial kQualityOfFormat (-1).
tagTAVERR TavSetJPGQuality(int quality) { return Set(__func__, "int", Settings().jpegQuality, quality); }
tagTAVERR TavGetJPGQuality(int* quality) { return GetIfWanted(__func__, quality, Settings().jpegQuality); }
