// Editing multi-page TIFF files. A new page is appended and then moved into place; no page that stays is decoded.
#include <tav/kernel.h>

#include <filesystem>

#include "imagefile/base/temporary_file.h"
#include "imagefile/interface/open_file.h"
#include "imagefile/tiff/tiff_reader.h"
#include "imagefile/tiff/tiff_writer.h"
#include "platform/file.h"
#include "platform/paths.h"

using namespace tav;

namespace {

tagTAVERR CheckCopyable(const tiff::Page& page, IMF_FORMAT format, bool singleFileEngine) {
    if (singleFileEngine && page.strips.size() > 1) return TAV_ERR_IMF_FORMAT;
    const bool sizeKnown = page.strips.size() > 1 || page.strips[0].byteCount > 0;
    const bool formatFits = format == FF_UNCHANGED || format == page.format;
    return sizeKnown && formatFits && page.format != FF_TIFLZW ? TAV_OK : TAV_ERR_IMF_UNSUPPORTED;
}

tagTAVERR AppendCopy(const char* path, IMF_FORMAT format, const char* sourcePath, int sourcePage) {
    OpenFile source;
    if (const tagTAVERR error = source.ForReading({.path = sourcePath})) return error;
    tagIMAGE header;
    if (const tagTAVERR error = source.Reader(sourcePage).LoadHeader(sourcePage, header)) return error;
    auto* reader = dynamic_cast<CTiffReader*>(&source.Reader());
    if (!reader) return TAV_ERR_IMF_UNSUPPORTED;
    if (const tagTAVERR error = CheckCopyable(reader->CurrentPage(), format, source.IsSingleFileEngine())) return error;

    NewFileGuard newFile(path);
    CTiffWriter writer;
    writer.Attach(FileHandle::OpenForWriting(path), ImfEngine::Object);
    if (!writer.File().IsOpen()) return TAV_ERR_IMF_CREATE;
    if (const tagTAVERR error = writer.CopyPage(*reader, header)) return error;
    newFile.Keep();
    return TAV_OK;
}

/// Walks the chain of a file up to `lastPage` and hands it to `work`.
template <class Work>
tagTAVERR WithChain(const char* path, int mode, int lastPage, const Work& work) {
    FileHandle file = FileHandle::Open(path, mode);
    if (!file.IsOpen()) return TAV_ERR_IMF_OPEN;
    tiff::PageChain chain(file);
    if (const tagTAVERR error = chain.Walk(lastPage)) return error;
    return work(chain);
}

tagTAVERR CheckPageExists(const char* path, int page) {
    return WithChain(path, TAV_OPEN_READ, page,
                     [&](const tiff::PageChain& chain) { return chain.HasPage(page) ? TAV_OK : TAV_ERR_IMF_FORMAT; });
}

tagTAVERR DeletePage(const char* path, int page) {
    return WithChain(path, TAV_OPEN_UPDATE, page, [&](tiff::PageChain& chain) { return chain.Remove(page); });
}

template <class Append>
tagTAVERR Insert(const char* path, int position, const Append& append) {
    if (const tagTAVERR error = append()) return error;
    return WithChain(path, TAV_OPEN_UPDATE, tiff::PageChain::kToTheEnd,
                     [&](tiff::PageChain& chain) { return chain.MoveLastTo(position); });
}

template <class Append>
tagTAVERR Replace(const char* path, int page, const Append& append) {
    if (const tagTAVERR error = CheckPageExists(path, page)) return error;
    if (const tagTAVERR error = Insert(path, page, append)) return error;
    return DeletePage(path, page + 1);
}

bool IsTiffWithoutPages(const char* path) {
    return WithChain(path, TAV_OPEN_READ, 0, [](const tiff::PageChain& chain) {
               return chain.PageCount() == 0 ? TAV_OK : TAV_ERR_IMF_FORMAT;
           }) == TAV_OK;
}

/// The copy is made beside the file, where renaming replaces the file in one step or not at all.
tagTAVERR Pack(const char* path) {
    namespace fs = std::filesystem;
    int count = 0;
    if (const tagTAVERR error = IsTiffWithoutPages(path) ? TAV_OK : ImfGetPageCount(path, &count)) return error;
    std::error_code failure;
    const fs::path file = fs::canonical(path, failure);
    if (failure) return TAV_ERR_IMF_WRITE;
    if (count == 0) return fs::remove(path, failure) ? TAV_OK : TAV_ERR_IMF_WRITE;

    TemporaryFile copy("PackFile", std::string(FolderOf(file.native())).c_str());
    if (!copy.Exists()) return TAV_ERR_IMF_MEMORY;
    for (int page = 0; page < count; ++page) {
        if (const tagTAVERR error = AppendCopy(copy.Path(), FF_UNCHANGED, path, page)) return error;
    }
    fs::permissions(copy.Path(), fs::status(file, failure).permissions(), failure);
    fs::rename(copy.Path(), file, failure);
    if (failure) return TAV_ERR_IMF_WRITE;
    copy.Forget();
    return TAV_OK;
}

/// The files of an edit: the one edited, with the answer for one that cannot be, and the one that a page is copied
/// from, if any.
struct EditedFiles {
    const char* edited;
    tagTAVERR refusal;
    const char* source = nullptr;
};

/// A file that is no plain file, such as a named pipe or a folder, is refused before the edit with what it stands for,
/// where its opening would be answered with a name alone: the source, which is read, and the file edited, which is
/// read back too, unless it is a device, which is written as it stands.
tagTAVERR RefuseNoFiles(const EditedFiles& files) {
    if (const tagTAVERR refusal = RefuseWhatIsNoFile(files.source, TAV_ERR_IMF_OPEN)) return refusal;
    return RefuseWhatIsNoFileToAppendTo(files.edited, files.refusal);
}

/// Each failure is recorded with the page as its value; its text is `path`, or what a file stands for.
template <class Edit>
tagTAVERR Recorded(int page, const char* path, const EditedFiles& files, const Edit& edit) {
    if (const tagTAVERR refusal = RefuseNoFiles(files)) {
        char text[IMF_PATH_SIZE] = "";
        TavGetLastError(nullptr, text, sizeof text - 1);
        return TavSetError(refusal, page, text);
    }
    return RecordFailure(CatchingMemory(edit), page, path);
}

}  // namespace

