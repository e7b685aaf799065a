// Streams and storages with result codes in place of exceptions. <tav/fm_throwing.hpp> describes every operation; what
// one returns there comes back here in a reference argument, which a failure leaves alone.
#pragma once

#include <tav/fm_throwing.hpp>

class CFMStorage;

class TAV_API CFMStream : public CFMStreamExcp {
public:
    CFMStream();
    /// A failure leaves the object unopened.
    CFMStream(const char* name, uint32_t mode);
    /// Throws CFMError when the source cannot be cloned.
    CFMStream(const CFMStream& source);
    /// Does not throw; a failure is recorded in the source.
    const CFMStream& operator=(CFMStream& source);
    ~CFMStream() override;

    _FM_ERROR IsOpen(bool& open) const;
    /// Returns the last error and clears it.
    _FM_ERROR GetLastError();

    _FM_ERROR Open(const char* name, uint32_t mode);
    _FM_ERROR Close();
    _FM_ERROR Read(void* buffer, uint32_t count, uint32_t& read);
    _FM_ERROR Read(void* buffer, uint32_t count, uint32_t position, uint32_t& read);
    _FM_ERROR Write(const void* data, uint32_t count, uint32_t& written);
    _FM_ERROR Write(const void* data, uint32_t count, uint32_t position, uint32_t& written);
    _FM_ERROR Seek(int32_t offset, uint32_t origin, uint32_t& position);
    _FM_ERROR Tell(uint32_t& position);
    _FM_ERROR Lock(uint32_t timeout);
    _FM_ERROR Unlock();
    _FM_ERROR CopyTo(CFMStream& other, uint32_t count, uint32_t& written);
    _FM_ERROR Copy(const char* destination, uint32_t& written, uint32_t mode, bool append);
    _FM_ERROR Commit();
    _FM_ERROR Revert();
    _FM_ERROR Clone(CFMStream& target);
    _FM_ERROR OpenAtOffset(CFMStream& target);
    _FM_ERROR GetStreamSize(uint32_t& size);
    _FM_ERROR SetStreamSize(uint32_t size);
    _FM_ERROR GetStreamName(char* buffer, int length);
    _FM_ERROR GetStorage(CFMStorage& storage);
    _FM_ERROR GetStreamType(uint32_t& type);
    _FM_ERROR GetMemFilePtr(uint8_t*& data, uint32_t& size);

    static _FM_ERROR IsExistingStream(const char* name, bool& exists);
    static _FM_ERROR IsItCompoundStream(const char* name, bool& compound);
    static _FM_ERROR IsInUse(const char* name, bool& inUse);
    static _FM_ERROR Copy(const char* destination, const char* source, uint32_t mode, bool append);
    static _FM_ERROR Move(const char* destination, const char* source);
    static _FM_ERROR Remove(const char* name);

    static _FM_ERROR MakePath(char* buffer, int size, const char* const parts[7]);
    static _FM_ERROR SplitPath(const char* path, char* const parts[7], const int sizes[7]);
    static _FM_ERROR MakePathFrom3(char* buffer, int size, const char* const parts[3]);
    static _FM_ERROR SplitPathInto3(const char* path, char* const parts[3], const int sizes[3]);
    static _FM_ERROR GetRelativePath(const char* base, const char* target, char* buffer, int size);
    static _FM_ERROR GetFullPathFromRelative(const char* base, const char* relative, char* buffer, int size);
    static _FM_ERROR GetFullPathFromRelative(const char* path, char* buffer, int size);
    static _FM_ERROR GetTempStreamName(char* buffer, int size);
};

class TAV_API CFMStorage : public CFMStorageExcp {
public:
    CFMStorage();
    /// These three have no result, and throw CFMError.
    CFMStorage(const char* name, uint32_t mode);
    CFMStorage(const CFMStorage& source);
    CFMStorage& operator=(const CFMStorage& source);
    ~CFMStorage() override;

    _FM_ERROR IsOpen(bool& open) const;
    /// Returns the last error and clears it.
    _FM_ERROR GetLastError();

    _FM_ERROR Open(const char* name, uint32_t mode);
    _FM_ERROR Close();
    _FM_ERROR CreateStream(const char* name, uint32_t mode, CFMStream& stream);
    _FM_ERROR OpenStream(const char* name, uint32_t mode, CFMStream& stream);
    _FM_ERROR CreateStorage(const char* name, uint32_t mode, CFMStorage& storage);
    _FM_ERROR OpenStorage(const char* name, uint32_t mode, CFMStorage& storage);
    _FM_ERROR CopyTo(const CFMStorage& other);
    _FM_ERROR Commit();
    _FM_ERROR Revert();
    _FM_ERROR MoveElementTo(const char* name, const CFMStorage& destination, const char* destinationName);
    _FM_ERROR CopyElementTo(const char* name, const CFMStorage& destination, const char* destinationName);
    _FM_ERROR RemoveElement(const char* name);
    _FM_ERROR RenameElement(const char* oldName, const char* newName);
    _FM_ERROR GetStorageName(char* buffer, int length);
    _FM_ERROR GetRelativeStorageName(const char* name, char* buffer, int length);
    _FM_ERROR GetParentStorage(CFMStorage& parent);
    _FM_ERROR GetStorageType(uint16_t& type);
    _FM_ERROR EnumFirstElement(const char* pattern, char* buffer, int length, uint16_t& type, bool& found);
    _FM_ERROR EnumNextElement(char* buffer, int length, uint16_t& type, bool& found);
    _FM_ERROR IsExistingElement(const char* name, bool& exists);
    _FM_ERROR GetIPropertySetStorage(IPropertySetStorage*& propertySets);

    static _FM_ERROR IsItCompoundStorage(const char* name, bool& compound);
    static _FM_ERROR IsExistingStorage(const char* name, bool& exists);
    static _FM_ERROR Remove(const char* name, bool force);
    static _FM_ERROR GetTempStorageName(char* buffer, int length);
};
