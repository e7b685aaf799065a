// The handles 1 to 49, for the files that the library serves itself. Any thread may call these functions.
#pragma once

#include <memory>
#include <string_view>

#include "API/files/memory_file.h"

namespace tav {

/// Puts a file into the first free slot; 0 when there is none.
HTAVFILE TakeSlot(std::shared_ptr<LayerFile> file);

/// Null for a free slot, and for a handle that is not a slot.
std::shared_ptr<LayerFile> FileInSlot(HTAVFILE handle);

void FreeSlot(HTAVFILE handle);
void FreeAllSlots();

/// The slot of the memory file with exactly this name, or 0.
HTAVFILE FindMemoryFile(std::string_view name);

/// Reopens the memory file of this name, or else makes it; 0 on failure.
HTAVFILE OpenMemoryFile(std::string_view name, int mode);

}  // namespace tav