tagTAVERR ImfAppendPage(const char* path, IMF_FORMAT format, const char* sourcePath, int sourcePage) {
    return Recorded(sourcePage, sourcePath, {path, TAV_ERR_IMF_CREATE, sourcePath},
                    [&] { return AppendCopy(path, format, sourcePath, sourcePage); });
}

tagTAVERR ImfInsertPage(HIMG image, IMF_FORMAT format, const char* path, int position) {
    const auto append = [&] { return ImfSave(path, format, image, true); };
    return Recorded(position, path, {path, TAV_ERR_IMF_CREATE}, [&] { return Insert(path, position, append); });
}

tagTAVERR ImfInsertPageCopy(const char* path, int position, const char* sourcePath, int sourcePage) {
    const auto append = [&] { return AppendCopy(path, FF_UNCHANGED, sourcePath, sourcePage); };
    return Recorded(sourcePage, sourcePath, {path, TAV_ERR_IMF_CREATE, sourcePath},
                    [&] { return Insert(path, position, append); });
}

tagTAVERR ImfDeletePage(const char* path, int page) {
    return Recorded(page, path, {path, TAV_ERR_IMF_OPEN}, [&] { return DeletePage(path, page); });
}

tagTAVERR ImfUpdatePage(HIMG image, IMF_FORMAT format, const char* path, int page) {
    const auto append = [&] { return ImfSave(path, format, image, true); };
    return Recorded(page, path, {path, TAV_ERR_IMF_OPEN}, [&] { return Replace(path, page, append); });
}

tagTAVERR ImfUpdatePageCopy(const char* path, int page, const char* sourcePath, int sourcePage) {
    const auto append = [&] { return AppendCopy(path, FF_UNCHANGED, sourcePath, sourcePage); };
    return Recorded(sourcePage, sourcePath, {path, TAV_ERR_IMF_OPEN, sourcePath},
                    [&] { return Replace(path, page, append); });
}

tagTAVERR ImfPackFile(const char* path) {
    return Recorded(0, path, {path, TAV_ERR_IMF_OPEN}, [&] { return Pack(path); });
}
