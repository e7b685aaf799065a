// What the module "mrcr3_1s.dll" exports, which decodes the mixed-raster pages of XIF files. It is not part of the
// toolkit: without one in the home folder, such pages can be counted but give TAV_ERR_IMF_READ.
#pragma once

#include <tav/types.h>

/// The file, as the library lends it to the module.
class IMrcStream {
public:
    virtual int Read(void* buffer, int count) = 0;         ///< The number of bytes read.
    virtual int Write(const void* buffer, int count) = 0;  ///< Writes nothing and answers 0.
    virtual int Seek(int offset) = 0;                      ///< From the start; answers the offset.
    virtual int Size() = 0;
    virtual int Tell() = 0;
    virtual ~IMrcStream() = default;
};

/// The library takes the highest mode that is available, and refuses the page if that is MRC_MODE_COLOR_16.
enum MrcColorMode {
    MRC_MODE_BILEVEL = 1,  ///< 0 is black.
    MRC_MODE_GRAY_16 = 2,
    MRC_MODE_GRAY_256 = 3,
    MRC_MODE_COLOR_16 = 4,
    MRC_MODE_COLOR_256 = 5,
    MRC_MODE_DIRECT = 6  ///< Blue, green, red.
};

enum MrcLayerKind { MRC_LAYER_MASK = 0, MRC_LAYER_FOREGROUND = 1, MRC_LAYER_BACKGROUND = 2, MRC_LAYER_FURTHER = 4 };

enum { MRC_ALL_LAYERS = -1, MRC_DECODING_OPTION = 7, MRC_DESCRIPTION_SIZE = 512 };

/// Unless said otherwise, an operation answers 0 for success and less for failure. Exceptions are taken as failures.
class IMrcReader {
public:
    /// Non-zero when the object is ready.
    virtual int Initialise() = 0;
    /// The stream lasts until Close.
    virtual int Open(IMrcStream* stream, int16_t* pageCount, int* currentPage) = 0;
    /// Pages count from 0.
    virtual int SelectPage(int page) = 0;
    virtual int Describe(char text[MRC_DESCRIPTION_SIZE]) = 0;
    virtual int GetPageInfo(int* height, int* width, int* xDpi, int* yDpi) = 0;
    virtual int LayerCount(MrcLayerKind kind) = 0;
    /// Positive when it is.
    virtual int IsColorModeAvailable(MrcColorMode mode) = 0;
    /// Positive when the layer is taken, 0 when it is not.
    virtual int SelectLayer(MrcLayerKind kind, int index) = 0;
    virtual int SetColorMode(MrcColorMode mode) = 0;
    virtual int StartDecoding(int height, int width, int xDpi, int yDpi, int* value) = 0;
    virtual int SetOption(int option) = 0;
    virtual int SetRowBytes(int bytes) = 0;
    virtual int ReadRows(BYTE* buffer, int reserved, int rows) = 0;
    virtual int EndDecoding() = 0;
    virtual int Close() = 0;
    /// Destroys the object.
    virtual int Release() = 0;
    /// Forgets the page, layers and mode that were selected.
    virtual int Reset() = 0;

protected:
    ~IMrcReader() = default;
};

extern "C" TAV_API IMrcReader* CreateMrcReader();
