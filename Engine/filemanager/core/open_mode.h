// Questions to the open-mode word and the element-type word.
#pragma once

#include <tav/fm_types.hpp>

namespace tav {

constexpr uint32_t kCreatingModes = FM_CREATE | FM_CREATEPATH;

constexpr uint32_t AccessOf(uint32_t mode) { return mode & FM_ACCESS_MASK; }
constexpr uint32_t ProcessingOf(uint32_t mode) { return mode & FM_PROCESSING_MASK; }
constexpr uint32_t ShareOf(uint32_t mode) { return mode & FM_SHARE_MASK; }

constexpr bool AllowsWriting(uint32_t mode) { return mode & (FM_WRITE | FM_READWRITE); }
constexpr bool ChangesElement(uint32_t mode) { return AllowsWriting(mode) || (mode & kCreatingModes); }
/// Whoever may write may read too.
constexpr bool AllowsReading(uint32_t mode) { return (mode & FM_READ) || AllowsWriting(mode); }
constexpr bool IsSharedMode(uint32_t mode) { return ShareOf(mode) != 0 && ShareOf(mode) != FM_SHARE_EXCLUSIVE; }

/// The mode in which to open an element again, or its parent, without replacing it.
constexpr uint32_t WithoutCreating(uint32_t mode) { return mode & ~kCreatingModes; }

/// The mode in which a wrapping back end opens the element itself, which it must be able to read for its copy.
constexpr uint32_t Unwrapped(uint32_t mode) { return (mode & ~(FM_PROCESSING_MASK | FM_USECOPY)) | FM_READ; }

constexpr uint32_t kPlainStream = FM_TYPE_PLAIN | FM_KIND_STREAM;
constexpr uint32_t kPlainStorage = FM_TYPE_PLAIN | FM_KIND_STORAGE;
constexpr uint32_t kCompoundStream = FM_TYPE_COMPOUND | FM_KIND_STREAM;
constexpr uint32_t kCompoundStorage = FM_TYPE_COMPOUND | FM_KIND_STORAGE;
constexpr uint32_t kMemoryStream = FM_TYPE_MEMORY | FM_KIND_STREAM;

constexpr uint32_t BackEndOf(uint32_t type) { return type & FM_TYPE_MASK; }
constexpr bool IsStreamType(uint32_t type) { return (type & FM_KIND_MASK) == FM_KIND_STREAM; }
constexpr bool IsStorageType(uint32_t type) { return (type & FM_KIND_MASK) == FM_KIND_STORAGE; }

}  // namespace tav
