// The rough direction of the text: a character's nearest neighbour usually stands on the same line.
#pragma once

#include <span>
#include <tav/perspective.hpp>
#include <vector>

namespace tav {

/// The components that have the size of characters, sorted by their left edges.
std::vector<PosMark> CollectMarks(CImage& image);

/// Links each mark to its nearest neighbour if the two are alike, and notes the angle of the link.
void LinkMarks(std::span<PosMark> marks);

/// Fills in the link segments, for display.
void DrawLinks(std::span<PosMark> marks);

/// The angle that most links have, found by clustering them into three groups.
double DominantAngle3(std::span<const PosMark> marks);

}  // namespace tav
