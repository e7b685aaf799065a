// The shared objects behind the 32-bit module handles. Any thread may call these functions.
#pragma once

#include <tav/modules.h>

#include <string>
#include <string_view>

namespace tav {

/// Loads a shared object, or counts one more load of it; 0 on failure.
HDYNMODULE OpenSharedObject(const std::string& path);

/// Takes back one load.
void CloseSharedObject(HDYNMODULE module);

/// A module of the process by its path or its bare file name, without regard to case; 0 when none is loaded.
HDYNMODULE FindSharedObject(std::string_view name);

HDYNMODULE ThisLibrary();

/// A symbol that the module itself defines, or null.
void* FindSymbol(HDYNMODULE module, const char* name);

/// Empty for a bad handle.
std::string PathOfSharedObject(HDYNMODULE module);

}  // namespace tav
