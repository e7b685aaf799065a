// The two families of settings that live in the kernel: the image file and the scanner.
#pragma once

#include <tav/errors.h>

namespace tav {

// The changes of an item that comes from a settings file. They answer kForeignKey for a name of neither family, or of
// the other, where the exported ones answer TAV_ERR_SETTING_NAME.

/// ImfChangeSetting for an item that must not name memory by its address.
tagTAVERR ChangeStoredImageFileSetting(const char* item);
tagTAVERR ChangeStoredScannerSetting(const char* item);

}  // namespace tav
