// CFMStream: each operation of CFMStreamExcp, with its failure turned into a result code.
#include <tav/fm.hpp>

#include "filemanager/core/errors.h"

using tav::ResultOf;
using Throwing = CFMStreamExcp;

CFMStream::CFMStream() = default;
// A constructor has no result, so the code from Open is dropped here. Ask IsOpen before using a
// stream made this way.
CFMStream::CFMStream(const char* name, uint32_t mode) { Open(name, mode); }
CFMStream::CFMStream(const CFMStream& source) = default;
CFMStream::~CFMStream() = default;

// A failure does not show in the result: *this comes back either way, and m_ErrObj is not handed
// on. The result is const while the parameter is not, so a = b = c does not fit this operator.
const CFMStream& CFMStream::operator=(CFMStream& source) {
    tav::IgnoringFailures([&] { Throwing::operator=(source); });
    return *this;
}

// The answer is in open. The code is FM_OK whether the stream is open or not, so testing the code
// alone says nothing.
_FM_ERROR CFMStream::IsOpen(bool& open) const {
    open = Throwing::IsOpen();
    return FM_OK;
}

// Reads the id from m_ErrObj, which the calls on an open stream hand to ResultOf. The calls from
// IsExistingStream on do not hand it over, so look at their return value instead.
_FM_ERROR CFMStream::GetLastError() { return m_ErrObj.GetLastErrorId(); }

_FM_ERROR CFMStream::Open(const char* name, uint32_t mode) {
    // The base must be named: a bare Open(name, mode) would find this method again and recurse
    // without end. Close, Lock and Commit need it for the same reason.
    return ResultOf(&m_ErrObj, FM_OPEN_ERROR, "CFMStream::Open", [&] { Throwing::Open(name, mode); });
}

_FM_ERROR CFMStream::Close() {
    return ResultOf(&m_ErrObj, FM_FAILURE, "CFMStream::Close", [&] { Throwing::Close(); });
}

// read is set only when the base call returns. If that throws, the assignment never runs and the
// caller's old value stays, so check the code first. The results of Write, Seek, Tell, CopyTo and
// GetStreamSize work the same way.
_FM_ERROR CFMStream::Read(void* buffer, uint32_t count, uint32_t& read) {
    return ResultOf(&m_ErrObj, FM_READ_ERROR, "CFMStream::Read", [&] { read = Throwing::Read(buffer, count); });
}

_FM_ERROR CFMStream::Read(void* buffer, uint32_t count, uint32_t position, uint32_t& read) {
    return ResultOf(&m_ErrObj, FM_READ_ERROR, "CFMStream::Read",
                    [&] { read = Throwing::Read(buffer, count, position); });
}

_FM_ERROR CFMStream::Write(const void* data, uint32_t count, uint32_t& written) {
    return ResultOf(&m_ErrObj, FM_WRITE_ERROR, "CFMStream::Write", [&] { written = Throwing::Write(data, count); });
}

_FM_ERROR CFMStream::Write(const void* data, uint32_t count, uint32_t position, uint32_t& written) {
    return ResultOf(&m_ErrObj, FM_WRITE_ERROR, "CFMStream::Write",
                    [&] { written = Throwing::Write(data, count, position); });
}

_FM_ERROR CFMStream::Seek(int32_t offset, uint32_t origin, uint32_t& position) {
    return ResultOf(&m_ErrObj, FM_SEEK_ERROR, "CFMStream::Seek", [&] { position = Throwing::Seek(offset, origin); });
}

_FM_ERROR CFMStream::Tell(uint32_t& position) {
    return ResultOf(&m_ErrObj, FM_FAILURE, "CFMStream::Tell", [&] { position = Throwing::Tell(); });
}

// Lock and Unlock pass the same code, so a caller that runs both must keep the two results apart
// to know which one failed.
_FM_ERROR CFMStream::Lock(uint32_t timeout) {
    return ResultOf(&m_ErrObj, FM_LOCK_VIOLATION, "CFMStream::Lock", [&] { Throwing::Lock(timeout); });
}

_FM_ERROR CFMStream::Unlock() {
    return ResultOf(&m_ErrObj, FM_LOCK_VIOLATION, "CFMStream::Unlock", [&] { Throwing::Unlock(); });
}

// Two streams take part, but the error object handed over is this one's. After a failure ask this
// stream for the error, not other. Clone and OpenAtOffset treat target the same way.
_FM_ERROR CFMStream::CopyTo(CFMStream& other, uint32_t count, uint32_t& written) {
    return ResultOf(&m_ErrObj, FM_FAILURE, "CFMStream::CopyTo", [&] { written = Throwing::CopyTo(other, count); });
}

_FM_ERROR CFMStream::Copy(const char* destination, uint32_t& written, uint32_t mode, bool append) {
    return ResultOf(&m_ErrObj, FM_FAILURE, "CFMStream::Copy",
                    [&] { written = Throwing::Copy(destination, mode, append); });
}

_FM_ERROR CFMStream::Commit() {
    return ResultOf(&m_ErrObj, FM_FAILURE, "CFMStream::Commit", [&] { Throwing::Commit(); });
}

_FM_ERROR CFMStream::Revert() {
    return ResultOf(&m_ErrObj, FM_FAILURE, "CFMStream::Revert", [&] { Throwing::Revert(); });
}

_FM_ERROR CFMStream::Clone(CFMStream& target) {
    return ResultOf(&m_ErrObj, FM_FAILURE, "CFMStream::Clone", [&] { Throwing::Clone(target); });
}

