// CFMStorage: each operation of CFMStorageExcp, with its failure turned into a result code.
#include <tav/fm.hpp>

#include "filemanager/core/errors.h"

using tav::ResultOf;
using Throwing = CFMStorageExcp;

CFMStorage::CFMStorage() = default;
// Opens through the throwing constructor and not through ResultOf, so a failed open is not turned
// into a code here. The same goes for the copying members below, which reopen the source.
CFMStorage::CFMStorage(const char* name, uint32_t mode) : Throwing(name, mode) {}
CFMStorage::CFMStorage(const CFMStorage& source) = default;
CFMStorage& CFMStorage::operator=(const CFMStorage& source) = default;
// The base destructor closes an open storage and ignores failures, so a result code for the close
// comes from Close alone.
CFMStorage::~CFMStorage() = default;

// Being closed is an answer and not a failure, so the result is FM_OK either way.
_FM_ERROR CFMStorage::IsOpen(bool& open) const {
    open = Throwing::IsOpen();
    return FM_OK;
}

_FM_ERROR CFMStorage::GetLastError() { return m_ErrObj.GetLastErrorId(); }

// The qualified call matters here and in the functions below: this class hides the base function
// of the same name, so a plain Open would call itself without end. The code handed to ResultOf
// depends on the kind of operation, with one each for opening, creating and removing and
// FM_FAILURE for the rest.
_FM_ERROR CFMStorage::Open(const char* name, uint32_t mode) {
    return ResultOf(&m_ErrObj, FM_OPEN_ERROR, "CFMStorage::Open", [&] { Throwing::Open(name, mode); });
}

_FM_ERROR CFMStorage::Close() {
    return ResultOf(&m_ErrObj, FM_FAILURE, "CFMStorage::Close", [&] { Throwing::Close(); });
}

// Takes the stream type of the code-returning interface, but the base function works on it as a
// CFMStreamExcp, so its throwing functions run inside this ResultOf.
_FM_ERROR CFMStorage::CreateStream(const char* name, uint32_t mode, CFMStream& stream) {
    return ResultOf(&m_ErrObj, FM_CREATE_ERROR, "CFMStorage::CreateStream",
                    [&] { Throwing::CreateStream(name, mode, stream); });
}

_FM_ERROR CFMStorage::OpenStream(const char* name, uint32_t mode, CFMStream& stream) {
    return ResultOf(&m_ErrObj, FM_OPEN_ERROR, "CFMStorage::OpenStream",
                    [&] { Throwing::OpenStream(name, mode, stream); });
}

_FM_ERROR CFMStorage::CreateStorage(const char* name, uint32_t mode, CFMStorage& storage) {
    return ResultOf(&m_ErrObj, FM_CREATE_ERROR, "CFMStorage::CreateStorage",
                    [&] { Throwing::CreateStorage(name, mode, storage); });
}

_FM_ERROR CFMStorage::OpenStorage(const char* name, uint32_t mode, CFMStorage& storage) {
    return ResultOf(&m_ErrObj, FM_OPEN_ERROR, "CFMStorage::OpenStorage",
                    [&] { Throwing::OpenStorage(name, mode, storage); });
}

_FM_ERROR CFMStorage::CopyTo(const CFMStorage& other) {
    return ResultOf(&m_ErrObj, FM_FAILURE, "CFMStorage::CopyTo", [&] { Throwing::CopyTo(other); });
}

_FM_ERROR CFMStorage::Commit() {
    return ResultOf(&m_ErrObj, FM_FAILURE, "CFMStorage::Commit", [&] { Throwing::Commit(); });
}

_FM_ERROR CFMStorage::Revert() {
    return ResultOf(&m_ErrObj, FM_FAILURE, "CFMStorage::Revert", [&] { Throwing::Revert(); });
}

_FM_ERROR CFMStorage::MoveElementTo(const char* name, const CFMStorage& destination, const char* destinationName) {
    return ResultOf(&m_ErrObj, FM_FAILURE, "CFMStorage::MoveElementTo",
                    [&] { Throwing::MoveElementTo(name, destination, destinationName); });
}

_FM_ERROR CFMStorage::CopyElementTo(const char* name, const CFMStorage& destination, const char* destinationName) {
    return ResultOf(&m_ErrObj, FM_FAILURE, "CFMStorage::CopyElementTo",
                    [&] { Throwing::CopyElementTo(name, destination, destinationName); });
}

