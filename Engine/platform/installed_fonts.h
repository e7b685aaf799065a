// The font families that the machine offers. The answers come from fontconfig, which is loaded on first use; on a
// machine without it no family is ever found.
#pragma once

#include <string>
#include <string_view>

namespace tav {

enum class FontDesign { kAny, kSerif, kSans, kFixed };

struct FontRequest {
    std::u16string_view characters;  ///< The font must have all of them.
    FontDesign design = FontDesign::kAny;
    bool bold = false;
    bool italic = false;
};

/// The family that the machine prefers for the request; empty when there is none. Names have at most 31 bytes, which
/// is what documents can hold.
std::string FindFontFamily(const FontRequest& request);

/// Whether a font of this very family, and not a substitute, has all the characters. Case does not count.
bool IsFontFamilyInstalled(std::string_view family, std::u16string_view characters);

}  // namespace tav
