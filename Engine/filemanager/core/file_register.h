// The elements that this process has open: who uses each name, with which access, who has locked it, and which copy
// the copy-on-write back end has tied to it. Reach it through OpenFiles() of manager.h.
//
// Names are compared by CanonicalName, so every spelling of an element finds the same entry. Unless said otherwise, a
// name that is not registered gives an empty answer and changes nothing.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "filemanager/core/file_handle.h"

namespace tav {

class NamedMutex;

struct LockRecord {
    LockRegion region;
    std::shared_ptr<NamedMutex> mutex;  ///< Null while nobody holds the lock.
};

class CFileRegister {
public:
    /// Counts from 1.
    int NewHandleNumber() { return ++m_LastNumber; }

    /// Keeps a copy of the handle under `name`, and copies of its ancestors and working copies under their own names.
    void RegisterElement(const std::string& name, const CFileHandle& handle);
    void UnregisterElement(const std::string& name, const CFileHandle& handle);

    /// The number of different handles.
    int GetOpenCount(const std::string& name) const;
    /// The first handle on an element of a compound file. Like that of FindRegisteredByNumber, the result is the
    /// register's own copy: it has no error object, and is valid while the register or LockOpenAndClose is held.
    CFileHandle* GetRegisteredElement(const std::string& name) const;
    CFileHandle* FindRegisteredByNumber(int number) const;
    /// CFileHandle::kNoNumber for none.
    int GetFirstRegisteredNumber(const std::string& name) const;

    /// These two, SetLock and ClearLock raise FM_REGISTER_ERROR for a name that is not registered.
    void RegisterAccess(const std::string& name, uint32_t mode, CFMError* error);
    void UnRegisterAccess(const std::string& name, uint32_t mode, CFMError* error);
    /// Whether one more open with this mode agrees with those that are counted.
    bool GrantAccess(const std::string& name, uint32_t mode) const;

    void SetLock(const std::string& name, LockRecord lock, CFMError* error);
    void ClearLock(const std::string& name, CFMError* error) { SetLock(name, {}, error); }
    std::shared_ptr<NamedMutex> GetLock(const std::string& name) const;

    /// The link name is that of the element's copy, and the link flag says that the copy has been made.
    /// A new link name starts without the flag and without relative names.
    void SetLinkName(const std::string& name, const std::string& linkName, std::weak_ptr<TemporaryCopy> copy);
    /// Null once the copy has lost its last user.
    std::shared_ptr<TemporaryCopy> GetLinkedCopy(const std::string& name) const;
    std::string GetLinkName(const std::string& name) const;
    void SetLinkFlag(const std::string& name, bool flag);
    bool GetLinkNameAndFlag(const std::string& name, std::string& linkName) const;

    /// The relative names are those of the streams that have been copied into the copy of a storage.
    void AddRelativeName(const std::string& name, const std::string& relativeName);
    bool HasRelativeName(const std::string& name, const std::string& relativeName) const;
    /// These two find the storage by the number of a handle on it.
    void RemoveRelativeName(int number, const std::string& relativeName);
    /// The link name followed by the relative name, if that is listed.
    std::optional<std::string> GetLinkedPath(int number, const std::string& relativeName) const;

private:
    struct User {
        HandlePtr copy;
        int useCount = 0;
    };

    struct CFileRegisterEntry {
        std::string key;
        std::vector<User> m_Handles;  ///< In the order of their arrival.
        std::multiset<uint32_t> modes;
        LockRecord lock;
        std::string m_LinkName;
        std::weak_ptr<TemporaryCopy> linkedCopy;
        bool m_LinkFlag = false;
        std::set<std::string> m_RelativeNames;

        std::vector<User>::iterator FindUser(int number);
        std::string RelativeKey(const std::string& relativeName) const;
    };

    CFileRegisterEntry* Find(const std::string& name) const;
    CFileRegisterEntry* FindByNumber(int number) const;
    CFileRegisterEntry& Require(const std::string& name, CFMError* error, const char* origin) const;
    void AddUser(const std::string& name, const CFileHandle& handle);
    void RemoveUser(const std::string& name, int number);

    std::map<std::string, std::unique_ptr<CFileRegisterEntry>> m_Entries;
    /// The names as they were registered. They find their entry whatever has happened to links on disk since.
    std::map<std::string, CFileRegisterEntry*> spellings_;
    int m_LastNumber = 0;
};

}  // namespace tav
