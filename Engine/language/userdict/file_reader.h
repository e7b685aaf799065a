// Serves the many small reads of a dictionary file from one large buffer.
#pragma once

#include <tav/userdict.h>

#include <cstdint>
#include <vector>

/// What an HCHKREADER points to.
struct tagCHKREADER {};

namespace tav {

class CChkFileReader : public tagCHKREADER {
public:
    /// Covers the file from its position to its end. The handle stays the caller's.
    tagTAVERR Open(HTAVFILE file);

    /// TAV_ERR_SPELL_NO_MORE when fewer than `size` bytes are left; those are delivered all the same.
    tagTAVERR Read(void* destination, size_t size, size_t* delivered = nullptr);

    /// One little-endian number.
    template <class Number>
    tagTAVERR Read(Number& number) {
        return Read(&number, sizeof number);
    }

private:
    tagTAVERR Fill();

    HTAVFILE file_ = 0;
    std::vector<uint8_t> chunk_;
    size_t position_ = 0;   ///< in the chunk
    size_t remaining_ = 0;  ///< of the file, after the chunk
};

}  // namespace tav
