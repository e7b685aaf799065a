// Straight pieces of an edge or an outline, and how a chain of small steps is joined into them.
#pragma once

#include <tav/rule_lines.h>

#include <span>
#include <vector>

namespace tav {

struct Step {
    double dx, dy;
};

/// A step together with the place where it begins.
struct Piece {
    double x, y;
    double dx, dy;

    double Slope() const { return dy / dx; }
};

/// Joins consecutive steps for as long as they stay nearly straight. Short pieces are formed first, so that a long one
/// does not swallow the beginning of a bend.
void MergeSteps(std::vector<Step>& steps);

/// Appends the steps to `pieces`, laid end to end from (x, y).
void PlaceSteps(std::span<const Step> steps, double x, double y, std::vector<Piece>& pieces);

/// Rounds halves up, also below zero.
int RoundToPixel(double value);

/// Gives the caller a copy of the lines from the diagnostics allocator; null for none.
tagTAVERR HandOutLines(std::span<const tagTAVLINE> lines, tagTAVLINE** array, int* count);

/// The same for pieces, with their ends rounded.
tagTAVERR PiecesToArray(std::span<const Piece> pieces, tagTAVLINE** array, int* count);

}  // namespace tav
