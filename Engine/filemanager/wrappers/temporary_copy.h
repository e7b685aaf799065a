// The place of the copy that a copy-on-write element works on. It is removed with the last handle that refers to it.
#pragma once

#include <optional>
#include <string>

#include "filemanager/core/file_handle.h"

namespace tav {

/// A free name for a copy of an element: a memory file for a memory file, a folder for a folder, a compound file that
/// is yet to be made for a compound storage, and a plain file for all else.
std::string NewCopyName(const std::string& elementName, CFMError* error);

/// Removes such a copy, if it can, without asking the open-file register.
void RemoveCopy(const std::string& copyName);

class TemporaryCopy {
public:
    /// That of a storage starts as an empty storage.
    static std::shared_ptr<TemporaryCopy> Create(const std::string& ownerName, CFMError* error);

    TemporaryCopy(std::string ownerName, std::string name) : ownerName(std::move(ownerName)), name(std::move(name)) {}
    TemporaryCopy(const TemporaryCopy&) = delete;
    TemporaryCopy& operator=(const TemporaryCopy&) = delete;
    ~TemporaryCopy() { RemoveCopy(name); }

    const std::string ownerName;  ///< The element that was opened copy-on-write.
    const std::string name;
};

/// The record for an element that takes part in the copy of a storage above it: that of `wanted` if one is given, else
/// the topmost. Nothing when there is no such storage.
std::optional<CopyInfo> FindCopyAbove(const std::string& name, const TemporaryCopy* wanted = nullptr);

}  // namespace tav
