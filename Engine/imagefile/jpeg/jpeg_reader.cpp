#include "imagefile/jpeg/jpeg_reader.h"

#include <algorithm>
#include <span>

#include "imagefile/codecs/least_coded_bytes.h"
#include "imagefile/jpeg/jpeg_session.h"

namespace tav {
namespace {

enum DensityUnit { kDotsPerInch = 1, kDotsPerCentimetre = 2 };

/// Widths and heights of the pictures that cameras take, in rising order.
constexpr int CameraWidths[] = {480,  600,  640,  720,  728,  768,  800,  876,  960,  1024, 1080, 1168, 1200, 1208,
                                1210, 1224, 1232, 1250, 1280, 1312, 1392, 1440, 1473, 1488, 1496, 1525, 1536, 1600,
                                1632, 1650, 1665, 1680, 1704, 1712, 1752, 1760, 1792, 1800, 1856, 1900, 1920, 1944,
                                1960, 1984, 2000, 2008, 2016, 2048, 2160, 2240, 2242, 2248, 2272, 2288, 2304, 2400,
                                2448, 2496, 2552, 2560, 2565, 2592, 2704, 3008, 3024, 3072, 4064, 4536};

bool HasCameraSize(int width, int height) {
    return std::ranges::binary_search(CameraWidths, width) || std::ranges::binary_search(CameraWidths, height);
}

/// 0 when the file does not say.
int StatedDpi(int unit, int density) {
    if (unit == kDotsPerCentimetre) return density * 254 / 100;
    return unit == kDotsPerInch ? density : 0;
}

/// The blocks of the component that has the most of them, as the frame and its sampling give them.
int64_t MostBlocksOfAComponent(const jpeg_decompress_struct& record) {
    int64_t most = 0;
    for (const jpeg_component_info& component : std::span(record.comp_info, record.num_components)) {
        most = std::max(most, int64_t{component.width_in_blocks} * component.height_in_blocks);
    }
    return most;
}

}  // namespace

CJpegReader::CJpegReader(ColorSpaceOverride colorSpace) : CImfReader(IMF_TYPE_JPEG), colorSpace_(colorSpace) {}
CJpegReader::~CJpegReader() = default;

tagTAVERR CJpegReader::ReadPageHeader(int, tagIMAGE& header) {
    jpeg_ = std::make_unique<JpegInput>(file_);
    const tagTAVERR result =
        jpeg_->Open()
            ? StartDecoding(*jpeg_, header)
            : Refuse(TAV_ERR_IMF_READ, std::string("the JPEG header cannot be read: ") + jpeg_->LibraryFailure());
    if (result != TAV_OK) jpeg_.reset();
    return result;
}

tagTAVERR CJpegReader::StartDecoding(JpegInput& input, tagIMAGE& header) {
    jpeg_decompress_struct& record = input.record;
    const bool color = record.num_components == 3;
    if (!color && record.num_components != 1) {
        return Refuse(TAV_ERR_IMF_FORMAT, "JPEG of " + std::to_string(record.num_components) +
                                              " components, such as CMYK, is not read, only gray and colour of 3");
    }
    if (colorSpace_ != ColorSpaceOverride::None)
        record.jpeg_color_space = colorSpace_ == ColorSpaceOverride::Rgb ? JCS_RGB : JCS_YCbCr;

    pageFormat_ = FF_JPG_GOOD;
    photometric_ = color ? Photometric::Colour : Photometric::ZeroIsBlack;
    const SIZE stated{StatedDpi(record.density_unit, record.X_density),
                      StatedDpi(record.density_unit, record.Y_density)};
    const SIZE dpi{stated.cx ? stated.cx : kDefaultDpi, stated.cy ? stated.cy : kDefaultDpi};
    // The size is checked first, since a progressive image is decoded whole at its start. For the same reason data
    // too short for the image are refused here, and not only when the page is loaded.
    if (const tagTAVERR result = SetGeometry(record.image_width, record.image_height, color ? 24 : 8, dpi, header))
        return result;
    if (const int64_t fewest = least_bytes::HuffmanJpeg(MostBlocksOfAComponent(record));
        !record.arith_code && file_.ReadableSize() < fewest) {
        return Refuse(TAV_ERR_IMF_READ, CutShortCause(file_.Size(), fewest));
    }
    if ((stated.cx == 0 || stated.cy == 0) && HasCameraSize(width_, height_) && !IsSingleFileEngine())
        layout_ = IMF_ATTRIB_ASSUMED_DPI;

    return input.Start() ? TAV_OK : TAV_ERR_IMF_READ;
}

tagTAVERR CJpegReader::ReadLine(uint8_t* line) {
    if (jpeg_ && jpeg_->ReadLine(line)) return TAV_OK;
    // The library cannot go on after a failure, and makes up the data that it lacks, so the lines from the first
    // failure or damage on are all damaged.
    jpeg_.reset();
    return DamagedLine(TAV_ERR_IMF_READ);
}

}  // namespace tav
