// The root of all image-file readers and writers: the open file and the description of the current page.
#pragma once

#include <tav/imagefile_types.h>
#include <tav/line_codec.hpp>

#include <array>
#include <optional>
#include <span>

#include "imagefile/base/file_handle.h"

namespace tav {

/// Both engines use the same format classes, which ask for the engine where the two behave differently.
enum class ImfEngine { Object, SingleFile };

/// 256 entries of red, green and blue.
using RgbPalette = std::array<uint8_t, 768>;

/// The bytes that the pixels of a line take.
constexpr int64_t PackedLineBytes(int64_t width, int bitsPerPixel) { return (width * bitsPerPixel + 7) / 8; }
/// The same, rounded up to whole 32-bit words.
constexpr int64_t WordAlignedLineBytes(int64_t width, int bitsPerPixel) { return (width * bitsPerPixel + 31) / 32 * 4; }

inline void InvertBytes(std::span<uint8_t> bytes) {
    for (uint8_t& byte : bytes) byte = ~byte;
}

/// Makes a failure the last error of the toolkit, and returns the result either way.
tagTAVERR RecordFailure(tagTAVERR result, int value = 0, const char* text = "");
/// Records a failure that no step on the way has recorded with its own code, with the caller's file as its text. What
/// a step has recorded with another code, such as a module that was tried and is missing, is no answer for the file.
tagTAVERR RecordUnrecorded(tagTAVERR result, const char* path);

class CImfFile {
public:
    CImfFile() = default;
    CImfFile(const CImfFile&) = delete;
    CImfFile& operator=(const CImfFile&) = delete;
    virtual ~CImfFile() = default;

    void Attach(FileHandle file, ImfEngine engine);
    FileHandle& File() { return file_; }

    IMF_FILETYPE FileType() const { return fileType_; }
    IMF_FORMAT PageFormat() const { return pageFormat_; }
    /// The IMF_ATTRIB bits of the current page.
    int Attributes() const;

    bool IsPalette() const { return palette_.has_value(); }
    /// Copies as many entries as the depth has values; nothing without a palette.
    void GetPalette(uint8_t* triples) const;

protected:
    bool IsSingleFileEngine() const { return engine_ == ImfEngine::SingleFile; }

    FileHandle file_;
    ImfEngine engine_ = ImfEngine::Object;
    IMF_FILETYPE fileType_ = IMF_TYPE_DETECT;

    IMF_FORMAT pageFormat_ = FF_TIFNO;
    int width_ = 0;
    int height_ = 0;
    int bitsPerPixel_ = 0;
    int lineBytes_ = 0;     ///< Without padding.
    int bytesPerLine_ = 0;  ///< With padding.
    int lineCounter_ = 0;   ///< The lines read or written so far; the base classes count them.
    /// The IMF_ATTRIB bits that the format sets. IMF_ATTRIB_BGR follows from the page format.
    int layout_ = 0;
    std::optional<RgbPalette> palette_;
};

}  // namespace tav