_FM_ERROR CFMStream::OpenAtOffset(CFMStream& target) {
    return ResultOf(&m_ErrObj, FM_FAILURE, "CFMStream::OpenAtOffset", [&] { Throwing::OpenAtOffset(target); });
}

_FM_ERROR CFMStream::GetStreamSize(uint32_t& size) {
    return ResultOf(&m_ErrObj, FM_FAILURE, "CFMStream::GetStreamSize", [&] { size = Throwing::GetStreamSize(); });
}

_FM_ERROR CFMStream::SetStreamSize(uint32_t size) {
    return ResultOf(&m_ErrObj, FM_FAILURE, "CFMStream::SetStreamSize", [&] { Throwing::SetStreamSize(size); });
}

_FM_ERROR CFMStream::GetStreamName(char* buffer, int length) {
    return ResultOf(&m_ErrObj, FM_FAILURE, "CFMStream::GetStreamName",
                    [&] { Throwing::GetStreamName(buffer, length); });
}

// The base fills storage itself instead of returning a value to assign, so the base decides what
// it holds after a failure. The same goes for GetStreamType and GetMemFilePtr.
_FM_ERROR CFMStream::GetStorage(CFMStorage& storage) {
    return ResultOf(&m_ErrObj, FM_FAILURE, "CFMStream::GetStorage", [&] { Throwing::GetStorage(storage); });
}

_FM_ERROR CFMStream::GetStreamType(uint32_t& type) {
    return ResultOf(&m_ErrObj, FM_FAILURE, "CFMStream::GetStreamType", [&] { Throwing::GetStreamType(type); });
}

_FM_ERROR CFMStream::GetMemFilePtr(uint8_t*& data, uint32_t& size) {
    return ResultOf(&m_ErrObj, FM_FAILURE, "CFMStream::GetMemFilePtr", [&] { Throwing::GetMemFilePtr(data, size); });
}

// A "no" is a successful call with exists set to false. On failure exists keeps its old value, so
// an error must not be read as a "no".
_FM_ERROR CFMStream::IsExistingStream(const char* name, bool& exists) {
    return ResultOf(FM_OPEN_ERROR, [&] { exists = Throwing::IsExistingStream(name); });
}

_FM_ERROR CFMStream::IsItCompoundStream(const char* name, bool& compound) {
    return ResultOf(FM_OPEN_ERROR, [&] { compound = Throwing::IsItCompoundStream(name); });
}

_FM_ERROR CFMStream::IsInUse(const char* name, bool& inUse) {
    return ResultOf(FM_OPEN_ERROR, [&] { inUse = Throwing::IsInUse(name); });
}

_FM_ERROR CFMStream::Copy(const char* destination, const char* source, uint32_t mode, bool append) {
    return ResultOf(FM_FAILURE, [&] { Throwing::Copy(destination, source, mode, append); });
}

_FM_ERROR CFMStream::Move(const char* destination, const char* source) {
    return ResultOf(FM_FAILURE, [&] { Throwing::Move(destination, source); });
}

// The second argument of the base call is fixed at false; callers of this method cannot choose it.
_FM_ERROR CFMStream::Remove(const char* name) {
    return ResultOf(FM_REMOVE_ERROR, [&] { Throwing::Remove(name, false); });
}

// The compiler takes an array parameter as a pointer and does not check the 7. The caller must
// pass seven entries.
_FM_ERROR CFMStream::MakePath(char* buffer, int size, const char* const parts[7]) {
    return ResultOf(FM_FAILURE, [&] { Throwing::MakePath(buffer, size, parts); });
}

_FM_ERROR CFMStream::SplitPath(const char* path, char* const parts[7], const int sizes[7]) {
    return ResultOf(FM_FAILURE, [&] { Throwing::SplitPath(path, parts, sizes); });
}

// This could not be an overload of MakePath: with arrays taken as pointers, parts[3] and parts[7]
// give the same signature. SplitPathInto3 and SplitPath differ in name for the same reason.
_FM_ERROR CFMStream::MakePathFrom3(char* buffer, int size, const char* const parts[3]) {
    return ResultOf(FM_FAILURE, [&] { Throwing::MakePathFrom3(buffer, size, parts); });
}

_FM_ERROR CFMStream::SplitPathInto3(const char* path, char* const parts[3], const int sizes[3]) {
    return ResultOf(FM_FAILURE, [&] { Throwing::SplitPathInto3(path, parts, sizes); });
}

_FM_ERROR CFMStream::GetRelativePath(const char* base, const char* target, char* buffer, int size) {
    return ResultOf(FM_FAILURE, [&] { Throwing::GetRelativePath(base, target, buffer, size); });
}

_FM_ERROR CFMStream::GetFullPathFromRelative(const char* base, const char* relative, char* buffer, int size) {
    return ResultOf(FM_FAILURE, [&] { Throwing::GetFullPathFromRelative(base, relative, buffer, size); });
}

_FM_ERROR CFMStream::GetFullPathFromRelative(const char* path, char* buffer, int size) {
    return ResultOf(FM_FAILURE, [&] { Throwing::GetFullPathFromRelative(path, buffer, size); });
}

_FM_ERROR CFMStream::GetTempStreamName(char* buffer, int size) {
    return ResultOf(FM_FAILURE, [&] { Throwing::GetTempStreamName(buffer, size); });
}
