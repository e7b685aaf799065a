#include "imagefile/bmp/bmp_reader.h"

#include <algorithm>
#include <string>

#include "imagefile/base/settings.h"
#include "imagefile/bmp/bmp_format.h"
#include "imagefile/codecs/least_coded_bytes.h"
#include "platform/byte_order.h"

namespace tav {

using namespace bmp;

namespace {

constexpr int kPixelOffsetField = 10;
constexpr uint32_t kMaxColours = 256;

/// The second byte of a code whose count is 0. Higher values begin a run of literal pixels.
enum Escape { kEndOfLine = 0, kEndOfBitmap = 1, kDelta = 2 };

/// A file that is cut short is read as far as it goes, but its header is not believed beyond these bounds.
constexpr int64_t kAlwaysPlausibleBytes = 64 << 20;
constexpr int kMaxRleExpansion = 128;

int Dpi(int32_t pixelsPerMetre) {
    const int64_t dpi = (int64_t{pixelsPerMetre} * 254 + 5000) / 10000;
    return dpi > 0 ? static_cast<int>(dpi) : CImfReader::kDefaultDpi;
}

}  // namespace

struct CBmpReader::InfoHeader {
    uint32_t size = 0;
    int64_t width = 0;
    int64_t height = 0;  ///< Negative when the rows are stored top-down.
    int bitsPerPixel = 0;
    uint32_t compression = kUncompressed;
    SIZE pixelsPerMetre{};
    uint32_t colours = 0;

    std::optional<IMF_FORMAT> Format() const {
        if (!IsSupportedDepth(bitsPerPixel)) return std::nullopt;
        if (compression == kUncompressed) return FF_BMP_NO;
        if (compression == kRle8) return FF_BMP_RLE8;
        if (compression == kRle4) return FF_BMP_RLE4;
        return std::nullopt;
    }

