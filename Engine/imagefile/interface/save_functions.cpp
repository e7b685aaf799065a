// Saving images as pages.
#include <tav/images.h>
#include <atomic>
#include <memory>
#include <tav/image.hpp>

#include "imagefile/interface/open_file.h"
#include "imagefile/pdf/pdf_writer.h"

using namespace tav;

namespace {

// The format of the latest ImfBatchSaveOpen, shared by all threads and batches. ImfBatchSave uses
// it for FF_UNCHANGED, which is refused until a batch has been opened, as the first value is not
// FF_PDF.
std::atomic<IMF_FORMAT> batchFormat = FF_TIFNO;

struct SaveRequest {
    FileRef target;
    IMF_FORMAT format;
    const RECT* rect;
    bool append;
};

/// Writes `pixels`, and on success names `image` after the page. A file that cannot be written keeps the reason that
/// its opening recorded, such as that the name stands for a folder or a named pipe.
tagTAVERR WritePage(const SaveRequest& request, HIMG pixels, HIMG image) {
    const char* path = request.target.path;
    bool opened = false;
    const tagTAVERR result = CatchingMemory([&] {
        // Unlike a file on disk, a memory file is replaced.
        const bool replacesMemoryFile = path && !request.append && IsMemoryPath(path);
        // Removal comes before opening, and the guard is told of it, because the guard would
        // otherwise treat the name as an old file.
        if (replacesMemoryFile) TavRemove(path);
        // Declared before `file` and so destroyed after it: the file is closed by the time the
        // guard looks at its size. Each early return below leaves the guard armed.
        NewFileGuard newFile(path, replacesMemoryFile);
        OpenFile file;
        if (const tagTAVERR error = file.ForWriting(request.target, request.format)) return error;
        opened = true;
        CImfWriter& writer = file.Writer();
        if (const tagTAVERR error = writer.SavePage(request.format, pixels, request.rect, request.append)) return error;
        // The name goes to the caller's image, as `pixels` may be a copy that is about to be
        // freed.
        if (path) CImage::CheckHandle(image)->SetPathName(path, writer.PageNumber());
        newFile.Keep();
        return TAV_OK;
    });
    // Only a failure to create the file during opening keeps a reason already recorded. Other
    // results, success included, go through RecordFailure.
    const bool refusedOpen = !opened && result == TAV_ERR_IMF_CREATE;
    return refusedOpen ? RecordUnrecorded(result, path) : RecordFailure(result, 0, path);
}

tagTAVERR Save(const SaveRequest& request, HIMG image) {
    WORD depth = 0;
    if (const tagTAVERR error = ImfMatchFileformat(image, request.format, &depth)) return error;
    // No conversion happens here. FF_SIM requires depth 1, so a 24-bit image is refused, while
    // ImfForceSave would convert it. A format that cannot be written gives 0, which matches no
    // image.
    if (depth != CImage::CheckHandle(image)->BitsPerPixel()) return TAV_ERR_IMF_FORMAT;
    return WritePage(request, image, image);
}

// Black and white goes through a conversion of its own, other depths through TavTransformImg. The
// caller owns `copy`.
tagTAVERR CopyAtDepth(HIMG image, int depth, HIMG& copy) {
    constexpr int kEvenBrightness = 50;
    if (depth == 1) return TavConvertImg2BW(image, IMG_CONVERSION_AUTO, kEvenBrightness, 0, IMG_RESENH_NO, &copy);
    return TavTransformImg(image, nullptr, nullptr, depth, &copy);
}

/// A full medium is recorded by the document, with its name.
tagTAVERR RecordBatchFailure(tagTAVERR result) { return result == TAV_ERR_DISK_FULL ? result : RecordFailure(result); }

}  // namespace

tagTAVERR ImfSave(const char* path, IMF_FORMAT format, HIMG image, BOOL append) {
    return ImfSaveRect(path, format, image, nullptr, append);
}

tagTAVERR ImfSaveRect(const char* path, IMF_FORMAT format, HIMG image, const RECT* rect, BOOL append) {
    return Save({{.path = path}, format, rect, append != 0}, image);
}

tagTAVERR ImfSaveH(int descriptor, IMF_FORMAT format, HIMG image, BOOL append) {
    return ImfSaveRectH(descriptor, format, image, nullptr, append);
}

tagTAVERR ImfSaveRectH(int descriptor, IMF_FORMAT format, HIMG image, const RECT* rect, BOOL append) {
    return Save({{.descriptor = descriptor}, format, rect, append != 0}, image);
}

tagTAVERR ImfSaveEx(DWORD handle, IMF_FORMAT format, HIMG image, BOOL append) {
    return Save({{.handle = handle}, format, nullptr, append != 0}, image);
}

tagTAVERR ImfForceSave(const char* path, IMF_FORMAT format, HIMG image, BOOL append) {
    WORD depth = 0;
    if (const tagTAVERR error = ImfMatchFileformat(image, format, &depth)) return error;
    // Depth 0 means that the format is read-only or its code lies above the known ones.
    if (depth == 0) return TAV_ERR_IMF_FORMAT;
    const SaveRequest request{{.path = path}, format, nullptr, append != 0};
    // The GIF writer reduces the colours itself.
    if (format == FF_GIF || depth == CImage::CheckHandle(image)->BitsPerPixel())
        return WritePage(request, image, image);

    HIMG copy = nullptr;
    if (const tagTAVERR error = CopyAtDepth(image, depth, copy)) return RecordFailure(error, 0, path);
    // Frees the copy on return, after WritePage has finished with it.
    const std::unique_ptr<CImage> release(CImage::CheckHandle(copy));
    return WritePage(request, copy, image);
}

tagTAVERR ImfBatchSaveOpen(const char* path, IMF_FORMAT format, void** batch) {
    if (format != FF_PDF) return RecordFailure(TAV_ERR_IMF_FORMAT);
    if (!path || !batch) return RecordFailure(TAV_ERR_ARGUMENT);
    // Set before the document is opened, so it stays set even when opening fails.
    batchFormat = format;
    return RecordBatchFailure(CatchingMemory([&] { return PdfWriteOpen(path, *batch); }));
}

tagTAVERR ImfBatchSave(HIMG handle, void* batch, IMF_FORMAT format) {
    // FF_UNCHANGED stands for the format the batch was opened with; another explicit format than
    // FF_PDF is refused.
    if ((format == FF_UNCHANGED ? batchFormat.load() : format) != FF_PDF) return RecordFailure(TAV_ERR_IMF_FORMAT);
    CImage* const image = CImage::CheckHandle(handle);
    if (!image) return RecordFailure(TAV_ERR_IMG_HANDLE);
    return RecordBatchFailure(CatchingMemory([&] { return PdfWritePage(*image, batch); }));
}

// Closing can fail too, for example with a full disk, so its result matters to the caller as much
// as that of a page.
tagTAVERR ImfBatchSaveClose(void* batch) {
    return RecordBatchFailure(CatchingMemory([&] { return PdfWriteClose(batch); }));
}
