/*
 * Reads the hex digits of a picture command into bytes, walks through the records in them for the
 * palette and the bitmap, and returns the picture only if its sizes agree. Unsound data is thrown
 * as TAV_ERR_TXT_MALFORMED.
 */
#include "readers/picture_reader.h"

#include <charconv>

#include "platform/byte_order.h"
#include "textout/stream/picture_records.h"
#include "textout/stream/text_failure.h"

namespace tav {
namespace {

void RequireSound(bool sound) {
    if (!sound) FailText(TAV_ERR_TXT_MALFORMED);
}

std::vector<BYTE> ReadHexRun(TagReader& in) {
    std::vector<BYTE> bytes;
    while (in.Peek() != kParameterEnd) {
        // Braces fix the order of the two reads, so the first byte is the high digit: "3" and then
        // "f" give 0x3f.
        const char digits[] = {static_cast<char>(in.TagGetByte()), static_cast<char>(in.TagGetByte())};
        // Both characters must be used up: "3x" stops after the 3 and fails.
        RequireSound(std::from_chars(digits, std::end(digits), bytes.emplace_back(), 16).ptr == std::end(digits));
    }
    in.TagSkipCommand();
    return bytes;
}

uint32_t ReadRecordLength(ByteReader& data) {
    const uint8_t shortLength = data.Read<uint8_t>();
    if (shortLength != kLongRecordLength) return shortLength;
    const uint32_t word = data.Read<uint16_t>();
    // When the flag is set, the rest of the word is the upper half of the length: a rest of 1 and
    // a next word of 2 give 65538.
    return word & kTwoWordLength ? (word - kTwoWordLength) << 16 | data.Read<uint16_t>() : word;
}

void ReadBitmap(ByteReader record, Picture& picture) {
    picture.pixels = {record.Read<int32_t>(), record.Read<int32_t>()};
    record.Skip(2 * sizeof(uint16_t));  // the resolutions
    picture.bitsPerPixel = record.Read<uint16_t>();
    // If there are several bitmap records, the last one replaces those before it.
    picture.rows.clear();
    while (record.Ok() && record.Remaining() > 0) {
        const std::span<const BYTE> run = record.Take(record.Read<uint8_t>());
        picture.rows.insert(picture.rows.end(), run.begin(), run.end());
    }
}

bool IsComplete(const Picture& picture) {
    const auto [width, height] = picture.pixels;
    const int depth = picture.bitsPerPixel;
    if (width < 1 || height < 1 || (depth != 1 && depth != 4 && depth != 8 && depth != 24)) return false;
    // Each of the 2^depth colours takes three bytes: 6 in all at depth 1, and 768 at depth 8.
    const size_t paletteSize = depth == 24 ? 0 : 3u << depth;
    // The product is formed in 64 bits, so large sizes cannot wrap round to match a short run of
    // rows.
    return picture.palette.size() == paletteSize &&
           picture.rows.size() == static_cast<uint64_t>(PictureRowBytes(width, depth)) * height;
}

}  // namespace

Picture ReadPicture(TagReader& in, SIZE twips) {
    const std::vector<BYTE> bytes = ReadHexRun(in);
    ByteReader data(bytes);
    Picture picture;
    picture.twips = twips;
    for (auto type = data.Read<PictureRecord>(); type != PictureRecord::End; type = data.Read<PictureRecord>()) {
        const std::span<const BYTE> record = data.Take(ReadRecordLength(data));
        RequireSound(data.Ok());
        if (type == PictureRecord::Palette) picture.palette.assign(record.begin(), record.end());
        if (type == PictureRecord::IndexedBitmap || type == PictureRecord::ColorBitmap) {
            ReadBitmap(ByteReader(record), picture);
        }
    }
    RequireSound(IsComplete(picture));
    return picture;
}

}  // namespace tav
