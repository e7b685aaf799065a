// The way from an engine back to the library: letters, their counts and progress reports.
#pragma once

#include <tav/engine_types.h>

#include <span>

#include "support/page.h"

namespace tav::engine {

/// What the modules give as their version.
inline constexpr int kModuleVersion = 1270;

/// A letter of no language, cut so that it stays clear of the page's last row and column, where it would be dropped.
tagLETTER MakeLetter(WCHAR code, const Box& box, int zone, const Page& page);

class Delivery {
public:
    /// `progress` may be null.
    Delivery(TAV_LETTER_CALLBACK deliver, LPCALLBACKFN progress, tagPROCESSID process = TAV_PROCESS_RECOGNIZE_1)
        : deliver_(deliver), progress_(progress), process_(process) {}

    /// Hands the letters over as one line. Gives the callback's answer when that is a refusal.
    tagTAVERR Line(std::span<tagLETTER> letters);
    /// TAV_ERR_CANCELLED when the work is to end.
    tagTAVERR Report(std::size_t done, std::size_t total) const;

    int Letters() const { return letters_; }
    int Rejected() const { return rejected_; }
    int Suspicious() const { return suspicious_; }
    void AddTo(int32_t counters[3]) const;
    void AddTo(STATISTIC& statistics) const;

private:
    TAV_LETTER_CALLBACK deliver_;
    LPCALLBACKFN progress_;
    tagPROCESSID process_;
    int letters_ = 0;
    int words_ = 0;
    int rejected_ = 0;
    int suspicious_ = 0;
};

}  // namespace tav::engine
