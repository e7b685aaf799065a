// A page's way into the text-model file and back. Failures are thrown as TextFailure.
#pragma once

#include <tav/letter.h>

#include <string>
#include <tav/thresholds.hpp>
#include <vector>

class CImage;

namespace tav {

/// Measures the image's page and appends it to the file.
void AppendPage(CImage& image, const std::string& fileName);

/// The letters of a page of the file, with the styles, spaces and ends that the commands around them state.
std::vector<tagLETTER> ATM2Letter(const std::string& fileName, int page);

/// Whether a host's editor has asked for a font class on every letter and for the second kind of bold.
inline bool EditorWantsLetterClasses() { return get_int_value("editor_toolbar_gtsection") == 1; }

}  // namespace tav
