/*
 * Walks the chunks of a PNG file and fills the bitmap from them. ReadChunk loads one chunk into
 * chunk_ and checks its CRC, then HandleChunk passes it to the handler for its type. The first
 * IDAT chunk starts an inflater, which pulls the following ones itself through NextImageData while
 * DecodePass takes rows out of it, removes their filters and stores them. The handlers share
 * header_, which the first chunk must set, and flags that enforce the order of chunks. A header
 * read takes the same path but passes over image data and can stop early.
 */
#include "imagefile/png/png_decoder.h"

#include <algorithm>
#include <cmath>

#include "imagefile/codecs/least_coded_bytes.h"
#include "imagefile/png/checksums.h"
#include "imagefile/png/inflater.h"
#include "imagefile/png/png_error.h"
#include "platform/byte_order.h"
#include "platform/scope_exit.h"

namespace tav {

using namespace png;

namespace {

constexpr size_t kFieldSize = 4;  // of a chunk's length, type and CRC
constexpr size_t kHeaderChunkSize = 13;
constexpr size_t kLongestKeyword = 80;
constexpr int kDefaultDpi = 300;
constexpr int kLowestDpi = 100;
constexpr int kHighestDpi = 2400;

void Require(bool condition, const char* failure) {
    if (!condition) throw EPngError(failure);
}

// Rounds to whole dots per inch and replaces a result outside 100 to 2400 by 300. So 11811 pixels
// per metre give 299.9994, hence 300, while 2835 give 72, which is too low and becomes 300 as
// well.
int DpiOf(uint32_t pixelsPerMetre) {
    const long dpi = std::lround(pixelsPerMetre * kMetresPerInch);
    return dpi < kLowestDpi || dpi > kHighestDpi ? kDefaultDpi : static_cast<int>(dpi);
}

bool HasKeyword(std::span<const uint8_t> text) {
    // The zero byte that ends the keyword must lie within the first 80 bytes, so the keyword has
    // at most 79 characters.
    return std::ranges::count(text.first(std::min(text.size(), kLongestKeyword)), 0) > 0;
}

void CheckPixelFormat(const Header& header) {
    // A single set bit and the limit of 16 leave 1, 2, 4, 8 and 16; zero has no bit set and fails
    // too.
    Require(header.depth <= 16 && std::has_single_bit(static_cast<unsigned>(header.depth)), "Invalid Bit Depth");
    switch (header.colorType) {
        case ColorType::kGray:
            return;
        case ColorType::kPalette:
            return Require(header.depth <= 8, "Invalid Bit Depth for Color Type");
        case ColorType::kRgb:
        case ColorType::kGrayAlpha:
        case ColorType::kRgbAlpha:
            return Require(header.depth >= 8, "Invalid Bit Depth for Color Type");
    }
    // The colour type comes straight from a byte of the file, so it can hold a value without an
    // enumerator, such as 1 or 5, which matches no case and ends up here.
    throw EPngError("Invalid Color Type");
}

/// The rows at the file's own depth, without filter bytes. A header may claim more than any number counts.
int64_t CodedBytes(const Header& header) {
    int64_t bytes = 0;
    const auto rowBytes = static_cast<int64_t>(header.RowBytes(header.width));
    // With 16-bit RGBA a pixel takes 8 bytes, so a row can come near 2^35 bytes and the product
    // with the height near 2^67, beyond what 64 bits hold.
    return __builtin_mul_overflow(rowBytes, int64_t{header.height}, &bytes) ? INT64_MAX : bytes;
}

}  // namespace

void PngDecoder::ReadImage() {
    ReadChunks();
    Require(imageDataSeen_, "Image Contains no Pixel Data");
}

void PngDecoder::ReadHeader() {
    // Set up before the read so that the file goes back to its start even when ReadChunks throws.
    const ScopeExit rewind([this] { file_.Seek(0); });
    headerOnly_ = true;
    ReadChunks();
}

void PngDecoder::ReadChunks() {
    bytesLeft_ = file_.ReadableSize() - file_.Tell();
    std::array<uint8_t, kSignature.size()> signature{};
    Require(file_.ReadExactly(signature.data(), signature.size()) && signature == kSignature, "Not a PNG file");
    bytesLeft_ -= signature.size();

    bitmap_.SetDpi({kDefaultDpi, kDefaultDpi});
    // Insisting on IHDR as the first chunk lets all later handlers dereference header_ without a
    // test.
    Require(ReadChunk() && chunkType_ == ChunkType("IHDR"), "Missing IHDR block");
    // The first chunk is already loaded, so it is handled before another is read. ReadChunk stands
    // last in the condition so that nothing is read once the end or a sufficient header has been
    // seen. A header read of a file without a pHYs chunk goes on to IEND or the end of the file.
    do {
        HandleChunk();
    } while (!endSeen_ && !(headerOnly_ && HasWholeHeader()) && ReadChunk());
}

/// The palette may come after the resolution.
bool PngDecoder::HasWholeHeader() const {
    return resolutionSeen_ && (header_->colorType != ColorType::kPalette || paletteEntries_);
}

void PngDecoder::ReadFile(void* buffer, size_t count) {
    Require(file_.ReadExactly(buffer, count), "Premature End-Of-File");
    bytesLeft_ -= static_cast<int64_t>(count);
}

/// False at the end of the file.
bool PngDecoder::ReadChunk() {
    // Up to four leftover bytes count as the end of the file; five to seven make the read below
    // fail as premature.
    if (bytesLeft_ <= static_cast<int64_t>(kFieldSize)) return false;
    uint8_t lengthAndType[2 * kFieldSize];
    ReadFile(lengthAndType, sizeof lengthAndType);
    const uint32_t length = LoadBig<uint32_t>(lengthAndType);
    Require(length <= INT32_MAX, "Block length too large");
    // Tested before the buffer grows, so a false length cannot claim more memory than the file has
    // bytes. The four bytes of the CRC are not counted here; ReadFile throws if they are missing.
    Require(length <= bytesLeft_, "Premature End-Of-File");

    // The buffer only grows and is reused, so each call overwrites the data that chunk_ showed
    // before.
    if (chunkBuffer_.size() < length + kFieldSize) chunkBuffer_.resize(length + kFieldSize);
    ReadFile(chunkBuffer_.data(), length + kFieldSize);
    chunkType_ = LoadBig<uint32_t>(lengthAndType + kFieldSize);
    chunk_ = std::span(chunkBuffer_).first(length);

    // The CRC covers the type and the data but not the length. The first call's result seeds the
    // second, and the inversion comes once, at the end.
    const uint32_t crc = ~UpdateCrc32(UpdateCrc32(kCrc32Start, std::span(lengthAndType).last(kFieldSize)), chunk_);
    Require(crc == LoadBig<uint32_t>(&chunkBuffer_[length]), "Invalid CRC");
    return true;
}

void PngDecoder::HandleChunk() {
    // An IDAT chunk after some other chunk thus reaches TakeImageData again, which rejects it
    // because imageDataSeen_ is already set.
    if (chunkType_ != ChunkType("IDAT")) inImageDataRun_ = false;
    switch (chunkType_) {
        case ChunkType("IHDR"):
            return TakeImageHeader();
        case ChunkType("PLTE"):
            return TakePalette();
        case ChunkType("IDAT"):
            // What follows the last row in the same run of chunks is the tail of its stream.
            if (!headerOnly_ && !inImageDataRun_) TakeImageData();
            return;
        case ChunkType("IEND"):
            endSeen_ = true;
            return;
        case ChunkType("bKGD"):
            return TakeBackground();
        case ChunkType("pHYs"):
            return TakeResolution();
        default:
            return CheckAncillaryChunk();
    }
}

/// These chunks must be in order but have no effect.
void PngDecoder::CheckAncillaryChunk() const {
    const bool afterPalette = paletteEntries_.has_value();
    const size_t length = chunk_.size();
    // A type without a case here is ignored, whatever its contents, once ReadChunk has accepted
    // its CRC.
    switch (chunkType_) {
        case ChunkType("gAMA"):
            Require(!afterPalette, "gAMA chunk may not occur before PLTE");
            Require(!imageDataSeen_, "gAMA chunk may not occur before IDAT");
            return Require(length >= 4, "gAMA chunk too small");
        case ChunkType("cHRM"):
            Require(!afterPalette, "cHRM chunk may not occur after PLTE");
            Require(!imageDataSeen_, "cHRM chunk may not occur after IDAT");
            return Require(length == 32, "Invalid cHRM chunk length");
        case ChunkType("hIST"):
            Require(afterPalette, "hIST chunk may not appear before PLTE");
            Require(!imageDataSeen_, "hIST chunk must appear before IDAT");
            // The check for a palette above must come first, since it ensures that paletteEntries_
            // holds a value. Each entry has two bytes, so 16 entries need a length of 32.
            return Require(length == 2 * *paletteEntries_, "Bad size for hIST chunk");
        case ChunkType("sBIT"): {
            Require(!imageDataSeen_, "sBIT chunk must occur before IDAT chunks");
            Require(!afterPalette, "sBIT chunk must occur before PTLE chunk");
            // A palette image has one channel, but its colours have three components, each with a
            // byte here.
            const size_t channels = header_->colorType == ColorType::kPalette ? 3 : header_->Channels();
            return Require(length >= channels, "sBIT chunk length invalid");
        }
        case ChunkType("tRNS"):
            Require(!imageDataSeen_, "tRNS chunk cannot occur before IDAT chunks");
            // Gray and colour images name their transparent value themselves.
            return Require(
                afterPalette || header_->colorType == ColorType::kGray || header_->colorType == ColorType::kRgb,
                "tRNS chunk must occur after PLTE chunk");
        case ChunkType("tIME"):
            return Require(length == 7, "tIME chunk size invalid");
        case ChunkType("tEXt"):
            return Require(HasKeyword(chunk_), "tEXt keyword not found");
        case ChunkType("zTXt"):
            return Require(HasKeyword(chunk_), "ZEXt keyword not found");
    }
}

void PngDecoder::TakeImageHeader() {
    Require(!header_, "Duplicate IHDR Block");
    // Two 4-byte numbers and five single bytes make 13, so none of the reads below can run short.
    Require(chunk_.size() == kHeaderChunkSize, "Invalid Header Length");
    ByteReader fields(chunk_, std::endian::big);
    Header& header = header_.emplace();
    header.width = fields.Read<uint32_t>();
    header.height = fields.Read<uint32_t>();
    header.depth = fields.Read<uint8_t>();
    header.colorType = fields.Read<ColorType>();
    Require(fields.Read<uint8_t>() == 0, "Invalid Compression Method");
    Require(fields.Read<uint8_t>() == 0, "Invalid Filter Method");
    const auto interlaceMethod = fields.Read<uint8_t>();
    Require(interlaceMethod <= 1, "Invalid Compression Method");
    header.interlaced = interlaceMethod == 1;
    CheckPixelFormat(header);
    CreateBitmap();
}

void PngDecoder::CreateBitmap() {
    const Header& header = *header_;
    // Create resets the coded size to zero, so it has to be set afterwards; doing it on scope exit
    // covers each return below.
    const ScopeExit noteCodedBytes([&] { bitmap_.SetCodedBytes(CodedBytes(header)); });
    if (header.IsRgb()) return bitmap_.Create(0, 24, header.width, header.height);

    // Depth 2 is widened to a byte per pixel, and depth 16 reduced to one. Interlaced images also
    // get whole bytes, because their passes write scattered pixels. A 4-bit interlaced image thus
    // has 16 colours at 8 bits.
    const bool staysPacked = (header.depth == 1 || header.depth == 4) && !header.interlaced;
    const int colors = 1 << std::min(header.depth, 8);
    bitmap_.Create(colors, staysPacked ? header.depth : 8, header.width, header.height);
    if (!header.IsGray()) return;
    for (int index = 0; index < colors; ++index) {
        // Spreads the levels evenly from black to white: four colours give 0, 85, 170 and 255.
        const auto level = static_cast<uint8_t>(255 * index / (colors - 1));
        bitmap_.SetPaletteEntry(index, std::array{level, level, level}.data());
    }
}

void PngDecoder::TakePalette() {
    Require(!paletteEntries_, "Duplicate PLTE block");
    Require(!header_->IsGray(), "Grayscale image contains a PLTE block");
    Require(chunk_.size() % 3 == 0, "PLTE chunk length not divisible by 3");
    Require(chunk_.size() <= sizeof(RgbPalette), "PLTE chunk length too large");
    paletteEntries_ = chunk_.size() / 3;
    // A palette may be longer than the depth can address: four entries in a 1-bit image set only
    // two, though paletteEntries_ stays 4 for the hIST check. An RGB bitmap has a colour count of
    // 0 and takes none.
    const int used = std::min(static_cast<int>(*paletteEntries_), bitmap_.ColorCount());
    for (int index = 0; index < used; ++index) bitmap_.SetPaletteEntry(index, &chunk_[3 * index]);
}

/// A palette image has no alpha to mix with it, so its background is only checked.
void PngDecoder::TakeBackground() {
    const Header& header = *header_;
    ByteReader fields(chunk_, std::endian::big);
    int value = 0;
    for (int color = 0; color < (header.IsRgb() ? 3 : 1); ++color) {
        // A palette index is one byte, but a sample takes two at any depth. Of a 16-bit sample the
        // high byte is kept, so 0x8040 becomes 0x80.
        value = header.colorType == ColorType::kPalette ? fields.Read<uint8_t>() : fields.Read<uint16_t>();
        background_[color] = static_cast<uint8_t>(header.depth == 16 ? value >> 8 : value);
    }
    Require(fields.Ok(), "bKGN Chunk too small");
    Require(header.IsRgb() || value < 1 << header.depth, "bKGN palette index too large");
}

/// The numbers are taken as pixels per metre whatever the unit.
void PngDecoder::TakeResolution() {
    Require(!imageDataSeen_, "pHYS chunk must come before IDAT chunks");
    Require(chunk_.size() == 9, "pHYs chunk size invalid");
    ByteReader fields(chunk_, std::endian::big);
    // Braces guarantee evaluation from left to right, so the horizontal number is read before the
    // vertical one.
    const SIZE dpi{DpiOf(fields.Read<uint32_t>()), DpiOf(fields.Read<uint32_t>())};
    Require(fields.Read<uint8_t>() <= kUnitMetre, "pHYs contains an invalid unit");
    bitmap_.SetDpi(dpi);
    resolutionSeen_ = true;
}

void PngDecoder::TakeImageData() {
    static constexpr Pass kWholeImage{0, 0, 1, 1};
    // Each entry gives the first row, first column, row step and column step. The third pass, for
    // example, starts at row 4, column 0 and takes every fourth pixel of every eighth row.
    static constexpr Pass kAdam7[] = {{0, 0, 8, 8}, {0, 4, 8, 8}, {4, 0, 8, 4}, {0, 2, 4, 4},
                                      {2, 0, 4, 2}, {0, 1, 2, 2}, {1, 0, 2, 1}};
    const Header& header = *header_;
    Require(!imageDataSeen_, "Image Contains Multiple Data Segments");
    Require(header.colorType != ColorType::kPalette || paletteEntries_, "PLTE block must occur before IDAT");
    imageDataSeen_ = inImageDataRun_ = true;

    Inflater inflater(chunk_, [this] { return NextImageData(); });
    // No memory is taken for an image that the rest of the file cannot hold.
    const int64_t fileHolds = static_cast<int64_t>(chunk_.size()) + bytesLeft_;
    // If the inflater's constructor has already fetched another chunk, chunk_ and bytesLeft_ have
    // moved on together, so their sum still covers the current chunk and all that follows it.
    Require(least_bytes::Deflate(bitmap_.CodedBytes()) <= fileHolds, "Premature End-Of-File");
    bitmap_.AllocatePixels();

    if (header.interlaced) {
        for (const Pass& pass : kAdam7) DecodePass(inflater, pass);
    } else {
        DecodePass(inflater, kWholeImage);
    }
    inflater.EndStream();
}

void PngDecoder::DecodePass(Inflater& inflater, const Pass& pass) {
    const Header& header = *header_;
    // A pass without pixels has no bytes in the stream, not even filter types, so nothing may be
    // read for it. The subtraction below also relies on this test.
    if (header.height <= pass.firstRow || header.width <= pass.firstColumn) return;
    // Rounds up: with a width of 13, the second pass starts at column 4 with step 8 and has (13 -
    // 4 + 7) / 8 = 2 pixels, at columns 4 and 12.
    const size_t pixels = (size_t{header.width} - pass.firstColumn + pass.columnStep - 1) / pass.columnStep;
    const size_t rowBytes = header.RowBytes(pixels);
    const bool storedAsItIs = pass.columnStep == 1 && header.Channels() == 1 && header.depth == bitmap_.BitsPerPixel();
    // Only interlaced passes start beyond column 0, and their bitmap has 8 or 24 bits per pixel,
    // so the division is exact.
    const size_t firstByte = pass.firstColumn * bitmap_.BitsPerPixel() / 8;

    // Each holds the filter type, then the row.
    std::vector<uint8_t> current(1 + rowBytes + kLargestPixelBytes);
    // Starts as zeros in each pass, because filters treat the row above a pass's first row as
    // zero.
    std::vector<uint8_t> previous(current.size());
    // A 64-bit counter cannot wrap when the step goes past a height close to 2^32. The swap makes
    // the row just unfiltered the reference for the next one.
    for (uint64_t y = pass.firstRow; y < header.height; y += pass.rowStep, current.swap(previous)) {
        inflater.Read(std::span(current).first(1 + rowBytes));
        const std::span<uint8_t> row = std::span(current).subspan(1, rowBytes);
        // Filters work on whole bytes, so the distance to the pixel on the left is RowBytes(1),
        // which is 1 for depths below 8.
        RemoveFilter(static_cast<Filter>(current[0]), row, &previous[1], header.RowBytes(1));

        uint8_t* const out = &bitmap_.Row(static_cast<uint32_t>(y))[firstByte];
        if (storedAsItIs) {
            std::ranges::copy(row, out);
        } else {
            ReducePixels(header, background_, row.data(), pixels, out, pass.columnStep);
        }
    }
}

std::span<const uint8_t> PngDecoder::NextImageData() {
    // Called only when the inflater needs more input, so the end of the file or a chunk of another
    // type means that the image data is incomplete.
    Require(ReadChunk(), "Premature End-Of-File");
    Require(chunkType_ == ChunkType("IDAT"), "IDAT Block Expected");
    Require(bytesLeft_ > 0, "Premature End-Of-File");
    return chunk_;
}

}  // namespace tav
