// What the readers of the binary and of the text zone files share.
#pragma once

#include <tav/image.hpp>

namespace tav {

/// Records the result as the last error, with the file's name when the file is at fault.
tagTAVERR RecordZoneFileResult(tagTAVERR result, const char* fileName);

// The oldest forms edit the zones as a client does, with its checks, sequence numbers and tables.
void DeleteZonesAsClient(CImage& image);
void AppendZoneAsClient(CImage& image, const CZone& zone);

}  // namespace tav
