// The information block of a PDF page: its text layer and what goes with it.
#pragma once

#include <tav/pdf.h>

#include <span>
#include <tav/diagnostics.hpp>

namespace tav {

/// A counted array of the diagnostics allocator; null when it is empty.
template <class Record>
struct RecordArray {
    DiagPtr<Record[]> records;
    int count = 0;

    std::span<Record> Span() const { return {records.get(), static_cast<size_t>(count)}; }

    /// Replaces the content with cleared records. False when memory is exhausted.
    [[nodiscard]] bool Allocate(int newCount) {
        records = newCount > 0 ? AllocateArray<Record>(newCount) : nullptr;
        count = records ? newCount : 0;
        return records || newCount <= 0;
    }

    [[nodiscard]] bool Assign(const Record* source, int newCount) {
        if (!Allocate(newCount)) return false;
        std::uninitialized_copy_n(source, count, records.get());
        return true;
    }
};

}  // namespace tav

struct PDFINFO {
    tav::RecordArray<tagLETTER> letters;
    tav::RecordArray<PDF_TAG> tags;
    tav::RecordArray<PDF_BITMAP> bitmaps;
    tav::RecordArray<PDF_FONT> fonts;
    tav::RecordArray<RECT> rects;
    DWORD attributes = 0;
};
