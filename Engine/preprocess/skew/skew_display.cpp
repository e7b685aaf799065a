/*
 * Opens debug windows, each behind a tunable that is 0 by default, to show either a page with its
 * letter chains in red or a single sample image.
 */
#include "preprocess/skew/skew_display.h"

#include <tav/locked_bitmap.hpp>
#include <tav/manwin.hpp>
#include <tav/thresholds.hpp>

namespace tav {
namespace {

INT_THRESHOLD deskew_draw("deskew_draw", 0);
INT_THRESHOLD deskew_displaytestimages("deskew_displaytestimages", 0);

MANWIN* OpenWindow(const char* title, CImage& image) {
    const LockedBitmap bitmap(image);
    if (!bitmap) return nullptr;
    const int width = image.Width(), height = image.Height();
    MANWIN* const window = MANWIN::create_window(title, 0, 0, width, height, 0, 0, width, height, 0);
    if (window) window->image(0, 0, width, height, image.LineSize(), 1, bitmap.Bits(), false);
    return window;
}

}  // namespace

void ShowChains(CImage& page, std::span<const Chain> chains, bool landscape) {
    MANWIN* const window = deskew_draw ? OpenWindow("Deskew", page) : nullptr;
    if (!window) return;
    window->pen_color(MW_RED);
    for (const Chain& chain : chains) {
        for (const SkewItem& item : chain) {
            // Chains of a landscape page have their axes swapped, so they are swapped back for
            // drawing: an item at x 40, y 900 is drawn at 900, 40. The first letter only moves the
            // pen, so no stroke joins one chain to the next.
            const auto [x, y] = landscape ? POINT{item.y, item.x} : POINT{item.x, item.y};
            &item == &chain.front() ? window->move(x, y) : window->draw(x, y);
        }
    }
    window->update();
}

void ShowTestImage(CImage& sample) {
    if (MANWIN* const window = deskew_displaytestimages ? OpenWindow("Deskee Test Image", sample) : nullptr)
        window->update();
}

}  // namespace tav
