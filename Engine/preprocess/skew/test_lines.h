// Which way up a page is, by reading some of its lines both ways.
#pragma once

#include "preprocess/skew/ascender_count.h"

namespace tav {

struct TestSubject {
    CImage& page;  ///< black and white
    int slope;
    bool landscape;
    tagFILLINGMETHOD print;
};

/// Reads the longest lines of `counted`, whose verdict lowers the evidence that is needed to confirm it. Undecided
/// without the test module.
UpDown TestLines(const TestSubject& subject, const UpDownVerdict& counted);

}  // namespace tav
