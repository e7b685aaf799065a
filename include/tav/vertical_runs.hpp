// VertRuns: the runs of ink down the columns of a rectangle of a 1-bit image, a column at a time, from right to left.
// The image stays locked as long as the object lives.
#pragma once

#include <tav/image.hpp>

class TAV_API VertRuns {
public:
    /// `failed` receives 1 when the rectangle cannot be read, and otherwise 0.
    VertRuns(CImage* image, const RECT* rect, int* failed);
    VertRuns(const VertRuns&) = delete;
    VertRuns& operator=(const VertRuns&) = delete;
    ~VertRuns();

    /// GetRuns() for the next column, as pairs of image rows; `capacity` counts pairs. When the result is -1, the rows
    /// count from the top of the rectangle. Beyond the last column there are no runs.
    int GetVertRuns(int* runs, int capacity);
    /// The number of columns read so far.
    int get_VR_current_run() const { return columnsRead_; }

private:
    CImage* image_;
    CImage::RotatedLineReader* reader_ = nullptr;
    std::unique_ptr<BYTE[]> column_;
    int height_ = 0;
    WORD top_ = 0;
    int columnsRead_ = 0;
};
