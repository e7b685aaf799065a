// The measures of one or more zones that OcrTypeDetection goes by.
#pragma once

#include "preprocess/printtype/outline_shapes.h"

namespace tav::printtype {

struct PrintStatistics {
    explicit PrintStatistics(SIZE resolution)
        : dpi(resolution), heights(resolution.cx), widths(resolution.cx), gapWidths(resolution.cx) {}

    /// Measures the copy of a zone.
    void AddArea(const LockedBitmap& area);

    SIZE dpi;

    // ---- Over all areas ----
    int componentCount = 0;
    int noise = 0;   ///< Components that are too small or too large for characters.
    int tiny = 0;    ///< Of the components counted.
    int traced = 0;  ///< The others.
    OutlinePatterns patterns;
    Histogram heights;
    Histogram widths;
    Histogram gapWidths;  ///< Of the stretches of columns without ink.
    int gapCount = 0;
    int footSteps = 0;       ///< From one foot of the lowest characters to the next.
    int levelFootSteps = 0;  ///< Those that stay on one base line.

    // ---- Of the last area ----
    int areaWidth = 0;
    int commonRunLength = 0;
    Boxes components;
    Boxes specks;
    std::vector<Bar> bars;

private:
    bool AddComponent(const LockedBitmap& area, const RECT& box);
    void Collect(const RECT& box);
    void AddGaps(std::span<const int> profile, int areaHeight);
    void AddFootSteps(std::span<const int> feet);
    int ProfileBudget() const;
};

/// The kind of print that the measures speak for, other than a barcode. `isOneZone` is false for pooled zones.
tagFILLINGMETHOD OcrTypeDecide(const PrintStatistics& statistics, bool isOneZone);

}  // namespace tav::printtype
