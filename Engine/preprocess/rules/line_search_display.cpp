/*
 * Draws the profiles of two edges, and the pieces fitted to them, over a page bitmap in a debug
 * window. The constructor reads both tunables once and creates the window when either is nonzero,
 * so later changes to them do not reach this object. Both public draw calls test the window before
 * they hand pieces to Draw, which dereferences it unchecked. Piece coordinates count from the
 * corner of the searched area, with x running along the line.
 */
#include "preprocess/rules/line_search_display.h"

#include <tav/manwin.hpp>
#include <tav/thresholds.hpp>

namespace tav {
namespace {

INT_THRESHOLD prcalgor_displayconturs("prcalgor_displayconturs", 0);
INT_THRESHOLD prcalgor_displayprofiles("prcalgor_displayprofiles", 0);

constexpr int kTopFitColor = 7;
constexpr int kBottomFitColor = 3;
constexpr int kTopProfileColor = 6;
constexpr int kBottomProfileColor = 19;

std::vector<Piece> UnitPieces(const EdgeProfile& profile) {
    std::vector<Piece> pieces;
    double x = profile.start;
    for (const int row : profile.rows) {
        if (row != EdgeProfile::kUncovered) pieces.push_back({x, static_cast<double>(row), 1, 0});
        // Uncovered positions advance x too, so rows 5, kUncovered, 6 from start 10 give dashes at
        // 10 and 12.
        ++x;
    }
    return pieces;
}

}  // namespace

LineSearchDisplay::LineSearchDisplay(const LockedBitmap& page, const RECT& area, bool vertical)
    : showsFits_(prcalgor_displayconturs != 0),
      showsProfiles_(prcalgor_displayprofiles != 0),
      origin_{area.left, area.top},
      vertical_(vertical) {
    if (!showsFits_ && !showsProfiles_) return;
    const int width = page.Width() + 1, height = page.Height() + 1;
    window_ = MANWIN::create_window("Prcalgor: interpolated contours", 0, 0, width, height, 0, 0, width, height, 0);
    if (window_) window_->image(0, 0, page.Width(), page.Height(), page.LineSize(), 1, page.Bits(), false);
}

LineSearchDisplay::~LineSearchDisplay() {
    if (window_) window_->update();
}

void LineSearchDisplay::DrawProfiles(const EdgeProfile& top, const EdgeProfile& bottom) const {
    if (!window_ || !showsProfiles_) return;
    Draw(UnitPieces(top), kTopProfileColor);
    Draw(UnitPieces(bottom), kBottomProfileColor);
}

void LineSearchDisplay::DrawFits(const EdgeFit& top, const EdgeFit& bottom) const {
    if (!window_ || !showsFits_) return;
    Draw(top.pieces, kTopFitColor);
    Draw(bottom.pieces, kBottomFitColor);
}

void LineSearchDisplay::Draw(std::span<const Piece> pieces, int color) const {
    window_->pen_color(static_cast<MW_COLOR>(color));
    for (const Piece& piece : pieces) {
        // For a vertical search x and y change places before the origin is added. With the area at
        // (100, 200), the piece {10, 3, 1, 0} is drawn from (103, 210) to (103, 211).
        Piece onPage = vertical_ ? Piece{piece.y, piece.x, piece.dy, piece.dx} : piece;
        onPage.x += origin_.x;
        onPage.y += origin_.y;
        window_->move(onPage.x, onPage.y);
        window_->draw(onPage.x + onPage.dx, onPage.y + onPage.dy);
    }
}

}  // namespace tav
