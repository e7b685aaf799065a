// The two loaders for a page from the scanner.
#pragma once

#include "preprocess/loading/loaded_pages.h"

namespace tav {

/// The page as it is, under the thread's conversion settings. A failure of the scanner gives TAV_ERR_SCANNER.
tagTAVERR ImgLoadFromScanner(HIMG& image);

/// The page as recognition and view images. A failure of the scanner gives its status.
tagTAVERR ImgStartScan(DWORD flags, LoadProgress progress, LoadedPages& pages);

}  // namespace tav
