// The orientation test module "zanpf.dll", a recogniser that tells how well a line of text reads. It is loaded when it
// is first needed. Threads take turns in it.
#pragma once

#include <tav/languages.h>
#include <tav/types.h>

#include <array>
#include <optional>

class CImage;

namespace tav {

struct TestReading {
    int letters = 0;
    int score = 0;            ///< summed over the letters; higher is worse
    bool monotonous = false;  ///< one character makes up half of the letters, as in a row of dashes
};

/// The zone character set that test zones are to name.
constexpr DWORD kTestCharacterSet = 1;

using LanguageFlags = std::array<int32_t, LANG_COUNT>;

/// The languages that recognition is set to; nothing when they cannot be had.
std::optional<LanguageFlags> EnabledLanguages();

/// Reads the zones of a 1-bit image. `reading` is left alone when the module cannot be had.
tagTAVERR TestRecognize(CImage& image, TestReading& reading);

void UnloadTestRecognizer();

}  // namespace tav
