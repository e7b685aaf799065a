/*
 * Names, makes, finds and removes the places for copies. TemporaryCopy::Create reserves a place
 * that lives as long as its shared pointer, and FindCopyAbove leads from an element's name to the
 * place of a storage above it, through the links in the open-file register.
 */
#include "filemanager/wrappers/temporary_copy.h"

#include "filemanager/backends/memory_file.h"
#include "filemanager/core/manager.h"
#include "filemanager/paths/temp_name.h"
#include "platform/held_folder.h"

namespace tav {

std::string NewCopyName(const std::string& elementName, CFMError* error) {
    const bool isInMemory = CFMPath(elementName).BackEnd() == FM_TYPE_MEMORY;
    return isInMemory ? CSharedMemoryFile::TempName(elementName) : CFMTempName(elementName, error);
}

void RemoveCopy(const std::string& copyName) {
    IgnoringFailures([&] {
        const CFMPath path(copyName);
        if (path.BackEnd() == FM_TYPE_MEMORY) {
            MemoryBlocks()->RemoveMemBlock(copyName);
        } else {
            std::string copy = path.FilePart();
            // The name of a folder's copy ends in "/", which is cut before the tree is removed.
            if (copy.ends_with('/')) copy.pop_back();
            RemoveTree(copy);
        }
    });
}

std::shared_ptr<TemporaryCopy> TemporaryCopy::Create(const std::string& ownerName, CFMError* error) {
    // The object owns the name before the storage is made, so a failure below removes the file
    // again.
    auto copy = std::make_shared<TemporaryCopy>(ownerName, NewCopyName(ownerName, error));
    if (CFMPath(copy->name).m_Flags == kCompoundStorage) {
        CFMFile& worker = GetFileWorker(FM_TYPE_COMPOUND, error);
        worker.Close(*worker.Open(copy->name, FM_CREATE | FM_READWRITE, error));
    }
    return copy;
}

std::optional<CopyInfo> FindCopyAbove(const std::string& name, const TemporaryCopy* wanted) {
    const CFMPath path(name);
    const PathParts parts = path.Parts();
    const auto files = OpenFiles();
    // Goes from the outermost storage inwards and stops before the last part, so an element is not
    // taken for a storage above itself.
    for (size_t depth = 1; depth < parts.size(); ++depth) {
        const std::string storage = path.Compose(parts.first(depth));
        const std::shared_ptr<TemporaryCopy> copy = files->GetLinkedCopy(storage);
        if (!copy || (wanted && copy.get() != wanted) || CFMPath(storage).BackEnd() != path.BackEnd()) continue;
        const std::string relativeName = path.Compose(parts.subspan(depth));
        const int owner = files->GetFirstRegisteredNumber(storage);
        // The copy's name is the storage's link name with the rest of the path appended.
        return CopyInfo{.m_OwnerNumber = owner,
                        .m_OnCopy = files->GetLinkedPath(owner, relativeName).has_value(),
                        .m_CopyName = files->GetLinkName(storage) + relativeName,
                        .place = copy};
    }
    return std::nullopt;
}

}  // namespace tav
