#include "filemanager/core/file_register.h"

#include <algorithm>

#include "filemanager/core/errors.h"
#include "filemanager/paths/identity.h"
#include "filemanager/paths/path.h"

namespace tav {
namespace {

/// Visits the handle and all that is in use with it.
template <class Visit>
void ForEachInUse(const std::string& name, const CFileHandle& handle, const Visit& visit) {
    visit(name, handle);
    if (handle.HasWorkingCopy()) ForEachInUse(handle.m_pInner->m_Name, *handle.m_pInner, visit);
    if (handle.m_Parent) ForEachInUse(handle.m_Parent->m_Name, *handle.m_Parent, visit);
}

// An open counts as a reader or a writer only when it has no other access bit.
bool CountsAsReader(uint32_t mode) { return AccessOf(mode) == FM_READ || AccessOf(mode) == FM_READWRITE; }
bool CountsAsWriter(uint32_t mode) { return AccessOf(mode) == FM_WRITE || AccessOf(mode) == FM_READWRITE; }

bool Conflicts(uint32_t held, uint32_t wanted) {
    return ShareOf(held) == FM_SHARE_EXCLUSIVE ||  //
           (ShareOf(held) == FM_SHARE_DENY_WRITE && ChangesElement(wanted)) ||
           (ShareOf(held) == FM_SHARE_DENY_READ && AccessOf(wanted) == FM_READ) ||
           (ShareOf(wanted) == FM_SHARE_DENY_WRITE && CountsAsWriter(held)) ||
           (ShareOf(wanted) == FM_SHARE_DENY_READ && CountsAsReader(held));
}

}  // namespace

std::vector<CFileRegister::User>::iterator CFileRegister::CFileRegisterEntry::FindUser(int number) {
    return std::ranges::find(m_Handles, number, [](const User& user) { return user.copy->m_Number; });
}

std::string CFileRegister::CFileRegisterEntry::RelativeKey(const std::string& relativeName) const {
    return FoldElementNames(key + relativeName);
}

CFileRegister::CFileRegisterEntry* CFileRegister::Find(const std::string& name) const {
    if (m_Entries.empty()) return nullptr;
    if (const auto spelling = spellings_.find(name); spelling != spellings_.end()) return spelling->second;
    const auto entry = m_Entries.find(CanonicalName(name));
    return entry == m_Entries.end() ? nullptr : entry->second.get();
}

CFileRegister::CFileRegisterEntry* CFileRegister::FindByNumber(int number) const {
    for (const auto& [key, entry] : m_Entries) {
        if (entry->FindUser(number) != entry->m_Handles.end()) return entry.get();
    }
    return nullptr;
}

CFileRegister::CFileRegisterEntry& CFileRegister::Require(const std::string& name, CFMError* error,
                                                          const char* origin) const {
    CFileRegisterEntry* entry = Find(name);
    if (!entry) RaiseError(error, FM_REGISTER_ERROR, origin);
    return *entry;
}

void CFileRegister::AddUser(const std::string& name, const CFileHandle& handle) {
    HandlePtr copy = handle.CloneHandle();
    copy->m_Number = handle.m_Number;
    copy->m_pError = nullptr;  // The copy may outlive the object that opened the element.

    CFileRegisterEntry* entry = Find(name);
    if (!entry) {
        auto added = std::make_unique<CFileRegisterEntry>();
        entry = added.get();
        entry->key = CanonicalName(name);
        m_Entries[entry->key] = std::move(added);
    }
    spellings_[name] = entry;
    if (const auto user = entry->FindUser(handle.m_Number); user != entry->m_Handles.end()) {
        ++user->useCount;
    } else {
        entry->m_Handles.push_back({std::move(copy), 1});
    }
}

void CFileRegister::RemoveUser(const std::string& name, int number) {
    CFileRegisterEntry* entry = Find(name);
    if (!entry) return;
    const auto user = entry->FindUser(number);
    if (user != entry->m_Handles.end() && --user->useCount == 0) entry->m_Handles.erase(user);
    if (!entry->m_Handles.empty()) return;
    std::erase_if(spellings_, [&](const auto& spelling) { return spelling.second == entry; });
    m_Entries.erase(m_Entries.find(entry->key));
}

void CFileRegister::RegisterElement(const std::string& name, const CFileHandle& handle) {
    ForEachInUse(name, handle, [&](const std::string& usedName, const CFileHandle& used) { AddUser(usedName, used); });
}

void CFileRegister::UnregisterElement(const std::string& name, const CFileHandle& handle) {
    ForEachInUse(name, handle,
                 [&](const std::string& usedName, const CFileHandle& used) { RemoveUser(usedName, used.m_Number); });
}

int CFileRegister::GetOpenCount(const std::string& name) const {
    const CFileRegisterEntry* entry = Find(name);
    return entry ? static_cast<int>(entry->m_Handles.size()) : 0;
}

CFileHandle* CFileRegister::GetRegisteredElement(const std::string& name) const {
    const CFileRegisterEntry* entry = CFMPath(name).BackEnd() == FM_TYPE_COMPOUND ? Find(name) : nullptr;
    return entry ? entry->m_Handles.front().copy.get() : nullptr;
}

CFileHandle* CFileRegister::FindRegisteredByNumber(int number) const {
    CFileRegisterEntry* entry = FindByNumber(number);
    return entry ? entry->FindUser(number)->copy.get() : nullptr;
}

int CFileRegister::GetFirstRegisteredNumber(const std::string& name) const {
    const CFileRegisterEntry* entry = Find(name);
    return entry ? entry->m_Handles.front().copy->m_Number : CFileHandle::kNoNumber;
}

void CFileRegister::RegisterAccess(const std::string& name, uint32_t mode, CFMError* error) {
    Require(name, error, "CFileRegister::RegisterAccess").modes.insert(mode);
}

void CFileRegister::UnRegisterAccess(const std::string& name, uint32_t mode, CFMError* error) {
    Require(name, error, "CFileRegister::UnRegisterAccess").modes.extract(mode);
}

bool CFileRegister::GrantAccess(const std::string& name, uint32_t mode) const {
    const CFileRegisterEntry* entry = Find(name);
    if (!entry) return true;
    if (ShareOf(mode) == FM_SHARE_EXCLUSIVE) return false;
    return std::ranges::none_of(entry->modes, [&](uint32_t held) { return Conflicts(held, mode); });
}

void CFileRegister::SetLock(const std::string& name, LockRecord lock, CFMError* error) {
    Require(name, error, "CFileRegister::SetLock").lock = std::move(lock);
}

std::shared_ptr<NamedMutex> CFileRegister::GetLock(const std::string& name) const {
    const CFileRegisterEntry* entry = Find(name);
    return entry ? entry->lock.mutex : nullptr;
}

void CFileRegister::SetLinkName(const std::string& name, const std::string& linkName,
                                std::weak_ptr<TemporaryCopy> copy) {
    CFileRegisterEntry* entry = Find(name);
    if (!entry || entry->m_LinkName == linkName) return;
    entry->m_LinkName = linkName;
    entry->linkedCopy = std::move(copy);
    entry->m_LinkFlag = false;
    entry->m_RelativeNames.clear();
}

std::shared_ptr<TemporaryCopy> CFileRegister::GetLinkedCopy(const std::string& name) const {
    const CFileRegisterEntry* entry = Find(name);
    return entry ? entry->linkedCopy.lock() : nullptr;
}

std::string CFileRegister::GetLinkName(const std::string& name) const {
    const CFileRegisterEntry* entry = Find(name);
    return entry ? entry->m_LinkName : std::string();
}

void CFileRegister::SetLinkFlag(const std::string& name, bool flag) {
    if (CFileRegisterEntry* entry = Find(name)) entry->m_LinkFlag = flag;
}

bool CFileRegister::GetLinkNameAndFlag(const std::string& name, std::string& linkName) const {
    const CFileRegisterEntry* entry = Find(name);
    if (entry) linkName = entry->m_LinkName;
    return entry && entry->m_LinkFlag;
}

void CFileRegister::AddRelativeName(const std::string& name, const std::string& relativeName) {
    if (CFileRegisterEntry* entry = Find(name)) entry->m_RelativeNames.insert(entry->RelativeKey(relativeName));
}

bool CFileRegister::HasRelativeName(const std::string& name, const std::string& relativeName) const {
    const CFileRegisterEntry* entry = Find(name);
    return entry && entry->m_RelativeNames.contains(entry->RelativeKey(relativeName));
}

void CFileRegister::RemoveRelativeName(int number, const std::string& relativeName) {
    if (CFileRegisterEntry* entry = FindByNumber(number)) {
        entry->m_RelativeNames.erase(entry->RelativeKey(relativeName));
    }
}

std::optional<std::string> CFileRegister::GetLinkedPath(int number, const std::string& relativeName) const {
    const CFileRegisterEntry* entry = FindByNumber(number);
    if (!entry || !entry->m_RelativeNames.contains(entry->RelativeKey(relativeName))) return std::nullopt;
    return entry->m_LinkName + relativeName;
}

}  // namespace tav
