// What the readings of test lines, made both ways up, say about the page.
#pragma once

#include "preprocess/skew/ascender_count.h"
#include "preprocess/skew/test_recognizer.h"

namespace tav {

struct LineReadings {
    TestReading upright, turned;
};

/// The better reading must be good, and score half as much as the other; three quarters if the ascenders agree.
UpDown JudgeLine(const LineReadings& readings, const UpDownVerdict& counted);

/// Whether either reading of a line is text at all, so that it may join the pool of undecided lines.
bool IsLegible(const LineReadings& readings);
void AddTo(LineReadings& pool, const LineReadings& readings);

/// Undecided lines decide together when neither reading of their pool is short. A landscape page has to be turned one
/// way or the other, so there the smallest lead counts.
UpDown JudgePool(const LineReadings& pool, bool landscape);

}  // namespace tav
