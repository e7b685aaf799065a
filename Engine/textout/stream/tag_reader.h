// Reads a tagged command stream from a file or from memory. Failures are thrown as TextFailure. The end of a file
// inside an element is TAV_ERR_TXT_END_OF_FILE; any reading past a block of memory is TAV_ERR_TXT_MALFORMED.
#pragma once

#include <tav/files.h>
#include <tav/letter.h>

#include <array>
#include <optional>
#include <span>
#include <string>

#include "textout/stream/tags.h"

namespace tav {

class TagReader {
public:
    /// A place to come back to after looking ahead.
    struct Bookmark {
        DWORD blockOffset = 0;
        UINT position = 0;
    };

    /// The file is opened at the first read, and stays open at its end.
    explicit TagReader(std::string fileName) : fileName_(std::move(fileName)) {}
    /// The bytes stay the caller's, and must outlive the reader.
    explicit TagReader(std::span<const BYTE> memory) : inMemory_(true), block_(memory) {}
    TagReader(const TagReader&) = delete;
    TagReader& operator=(const TagReader&) = delete;
    ~TagReader() { RemoveInputBuffer(); }

    /// The next byte, which stays unread; nothing at the end of the file.
    std::optional<BYTE> Peek() {
        if (position_ == block_.size() && !ReadNextBlock()) return std::nullopt;
        return block_[position_];
    }

    BYTE TagGetByte();
    void TagGetBytes(std::span<BYTE> bytes);

    /// Reads the start of the next element. After Tag::Letter the record follows.
    Tag TagGetCommand();
    tagLETTER TagGetLetter();

    /// A parameter. One of more than `maxLength` characters is TAV_ERR_MEMORY.
    std::string TagGetText(size_t maxLength);
    /// A parameter's leading decimal number, or 0.
    int TagGetInt();
    LONG TagGetLong() { return TagGetInt(); }

    /// Requires the end of the command.
    void TagGetEnd();
    /// Drops the rest of the command.
    void TagSkipCommand();

    Bookmark Here() const { return {blockOffset_, position_}; }
    void TagReloadBlock(Bookmark bookmark);

    /// How much of the file has been fetched.
    int PercentRead() const;
    HTAVFILE Handle() const { return file_; }

    /// Closes the file, or lets go of the memory.
    void RemoveInputBuffer();

private:
    void Open();
    bool ReadNextBlock();
    void ReadBlock();

    const bool inMemory_ = false;
    std::string fileName_;
    HTAVFILE file_ = 0;
    DWORD fileSize_ = 0;
    std::array<BYTE, kTagBlockSize> fileBuffer_;
    std::span<const BYTE> block_;  ///< the filled part of that buffer, or all of the caller's memory
    DWORD blockOffset_ = 0;
    UINT position_ = 0;
};

}  // namespace tav
