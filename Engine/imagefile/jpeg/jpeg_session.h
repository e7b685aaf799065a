// One record of libjpeg with what it needs around it: a file to read or write, and a way back from its fatal errors.
#pragma once

#include <array>
#include <csetjmp>
#include <cstdio>
#include <optional>
#include <vector>

// After <cstdio>, which it needs.
#include <jpeglib.h>

#include "imagefile/base/file_handle.h"
#include "imagefile/jpeg/jpeg_extent.h"

namespace tav {

class JpegSession {
public:
    JpegSession(const JpegSession&) = delete;
    JpegSession& operator=(const JpegSession&) = delete;

    /// Runs calls of the library; false when it gave up. The library leaves them with a long jump, so they must hold
    /// nothing that has a destructor.
    template <typename Calls>
    bool Run(const Calls& calls) {
        if (setjmp(recovery_) != 0) return false;
        calls();
        return true;
    }
    /// The library's words for why it gave up; empty while it has not.
    const char* LibraryFailure() const { return failure_.data(); }

protected:
    explicit JpegSession(FileHandle& file);
    ~JpegSession() = default;

    /// Before the record is created.
    template <typename Record>
    void AttachTo(Record& record) {
        record.err = &errors_;
        record.client_data = this;
    }

    template <typename Record>
    static JpegSession& Of(Record* record) {
        return *static_cast<JpegSession*>(record->client_data);
    }

    static boolean JpegReadFile(j_decompress_ptr record);
    static void SkipInput(j_decompress_ptr record, long count);
    static void StartOutput(j_compress_ptr record);
    static void JpegWriteFile(j_compress_ptr record, size_t unusedBytes);

    jpeg_error_mgr& Errors() { return errors_; }
    FileHandle& File() { return file_; }
    /// The position in the file of the next byte that the library will read, or -1.
    int64_t InputPosition(const jpeg_source_mgr& source);
    /// Reading begins where the file stands.
    void StartInput();
    /// Reads up to `count` bytes from where the file stands, of a block lent without its size only what the image's
    /// markers say belongs to it; the number read, or -1.
    int64_t ReadInput(void* buffer, size_t count);
    /// The byte `back` places before the next one that the library will read, or -1 when it is no longer at hand.
    int ByteBefore(const jpeg_source_mgr& source, size_t back) const;

private:
    [[noreturn]] static void JpegErrorExit(j_common_ptr record);

    FileHandle& file_;
    /// For a block lent without its size: its image from where the session began to read.
    std::optional<JpegExtent> extent_;
    int64_t extentStart_ = 0;
    jpeg_error_mgr errors_{};
    std::array<char, JMSG_LENGTH_MAX> failure_{};
    std::jmp_buf recovery_;
    std::array<JOCTET, 32768> buffer_;
    size_t filled_ = 0;     ///< The bytes of the buffer that hold data.
    size_t handedOut_ = 0;  ///< The bytes of those that the library has been given.
    /// The end of the buffer's previous content, for a look back across a refill.
    std::array<JOCTET, 16> history_{};
    size_t historySize_ = 0;
};

/// Reading, with a watch on the data: the library makes up what is missing or damaged, and says so only in warnings,
/// or, for arithmetic coding, not at all.
class JpegInput : public JpegSession {
public:
    explicit JpegInput(FileHandle& file) : JpegSession(file) {}
    ~JpegInput() { jpeg_destroy_decompress(&record); }

    /// Creates the record and reads the markers up to the first scan, from where the file stands.
    bool Open();
    /// jpeg_start_decompress, which reads a file of several scans whole.
    bool Start();
    /// jpeg_read_scanlines of one line, and after the last one jpeg_finish_decompress.
    bool ReadLine(uint8_t* line);

    jpeg_decompress_struct record{};

private:
    static void EmitMessage(j_common_ptr common, int level);
    static void WatchInput(j_common_ptr common);
    static bool IsDataDamage(int messageCode);

    /// Notes the scans that have begun, and arithmetic-coded data that end without their encoder's ending.
    void Watch();
    /// The data from the row of blocks that the decoder has reached are lost.
    void NoteDamage();
    bool HasAllScans() const;
    /// Whether whole bytes of data stand after the last block of the one scan. The file's position is kept.
    bool HasBytesAfterTheScan();

    jpeg_source_mgr source_{};
    jpeg_progress_mgr progress_{};
    std::optional<int> damagedFrom_;   ///< The first output line that lacks some of the file's data.
    std::optional<int> damagedInput_;  ///< While a file of several scans is read whole: the first row of blocks.
    int64_t scanStart_ = -1;           ///< The position of the first scan's coded data.
    std::vector<bool> scannedComponents_;
    int watchedScan_ = 0;
    bool endOfScanChecked_ = false;
    bool opened_ = false;         ///< The markers before the first scan have been read.
    bool damagedHeader_ = false;  ///< Among those markers.
    bool started_ = false;
};

class JpegOutput : public JpegSession {
public:
    explicit JpegOutput(FileHandle& file) : JpegSession(file) {}
    ~JpegOutput() { jpeg_destroy_compress(&record); }

    /// Creates the record.
    bool Open();

    jpeg_compress_struct record{};

private:
    jpeg_destination_mgr destination_{};
};

}  // namespace tav
