// What the copy-on-write and the transacted back ends share: elements bear the names that the worker of their primary
// gives them, and whether a name exists is a question for that worker alone.
#pragma once

#include <typeinfo>

#include "filemanager/core/back_end.h"

namespace tav {

class WrappingFile : public CFMFile {
public:
    explicit WrappingFile(CFMFile& primary) : m_pPrimary(&primary) {}

    /// A target of another class is refused.
    void Duplicate(CFMFile& target) override {
        if (typeid(target) != typeid(*this)) Refuse("Duplicate", nullptr);
        static_cast<WrappingFile&>(target).m_pPrimary = m_pPrimary;
    }

    bool IsExistingStream(const CFMPath&) override { return false; }
    bool IsExistingStorage(const CFMPath&) override { return false; }

    std::string GetRootStorageFullName(const CFMPath& path) override {
        return m_pPrimary->GetRootStorageFullName(path);
    }
    std::string GetStorageFullName(const CFileHandle* parent, const std::string& name) override {
        return m_pPrimary->GetStorageFullName(parent, name);
    }
    std::string GetStreamFullName(const CFileHandle* parent, const std::string& name) override {
        return m_pPrimary->GetStreamFullName(parent, name);
    }
    std::string GetStorageFMName(const CFileHandle& parent, const std::string& name) override {
        return m_pPrimary->GetStorageFMName(parent, name);
    }
    std::string GetStreamFMName(const CFileHandle& parent, const std::string& name) override {
        return m_pPrimary->GetStreamFMName(parent, name);
    }

protected:
    CFMFile* m_pPrimary;
};

}  // namespace tav
