#include "imagefile/jpeg/jpeg_session.h"

#include <jerror.h>

#include <algorithm>
#include <span>

#include "imagefile/jpeg/scan_end.h"
#include "platform/trace.h"

namespace tav {
namespace {

constexpr int kWarning = -1;
/// Below the 512 bytes for each block of a unit of coding from which the library takes its faster road.
constexpr size_t kLibraryPiece = 511;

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
    record->err->format_message(record, Of(record).failure_.data());
    record->err->output_message(record);
    std::longjmp(Of(record).recovery_, 1);
}

/// The end of the file is an error here; the library's own source would invent the rest of the image. The library
/// gets the buffer in small pieces: given more, it decodes by a faster road that passes over codes that no table has,
/// so that a file would read differently by how much of it is at hand.
boolean JpegSession::JpegReadFile(j_decompress_ptr record) {
    // The library may hold its place in the data apart while it decodes, so the source keeps its own.
    JpegSession& session = Of(record);
    const JOCTET* const filledEnd = session.buffer_.data() + session.filled_;
    if (session.handedOut_ == session.filled_) {
        session.historySize_ = std::min<size_t>(session.filled_, session.history_.size());
        std::copy(filledEnd - session.historySize_, filledEnd, session.history_.begin());
        const int64_t count = session.ReadInput(session.buffer_.data(), session.buffer_.size());
        if (count <= 0) ERREXIT(record, JERR_INPUT_EOF);
        session.filled_ = static_cast<size_t>(count);
        session.handedOut_ = 0;
    }
    const size_t piece = std::min(kLibraryPiece, session.filled_ - session.handedOut_);
    record->src->next_input_byte = session.buffer_.data() + session.handedOut_;
    record->src->bytes_in_buffer = piece;
    session.handedOut_ += piece;
    return TRUE;
}

void JpegSession::SkipInput(j_decompress_ptr record, long count) {
    if (count <= 0) return;
    jpeg_source_mgr& source = *record->src;
    while (static_cast<size_t>(count) > source.bytes_in_buffer) {
        count -= static_cast<long>(source.bytes_in_buffer);
        source.next_input_byte += source.bytes_in_buffer;
        source.bytes_in_buffer = 0;
        JpegReadFile(record);
    }
    source.next_input_byte += count;
    source.bytes_in_buffer -= count;
}

void JpegSession::StartInput() {
    FileStamp stamp;
    extent_.reset();
    if (!file_.ReadsEndAtSize() && file_.Stamp(stamp) && (extentStart_ = file_.Tell()) >= 0) {
        extent_.emplace(stamp.memory + extentStart_);
    }
}

int64_t JpegSession::ReadInput(void* buffer, size_t count) {
    if (extent_) {
        const int64_t position = file_.Tell();
        if (position < 0) return -1;
        count = extent_->Within(position - extentStart_, count);
    }
    return file_.Read(buffer, count);
}

int JpegSession::ByteBefore(const jpeg_source_mgr& source, size_t back) const {
    const JOCTET* const next = source.next_input_byte;
    if (next < buffer_.data() || next > buffer_.data() + buffer_.size()) return -1;
    const size_t read = next - buffer_.data();
    if (back <= read) return buffer_[read - back];
    const size_t earlier = back - read;
    return earlier <= historySize_ ? history_[historySize_ - earlier] : -1;
}

int64_t JpegSession::InputPosition(const jpeg_source_mgr& source) {
    const int64_t afterBuffer = file_.Tell();
    return afterBuffer < 0 ? -1 : afterBuffer - static_cast<int64_t>(filled_ - handedOut_ + source.bytes_in_buffer);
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
    Errors().emit_message = EmitMessage;
    progress_.progress_monitor = WatchInput;
    AttachTo(record);
    StartInput();
    const bool opened = Run([this] {
        jpeg_create_decompress(&record);
        record.src = &source_;
        jpeg_read_header(&record, TRUE);
    });
    if (!opened) return false;
    opened_ = true;
    scanStart_ = InputPosition(source_);
    scannedComponents_.assign(record.num_components, false);
    Watch();
    // Called from here on after each row of blocks that the library reads, and before each line that it gives.
    record.progress = &progress_;
    return true;
}

bool JpegInput::Start() {
    if (!Run([this] { jpeg_start_decompress(&record); })) return false;
    // The scans were read whole, and the page is all that the library could make of them: it stays, and the error
    // comes with its last line, as does damage before the first scan.
    const int lastLine = static_cast<int>(record.output_height) - 1;
    if (jpeg_has_multiple_scans(&record) && (damagedInput_ || !HasAllScans())) {
        damagedFrom_ = lastLine;
    } else {
        damagedFrom_ = damagedInput_;
    }
    if (damagedHeader_) damagedFrom_ = std::min(damagedFrom_.value_or(lastLine), lastLine);
    started_ = true;
    return true;
}

bool JpegInput::ReadLine(uint8_t* line) {
    const auto row = static_cast<int>(record.output_scanline);
    JDIMENSION linesRead = 0;
    if (!Run([&] { linesRead = jpeg_read_scanlines(&record, &line, 1); }) || linesRead != 1) return false;
    Watch();
    if (record.output_scanline == record.output_height) {
        // Bytes that the scan left over are the library's to report only where its look-ahead has not taken them.
        if (!damagedFrom_ && !jpeg_has_multiple_scans(&record) && HasBytesAfterTheScan()) NoteDamage();
        // The library reads what follows the last scan only at the end, where a missing end of image is reported.
        if (!Run([this] { jpeg_finish_decompress(&record); })) return false;
    }
    return !damagedFrom_ || row < *damagedFrom_;
}

bool JpegInput::HasBytesAfterTheScan() {
    FileHandle& file = File();
    const int64_t resume = file.Tell();
    const bool bytesLeft =
        scanStart_ >= 0 && file.Seek(scanStart_) &&
        HasBytesAfterTheLastBlock(record, [this](uint8_t* buffer, size_t count) { return ReadInput(buffer, count); });
    file.Seek(resume);
    return bytesLeft;
}

/// The library's warnings about data that it had to make up, or that break the order of the scans. Those about the
/// file's labels (its JFIF version, Adobe transform, colour profile) leave the pixels as they are.
bool JpegInput::IsDataDamage(int messageCode) {
    switch (messageCode) {
        case JWRN_BOGUS_PROGRESSION:
        case JWRN_NOT_SEQUENTIAL:
        case JWRN_HIT_MARKER:
        case JWRN_HUFF_BAD_CODE:
        case JWRN_ARITH_BAD_CODE:
        case JWRN_MUST_RESYNC:
        case JWRN_JPEG_EOF:
        case JWRN_EXTRANEOUS_DATA:
            return true;
        default:
            return false;
    }
}

void JpegInput::EmitMessage(j_common_ptr common, int level) {
    jpeg_error_mgr& errors = *common->err;
    if (level > kWarning) {
        if (errors.trace_level >= level) errors.output_message(common);
        return;
    }
    if (IsDataDamage(errors.msg_code)) static_cast<JpegInput&>(Of(common)).NoteDamage();
    // A damaged file may warn at every block.
    if (errors.num_warnings++ == 0) errors.output_message(common);
}

void JpegInput::WatchInput(j_common_ptr common) { static_cast<JpegInput&>(Of(common)).Watch(); }

void JpegInput::Watch() {
    if (record.input_scan_number != watchedScan_) {
        watchedScan_ = record.input_scan_number;
        endOfScanChecked_ = false;
        for (const jpeg_component_info* component : std::span(record.cur_comp_info, record.comps_in_scan)) {
            scannedComponents_[component->component_index] = true;
        }
    }
    // Outside the marker reader a marker is waiting only when the decoder of a scan has run into it.
    if (!record.arith_code || record.unread_marker == 0 || endOfScanChecked_) return;
    endOfScanChecked_ = true;
    // An arithmetic decoder supplies zero bytes at the end of its data, and so the encoder leaves them off: data that
    // end in a zero byte of their own were cut off, or never coded. A zero after 0xFF is part of that byte.
    size_t back = 2;  // before the marker's code
    while (ByteBefore(source_, back) == 0xFF) ++back;
    if (ByteBefore(source_, back) == 0 && ByteBefore(source_, back + 1) != 0xFF) NoteDamage();
}

void JpegInput::NoteDamage() {
    // Damage among the markers before the first scan touches no line of its own: it comes with the last.
    if (!opened_) {
        damagedHeader_ = true;
        return;
    }
    // Damage found after the last row of blocks, as before the marker that ends the image, falls on the last line.
    const int row = std::min(static_cast<int>(record.input_iMCU_row) * record.max_v_samp_factor * DCTSIZE,
                             static_cast<int>(record.image_height) - 1);
    std::optional<int>& first = started_ ? damagedFrom_ : damagedInput_;
    first = std::min(first.value_or(row), row);
}

bool JpegInput::HasAllScans() const {
    if (!record.progressive_mode) return std::ranges::all_of(scannedComponents_, std::identity());
    // A progression may leave out coefficients, but not the first of a component, and each that it has begun it
    // refines down to its last bit.
    constexpr int kNeverSent = -1;
    for (const auto& bits : std::span(record.coef_bits, record.num_components)) {
        if (bits[0] == kNeverSent || std::ranges::any_of(bits, [](int bit) { return bit > 0; })) return false;
    }
    return true;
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
