// How the file manager reports a failure: it is written into an error object, and a copy is thrown.
#pragma once

#include <cstddef>
#include <exception>
#include <string_view>
#include <tav/fm_types.hpp>

namespace tav {

/// Overwrites what `error` holds, without throwing. `origin` names class and operation. `error` may be null.
void RecordError(CFMError* error, _FM_ERROR id, const char* origin);

/// The same, and throws.
[[noreturn]] void RaiseError(CFMError* error, _FM_ERROR id, const char* origin);

/// Runs an operation of the throwing flavour: a failure that is no CFMError becomes FM_FAILURE.
template <class Work>
decltype(auto) RaisingFailures(CFMError* error, const char* origin, const Work& work) {
    try {
        return work();
    } catch (const std::exception&) {
        RaiseError(error, FM_FAILURE, origin);
    }
}

/// Runs `work` and gives the code of its failure, or `fallback` for one that is no CFMError. An earlier error in
/// `error`, which may be null, is kept.
template <class Work>
_FM_ERROR ResultOf(CFMError* error, _FM_ERROR fallback, const char* origin, const Work& work) {
    try {
        work();
        return FM_OK;
    } catch (const CFMError& failure) {
        if (error) error->SetError(failure);
        return failure.get_m_Id();
    } catch (const std::exception&) {
        if (error) error->SetError(origin, fallback);
        return fallback;
    }
}

template <class Work>
_FM_ERROR ResultOf(_FM_ERROR fallback, const Work& work) {
    return ResultOf(nullptr, fallback, nullptr, work);
}

/// For destructors, and for cleaning up while another failure is on its way.
template <class Work>
void IgnoringFailures(const Work& work) {
    ResultOf(FM_FAILURE, work);
}

/// Copies a name to a client and returns the length of the copy in bytes; with size 0, only the length of the name. A
/// name that is cut is recorded in `error`, which may be null, and loses no half of a character; a null buffer is
/// thrown.
int CopyIntoBuffer(std::string_view text, char* buffer, int size, CFMError* error);

/// Copies as much of a name as fits with its terminator and leaves no character in two: a UTF-8 character that does
/// not fit whole is left out. Returns the length of the copy. A null buffer takes nothing.
size_t CopyWholeCharacters(char* buffer, ptrdiff_t size, std::string_view text);

}  // namespace tav
