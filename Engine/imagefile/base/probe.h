// Tells the type of an image file from its first bytes.
#pragma once

#include <string_view>

#include "imagefile/base/imf_file.h"

namespace tav {

constexpr std::string_view kPdfSignature = "%PDF-1.";

/// The object engine's probe: TAV_ERR_IMF_FORMAT for a file that is not recognised. `path` may be null.
tagTAVERR ProbeImageFile(const char* path, IMF_FILETYPE& type, FileHandle& file);

/// The single-file engine's probe, which tries the formats in another order. A file that is not recognised gives
/// IMF_TYPE_UNKNOWN and no error.
tagTAVERR IMG_Probe(FileHandle& file, IMF_FILETYPE& type);

/// TAV_ERR_IMF_READ, with its cause, for a PDF file of a block lent without its size: such a file is read from its
/// end, and by its name.
tagTAVERR RefuseLentPdfFile(IMF_FILETYPE type, const FileHandle& file);

/// TAV_ERR_IMF_FORMAT for a file that no probe recognised. Where its kind is known, as BigTIFF or PDF 2.0, the last
/// error names it.
tagTAVERR RefuseUnrecognisedFile(FileHandle& file);

}  // namespace tav
