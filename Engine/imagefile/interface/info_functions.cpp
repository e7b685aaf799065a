// Page counts and page geometry.
#include <tav/kernel.h>

#include <cstring>

#include "imagefile/interface/open_file.h"
#include "platform/byte_order.h"

using namespace tav;

namespace {

/// A container is its signature and then records, each a 16-bit tag, a 32-bit length and that many bytes.
constexpr char kContainerSignature[4] = {'K', 'X', '0', '1'};
// SeekToImageRecord stops at the first record with this tag and skips other records unread, up to
// the end record.
constexpr uint16_t kImageRecord = 16;
constexpr uint16_t kEndRecord = 4096;

// The last error is cleared before the file is opened, so an error recorded afterwards belongs to
// this call. `*count` is zeroed first as well. For a descriptor, `source.path` is null, so no name
// goes to RecordUnrecorded.
tagTAVERR CountPages(const FileRef& source, int* count) {
    if (!count) return TAV_ERR_ARGUMENT;
    TavGetImfTD()->lastFileInfo = 0;
    *count = 0;
    TavSetError(TAV_OK, 0, "");
    return RecordUnrecorded(CatchingMemory([&] {
                                OpenFile file;
                                if (const tagTAVERR error = file.ForReading(source)) return error;
                                return file.Reader().PageCount(*count);
                            }),
                            source.path);
}

// `page` counts from 0 and is not checked against the page count here. It is used twice:
// Reader(page) makes the single-file engine choose its reader for that page, and GetPageInfo then
// describes it.
tagTAVERR DescribePage(const FileRef& source, int page, IMG_INFO* info, IMF_FORMAT* format) {
    if (!info || !format) return TAV_ERR_ARGUMENT;
    TavSetError(TAV_OK, 0, "");
    return RecordUnrecorded(CatchingMemory([&] {
                                OpenFile file;
                                if (const tagTAVERR error = file.ForReading(source)) return error;
                                return file.Reader(page).GetPageInfo(source.path, page, *info, *format);
                            }),
                            source.path);
}

/// From after the signature, leaves the file at the data of the first image record.
tagTAVERR SeekToImageRecord(FileHandle& container) {
    for (;;) {
        uint8_t tag[2], length[4];
        if (!container.ReadExactly(tag, sizeof tag)) return TAV_ERR_IMF_READ;
        // The end tag is tested before a length is read, so a container may stop right after these
        // two bytes.
        if (LoadLittle<uint16_t>(tag) == kEndRecord) return TAV_ERR_IMF_FORMAT;
        if (!container.ReadExactly(length, sizeof length)) return TAV_ERR_IMF_READ;
        if (LoadLittle<uint16_t>(tag) == kImageRecord) return TAV_OK;
        // After the six header bytes, Tell() stands at the record's data. A first record at offset
        // 4 with a length of 20 has its data at 10, so the next tag is read at 30.
        if (!container.Seek(container.Tell() + LoadLittle<uint32_t>(length))) return TAV_ERR_IMF_READ;
    }
}

}  // namespace

tagTAVERR ImfGetPageCount(const char* path, int* count) { return CountPages({.path = path}, count); }
tagTAVERR ImfGetPageCountH(int descriptor, int* count) { return CountPages({.descriptor = descriptor}, count); }

tagTAVERR ImfGetPageInfo(const char* path, int page, IMG_INFO* info, IMF_FORMAT* format) {
    return DescribePage({.path = path}, page, info, format);
}

tagTAVERR ImfGetPageInfoH(int descriptor, int page, IMG_INFO* info, IMF_FORMAT* format) {
    return DescribePage({.descriptor = descriptor}, page, info, format);
}

tagTAVERR ImfGetPageInfoEx(DWORD handle, IMG_INFO* info, IMF_FORMAT* format) {
    FileHandle file = FileHandle::Borrow(handle);
    char signature[sizeof kContainerSignature];
    if (!file.ReadAt(0, signature, sizeof signature)) return TAV_ERR_IMF_READ;
    // Without the signature the handle is taken for an ordinary image file, and its page 0 is
    // described.
    if (std::memcmp(signature, kContainerSignature, sizeof signature) != 0) {
        return DescribePage({.handle = handle}, 0, info, format);
    }
    // The walk goes on from the file's current position, which must be just past the four
    // signature bytes.
    if (const tagTAVERR error = SeekToImageRecord(file)) return error;
    // `image` has to outlive the DescribePage call below, which reads through its handle.
    FileHandle image;
    if (const tagTAVERR error = file.OpenAtOffset(file.Tell(), image)) return error;
    return DescribePage({.handle = image.LayerHandle()}, 0, info, format);
}

// CountPages resets this per-thread value to 0 before it opens a file, so a later answer does not
// stem from a file before that.
tagTAVERR ImfGetInfoFromLastFile(int* info) {
    if (!info) return TAV_ERR_ARGUMENT;
    *info = TavGetImfTD()->lastFileInfo;
    return TAV_OK;
}
