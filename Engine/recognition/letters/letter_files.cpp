// Letter files; docs/recognition.md has their layout.
#include <tav/recognition.h>

#include <cstring>
#include <string_view>
#include <tav/image.hpp>
#include <tav/letter.hpp>

#include "layout/zones/zone_records.h"
#include "platform/byte_order.h"
#include "platform/file.h"
#include "platform/file_draft.h"
#include "recognition/letters/letter_buffer.h"

using namespace tav;

namespace {

// Both signatures are read, but only `kSignature` is written. They have the same length, so one
// `Take` of four bytes serves for either.
constexpr std::string_view kOldSignature = "LCS1";
constexpr std::string_view kSignature = "LCS2";
// An old record ends where `language` begins. Moving that field in `tagLETTER` would break the
// reading of old files.
constexpr size_t kOldLetterSize = offsetof(tagLETTER, language);
/// The resolution, the width, the height and the zone count.
constexpr int kPageWords = 4;
/// The resolution of zone files: at this one a zone record keeps its coordinates as they are.
constexpr SIZE kUnscaled = {1200, 1200};

// Reads the signature, the count and the letters, and leaves whatever follows them unread. The
// signature selects the record size before the count is checked against it.
tagTAVERR DecodeLetters(ByteReader in, LetterBuffer& letters) {
    const std::span<const uint8_t> head = in.Take(kSignature.size());
    const std::string_view signature(reinterpret_cast<const char*>(head.data()), head.size());
    if (signature != kSignature && signature != kOldSignature) return TAV_ERR_FILE_READ;
    const size_t letterSize = signature == kSignature ? sizeof(tagLETTER) : kOldLetterSize;
    const uint32_t count = in.Read<uint32_t>();
    // Dividing avoids the overflow that `count * letterSize` could have. With 100 bytes left and
    // records of 40, a count of 2 passes and 3 is refused, before any memory is taken for it.
    if (!in.Ok() || count > in.Remaining() / letterSize) return TAV_ERR_FILE_READ;

    if (const tagTAVERR result = letters.Allocate(count)) return result;
    for (tagLETTER& letter : letters.Letters()) {
        // Set before the copy: an old record stops short of `language`, so the presets survive
        // there, while a full record overwrites them.
        letter.language = letter.secondLanguage = TAV_LETTER_NO_LANGUAGE;
        std::memcpy(&letter, in.Take(letterSize).data(), letterSize);
    }
    return TAV_OK;
}

ByteWriter EncodeLetters(std::span<const tagLETTER> letters) {
    ByteWriter out;
    out.Append(kSignature.data(), kSignature.size());
    out.Write<uint32_t>(letters.size());
    out.Append(letters.data(), letters.size_bytes());
    return out;
}

// An error of `Open` is returned as it is. Of the errors that `Finish` reports, only a full disk
// keeps its own code.
tagTAVERR Save(const ByteWriter& content, const char* path) {
    DraftFile file(path);
    if (const tagTAVERR result = file.Open()) return result;
    file.Write(content.Bytes());
    const tagTAVERR result = file.Finish();
    return result == TAV_OK || result == TAV_ERR_DISK_FULL ? result : TAV_ERR_FILE_WRITE;
}

}  // namespace

tagTAVERR OcrReadLcs(HIMG handle, const char* path) {
    if (!handle || !path) return TAV_OK;
    CImage* image = CImage::CheckHandle(handle);
    if (!image) return TAV_ERR_IMG_HANDLE;
    std::vector<uint8_t> bytes;
    if (const tagTAVERR result = ReadWholeFile(path, bytes)) return result;
    // The letters are decoded into a buffer of their own, so the image keeps its old ones when the
    // file proves unreadable.
    LetterBuffer letters;
    if (const tagTAVERR result = DecodeLetters(ByteReader(bytes), letters)) return result;
    letters.AttachTo(*image);
    return TAV_OK;
}

tagTAVERR OcrWriteLcs(HIMG handle, const char* path) {
    if (!handle || !path) return TAV_OK;
    const CImage* image = CImage::CheckHandle(handle);
    if (!image) return TAV_ERR_IMG_HANDLE;
    ByteWriter out = EncodeLetters(image->Letters());
    // The order is part of the file layout, and the zone count must precede the zone records that
    // it counts.
    for (const int word : {image->XResolution(), image->Width(), image->Height(), image->ZoneCount()}) {
        out.Write<int32_t>(word);
    }
    for (const CZone& zone : image->Zones()) WriteFullRecord(out, zone, kUnscaled);
    return Save(out, path);
}

tagTAVERR OcrWriteLcs2(const tagLETTER* letters, LONG count, const char* path) {
    if (!path) return TAV_OK;
    // The sign is checked before the cast to `size_t`, which would turn -1 into a huge length. A
    // null array is accepted with a count of 0.
    if (count < 0 || (count > 0 && !letters)) return TAV_ERR_ARGUMENT;
    ByteWriter out = EncodeLetters({letters, static_cast<size_t>(count)});
    // Without an image, 4 * 4 = 16 bytes take the place of the page words.
    out.Pad(kPageWords * sizeof(int32_t));
    return Save(out, path);
}
