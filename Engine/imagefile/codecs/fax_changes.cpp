// What the fax decoder and encoder share: their buffers, and lines as lists of changing elements.
#include <tav/fax_codec.hpp>

#include <algorithm>
#include <cstring>
#include <new>
#include <tav/runs.hpp>

#include "imagefile/codecs/fax_codes.h"

namespace {

/// A list that counts as full still takes the entries of one more code, and those that close it.
constexpr int kSpareEntries = 12;
constexpr int kClosingEntries = 4;

void PaintRun(BYTE* line, int start, int end) {
    if (start >= end) return;
    const int first = start >> 3;
    const int last = (end - 1) >> 3;
    const BYTE firstMask = 0xFF >> (start & 7);
    const BYTE lastMask = 0xFF << (7 - ((end - 1) & 7));
    if (first == last) {
        line[first] |= firstMask & lastMask;
        return;
    }
    line[first] |= firstMask;
    if (last > first + 1) std::memset(line + first + 1, 0xFF, last - first - 1);
    line[last] |= lastMask;
}

}  // namespace

void CG3G4::Changes::Allocate(int width) {
    columns_.assign(size_t{kGuards} + width + kSpareEntries, -1);
    width_ = width;
    Clear();
    Close();
}

void CG3G4::Changes::Close() { std::fill_n(columns_.begin() + kGuards + count_, kClosingEntries, width_); }

void CG3G4::Changes::FindIn(const BYTE* line) {
    // A black run is two changes.
    static_assert(sizeof(TAV_RUN) == 2 * sizeof(int32_t));
    const int width = static_cast<int>(width_);
    count_ = 2 * GetRuns(line, reinterpret_cast<TAV_RUN*>(&columns_[kGuards]), (width + 1) / 2 + 1, 0, width);
    Close();
}

void CG3G4::Changes::Paint(BYTE* line) const {
    std::memset(line, 0, (width_ + 7) / 8);
    for (const int32_t *run = Data(), *end = run + count_; run < end; run += 2) PaintRun(line, run[0], run[1]);
}

CG3G4::~CG3G4() = default;

tagTAVERR CG3G4::Allocate(int width, Coding coding) {
    if (width <= 0) return TAV_ERR_ARGUMENT;
    *this = CG3G4();
    try {
        buffer_.resize(tav::fax::kBufferSize);
        current_.Allocate(width);
        reference_.Allocate(width);
    } catch (const std::bad_alloc&) {
        return TAV_ERR_MEMORY;
    }
    width_ = width;
    coding_ = coding;
    return TAV_OK;
}
