#include "filemanager/core/errors.h"

#include <algorithm>
#include <new>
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

// The copy is made before the old text goes, since the new text may be a part of it. When the copy cannot be made, no
// text is left.
void CFMError::set_m_Str(const char* text) {
    if (text && text == get_m_Str()) return;
    try {
        m_Str = text ? std::optional<std::string>(text) : std::nullopt;
    } catch (const std::bad_alloc&) {
        m_Str.reset();
        throw;
    }
}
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
namespace {

/// UTF-8: a character is a lead byte and one to three bytes that continue it.
struct LeadBytes {
    unsigned char first;
    unsigned char last;
    size_t length;  ///< Of the whole character.
};
constexpr LeadBytes kLeadBytes[] = {{0xC2, 0xDF, 2}, {0xE0, 0xEF, 3}, {0xF0, 0xF4, 4}};
constexpr unsigned char kContinuationMask = 0xC0;
constexpr unsigned char kContinuationTag = 0x80;
constexpr size_t kMostContinuationBytes = 3;

constexpr bool IsContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & kContinuationMask) == kContinuationTag;
}

/// The bytes of the character that `lead` begins, or 0 when it begins none.
constexpr size_t Utf8SequenceLength(char lead) {
    const auto byte = static_cast<unsigned char>(lead);
    for (const LeadBytes& range : kLeadBytes) {
        if (byte >= range.first && byte <= range.last) return range.length;
    }
    return 0;
}

/// How much of `text` fits in `limit` bytes without leaving a character in two. Names of files are UTF-8, those inside
/// compound files code page 1252; bytes that form no whole UTF-8 character across the limit are cut where they fall.
size_t WholeCharacters(std::string_view text, size_t limit) {
    if (limit >= text.size() || !IsContinuationByte(text[limit])) return std::min(limit, text.size());
    size_t lead = limit;
    while (lead > 0 && limit - lead < kMostContinuationBytes && IsContinuationByte(text[lead])) --lead;
    const size_t end = lead + Utf8SequenceLength(text[lead]);
    if (end <= limit || end > text.size()) return limit;
    const bool whole = std::all_of(text.begin() + lead + 1, text.begin() + end, IsContinuationByte);
    return whole ? lead : limit;
}

}  // namespace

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
    return static_cast<int>(CopyWholeCharacters(buffer, size, text));
}

size_t CopyWholeCharacters(char* buffer, ptrdiff_t size, std::string_view text) {
    return size <= 0 ? 0 : CopyTerminated(buffer, size, text.substr(0, WholeCharacters(text, size - 1)));
}

}  // namespace tav