    /// Why Format() has none.
    std::string Unread() const {
        static constexpr const char* kCompressions[] = {"no compression",  "RLE8", "RLE4", "bit fields", "JPEG", "PNG",
                                                        "alpha bit fields"};
        const std::string coding = compression < std::size(kCompressions)
                                       ? kCompressions[compression]
                                       : "compression " + std::to_string(compression);
        // A JPEG or PNG image in the file states no depth of its own.
        if (bitsPerPixel == 0) return coding + " in a BMP file is not read";
        return "pixels of " + std::to_string(bitsPerPixel) + " bits with " + coding + " are not read";
    }
};

tagTAVERR CBmpReader::ReadInfoHeader(int64_t offset, InfoHeader& info) {
    uint8_t bytes[kV5HeaderSize];
    if (!file_.ReadAt(offset, bytes, sizeof info.size)) return TAV_ERR_IMF_READ;
    info.size = LoadLittle<uint32_t>(bytes);
    if (!IsInfoHeaderSize(info.size)) return TAV_ERR_IMF_FORMAT;
    if (!file_.ReadExactly(bytes, info.size - sizeof info.size)) return TAV_ERR_IMF_READ;

    ByteReader fields(bytes);
    const bool core = info.size == kCoreHeaderSize;
    info.width = core ? fields.Read<uint16_t>() : fields.Read<int32_t>();
    info.height = core ? fields.Read<int16_t>() : fields.Read<int32_t>();
    fields.Skip(sizeof(uint16_t));  // planes
    info.bitsPerPixel = fields.Read<uint16_t>();
    if (core) return TAV_OK;
    info.compression = fields.Read<uint32_t>();
    fields.Skip(sizeof(uint32_t));  // image size
    info.pixelsPerMetre = {fields.Read<int32_t>(), fields.Read<int32_t>()};
    info.colours = fields.Read<uint32_t>();
    return TAV_OK;
}

/// Leaves the file after the palette.
tagTAVERR CBmpReader::ReadPalette(const InfoHeader& info) {
    const uint32_t coloursOfDepth = bitsPerPixel_ <= 8 ? 1u << bitsPerPixel_ : 0;
    const uint32_t stored = info.colours != 0 ? info.colours : coloursOfDepth;
    const size_t colours = bitsPerPixel_ <= 8 ? std::min(stored, kMaxColours) : 0;
    const size_t entrySize = info.size == kCoreHeaderSize ? 3 : 4;
    const int64_t end = file_.Tell() + int64_t{stored} * entrySize;
    uint8_t entries[kMaxColours * 4];
    if (!file_.ReadExactly(entries, colours * entrySize) || !file_.Seek(end)) return TAV_ERR_IMF_READ;

    // Entries are stored blue first.
    RgbPalette palette{};
    for (size_t i = 0; i < colours; ++i) {
        std::reverse_copy(&entries[i * entrySize], &entries[i * entrySize + 3], &palette[3 * i]);
    }
    // Only a bilevel page is read as black and white. A deeper page of two colours keeps its palette: read as gray
    // levels its indexes 0 and 1 would be two shades of black.
    photometric_ = Photometric::ZeroIsBlack;
    if (bitsPerPixel_ == 1 && colours >= 1) {
        photometric_ = BilevelSense(palette, colours);
    } else if (colours > 0 && ImfGlobals().bmpPaletteEnabled) {
        palette_ = palette;
    }
    return TAV_OK;
}

tagTAVERR CBmpReader::ReadPageHeader(int /*page*/, tagIMAGE& header) {
    uint8_t fileHeader[kFileHeaderSize];
    if (!file_.ReadExactly(fileHeader, sizeof fileHeader)) return TAV_ERR_IMF_READ;
    const bool hasFileHeader = fileHeader[0] == 'B' && fileHeader[1] == 'M';
    const uint32_t pixelOffset = hasFileHeader ? LoadLittle<uint32_t>(fileHeader + kPixelOffsetField) : 0;

    InfoHeader info;
    if (const tagTAVERR error = ReadInfoHeader(hasFileHeader ? kFileHeaderSize : 0, info)) return error;
    if (!info.Format()) return Refuse(TAV_ERR_IMF_UNSUPPORTED, info.Unread());
    pageFormat_ = *info.Format();
    if (info.height > 0) layout_ = IMF_ATTRIB_BOTTOM_UP;
    const SIZE dpi{Dpi(info.pixelsPerMetre.cx), Dpi(info.pixelsPerMetre.cy)};
    if (const tagTAVERR error = SetGeometry(info.width, std::abs(info.height), info.bitsPerPixel, dpi, header)) {
        return error;
    }
    const int expansion = pageFormat_ == FF_BMP_NO ? 1 : kMaxRleExpansion;
    const int64_t fileSize = file_.ReadableSize();
    if (const int64_t pixelBytes = int64_t{lineBytes_} * height_;
        pixelBytes > std::max(fileSize * expansion, kAlwaysPlausibleBytes)) {
        const int64_t pixelData = fileSize - (pixelOffset != 0 ? pixelOffset : file_.Tell());
        return Refuse(TAV_ERR_IMF_READ, CutShortCause(pixelData, (pixelBytes + expansion - 1) / expansion));
    }

    if (const tagTAVERR error = ReadPalette(info)) return error;
    run_.length = run_.used = 0;
    landing_.reset();
    bitmapEnded_ = false;
    if (pixelOffset != 0 && !file_.Seek(pixelOffset)) return TAV_ERR_IMF_READ;
    // The last line need not be padded. Run-length data have no lower bound, since the end of the bitmap and moves
    // leave lines blank; only the plausibility of their header is checked above.
    if (pageFormat_ == FF_BMP_NO) {
        const int64_t lineStride = WordAlignedLineBytes(width_, bitsPerPixel_);
        NoteDataBytes(fileSize - file_.Tell(), least_bytes::Uncompressed(height_ - 1, lineStride) + lineBytes_);
    }
    return TAV_OK;
}

bool CBmpReader::ReadRawLine(uint8_t* line) {
    const int padding = static_cast<int>(WordAlignedLineBytes(width_, bitsPerPixel_)) - lineBytes_;
    const bool lastLine = lineCounter_ == height_ - 1;
    return input_.ReadExactly(line, lineBytes_) && (lastLine || input_.Skip(padding));
}

CBmpReader::Code CBmpReader::ReadCode() {
    uint8_t bytes[256];
    if (!input_.ReadExactly(bytes, 2)) return Code::Damaged;
    const int count = bytes[0];
    const uint8_t value = bytes[1];
    if (count == 0 && value == kEndOfLine) return Code::EndOfLine;
    if (count == 0 && value == kEndOfBitmap) return Code::EndOfBitmap;
    if (count == 0 && value == kDelta) {
        if (!input_.ReadExactly(bytes, 2)) return Code::Damaged;
        move_ = {bytes[0], bytes[1]};
        return Code::Delta;
    }

    const int length = count > 0 ? count : value;
    const int byteCount = static_cast<int>(PackedLineBytes(length, UnitBits()));
    if (count > 0) {
        std::fill_n(bytes, byteCount, value);
    } else if (!input_.ReadExactly(bytes, byteCount + byteCount % 2)) {
        return Code::Damaged;
    }
    for (int i = 0; i < length; ++i) {
        run_.pixels[i] = UnitBits() == 8 ? bytes[i] : bytes[i / 2] >> (i % 2 ? 0 : 4) & 0x0F;
    }
    run_.length = length;
    run_.used = 0;
    return Code::Run;
}

int CBmpReader::UnitBits() const { return pageFormat_ == FF_BMP_RLE8 ? 8 : 4; }

int CBmpReader::UnitsPerLine() const {
    return static_cast<int>((int64_t{width_} * bitsPerPixel_ + UnitBits() - 1) / UnitBits());
}

/// Paints as much of the current run as fits from unit `x`, and returns the unit after it.
int CBmpReader::PaintRun(uint8_t* line, int x) {
    const int end = UnitsPerLine();
    for (; x < end && run_.used < run_.length; ++x) {
        const uint8_t pixel = run_.pixels[run_.used++];
        if (UnitBits() == 8) {
            line[x] = pixel;
        } else {
            line[x / 2] |= pixel << (x % 2 ? 0 : 4);
        }
    }
    return x;
}

// For the object engine a line goes on to its end-of-line code, and pixels beyond it are dropped. For the
// single-file engine it ends when it is full: the rest of a run goes into the next line, and an end-of-line code that
// opens a line closes the full one before it. A full line has thus left the position at the start of the next, and a
// move counts from there. A move to a later row ends the line; a row that it reaches opens with its own codes.
bool CBmpReader::ReadRleLine(uint8_t* line) {
    const bool endsWhenFull = IsSingleFileEngine();
    std::fill_n(line, lineBytes_, 0);
    int x = 0;
    bool reachedByMove = false;
    if (landing_ && landing_->blankRows > 0) {
        --landing_->blankRows;
        return true;
    }
    if (landing_) {
        x = landing_->column;
        reachedByMove = true;
        landing_.reset();
    }
    if (endsWhenFull) x = PaintRun(line, x);
    const int end = UnitsPerLine();
    for (bool opensLine = !reachedByMove; !bitmapEnded_ && !(endsWhenFull && x == end); opensLine = false) {
        const Code code = ReadCode();
        if (code == Code::Damaged) return false;
        if (code == Code::EndOfLine && !(endsWhenFull && opensLine)) break;
        if (code == Code::EndOfBitmap) bitmapEnded_ = true;
        if (code == Code::Run) x = PaintRun(line, x);
        if (code == Code::Delta) {
            // Pixels beyond the line are dropped, and rows beyond the page are never read, so both stay in bounds.
            x = std::min(x + move_.right, end);
            if (move_.down > 0) {
                landing_ = Landing{move_.down - 1, x};
                break;
            }
        }
    }
    return true;
}

tagTAVERR CBmpReader::ReadLine(uint8_t* line) {
    if (pageFormat_ == FF_BMP_NO) return ReadRawLine(line) ? TAV_OK : DamagedLine(TAV_ERR_IMF_READ);
    return ReadRleLine(line) ? TAV_OK : DamagedLine(TAV_ERR_IMF_READ);
}

}  // namespace tav
