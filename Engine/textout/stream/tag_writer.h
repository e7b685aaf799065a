// Appends a tagged command stream to a file, or gathers it in memory. Failures are thrown as TextFailure. What a writer
// appended is taken off the file again unless it was closed without a failure, so that a page cut on a full medium or
// by a failure of its own never stands after the whole ones: a reader would take the file for damaged, and every later
// page would follow the cut one.
//
//     out.Command(Tag::Ruler, Hex2{1}, count, position, "L");
#pragma once

#include <tav/files.h>
#include <tav/letter.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "textout/stream/tags.h"

namespace tav {

/// Parameters of two and of four hexadecimal digits.
struct Hex2 {
    int value;
};
struct Hex4 {
    int value;
};

class TagWriter {
public:
    /// Writes into a growing block of memory, which the caller fetches with TakeBytes.
    TagWriter() : inMemory_(true) {}
    /// The file is opened, or created, at the first byte.
    explicit TagWriter(std::string fileName) : fileName_(std::move(fileName)) {}
    TagWriter(const TagWriter&) = delete;
    TagWriter& operator=(const TagWriter&) = delete;
    /// Ends the writer quietly.
    ~TagWriter();

    /// While the writer is not active, it drops every byte.
    void SetActive(bool active) { active_ = active; }

    void TagPutByte(BYTE byte);
    void TagPutBytes(std::span<const BYTE> bytes);
    void TagPutHexBytes(std::span<const BYTE> bytes);
    void TagPutCommand(Tag tag);
    void TagPutEnd() { TagPutByte(kCommandEnd); }
    void TagPutEmpty(Tag tag) { Command(tag); }
    void TagPutLetter(const tagLETTER& letter);
    /// The command whose one parameter is a letter record.
    void TagPutLineEndHyphen(const tagLETTER& letter);

    /// These four write a whole parameter. Framing bytes are left out of a text.
    void TagPutText(std::string_view text);
    void TagPutInt(int value);
    void TagPutHex2(int value);
    void TagPutHex4(int value);

    /// Parameters of any of those four kinds.
    template <class... Values>
    void Parameters(const Values&... values) {
        (Put(values), ...);
    }

    template <class... Values>
    void Command(Tag tag, const Values&... values) {
        TagPutCommand(tag);
        Parameters(values...);
        TagPutEnd();
    }

    /// What a memory writer has gathered. It starts again with nothing.
    std::vector<BYTE> TakeBytes();

    /// Writes what is left and closes the file. A memory writer forgets the bytes that were not taken.
    void FlushICFWriteBuffer();

private:
    void Put(std::string_view text) { TagPutText(text); }
    void Put(int value) { TagPutInt(value); }
    void Put(Hex2 hex) { TagPutHex2(hex.value); }
    void Put(Hex4 hex) { TagPutHex4(hex.value); }

    void PutHexDigits(BYTE byte);
    void MakeRoom();
    void GrowBuffer();
    void Open();
    tagTAVERR WriteBlock();
    tagTAVERR Close();
    void CutBackToStart() const;

    const bool inMemory_ = false;
    std::string fileName_;
    HTAVFILE file_ = 0;
    DWORD start_ = 0;           ///< where the file ended when it was opened
    bool unfinished_ = false;   ///< The file has bytes of this writer that were not closed with success.
    std::vector<BYTE> buffer_;  ///< empty until the first byte
    UINT used_ = 0;
    bool active_ = true;
};

}  // namespace tav
