// Where in the page each line belongs that a reader delivers.
#pragma once

#include <tav/imagefile_types.h>

namespace tav {

// Turns the running number of a delivered line, counted from 0, into its row and colour plane,
// from the layout bits and the height alone.
class LineOrder {
public:
    /// `attributes` are IMF_ATTRIB bits.
    LineOrder(int attributes, int height) : attributes_(attributes), height_(height) {}

    int LineCount() const {
        return attributes_ & (IMF_ATTRIB_LINE_PLANES | IMF_ATTRIB_PAGE_PLANES) ? 3 * height_ : height_;
    }

    /// Counted from the top.
    int Row(int line) const {
        // Interlacing is tested first, so the bottom-up and plane bits have no effect on the row
        // of such a page.
        if (attributes_ & IMF_ATTRIB_INTERLACED) return InterlacedRow(line);
        const int row = attributes_ & IMF_ATTRIB_LINE_PLANES ? line / 3 : line % height_;
        return attributes_ & IMF_ATTRIB_BOTTOM_UP ? height_ - 1 - row : row;
    }

    int Plane(int line) const { return attributes_ & IMF_ATTRIB_LINE_PLANES ? line % 3 : line / height_; }

private:
    int InterlacedRow(int line) const {
        struct Pass {
            int first, step;
        };
        static constexpr Pass kPasses[] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};
        for (const Pass pass : kPasses) {
            const int rows = (height_ - pass.first + pass.step - 1) / pass.step;
            if (line < rows) return pass.first + line * pass.step;
            line -= rows;
        }
        // A line beyond the last pass is given the bottom row.
        return height_ - 1;
    }

    int attributes_;
    int height_;
};

}  // namespace tav
