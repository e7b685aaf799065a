// A mixed-raster module that reads whatever libtiff does, as one background layer: bilevel pages as they are, all
// others in direct colour. Four-bit pages offer only the sixteen-colour mode.
#include <tiffio.h>

#include <cstring>
#include <tav/mrc_module.hpp>
#include <vector>

namespace {

IMrcStream& StreamOf(thandle_t handle) { return *static_cast<IMrcStream*>(handle); }

// Gives libtiff callbacks that work on the module's stream, which travels as the client handle.
// The "m" in the mode turns memory mapping off, so the two mapping callbacks can be null. The
// result is null when libtiff cannot open the stream as a TIFF.
TIFF* OpenTiff(IMrcStream* stream) {
    const auto read = [](thandle_t handle, void* buffer, tmsize_t size) -> tmsize_t {
        return StreamOf(handle).Read(buffer, size);
    };
    const auto write = [](thandle_t handle, void* buffer, tmsize_t size) -> tmsize_t {
        return StreamOf(handle).Write(buffer, size);
    };
    // The origin is resolved here and Seek gets the sum: SEEK_END with offset 0 on a stream of 500
    // bytes becomes Seek(500).
    const auto seek = [](thandle_t handle, toff_t offset, int origin) -> toff_t {
        IMrcStream& file = StreamOf(handle);
        return file.Seek(offset + (origin == SEEK_CUR ? file.Tell() : origin == SEEK_END ? file.Size() : 0));
    };
    // TIFFClose ends up here and leaves the stream alone, because it belongs to the caller of
    // Open.
    const auto close = [](thandle_t) { return 0; };
    const auto size = [](thandle_t handle) -> toff_t { return StreamOf(handle).Size(); };
    return TIFFClientOpen("page", "rm", stream, read, write, seek, close, size, nullptr, nullptr);
}

class TiffMrcReader final : public IMrcReader {
public:
    int Initialise() override { return true; }

    int Open(IMrcStream* stream, int16_t* pageCount, int* currentPage) override {
        // A second Open before Close is refused, as it would lose the first handle. After a
        // failure tiff_ is null, so Open can be tried again.
        if (tiff_ || !(tiff_ = OpenTiff(stream))) return -1;
        *pageCount = TIFFNumberOfDirectories(tiff_);
        *currentPage = 0;
        return 0;
    }

    int SelectPage(int page) override { return TIFFSetDirectory(tiff_, page) ? 0 : -1; }

    int Describe(char* text) override {
        std::strcpy(text, "TIFF");
        return 0;
    }

    int GetPageInfo(int* height, int* width, int* xDpi, int* yDpi) override {
        *height = Field<uint32_t>(TIFFTAG_IMAGELENGTH);
        *width = Field<uint32_t>(TIFFTAG_IMAGEWIDTH);
        *xDpi = Field<float>(TIFFTAG_XRESOLUTION);
        *yDpi = Field<float>(TIFFTAG_YRESOLUTION);
        // A missing resolution arrives as 0 from Field. One bad value replaces both, so 200 by 0
        // becomes 300 by 300.
        if (*xDpi <= 0 || *yDpi <= 0) *xDpi = *yDpi = 300;  // No image can be made without a resolution.
        return 0;
    }

    int LayerCount(MrcLayerKind kind) override { return kind == MRC_LAYER_BACKGROUND; }
    // Answers nonzero for success, unlike Open or SelectPage. StartDecoding fails until the
    // background layer has been taken here.
    int SelectLayer(MrcLayerKind kind, int index) override { return layerTaken_ = LayerCount(kind) && index == 0; }

    int IsColorModeAvailable(MrcColorMode mode) override {
        const int bits = Field<uint16_t>(TIFFTAG_BITSPERSAMPLE);
        // One bit per sample offers bilevel alone, four bits add MRC_MODE_COLOR_16, and eight bits
        // add MRC_MODE_DIRECT instead.
        return mode == MRC_MODE_BILEVEL || (bits > 1 && mode == (bits == 4 ? MRC_MODE_COLOR_16 : MRC_MODE_DIRECT));
    }

    int SetColorMode(MrcColorMode mode) override {
        bilevel_ = mode == MRC_MODE_BILEVEL;
        return 0;
    }

    // Decodes the whole page into memory at once, top row first, and ReadRows then hands it out.
    // The cast comes before the product so that a large page does not overflow int.
    int StartDecoding(int height, int width, int, int, int*) override {
        width_ = width;
        nextPixel_ = 0;
        pixels_.resize(static_cast<size_t>(width) * height);
        return layerTaken_ && TIFFReadRGBAImageOriented(tiff_, width, height, pixels_.data(), ORIENTATION_TOPLEFT) ? 0
                                                                                                                   : -1;
    }

    int SetOption(int option) override { return option == MRC_DECODING_OPTION ? 0 : -1; }

    int SetRowBytes(int bytes) override {
        rowBytes_ = bytes;
        // Needs the width from StartDecoding and the mode from SetColorMode, so both come first.
        // Ten bilevel pixels fit in 2 bytes but not in 1; in colour they need 30.
        return bytes * 8 >= width_ * (bilevel_ ? 1 : 24) ? 0 : -1;
    }

    int ReadRows(BYTE* row, int, int rows) override {
        // One row per call. After the last row nextPixel_ equals the size, so a further call
        // fails, as does one after EndDecoding.
        if (rows != 1 || nextPixel_ >= pixels_.size()) return -1;
        // The bilevel branch only sets bits, so the row must start at zero; this also clears the
        // padding.
        std::memset(row, 0, rowBytes_);
        for (int x = 0; x < width_; ++x) {
            const uint32_t pixel = pixels_[nextPixel_++];
            if (bilevel_) {
                // Light pixels become 1, leftmost pixel in the highest bit: x = 10 goes to bit 5
                // of byte 1.
                row[x / 8] |= (TIFFGetG(pixel) >= 128) << (7 - x % 8);
                continue;
            }
            row[3 * x] = TIFFGetB(pixel);
            row[3 * x + 1] = TIFFGetG(pixel);
            row[3 * x + 2] = TIFFGetR(pixel);
        }
        return 0;
    }

    int EndDecoding() override {
        pixels_.clear();
        return 0;
    }

    int Close() override {
        if (tiff_) TIFFClose(tiff_);
        tiff_ = nullptr;
        return 0;
    }

    // The reader deletes itself and must not be touched afterwards. It does not close the TIFF, so
    // Close comes first.
    int Release() override {
        delete this;
        return 0;
    }

    int Reset() override {
        layerTaken_ = false;
        return 0;
    }

private:
    // T must be exactly the type libtiff stores for the tag, since the variadic call cannot check
    // it. A tag with neither value nor default leaves zero.
    template <typename T>
    T Field(uint32_t tag) const {
        T value{};
        TIFFGetFieldDefaulted(tiff_, tag, &value);
        return value;
    }

    TIFF* tiff_ = nullptr;
    bool layerTaken_ = false;
    bool bilevel_ = false;
    int width_ = 0;
    int rowBytes_ = 0;
    std::vector<uint32_t> pixels_;
    size_t nextPixel_ = 0;
};

}  // namespace

IMrcReader* CreateMrcReader() { return new TiffMrcReader; }