// Removal by force is not offered for elements: the flag is fixed to false. The static Remove
// passes on the caller's choice.
_FM_ERROR CFMStorage::RemoveElement(const char* name) {
    return ResultOf(&m_ErrObj, FM_FAILURE, "CFMStorage::RemoveElement", [&] { Throwing::RemoveElement(name, false); });
}

_FM_ERROR CFMStorage::RenameElement(const char* oldName, const char* newName) {
    return ResultOf(&m_ErrObj, FM_FAILURE, "CFMStorage::RenameElement",
                    [&] { Throwing::RenameElement(oldName, newName); });
}

_FM_ERROR CFMStorage::GetStorageName(char* buffer, int length) {
    return ResultOf(&m_ErrObj, FM_FAILURE, "CFMStorage::GetStorageName",
                    [&] { Throwing::GetStorageName(buffer, length); });
}

_FM_ERROR CFMStorage::GetRelativeStorageName(const char* name, char* buffer, int length) {
    return ResultOf(&m_ErrObj, FM_FAILURE, "CFMStorage::GetRelativeStorageName",
                    [&] { Throwing::GetRelativeStorageName(name, buffer, length); });
}

// A failure raised while opening `parent` passes through this storage's ResultOf, so the returned
// code covers both objects.
_FM_ERROR CFMStorage::GetParentStorage(CFMStorage& parent) {
    return ResultOf(&m_ErrObj, FM_FAILURE, "CFMStorage::GetParentStorage", [&] { Throwing::GetParentStorage(parent); });
}

_FM_ERROR CFMStorage::GetStorageType(uint16_t& type) {
    return ResultOf(&m_ErrObj, FM_FAILURE, "CFMStorage::GetStorageType", [&] { Throwing::GetStorageType(type); });
}

// Reaching the end of the listing is no failure. Callers have to look at `found` as well as at the
// result code.
_FM_ERROR CFMStorage::EnumFirstElement(const char* pattern, char* buffer, int length, uint16_t& type, bool& found) {
    return ResultOf(&m_ErrObj, FM_FAILURE, "CFMStorage::EnumFirstElement",
                    [&] { Throwing::EnumFirstElement(pattern, buffer, length, type, found); });
}

_FM_ERROR CFMStorage::EnumNextElement(char* buffer, int length, uint16_t& type, bool& found) {
    return ResultOf(&m_ErrObj, FM_FAILURE, "CFMStorage::EnumNextElement",
                    [&] { Throwing::EnumNextElement(buffer, length, type, found); });
}

// `exists` is assigned after the base call has returned, so on a failure it keeps the caller's
// earlier value. Test the result code before reading it.
_FM_ERROR CFMStorage::IsExistingElement(const char* name, bool& exists) {
    return ResultOf(&m_ErrObj, FM_FAILURE, "CFMStorage::IsExistingElement",
                    [&] { exists = Throwing::IsExistingElement(name); });
}

// FM_OK comes back even when there are no property sets to give, as for a closed storage, so the
// pointer itself has to be tested for null.
_FM_ERROR CFMStorage::GetIPropertySetStorage(IPropertySetStorage*& propertySets) {
    propertySets = Throwing::GetIPropertySetStorage();
    return FM_OK;
}

// The static functions have no object to record an error in and use the shorter form of ResultOf.
// As above, the output is set on success only.
_FM_ERROR CFMStorage::IsItCompoundStorage(const char* name, bool& compound) {
    return ResultOf(FM_OPEN_ERROR, [&] { compound = Throwing::IsItCompoundStorage(name); });
}

_FM_ERROR CFMStorage::IsExistingStorage(const char* name, bool& exists) {
    return ResultOf(FM_OPEN_ERROR, [&] { exists = Throwing::IsExistingStorage(name); });
}

// Maps to FM_REMOVE_ERROR, whereas RemoveElement, which works through an open storage, uses
// FM_FAILURE.
_FM_ERROR CFMStorage::Remove(const char* name, bool force) {
    return ResultOf(FM_REMOVE_ERROR, [&] { Throwing::Remove(name, force); });
}

_FM_ERROR CFMStorage::GetTempStorageName(char* buffer, int length) {
    return ResultOf(FM_FAILURE, [&] { Throwing::GetTempStorageName(buffer, length); });
}
