#include "filemanager/interface/element.h"

#include "platform/scope_exit.h"
#include "platform/trace.h"

namespace tav {

OpenedElement::~OpenedElement() {
    if (!handle_) return;
    handle_->ReportTo(nullptr);  // The failure that led here stays the recorded one.
    IgnoringFailures([&] { worker_.Close(*handle_); });
}

HandlePtr OpenedElement::Register(CFMError* error) {
    handle_->ReportTo(error);
    worker_.RegisterOpen(*handle_);
    return std::move(handle_);
}

void CloseElement(CFMFile& worker, CFileHandle& handle) {
    // The children of a storage keep its handle, perhaps for longer than its error object lives.
    const ScopeExit stopReporting([&] { handle.ReportTo(nullptr); });
    ScopeExit unregisterAfterFailure([&] {
        handle.ReportTo(nullptr);
        handle.m_State = kHandleClosed;
        IgnoringFailures([&] { worker.UnregisterOpen(handle); });
    });
    worker.Close(handle);
    unregisterAfterFailure.Dismiss();
    handle.m_State = kHandleClosed;
    worker.UnregisterOpen(handle);
}

void TraceElement(const char* text, const CFileHandle* handle) {
    TraceDetail("%s\n", (NameFrom(text) + (handle ? " : " + handle->m_Name : "")).c_str());
}

}  // namespace tav
