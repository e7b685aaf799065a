// The single-file engine: one open file for the whole process, under the image-file critical section from open to
// close. It works with the same readers and writers as the object engine. A thread that opens a file while it has one
// open gets the earlier one back when it closes the later.
#pragma once

#include "imagefile/base/imf_file.h"

namespace tav {

/// The handle of the open file, whichever that is.
inline HIMF SingleFileMarker() { return reinterpret_cast<HIMF>(1); }

/// `mode` is IMF_READ or IMF_WRITE; any other gives a marker without a file.
tagTAVERR IMG_Init(const char* path, int mode, HIMF& marker);
/// On a raw descriptor. This selects the single-file engine for all later calls.
tagTAVERR IMG_InitH(int descriptor, int mode, HIMF& marker);
tagTAVERR IMG_InitFH(HTAVFILE handle, int mode, HIMF& marker);
tagTAVERR IMG_Close();

/// The reader or writer of the open file; null when there is none.
CImfFile* IMG_OpenFile();
/// Exchanges the TIFF reader of the open file for the XIF reader when only that can read the page.
void IMG_ChooseReader(int page);

}  // namespace tav
