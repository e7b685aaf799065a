// An open stream or storage. A back end creates it, the exported object owns it and hands it to the back end with every
// call. Each base back end derives a class that adds the system's object.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "filemanager/core/open_mode.h"

namespace tav {

class CFileHandle;
class CFMFile;
class TemporaryCopy;
using HandlePtr = std::unique_ptr<CFileHandle>;

/// What the copy-on-write back end keeps for an element.
struct CopyInfo {
    int m_OwnerNumber = 0;  ///< Of the element that the copy belongs to; 0 for none.
    bool m_OnCopy = false;  ///< The handle is one on the copy, although it bears the name of the primary element.
    std::string m_CopyName;
    std::shared_ptr<TemporaryCopy> place;  ///< The copy, or that of the storage in which it lies.
    CFMFile* worker = nullptr;             ///< The base worker of the copy.
};

struct LockRegion {
    uint32_t offset = 0;
    uint32_t length = 0;
    int owner = 0;
};

enum HandleState : uint32_t { kHandleNew = 0, kHandleOpen = 0x1000, kHandleLocked = 0x2000, kHandleClosed = 0x4000 };

/// The fields that a copy of a handle takes over.
struct HandleFields {
    std::string m_Name;  ///< The full name. That of a storage ends in its separator.
    /// Where the element really lies, if that may differ: below a transacted storage, it is in the working copy.
    std::string m_AltName;
    CFMError* m_pError = nullptr;
    uint32_t m_State = kHandleNew;
    uint32_t m_Mode = 0;
    uint32_t m_Type = 0;
    bool m_Exclusive = true;                ///< Such a stream does not wait for the locks of others.
    std::shared_ptr<CFileHandle> m_pInner;  ///< The working copy of a transacted element.
    bool m_Temporary = false;               ///< A working copy, removed after its last user.
    std::optional<CopyInfo> m_pCopyInfo;
    LockRegion m_LockRegion;
    uint32_t m_Offset = 0;  ///< Where the client's position 0 lies. Back ends ignore it.
};

class CFileHandle : public HandleFields {
public:
    static constexpr int kNoNumber = -1;

    explicit CFileHandle(int number = kNoNumber) : m_Number(number) {}
    CFileHandle(const CFileHandle&) = delete;
    CFileHandle& operator=(const CFileHandle&) = delete;
    virtual ~CFileHandle() = default;

    /// A copy without a parent, which is never closed. The register keeps such copies.
    virtual HandlePtr CloneHandle() const = 0;
    /// Such a copy of a storage's handle that holds the system's object too, and is closed like any other handle.
    virtual HandlePtr ShareHandle() const { return CloneHandle(); }

    void CopyFieldsFrom(const CFileHandle& source) { static_cast<HandleFields&>(*this) = source; }
    /// Starts a second handle on the same stream. From now on neither is exclusive.
    void DuplicateInto(CFileHandle& target);

    /// Marks the handle as open.
    void Fill(std::string name, uint32_t mode, uint32_t type, CFMError* error);
    /// Sets the error object of the handle, its ancestors and its working copy.
    void ReportTo(CFMError* error);

    bool IsOpened() const { return m_State & kHandleOpen; }
    bool IsLocked() const { return m_State & kHandleLocked; }
    bool IsOnCopy() const { return m_pCopyInfo && m_pCopyInfo->m_OnCopy; }
    bool HasWorkingCopy() const { return (m_Mode & FM_TRANSACTED) && m_pInner; }

    /// The working copy when there is one, else the handle itself.
    CFileHandle& Working() { return HasWorkingCopy() ? *m_pInner : *this; }
    /// The name by which the element can be opened again.
    const std::string& Location() const { return m_AltName.empty() ? m_Name : m_AltName; }
    /// The name under which the register knows the handle.
    const std::string& RegisteredName() const { return IsOnCopy() ? m_pCopyInfo->m_CopyName : m_Name; }

    int m_Number;        ///< The register tells the users of a name apart by it.
    HandlePtr m_Parent;  ///< A private handle on the storage above, which counts as in use too; often null.
};

/// Makes `parent`, which may be null, the private parent of `child`, and returns the child.
inline HandlePtr AttachChild(HandlePtr parent, HandlePtr child) {
    child->m_Parent = std::move(parent);
    return child;
}

}  // namespace tav
