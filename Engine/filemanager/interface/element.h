// What the exported stream and storage classes share.
#pragma once

#include <string>

#include "filemanager/core/manager.h"

namespace tav {

/// Frames an operation of the throwing flavour. `error` is null for a static one.
template <class Work>
decltype(auto) RunOperation(CFMError* error, const char* origin, const Work& work) {
    RequireFileManager(error);
    return RaisingFailures(error, origin, work);
}

/// A client's null name is an empty one, which names nothing.
inline std::string NameFrom(const char* name) { return name ? name : ""; }

inline void RequireBuffer(const char* buffer, int size, CFMError* error, const char* origin) {
    if (!buffer || size <= 0) RaiseError(error, FM_BUFFER_TOO_SMALL, origin);
}

/// An element that is open but not yet registered. It is closed again unless it gets that far.
class OpenedElement {
public:
    OpenedElement(CFMFile& worker, HandlePtr handle) : worker_(worker), handle_(std::move(handle)) {}
    ~OpenedElement();

    CFileHandle& operator*() const { return *handle_; }
    CFileHandle* operator->() const { return handle_.get(); }

    /// Hands the element over to the exported object that has `error`.
    HandlePtr Register(CFMError* error);

private:
    CFMFile& worker_;
    HandlePtr handle_;
};

/// Closes and unregisters. When the closing fails, the name is freed all the same.
void CloseElement(CFMFile& worker, CFileHandle& handle);

/// `handle` may be null.
void TraceElement(const char* text, const CFileHandle* handle);

}  // namespace tav
