#include "filemanager/core/file_handle.h"

namespace tav {

void CFileHandle::DuplicateInto(CFileHandle& target) {
    m_Exclusive = false;
    target.CopyFieldsFrom(*this);
    target.m_State = kHandleNew;
    target.m_pInner.reset();
    target.m_LockRegion = {};
}

void CFileHandle::Fill(std::string name, uint32_t mode, uint32_t type, CFMError* error) {
    m_Name = std::move(name);
    m_pError = error;
    m_State = kHandleOpen;
    m_Mode = mode;
    m_Type = type;
    if (IsSharedMode(mode)) m_Exclusive = false;
}

void CFileHandle::ReportTo(CFMError* error) {
    // The working copy of an ancestor stays with the storage object that made it.
    for (CFileHandle* level = this; level; level = level->m_Parent.get()) level->m_pError = error;
    if (m_pInner) m_pInner->ReportTo(error);
}

}  // namespace tav
