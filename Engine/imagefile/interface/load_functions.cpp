// Loading whole pages into images.
#include <tav/image_settings.h>
#include <tav/kernel.h>

#include <tav/image.hpp>

#include <string>
#include <string_view>

#include "imagefile/base/factories.h"
#include "imagefile/interface/open_file.h"

using namespace tav;

namespace {

constexpr int kAfterLastPage = -1;

bool IsInside(int page, int count) { return page >= 0 && page < count; }

void NameImage(HIMG image, const char* path, int page) {
    if (image && path && *path) CImage::CheckHandle(image)->SetPathName(path, page);
}

/// Opens a file and lets `load` make an image of it.
template <class Load>
tagTAVERR LoadFrom(const FileRef& source, HIMG* image, const Load& load) {
    if (!image) return TAV_ERR_ARGUMENT;
    *image = nullptr;
    return CatchingMemory([&] {
        OpenFile file;
        const tagTAVERR error = file.ForReading(source);
        return error != TAV_OK ? error : load(file);
    });
}

/// The file's name, and why its page failed where the reader knows: "a.tif, page 3 of 5: LZW is turned off".
std::string FailureText(const char* path, const CImfReader& reader, int page, int count) {
    std::string text = path;
    if (!*reader.FailureText()) return text;
    if (count > 1) text += ", page " + std::to_string(page + 1) + " of " + std::to_string(count);
    return text + ": " + reader.FailureText();
}

/// The file's name, and why it could not be opened where the probe has recorded that since the last error was
/// cleared: "a.tif: BigTIFF files, of 64-bit offsets, are not read, only TIFF". A cause that names the file itself,
/// such as "a.tif is no file but a named pipe", stands alone.
std::string OpeningFailureText(const char* path, tagTAVERR failure) {
    char cause[IMF_PATH_SIZE] = "";
    const bool told = TavGetLastError(nullptr, cause, sizeof cause - 1) == failure && *cause;
    if (!told) return path;
    const std::string named = std::string(path) + ' ';
    return std::string_view(cause).starts_with(named) ? std::string(cause) : std::string(path) + ": " + cause;
}

/// Loads a page and makes the one after it the thread's next. `text` becomes the text of a failure.
tagTAVERR LoadAndAdvance(const OpenFile& file, int page, HIMG& image, std::string& text) {
    int count = 0;
    if (const tagTAVERR error = file.Reader().PageCountFor(page, count)) {
        // A break in the chain of pages is of the file, not of a page.
        text = FailureText(text.c_str(), file.Reader(), page, file.Reader().ChainBreaks() ? 0 : count);
        return error;
    }
    if (!IsInside(page, count)) {
        if (!file.IsSingleFileEngine()) TavSetImgFilePage(kAfterLastPage);
        return TAV_ERR_IMF_PAGE;
    }
    CImfReader& reader = file.Reader(page);
    const tagTAVERR result = reader.LoadPage(page, image);
    if (result != TAV_OK) text = FailureText(text.c_str(), reader, page, count);
    NameImage(image, CurrentPath(), page);
    // Past the pages before a break in their chain comes the failure that names it.
    TavSetImgFilePage(page + 1 < count || file.Reader().ChainBreaks() ? page + 1 : kAfterLastPage);
    return result;
}

tagTAVERR LoadPage(const FileRef& source, int page, HIMG* image) {
    TavSetError(TAV_OK, 0, "");
    const tagTAVERR result = LoadFrom(source, image, [&](const OpenFile& file) {
        if (!file.IsSingleFileEngine()) {
            int count = 0;
            if (const tagTAVERR error = file.Reader().PageCountFor(page, count)) return error;
            if (!IsInside(page, count)) return TAV_ERR_IMF_PAGE;
        }
        const tagTAVERR loaded = file.Reader(page).LoadPage(page, *image);
        NameImage(*image, source.path, page);
        return loaded;
    });
    return RecordUnrecorded(result, source.path);
}

}  // namespace

tagTAVERR ImfLoad(HIMG* image) {
    char path[IMF_PATH_SIZE] = "";
    int page = 0;
    TavGetImgFileName(path, sizeof path - 1);
    TavGetImgFilePage(&page);
    int errorValue = 0;
    std::string text = path;
    bool opened = false;
    TavSetError(TAV_OK, 0, "");
    const tagTAVERR result = LoadFrom({.path = path}, image, [&](const OpenFile& file) {
        opened = true;
        const tagTAVERR loaded = LoadAndAdvance(file, page, *image, text);
        if (loaded == TAV_ERR_IMF_PAGE && file.IsSingleFileEngine()) errorValue = page;
        return loaded;
    });
    if (!opened) text = OpeningFailureText(path, result);
    return RecordFailure(result, errorValue, text.c_str());
}

tagTAVERR ImfLoadPage(const char* path, int page, HIMG* image) { return LoadPage({.path = path}, page, image); }
tagTAVERR ImfLoadPageH(int descriptor, int page, HIMG* image) {
    return LoadPage({.descriptor = descriptor}, page, image);
}

tagTAVERR ImfLoadEx(DWORD handle, HIMG* image) {
    return LoadFrom({.handle = handle}, image, [&](const OpenFile& file) {
        std::string unused;
        return file.IsSingleFileEngine() ? file.Reader(0).LoadPage(0, *image) : LoadAndAdvance(file, 0, *image, unused);
    });
}

tagTAVERR ImfLoadPageRect(const char* path, int page, const RECT* rect, HIMG* image) {
    return LoadFrom({.path = path}, image, [&](const OpenFile& file) {
        return rect ? file.Reader(page).LoadPageRect(page, *image, *rect) : TAV_ERR_ARGUMENT;
    });
}
