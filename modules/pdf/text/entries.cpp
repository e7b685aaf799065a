// The PDF text module. Poppler's interface tells nothing of tags and pictures, so a page has none of either.
#include <tav/imagefile_types.h>
#include <tav/pdf_text_module.h>

#include <algorithm>
#include <cstdio>
#include <list>
#include <mutex>
#include <span>
#include <tav/diagnostics.hpp>
#include <tav/file_manager_module.hpp>
#include <tav/system_fonts.hpp>

#include "text/letters.h"

using namespace tav::pdf;

namespace {

/// How much of each end of a file is searched for the catalogue.
constexpr off_t kEndSize = 256 * 1024;
constexpr int kMatchedStyles = TT_STYLE_BOLD | TT_STYLE_ITALIC;

/// The file that a path named when it was opened, as its stamp tells it: a modification time cannot, since a file
/// that takes the name by a rename, or is rewritten and given its time back, may keep that of the one before.
struct FileVersion {
    explicit FileVersion(const char* name) : path(name) { known = tav::StampOfNamedFile(name, stamp); }
    /// False while either version is not known: the file may have changed since without a trace.
    bool IsSameAs(const FileVersion& other) const {
        return known && other.known && path == other.path && stamp == other.stamp;
    }

    std::string path;
    tav::FileStamp stamp;
    bool known;
};

struct OpenPdf {
    Document document;
    FileVersion version;
    std::vector<tagLETTER> letters{};
};

/// Finding a document's fonts takes a pass over all its pages, and the library opens it anew for each page that it
/// loads. So the list outlives the open document.
struct FontList {
    std::optional<FileVersion> version;
    std::vector<PDF_FONT> fonts;
};
std::mutex fontListMutex;
FontList lastFontList;

std::mutex openMutex;
/// Never destroyed: poppler may be gone by then.
std::list<OpenPdf>& openDocuments = *new std::list<OpenPdf>;

template <class Work>
tagTAVERR Entry(const Work& work) {
    try {
        const MessageCapture silence;
        return work();
    } catch (const std::bad_alloc&) {
        return TAV_ERR_IMF_MEMORY;
    }
}

/// Runs `work` on the document, if the password opens it.
template <class Work>
tagTAVERR WithDocument(const char* path, const char* password, const Work& work) {
    return Entry([&] {
        Document document = LoadDocument(path, password);
        if (!document) return *path ? TAV_ERR_IMF_READ : TAV_ERR_IMF_OPEN;
        return document->is_locked() ? TAV_ERR_IMF_OPEN : work(document);
    });
}

/// A catalogue in a compressed stream is not seen. The file is read as the reader's is opened, so that a named pipe
/// put in place of the document is not waited on.
bool HasStructureTree(const char* path) {
    const int file = tav::OpenWithoutWaiting(path, O_RDONLY | O_CLOEXEC);
    if (file < 0) return false;
    const off_t size = lseek(file, 0, SEEK_END);
    std::string end(std::clamp<off_t>(size, 0, kEndSize), '\0');
    const bool found = std::ranges::any_of(std::initializer_list<off_t>{0, size - std::ssize(end)}, [&](off_t start) {
        return pread(file, end.data(), end.size(), start) == std::ssize(end) && end.find("/StructTreeRoot") != end.npos;
    });
    close(file);
    return found;
}

std::vector<PDF_FONT> FontsOf(const poppler::document& document) {
    std::vector<PDF_FONT> records;
    for (const poppler::font_info& font : document.fonts()) {
        PDF_FONT& record = records.emplace_back();
        font.name().copy(record.name, sizeof record.name - 1);
        record.flags = (font.is_embedded() ? PDF_FONT_EMBEDDED : 0) | (font.is_subset() ? PDF_FONT_SUBSET : 0);
    }
    return records;
}

std::vector<PDF_FONT> RememberedFontsOf(const OpenPdf& open) {
    const std::scoped_lock lock(fontListMutex);
    if (!lastFontList.version || !lastFontList.version->IsSameAs(open.version)) {
        lastFontList = {open.version, FontsOf(*open.document)};
    }
    return lastFontList.fonts;
}

bool IsCalled(const SF_FONT& record, std::string_view name, int style) {
    if (!record.font) return false;
    char postScriptName[TT_Font::kTextSize];
    record.font->GetPostName(postScriptName);
    return name == postScriptName || (name == record.family && ((record.style ^ style) & kMatchedStyles) == 0);
}

template <class Record>
tagTAVERR GiveNone(const Record** records, int* count) {
    *records = nullptr;
    *count = 0;
    return TAV_OK;
}

}  // namespace

