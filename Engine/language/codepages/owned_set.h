// A conversion set that is freed with its owner.
#pragma once

#include <tav/codepages.h>

#include <memory>

namespace tav {

struct ConversionSetDeleter {
    void operator()(EXPORTSET* set) const { ChrFreeTmpSet(set); }
};

using ConversionSet = std::unique_ptr<EXPORTSET, ConversionSetDeleter>;

/// Null when the page is unknown or cannot be read.
inline ConversionSet MakeConversionSet(const char* pageName) {
    EXPORTSET* set = nullptr;
    return ConversionSet(ChrCreateTmpSet(pageName, &set) == TAV_OK ? set : nullptr);
}

}  // namespace tav
