// Makes the reader for a file type and the writer for a format.
#pragma once

#include <memory>

#include "imagefile/base/imf_reader.h"
#include "imagefile/base/imf_writer.h"

namespace tav {

/// An object without a file; null when the type or format has none. `path` may be null.
std::unique_ptr<CImfReader> NewReader(IMF_FILETYPE type, const char* path, ImfEngine engine);
std::unique_ptr<CImfWriter> NewWriter(IMF_FORMAT format, const char* path);

/// The object engine's objects on `file`, or on `path` when `file` is not open.
tagTAVERR CreateImfReader(const char* path, FileHandle file, IMF_FILETYPE type, std::unique_ptr<CImfReader>& reader);
tagTAVERR CreateImfWriter(const char* path, FileHandle file, IMF_FORMAT format, std::unique_ptr<CImfWriter>& writer);

/// The file that the calling thread opened last. Setting null changes nothing.
const char* CurrentPath();
void SetCurrentPath(const char* path);

}  // namespace tav
