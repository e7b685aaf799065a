// An information block in a file: chunks of a tag, a 32-bit length and the records, up to an end tag without a length.
#include <algorithm>
#include <new>
#include <string_view>

#include "imagefile/pdf/pdf_info.h"
#include "platform/byte_order.h"
#include "platform/file.h"
#include "platform/file_draft.h"
#include "platform/trace.h"

using namespace tav;

// The records go to the file as they lie in memory, so these sizes are part of the file format. A
// changed field or padding would shift every record after the first in files already written.
static_assert(sizeof(tagLETTER) == 36 && sizeof(PDF_TAG) == 40 && sizeof(PDF_BITMAP) == 36 && sizeof(PDF_FONT) == 88);

namespace {

constexpr size_t kTagSize = 4;
constexpr std::string_view kLetterTag = "LTTR";
constexpr std::string_view kStructureTag = "TAGI";
constexpr std::string_view kFontTag = "FONT";
constexpr std::string_view kBitmapTag = "BTMP";
constexpr std::string_view kEndTag = "0000";

constexpr size_t kLargestPiece = 65535;

/// Moves data with TavRead or TavWrite. `shortfall` is the result when a piece does not move whole.
template <class Move, class Byte>
tagTAVERR Transfer(Move move, tagTAVERR shortfall, HTAVFILE file, std::span<Byte> data) {
    // Data longer than one piece moves in several calls: 150000 bytes go as 65535, 65535 and
    // 18930. Empty data makes no call and succeeds, so an empty array is a chunk of its head
    // alone.
    while (!data.empty()) {
        const auto size = static_cast<UINT>(std::min(data.size(), kLargestPiece));
        UINT moved = 0;
        if (const tagTAVERR error = move(file, data.data(), size, &moved)) return error;
        // No second try is made for the rest of a piece, so a file that ends early is reported
        // here even though the call itself succeeded.
        if (moved < size) return shortfall;
        data = data.subspan(size);
    }
    return TAV_OK;
}

template <class Item, size_t Count>
tagTAVERR Read(HTAVFILE file, std::span<Item, Count> items) {
    return Transfer(TavRead, TAV_ERR_FILE_READ, file, std::span<std::byte>(std::as_writable_bytes(items)));
}

template <class Item, size_t Count>
tagTAVERR Write(HTAVFILE file, std::span<Item, Count> items) {
    return Transfer(TavWrite, TAV_ERR_FILE_WRITE, file, std::span<const std::byte>(std::as_bytes(items)));
}

// The length counts bytes, not records: two letters of 36 bytes give 72. The reader divides by the
// record size to get the count back.
template <class Record>
tagTAVERR WriteChunk(HTAVFILE file, std::string_view tag, const RecordArray<Record>& array) {
    ByteWriter head;
    head.Append(tag.data(), tag.size());
    head.Write<uint32_t>(array.Span().size_bytes());
    if (const tagTAVERR error = Write(file, std::span(head.Bytes()))) return error;
    return Write(file, array.Span());
}

// The number counts only if the result is TAV_OK; callers test that first.
tagTAVERR ReadNumber(HTAVFILE file, uint32_t& number) {
    uint8_t bytes[sizeof number] = {};
    const tagTAVERR result = Read(file, std::span(bytes));
    number = LoadLittle<uint32_t>(bytes);
    return result;
}

/// Checks a size that the file itself states.
tagTAVERR RequireBytes(HTAVFILE file, int64_t count) {
    DWORD position = 0, size = 0;
    if (const tagTAVERR error = TavTell(file, &position)) return error;
    if (const tagTAVERR error = TavGetFileSize(file, &size)) return error;
    // The sum is taken in 64 bits, so a huge stated size cannot wrap round to a small one. The
    // bound of INT32_MAX also keeps the later casts to int and LONG in range.
    return count <= INT32_MAX && position + count <= size ? TAV_OK : TAV_ERR_FILE_READ;
}

template <class Record>
tagTAVERR ReadRecords(HTAVFILE file, uint32_t count, RecordArray<Record>& array) {
    // The stated count is held against the bytes left in the file before memory is taken for it,
    // so a damaged count fails here and not in a huge allocation.
    if (const tagTAVERR error = RequireBytes(file, count * int64_t{sizeof(Record)})) return error;
    if (!array.Allocate(static_cast<int>(count))) return TAV_ERR_MEMORY;
    return Read(file, array.Span());
}

// The tag has been read already and the file stands at the length. The chunks may come in any
// order, since the tag alone chooses the array.
tagTAVERR ReadChunk(HTAVFILE file, std::string_view tag, PDFINFO& info) {
    uint32_t length = 0;
    if (const tagTAVERR error = ReadNumber(file, length)) return error;
    if (tag == kLetterTag) return ReadRecords(file, length / sizeof(tagLETTER), info.letters);
    if (tag == kStructureTag) return ReadRecords(file, length / sizeof(PDF_TAG), info.tags);
    if (tag == kBitmapTag) return ReadRecords(file, length / sizeof(PDF_BITMAP), info.bitmaps);
    if (tag == kFontTag) return ReadRecords(file, length / sizeof(PDF_FONT), info.fonts);
    // A chunk with an unknown tag is passed over, not refused. Its length is checked first, so
    // that the seek stays within the file.
    if (const tagTAVERR error = RequireBytes(file, length)) return error;
    return TavSeek(file, static_cast<LONG>(length), TAV_SEEK_CURRENT);
}

// Only the end tag ends the loop with success; a file that stops without one fails when the next
// tag is read. What follows the end tag stays unread.
tagTAVERR ReadChunks(HTAVFILE file, PDFINFO& info) {
    for (;;) {
        char letters[kTagSize];
        if (const tagTAVERR error = Read(file, std::span(letters))) return error;
        const std::string_view tag(letters, kTagSize);
        if (tag == kEndTag) return TAV_OK;
        if (const tagTAVERR error = ReadChunk(file, tag, info)) return error;
    }
}

// This layout has no tags: a number comes first, and it counts letters, not bytes. The other
// arrays stay as they were constructed.
tagTAVERR ReadLettersOnly(HTAVFILE file, PDFINFO& info) {
    uint32_t count = 0;
    if (const tagTAVERR error = ReadNumber(file, count)) return error;
    return ReadRecords(file, count, info.letters);
}

// On success the caller owns the block. On failure the partly filled block is freed here and
// `*result` keeps its old value.
tagTAVERR LoadPdfInfo(HTAVFILE file, PDFINFO** result, tagTAVERR (*readContent)(HTAVFILE, PDFINFO&)) {
    Trace("---IMF--- LoadPdfInfo be\n");
    if (!result) return TAV_ERR_POINTER;
    std::unique_ptr<PDFINFO> info(new (std::nothrow) PDFINFO);
    if (!info) return TAV_ERR_MEMORY;
    if (const tagTAVERR error = readContent(file, *info)) return error;
    *result = info.release();
    Trace("---IMF--- LoadPdfInfo ki\n");
    return TAV_OK;
}

}  // namespace

