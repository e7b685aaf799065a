// The converter module of the last conversion, which stays loaded until another one is needed.
#pragma once

#include <tav/converter_module.h>

#include <string>

#include "platform/module.h"

namespace tav {

class KeptConverter {
public:
    /// The conversion entry of a module of the home folder, for one route or the other. A module that cannot be loaded
    /// or bound is thrown as a TextFailure.
    CONVERTER_FROM_INTERMEDIATE* IntermediateEntry(const std::string& moduleName);
    CONVERTER_FROM_TEXT_MODEL* DirectEntry(const std::string& moduleName);

    void Release();

private:
    void Keep(const std::string& moduleName);
    void Bind(const Entry& entry);

    Module module_;
    std::string path_;
    CONVERTER_CLEANUP* cleanup_ = nullptr;
};

/// Whether a module belongs to the "W4W" family.
inline bool IsOutsideConverter(const std::string& name) { return name.starts_with('W') || name.starts_with('w'); }

}  // namespace tav
