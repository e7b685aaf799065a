// Reads a PNG file into a bitmap of 1, 4, 8 or 24 bits. One object serves one read; every failure is an exception of
// png_error.h, or std::bad_alloc.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "imagefile/base/file_handle.h"
#include "imagefile/png/png_bitmap.h"
#include "imagefile/png/png_rows.h"

namespace tav {

class Inflater;

class PngDecoder {
public:
    PngDecoder(FileHandle& file, PngBitmap& bitmap) : file_(file), bitmap_(bitmap) {}

    /// Decodes the file from its current position.
    void ReadImage();
    /// Gives the bitmap its geometry, palette and resolution but no pixels, and moves the file back to its start.
    void ReadHeader();

private:
    /// The pixels of an image that come together: all of them, or one of the seven passes of an interlaced one.
    struct Pass {
        uint32_t firstRow, firstColumn, rowStep, columnStep;
    };

    void ReadChunks();
    bool HasWholeHeader() const;
    bool ReadChunk();
    void ReadFile(void* buffer, size_t count);
    void HandleChunk();
    void CheckAncillaryChunk() const;

    void TakeImageHeader();
    void CreateBitmap();
    void TakePalette();
    void TakeBackground();
    void TakeResolution();

    void TakeImageData();
    void DecodePass(Inflater& inflater, const Pass& pass);
    std::span<const uint8_t> NextImageData();

    FileHandle& file_;
    PngBitmap& bitmap_;
    bool headerOnly_ = false;
    int64_t bytesLeft_ = 0;

    uint32_t chunkType_ = 0;
    std::vector<uint8_t> chunkBuffer_;
    std::span<const uint8_t> chunk_;  ///< The data of the current chunk.

    std::optional<png::Header> header_;
    std::optional<size_t> paletteEntries_;
    png::Background background_{};
    bool resolutionSeen_ = false;
    bool imageDataSeen_ = false;
    bool inImageDataRun_ = false;  ///< No other chunk has come since the image data.
    bool endSeen_ = false;
};

}  // namespace tav