// Without a block nothing is written, not even the end tag, and that counts as success. An error
// leaves the chunks written before it in the file.
tagTAVERR ImfSavePdfInfo(HTAVFILE file, PDFINFO* info) {
    Trace("---IMF--- SavePdfInfo be\n");
    if (!info) return TAV_OK;
    if (const tagTAVERR error = WriteChunk(file, kLetterTag, info->letters)) return error;
    if (const tagTAVERR error = WriteChunk(file, kStructureTag, info->tags)) return error;
    if (const tagTAVERR error = WriteChunk(file, kFontTag, info->fonts)) return error;
    if (const tagTAVERR error = WriteChunk(file, kBitmapTag, info->bitmaps)) return error;
    if (const tagTAVERR error = Write(file, std::span(kEndTag))) return error;
    Trace("---IMF--- SavePdfInfo ki\n");
    return TAV_OK;
}

tagTAVERR ImfLoadPdfInfo(HTAVFILE file, PDFINFO** info) { return LoadPdfInfo(file, info, ReadChunks); }

tagTAVERR ImfLoadPdfInfo_12(HTAVFILE file, PDFINFO** info) { return LoadPdfInfo(file, info, ReadLettersOnly); }

// The result of writing is handed to Finish, so a failed write reaches the draft too, and Finish
// decides what the caller gets.
tagTAVERR ImfSavePdfInfoFile(const char* path, PDFINFO* info) {
    Trace("---IMF--- SavePdfInfoFile be\n");
    DraftFile file(path);
    if (const tagTAVERR error = file.Open()) return error;
    return file.Finish(ImfSavePdfInfo(file.Output().Handle(), info));
}

tagTAVERR ImfLoadPdfInfoFile(const char* path, PDFINFO** info) {
    File file;
    if (const tagTAVERR error = file.Open(path, TAV_OPEN_READ)) return error;
    return ImfLoadPdfInfo(file.Handle(), info);
}
