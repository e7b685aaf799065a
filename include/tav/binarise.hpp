// Making gray and colour pages black and white, whole or line by line.
//
// Brightness, from 0 to 100, places an adaptive threshold between the mean of the ink and the mean of the paper; more
// brightness gives more black. A threshold is the lowest gray value that stays white.
#pragma once

#include <tav/export.h>
#include <tav/image_types.h>
#include <tav/types.h>

class CImage;
struct cinf3;

/// Conversions that only ImgConvert2BW() knows. All three are adaptive.
constexpr auto IMG_CONVERSION_AUTO_UPWARD = static_cast<tagIMG_CONVERSION>(256);    ///< with CONV_SPLIT_UPWARD
constexpr auto IMG_CONVERSION_AUTO_DOWNWARD = static_cast<tagIMG_CONVERSION>(257);  ///< with CONV_SPLIT_DOWNWARD
/// Where no print is near, the page's global level is the threshold, and not 128.
constexpr auto IMG_CONVERSION_AUTO_GLOBAL = static_cast<tagIMG_CONVERSION>(512);

/// Added to a conversion of ImgConvert2BW(), this asks for CONV_EVERY_PIXEL.
constexpr int IMG_CONVERSION_EVERY_PIXEL = 0x80;
/// A bit of a conversion that the line converter ignores.
constexpr int IMG_CONVERSION_CALLER_BIT = 0x10000;

/// The flags of StartConv().
enum ConverterFlag : int {
    CONV_FLIP_VERTICAL = 0x01,
    CONV_FLIP_HORIZONTAL = 0x02,
    CONV_PLANES_BY_LINE = 0x04,  ///< 24 bits: the three planes of each line in turn
    CONV_WHOLE_PLANES = 0x08,    ///< 24 bits: all lines of one plane, then those of the next
    CONV_BGR = 0x10,             ///< 24 and 32 bits: blue comes first
    CONV_LAYOUT_MASK = 0x1C,
    CONV_INTERLACED = 0x20,   ///< the lines come in the four passes of GIF
    CONV_EVERY_PIXEL = 0x80,  ///< thresholds come from all pixels, not from the darkest of each 4 x 4 block
    /// Where a cell has more than two shades, keeps only the darkest black, or only the lightest white.
    CONV_SPLIT_DOWNWARD = 1 << 30,
    CONV_SPLIT_UPWARD = static_cast<int>(1u << 31)
};

/// Converts a page of 4, 8 or 24 bits into `output`, which is freed when that fails. The conversion is Auto, Set,
/// Global or one of the three above. With `colorCells`, from Gray4(), an adaptive conversion takes its thresholds
/// from there. With `progress` it reports to ImgCallback() and can be cancelled.
TAV_API tagTAVERR ImgConvert2BW(CImage* source, tagIMG_CONVERSION conversion, WORD brightness, WORD threshold,
                                tagIMG_RESENH enhancement, CImage* output, const cinf3* colorCells, int progress);
TAV_API tagTAVERR ImgConvert2BW(CImage* source, tagIMG_CONVERSION conversion, WORD brightness, WORD threshold,
                                tagIMG_RESENH enhancement, CImage* output);

/// Opens a converter for lines of 1, 4, 8, 24 or 32 bits per pixel (of which the first byte is ignored). A height of 0
/// leaves it open how many lines will come. `flags` are ConverterFlag bits; `palette` has 768 bytes or is null.
/// `colorCells` must live until StopConv(). Note that the threshold comes before the brightness here.
TAV_API tagTAVERR StartConv(SIZE size, WORD bitsPerPixel, SIZE dpi, int flags, tagIMG_CONVERSION conversion,
                            WORD threshold, WORD brightness, tagIMG_RESENH enhancement, const BYTE* palette,
                            int progress, void** converter, const cinf3* colorCells);
TAV_API tagTAVERR StartConv(SIZE size, WORD bitsPerPixel, SIZE dpi, int flags, tagIMG_CONVERSION conversion,
                            WORD threshold, WORD brightness, tagIMG_RESENH enhancement, const BYTE* palette,
                            int progress, void** converter);
/// Without a palette, and with progress.
TAV_API tagTAVERR StartConv(SIZE size, WORD bitsPerPixel, SIZE dpi, int flags, tagIMG_CONVERSION conversion,
                            WORD threshold, WORD brightness, tagIMG_RESENH enhancement, void** converter);

/// What ImgConvert2BWX() found in one cell of 32 x 32 pixels. Its table lists the cells row by row.
struct CELLTHR {
    static constexpr BYTE kNoContrast = 0x01;

    BYTE threshold;
    BYTE flags;
    BYTE lightMean;
    BYTE darkMean;
    BYTE split;     ///< the level that best parts the cell's two shades
    int32_t sum;    ///< of the gray values of the necks that Img3DCut() finds near the cell
    int32_t count;  ///< of those necks
};

extern "C" {

/// After one failure, every later call on that converter fails alike.
TAV_API tagTAVERR LineConv(void* converter, const BYTE* line);
/// Finishes the page and hands it to `target`, which may be null. The converter is gone whatever the result.
TAV_API tagTAVERR StopConv(void* converter, CImage* target);

/// The adaptive conversion of a whole page, with its zones. Gives 1, or 0 with the image error code set.
TAV_API int ImageCutAuto(CImage* output, CImage* source, WORD brightness);
/// Lowers each pixel of an 8-bit image that is lighter than its adaptive threshold to that threshold. Gives 1 or 0.
TAV_API int ImageCutT(CImage* image);
/// Mode 0, the default, lets the adaptive conversion repair the thresholds of cells from their neighbours.
TAV_API void ImgSetAutoThresholdMode(int mode);

/// The conversion for camera pictures: small cells, with cubic interpolation between them. It enlarges by 2 or not at
/// all. `cells`, unless null, receives the table, which the caller frees with TavDiagFree().
TAV_API tagTAVERR ImgConvert2BWX(CImage* source, WORD brightness, tagIMG_RESENH enhancement, CImage* output,
                                 CELLTHR** cells);
/// The same, with the thresholds lowered where that parts characters which touch through a lighter neck.
TAV_API tagTAVERR Img3DCut(CImage* source, tagIMG_RESENH enhancement, CImage* output);
/// The same, with each component cut again column by column. A failure leaves `output` as it was.
TAV_API tagTAVERR ImgCutLine(CImage* source, CImage* output);
}