tagTAVERR PdInit() { return TAV_OK; }

tagTAVERR PdQuit() {
    const std::scoped_lock lock(openMutex);
    openDocuments.clear();
    return TAV_OK;
}

tagTAVERR PdIsPDF(const char* path) {
    return Entry([&] { return LoadDocument(path, "") ? TAV_OK : TAV_ERR_IMF_FORMAT; });
}

tagTAVERR PdGetPageCount(const char* path, int32_t* count, BYTE* tagged, BYTE* textAvailable) {
    return WithDocument(path, TavGetImfTD()->pdfPassword, [&](const Document& document) {
        *count = document->pages();
        *tagged = HasStructureTree(path);
        *textAvailable = document->has_permission(poppler::perm_copy);
        return TAV_OK;
    });
}

tagTAVERR PdGetEncLevel(const char* path, int32_t* level) {
    return Entry([&] {
        const Document document = LoadDocument(path, "");
        if (!document) return TAV_ERR_IMF_READ;
        *level = document->is_locked() ? 2 : document->is_encrypted() ? 1 : 0;
        return TAV_OK;
    });
}

tagTAVERR PdTryPas(const char* path, const char* password) {
    return WithDocument(path, password, [](const Document& document) {
        return document->has_permission(poppler::perm_copy) ? TAV_OK : TAV_ERR_IMF_UNSUPPORTED;
    });
}

tagTAVERR PdOpen(const char* path, const char* password, HPDFDOCUMENT* handle) {
    // Taken before the document is read, and held against the file after it, so that a file which took the name
    // meanwhile is not taken for the one that was read.
    FileVersion version(path);
    return WithDocument(path, password, [&](Document& document) {
        version.known = version.IsSameAs(FileVersion(path));
        const std::scoped_lock lock(openMutex);
        *handle = &openDocuments.emplace_back(OpenPdf{std::move(document), std::move(version)});
        return TAV_OK;
    });
}

tagTAVERR PdClose(HPDFDOCUMENT handle) {
    const std::scoped_lock lock(openMutex);
    return openDocuments.remove_if([&](const OpenPdf& open) { return &open == handle; }) ? TAV_OK : TAV_ERR_ARGUMENT;
}

tagTAVERR PdGetLetters(HPDFDOCUMENT handle, int index, const tagLETTER** letters, int* count) {
    return Entry([&] {
        OpenPdf& open = *static_cast<OpenPdf*>(handle);
        const std::optional<Page> page = Page::Of(*open.document, index, PDF_RASTER_DPI);
        if (!page) return TAV_ERR_IMF_PAGE;
        open.letters = LettersOf(*page);
        *letters = open.letters.data();
        *count = static_cast<int>(open.letters.size());
        return TAV_OK;
    });
}

tagTAVERR PdGetTags(HPDFDOCUMENT, int, const PDF_TAG** tags, int* count) { return GiveNone(tags, count); }

tagTAVERR PdGetBitmaps(HPDFDOCUMENT, int, const PDF_BITMAP** bitmaps, int* count) { return GiveNone(bitmaps, count); }

tagTAVERR PdGetFonts(HPDFDOCUMENT handle, PDF_FONT** fonts, int* count, BYTE* usesForeignFont) {
    return Entry([&] {
        const std::vector<PDF_FONT> found = RememberedFontsOf(*static_cast<OpenPdf*>(handle));
        const auto isForeign = [](const PDF_FONT& font) { return !(font.flags & PDF_FONT_EMBEDDED); };
        *usesForeignFont = std::ranges::any_of(found, isForeign);
        *count = static_cast<int>(found.size());
        *fonts = *count > 0 ? tav::CopyArray(found.data(), found.size()).release() : nullptr;
        return TAV_OK;
    });
}

tagTAVERR PdGetMatchedFontFile(HPDFDOCUMENT, const char* fontName, char* file, int fileSize, int style,
                               int32_t* match) {
    if (fileSize <= 0) return TAV_ERR_ARGUMENT;
    SF_FONT* table = nullptr;
    int16_t count = 0;
    GetSysFontInfoTable(table, &count);
    const std::span<const SF_FONT> fonts(table, count);
    const auto found =
        std::ranges::find_if(fonts, [&](const SF_FONT& font) { return IsCalled(font, fontName, style); });
    const bool isWhole = std::snprintf(file, fileSize, "%s", found == fonts.end() ? "" : found->path) < fileSize;
    *match = found != fonts.end() && isWhole ? 0 : PDF_FONT_MATCH_NONE;
    return TAV_OK;
}
