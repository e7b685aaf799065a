// A plain pixel buffer for diagnostic code: over its own memory, the caller's, or the locked bitmap of an image.
//
// Rows run from top to bottom; in a 1-bit row the leftmost pixel is the high bit. Every failure is reported through
// `global_log`, which throws the message.
#pragma once

#include <tav/export.h>
#include <tav/image_types.h>
#include <tav/types.h>

#include <cstdint>
#include <memory>
#include <vector>

class TAV_API RGB8 {
public:
    constexpr RGB8() = default;
    constexpr RGB8(uint8_t r, uint8_t g, uint8_t b) : red(r), green(g), blue(b) {}

    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

class TAV_API PIXELS {
public:
    static constexpr int kPaletteBytes = 768;
    /// As a format or a save mode: the one that the tunables choose.
    static constexpr int kDefault = -1;

    PIXELS() = default;
    /// Shares the pixels of `other`. Owned pixels are released once no object shares them any more.
    PIXELS(const PIXELS& other, bool owned = false);
    PIXELS(HIMG image, bool owned) { assign(image, owned); }
    ~PIXELS() noexcept(false);
    /// Shares the pixels of `other` and takes over its ownership.
    PIXELS& operator=(PIXELS& other);

    /// A zero-filled buffer of 1, 8 or 24 bits per pixel; an owned one of the same size is kept with its contents.
    /// Returns the size in bytes.
    int32_t allocate(int width, int height, int bitsPerPixel, int16_t xResolution, int16_t yResolution,
                     bool zeroIsBlack);
    /// Wraps a buffer. An owned one must come from `new[]`.
    void assign(int width, int height, int bytesPerLine, int bitsPerPixel, uint8_t* buffer, bool owned,
                int16_t xResolution, int16_t yResolution, bool zeroIsBlack);
    /// Wraps an image and keeps it locked. An owned image is freed also when it cannot be taken.
    void assign(HIMG image, bool owned);
    /// Releases what is owned and becomes empty.
    void detach();

    /// Loads a file, leaving the thread's image settings as they were. Both return the size of the pixels in bytes.
    int32_t read_file(const char* fileName, tagIMG_CONVERSION conversion);
    int32_t write_file(const char* fileName, int format = kDefault, int saveMode = kDefault);

    int16_t x_size() const { return layout_.width; }
    int16_t y_size() const { return layout_.height; }
    int16_t x_resolution() const { return layout_.xResolution; }
    int16_t y_resolution() const { return layout_.yResolution; }
    int bits_per_pixel() const { return layout_.bitsPerPixel; }
    int bytes_per_line() const { return layout_.bytesPerLine; }
    HIMG get_himg() const { return image_; }
    uint8_t max_pixel_value() const { return bits_per_pixel() > 8 ? 255 : (1 << bits_per_pixel()) - 1; }
    uint8_t black_pixel_value() const { return layout_.zeroIsBlack ? 0 : max_pixel_value(); }
    /// The byte that holds, or begins, a pixel.
    uint8_t* image_data(int x, int y) const {
        return buffer_ + ptrdiff_t{y} * bytes_per_line() + x * bits_per_pixel() / 8;
    }

    /// 256 entries of three bytes, or null for none.
    const uint8_t* get_palette() const { return palette_.empty() ? nullptr : palette_.data(); }
    void set_palette(const uint8_t* palette);

    /// Flips every bit and the meaning of zero, so the picture stays the same.
    void invert();
    /// Turns left by 1, 2 or 3 quarter turns; other values do nothing.
    void rotate(int quarterTurns);
    /// A new object with a cleaned copy of a 1-bit buffer, or null when there was nothing to clean.
    void despeckle(PIXELS** cleaned) const;

    // These copy a rectangle of `source` to (x, y), clipped to both buffers. Between depths, a set bit is 255, the gray
    // of a colour is its middle byte, and gray from 128 up sets a bit; what zero means is not considered.
    void paste_in(int x, int y, const PIXELS* source, int sourceX, int sourceY, int width, int height);
    void enlarging_paste(int factor, int x, int y, const PIXELS* source, int sourceX, int sourceY, int width,
                         int height);
    /// Averages whole blocks: rounded up for a negative `rounding`, to the nearest for 0 and down for a positive one.
    void reducing_paste(int factor, int x, int y, const PIXELS* source, int sourceX, int sourceY, int width, int height,
                        int rounding = 0);

private:
    struct Layout {
        int16_t width = 0, height = 0;
        int bytesPerLine = 0;
        int bitsPerPixel = 0;
        int16_t xResolution = 0, yResolution = 0;
        bool zeroIsBlack = true;

        int64_t ByteCount() const { return int64_t{height} * bytesPerLine; }
    };

    /// Common to all objects that show the same pixels.
    struct Share {
        bool ownerHasLeft = false;
    };

    static Layout LayoutOf(HIMG image);
    void ShareWith(const PIXELS& other, bool owned);
    tagTAVERR Release();
    template <class Work>
    tagTAVERR WhileUnlocked(Work work);

    Layout layout_;
    bool owned_ = false;
    uint8_t* buffer_ = nullptr;
    HIMG image_ = nullptr;
    std::shared_ptr<Share> share_;
    std::vector<uint8_t> palette_;
};
