// One record of libjpeg with what it needs around it: a file to read or write, and a way back from its fatal errors.
#pragma once

#include <array>
#include <csetjmp>
#include <cstdio>

// After <cstdio>, which it needs.
#include <jpeglib.h>

#include "imagefile/base/file_handle.h"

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

private:
    [[noreturn]] static void JpegErrorExit(j_common_ptr record);

    FileHandle& file_;
    jpeg_error_mgr errors_{};
    std::jmp_buf recovery_;
    std::array<JOCTET, 32768> buffer_;
};

class JpegInput : public JpegSession {
public:
    explicit JpegInput(FileHandle& file) : JpegSession(file) {}
    ~JpegInput() { jpeg_destroy_decompress(&record); }

    /// Creates the record and reads the markers up to the first scan, from where the file stands.
    bool Open();

    jpeg_decompress_struct record{};

private:
    jpeg_source_mgr source_{};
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
