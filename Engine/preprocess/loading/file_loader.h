// Reads a page of an image file into recognition and view images.
#pragma once

#include "preprocess/loading/loaded_pages.h"

namespace tav {

/// When the file ends early, `pages` may be filled although the read error is returned.
tagTAVERR LoadFilePages(const char* path, int page, DWORD flags, LoadProgress progress, LoadedPages& pages);

}  // namespace tav
