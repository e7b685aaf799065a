// How the text output gives up: the first failure is recorded as the last error and thrown, and the exported front
// turns it back into its result.
#pragma once

#include <tav/kernel.h>

#include <new>
#include <string>

namespace tav {

struct TextFailure {
    tagTAVERR code;
};

[[noreturn]] inline void FailText(tagTAVERR code, const std::string& text = {}, int value = 0) {
    throw TextFailure{TavSetError(code, value, text.c_str())};
}

/// For the result of a call that records its own failures.
inline void RequireSuccess(tagTAVERR result) {
    if (result != TAV_OK) throw TextFailure{result};
}

/// TAV_OK when the work runs to its end, else the code of its failure.
template <class Work>
tagTAVERR TextResultOf(Work work) {
    try {
        work();
        return TAV_OK;
    } catch (const TextFailure& failure) {
        return failure.code;
    } catch (const std::bad_alloc&) {
        return TavSetError(TAV_ERR_MEMORY, 0, "");
    }
}

/// For reading in which the end of the file, wherever it comes, is just the end.
template <class Work>
void UntilEndOfFile(Work work) {
    const tagTAVERR result = TextResultOf(work);
    if (result != TAV_ERR_TXT_END_OF_FILE) RequireSuccess(result);
}

}  // namespace tav
