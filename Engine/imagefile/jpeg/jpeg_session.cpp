#include "imagefile/jpeg/jpeg_session.h"

#include <jerror.h>

#include "platform/trace.h"

namespace tav {
namespace {

void TraceMessage(j_common_ptr record) {
    char text[JMSG_LENGTH_MAX];
    record->err->format_message(record, text);
    TraceDetail("JPEG: %s\n", text);
}

}  // namespace

JpegSession::JpegSession(FileHandle& file) : file_(file) {
    jpeg_std_error(&errors_);
    errors_.error_exit = JpegErrorExit;
    errors_.output_message = TraceMessage;
}

void JpegSession::JpegErrorExit(j_common_ptr record) {
    record->err->output_message(record);
    std::longjmp(Of(record).recovery_, 1);
}

/// The end of the file is an error here; the library's own source would invent the rest of the image.
boolean JpegSession::JpegReadFile(j_decompress_ptr record) {
    JpegSession& session = Of(record);
    const int64_t count = session.file_.Read(session.buffer_.data(), session.buffer_.size());
    if (count <= 0) ERREXIT(record, JERR_INPUT_EOF);
    record->src->next_input_byte = session.buffer_.data();
    record->src->bytes_in_buffer = count;
    return TRUE;
}

void JpegSession::SkipInput(j_decompress_ptr record, long count) {
    if (count <= 0) return;
    jpeg_source_mgr& source = *record->src;
    while (static_cast<size_t>(count) > source.bytes_in_buffer) {
        count -= static_cast<long>(source.bytes_in_buffer);
        JpegReadFile(record);
    }
    source.next_input_byte += count;
    source.bytes_in_buffer -= count;
}

void JpegSession::StartOutput(j_compress_ptr record) {
    record->dest->next_output_byte = Of(record).buffer_.data();
    record->dest->free_in_buffer = Of(record).buffer_.size();
}

void JpegSession::JpegWriteFile(j_compress_ptr record, size_t unusedBytes) {
    JpegSession& session = Of(record);
    if (!session.file_.WriteAll(session.buffer_.data(), session.buffer_.size() - unusedBytes))
        ERREXIT(record, JERR_FILE_WRITE);
    StartOutput(record);
}

bool JpegInput::Open() {
    source_.init_source = source_.term_source = [](j_decompress_ptr) {};
    source_.fill_input_buffer = JpegReadFile;
    source_.skip_input_data = SkipInput;
    source_.resync_to_restart = jpeg_resync_to_restart;
    AttachTo(record);
    return Run([this] {
        jpeg_create_decompress(&record);
        record.src = &source_;
        jpeg_read_header(&record, TRUE);
    });
}

bool JpegOutput::Open() {
    destination_.init_destination = StartOutput;
    destination_.empty_output_buffer = [](j_compress_ptr full) -> boolean {
        JpegWriteFile(full, 0);
        return TRUE;
    };
    destination_.term_destination = [](j_compress_ptr done) { JpegWriteFile(done, done->dest->free_in_buffer); };
    AttachTo(record);
    return Run([this] {
        jpeg_create_compress(&record);
        record.dest = &destination_;
    });
}

}  // namespace tav
