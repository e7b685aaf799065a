// What the PDF rasteriser "p4dll.dll" exports. A page is one run: P4_DLL_Init, P4_DLL_Passarg for each argument, and
// P4_DLL_Do, which calls back on the same thread. The library makes one run at a time.
//
// The first argument is the path. The others are "/r=DPI", "/rgb", "/pdf", "/from=PAGE" and "/to=PAGE" (from 1),
// "/pass=PASSWORD" and "/objmap=8,1", which asks for the object map.
#pragma once

#include <tav/export.h>

#include <cstdint>

/// Receives two passes, each Begin, a Line for each row from the top, and End. The first is the object map, whose lines
/// are `width` 32-bit values; the second is the image, with 0 for black and colours as red, green, blue.
/// The operations answer 1 to go on and 0 to stop.
class P4ImageSink {
public:
    /// The bit of an object-map value that marks text.
    static constexpr uint32_t kTextBit = 0x80000000;
    /// The most pixels on a side of a page that the module draws. For a larger page it sets the size, calls Begin once
    /// so that the sink may refuse the page for it, and draws nothing.
    static constexpr uint32_t kMostPixelsOnASide = UINT16_MAX;

    virtual int Begin(int32_t reserved) = 0;
    virtual int Line(const void* data) = 0;
    virtual int End() = 0;

    // The module sets these before Begin.
    uint32_t height = 0;
    uint32_t width = 0;
    int32_t resolutionNumerator = 0;
    int32_t resolutionDivisor = 0;
    uint8_t bitsPerSample = 0;
    uint8_t samplesPerPixel = 0;

protected:
    ~P4ImageSink() = default;
};

/// Something that was drawn, with its box in pixels.
struct P4Object {
    double glyphCount;
    double kind;  ///< 0 for text.
    double reserved[4];
    double left, top, right, bottom;
};

struct P4CallbackTable {
    static constexpr uint32_t kVersion = 1;

    uint32_t* context;
    void* reserved;
    P4ImageSink* sink;
    /// A text with both "Out" and "memory" says that memory is exhausted.
    void (*message)(int isError, const char* text, int length);
    void (*progress)();
    int (*isCancelled)();
    /// The bits per pixel to deliver in place of the proposed ones.
    int (*chooseDepth)(int proposed);
    /// 1 when `file` has been given the font file to use in place of a font that is not embedded.
    int (*findFont)(const char* fontName, char* file, int fileSize, int style);
    /// Non-zero when the object could not be noted.
    int (*object)(const P4Object* object);
    uint32_t version;
};

extern "C" {

TAV_API void P4_DLL_Init(const P4CallbackTable* callbacks);
TAV_API void P4_DLL_Passarg(const char* argument);
/// 0 on success, and also when the sink's Begin has declined the image.
TAV_API int P4_DLL_Do();
}
