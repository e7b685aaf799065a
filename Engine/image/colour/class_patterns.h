// How the pixels of each gray class of a cell are laid out, along its rows and along its columns.
#pragma once

#include <array>

#include "image/colour/color_page.h"

namespace tav {

/// The order matters: where classes are merged, the larger value prevails.
enum class ClassPattern { None = 0, Lines = 1, Background = 2, Band = 4, Mixed = 5, NotAnalysed = 8 };

using Patterns = std::array<ClassPattern, cinf3::kClassCount>;

struct CellPatterns {
    Patterns rows{};
    Patterns columns{};
};

/// Also stores the mean run lengths in the cell. A cell that is cut off by the page's edge shows no pattern.
CellPatterns ClassPatterns(const ColorPage& page, const RECT& rect, cinf3& cell);

}  // namespace tav
