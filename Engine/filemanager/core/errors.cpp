#include "filemanager/core/errors.h"

#include <utility>

#include "platform/text.h"

CFMError::CFMError() = default;
CFMError::CFMError(const CFMError& other) = default;
CFMError::~CFMError() = default;

const CFMError& CFMError::operator=(const CFMError& other) {
    m_Id = other.m_Id;
    m_Str = other.m_Str;
    return *this;
}

int CFMError::operator==(const CFMError& other) const { return m_Id == other.m_Id && m_Str == other.m_Str; }
int CFMError::operator!=(const CFMError& other) const { return !operator==(other); }

void CFMError::set_m_Id(_FM_ERROR id) { m_Id = id; }
_FM_ERROR CFMError::get_m_Id() const { return m_Id; }

void CFMError::set_m_Str(const char* text) { m_Str = text ? std::optional<std::string>(text) : std::nullopt; }
const char* CFMError::get_m_Str() const { return m_Str ? m_Str->c_str() : nullptr; }

_FM_ERROR CFMError::GetLastErrorId() {
    m_Str.reset();
    return std::exchange(m_Id, FM_OK);
}

const char* CFMError::GetLastErrorStr() { return get_m_Str(); }

void CFMError::SetError(const char* text, _FM_ERROR id) {
    if (m_Id != FM_OK) return;
    set_m_Str(text);
    m_Id = id;
}

void CFMError::SetError(const CFMError& other) {
    if (m_Id == FM_OK) *this = other;
}

void CFMError::ThrowError() { throw *this; }

void CFMError::log() const {}

namespace tav {

void RecordError(CFMError* error, _FM_ERROR id, const char* origin) {
    if (!error) return;
    error->set_m_Id(id);
    error->set_m_Str(origin);
    error->log();
}

void RaiseError(CFMError* error, _FM_ERROR id, const char* origin) {
    CFMError own;
    if (!error) error = &own;
    RecordError(error, id, origin);
    error->ThrowError();
}

int CopyIntoBuffer(std::string_view text, char* buffer, int size, CFMError* error) {
    if (size == 0) return static_cast<int>(text.size());
    if (!buffer) RaiseError(error, FM_REGISTER_ERROR, "CopyIntoBuffer");
    if (std::ssize(text) >= size) RecordError(error, FM_BUFFER_TOO_SMALL, "CopyIntoBuffer");
    return static_cast<int>(CopyTerminated(buffer, size, text));
}

}  // namespace tav
