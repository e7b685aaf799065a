// The image settings of one thread, as its thread block holds them. The block is copied to workers byte for byte.
#pragma once

#include <tav/image_settings.h>

namespace tav {

/// The settings that ImgSetDefault() resets.
struct ImageOptions {
    IMG_CONVERSION binarization = IMG_CONVERSION_AUTO;  ///< for recognition
    IMG_CONVERSION conversion = IMG_CONVERSION_NO;      ///< at loading
    int brightness = 50;
    int threshold = 128;
    IMG_RESENH resolutionEnhancement = IMG_RESENH_AUTO;
    IMG_INVERT invert = IMG_INVERT_AUTO;
    IMG_DESKEW deskew = IMG_DESKEW_AUTO;
    int slope = 0;
    IMG_ROTATE rotation = IMG_ROTATE_AUTO;
    IMG_STRETCHMODE stretchMode = IMG_STRETCH_DELETE;
    IMG_LINEORDER lineOrder = IMG_LINEORDER_TOPDOWN;
    IMG_PADDING linePadding = IMG_PADDING_WORD;
    IMG_RGBORDER rgbOrder = IMG_RGBORDER_RGB;
    BOOL despeckle = 1;
};

struct ImageSettings : ImageOptions {
    static constexpr int kFileNameSize = 1024;
    static constexpr int kAfterLastPage = -1;
    static constexpr int kQualityOfFormat = -1;

    char fileName[kFileNameSize] = {};
    int filePage = 0;
    IMG_SOURCE source = IMG_SOURCE_FILE;
    char originalFile[kFileNameSize] = {};
    BYTE* memoryBits = nullptr;  ///< the client's
    IMG_INFO memoryInfo = {{0, 0}, {300, 300}, 0, 1};
    int jpegQuality = kQualityOfFormat;
};

constexpr bool IsValidBrightness(int brightness) { return brightness >= 0 && brightness <= 100; }
/// 256 makes even the brightest pixel black.
constexpr bool IsValidThreshold(int threshold) { return threshold >= 0 && threshold <= 256; }
constexpr bool IsValidPadding(int padding) {
    return padding == IMG_PADDING_BYTE || padding == IMG_PADDING_WORD || padding == IMG_PADDING_DWORD;
}

constexpr int kNoPreprocessing = -1;  ///< for IMGTHREADDATA::preprocStep

constexpr IMGTHREADDATA kInitialImageThreadData = {
    .errorCode = TAV_OK,
    .lineAlignment = 32,
    .reconstAngle = 35,
    .interpolation = 1,
    .deskewPadding = IMG_DESKEW_PADDING_DEFAULT,
    .callback = nullptr,
    .callback2 = nullptr,
    .callbackContext = nullptr,
    .preprocStep = kNoPreprocessing,
    .preprocStepCount = 12,
    .lastPercent = 0,
};

/// The settings of the calling thread.
ImageSettings& ThreadImageSettings();

/// Applies one item of the image settings, as ImgChangeSetting does, but answers kForeignKey for a name that none of
/// them has.
tagTAVERR ChangeImageItem(const char* item);

}  // namespace tav
