/*
 * Reads an area through a reader turned a quarter, so that each call takes one column as a line
 * and hands out its runs.
 */
#include <new>
#include <tav/runs.hpp>
#include <tav/vertical_runs.hpp>

#include "platform/rect.h"

VertRuns::VertRuns(CImage* image, const RECT* rect, int* failed) : image_(image) {
    const RECT area = rect ? *rect : image->Bounds();
    height_ = tav::Height(area);
    top_ = static_cast<WORD>(area.top);
    WORD lineBytes = 0;
    reader_ = image->StartRead(&area, &lineBytes, IMG_ROTATE_LEFT);
    if (reader_ && lineBytes > 0) column_.reset(new (std::nothrow) BYTE[lineBytes]);
    *failed = !column_;
}

VertRuns::~VertRuns() {
    if (reader_) image_->StopRead(reader_);
}

int VertRuns::GetVertRuns(int* runs, int capacity) {
    const bool hasColumn = column_ && image_->LineRead(reader_, column_.get());
    columnsRead_ += hasColumn;
    const int count = GetRuns(column_.get(), reinterpret_cast<TAV_RUN*>(runs), capacity, 0, hasColumn ? height_ : 0);
    // Each run is two numbers, start and end, counted from the top of the area until the offset
    // makes them image rows.
    for (int i = 0; i < 2 * count; ++i) runs[i] += top_;
    return count;
}
