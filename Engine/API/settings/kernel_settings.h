// The two families of settings that live in the kernel: the image file and the scanner.
#pragma once

#include <tav/errors.h>

namespace tav {

/// ImfChangeSetting for an item that comes from a file, which must not name memory by its address.
tagTAVERR ChangeStoredImageFileSetting(const char* item);

}  // namespace tav
