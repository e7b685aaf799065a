/*
 * Maps file types to reader objects and formats to writer objects, and joins them to open files.
 * NewReader and NewWriter only build the object; CreateImfReader and CreateImfWriter also find or
 * open the file, hand its ownership over through Attach and note the path for the thread. Both
 * clear the caller's pointer first and fill it late, so that a failure before Attach leaves it
 * null. The reader side settles the type from the file before it builds, while the writer side
 * builds before it opens.
 */
#include "imagefile/base/factories.h"

#include "imagefile/base/formats.h"
#include "imagefile/base/probe.h"
#include "imagefile/bmp/bmp_reader.h"
#include "imagefile/bmp/bmp_writer.h"
#include "imagefile/gif/gif_reader.h"
#include "imagefile/gif/gif_writer.h"
#include "imagefile/jpeg/jpeg_reader.h"
#include "imagefile/jpeg/jpeg_writer.h"
#include "imagefile/modules/awd_reader.h"
#include "imagefile/modules/max_format.h"
#include "imagefile/modules/xif_reader.h"
#include "imagefile/pcx/pcx_reader.h"
#include "imagefile/pcx/pcx_writer.h"
#include "imagefile/pda/pda_reader.h"
#include "imagefile/pdf/pdf_reader.h"
#include "imagefile/pdf/pdf_writer.h"
#include "imagefile/pdf/program_reader.h"
#include "imagefile/png/png_reader.h"
#include "imagefile/png/png_writer.h"
#include "imagefile/simple/simple_format.h"
#include "imagefile/tiff/tiff_reader.h"
#include "imagefile/tiff/tiff_writer.h"
#include "platform/file.h"
#include "platform/text.h"

namespace tav {

// The engine matters only for PDF, where each engine has a class of its own. IMF_TYPE_DETECT has
// no case and gives null, so a type must be settled before this call.
std::unique_ptr<CImfReader> NewReader(IMF_FILETYPE type, const char* path, ImfEngine engine) {
    switch (type) {
        case IMF_TYPE_TIFF:
            return std::make_unique<CTiffReader>();
        case IMF_TYPE_PCX:
            return std::make_unique<CPcxReader>();
        case IMF_TYPE_DCX:
            return std::make_unique<CDcxReader>();
        case IMF_TYPE_SIMPLE:
            return std::make_unique<CSimpleReader>();
        case IMF_TYPE_BMP:
            return std::make_unique<CBmpReader>();
        case IMF_TYPE_PDA:
            return std::make_unique<CPdaReader>();
        case IMF_TYPE_JPEG:
            return std::make_unique<CJpegReader>();
        case IMF_TYPE_PNG:
            return std::make_unique<CPngReader>();
        case IMF_TYPE_GIF:
            return std::make_unique<CGifReader>();
        case IMF_TYPE_AWD:
            return std::make_unique<CAwdReader>();
        case IMF_TYPE_XIF:
            return std::make_unique<CXifReader>(path);
        case IMF_TYPE_MAX:
            return std::make_unique<CMaxReader>(path);
        case IMF_TYPE_PDF:
            if (engine == ImfEngine::SingleFile) return std::make_unique<PdfProgramReader>(path);
            return std::make_unique<CPdfReader>(path);
        default:
            return nullptr;
    }
}

// MAX and PDF writers are built from a path, so a null path gives null for them even when the
// caller has an open file.
std::unique_ptr<CImfWriter> NewWriter(IMF_FORMAT format, const char* path) {
    if (IsTiff(format)) return std::make_unique<CTiffWriter>();
    if (format == FF_PCX) return std::make_unique<CPcxWriter>();
    if (format == FF_DCX) return std::make_unique<CDcxWriter>();
    if (format == FF_SIM) return std::make_unique<CSimpleWriter>();
    if (IsBmp(format)) return std::make_unique<CBmpWriter>();
    if (IsJpeg(format)) return std::make_unique<CJpegWriter>();
    if (format == FF_PNG) return std::make_unique<CPngWriter>();
    if (format == FF_GIF) return std::make_unique<CGifWriter>();
    if (IsMax(format) && path) return std::make_unique<CMaxWriter>(path);
    if (format == FF_PDF && path) return std::make_unique<CPdfWriter>(path);
    return nullptr;
}

tagTAVERR CreateImfReader(const char* path, FileHandle file, IMF_FILETYPE type, std::unique_ptr<CImfReader>& reader) {
    reader.reset();
    if (!file.IsOpen()) file = FileHandle::Open(path, TAV_OPEN_READ);
    if (!file.IsOpen()) return RecordOpenRefusal(path, TAV_ERR_IMF_OPEN);
    // Probing comes before NewReader because IMF_TYPE_DETECT would end there in its default case.
    if (type == IMF_TYPE_DETECT) {
        if (const tagTAVERR error = ProbeImageFile(path, type, file)) return error;
    }
    if (const tagTAVERR refusal = RefuseLentPdfFile(type, file)) return refusal;
    // A lent file may stand at any position, and probing may have moved it, so the reader is given
    // the file at its first byte.
    if (!file.Seek(0)) return TAV_ERR_IMF_READ;
    reader = NewReader(type, path, ImfEngine::Object);
    if (!reader) return TAV_ERR_IMF_CREATE;
    reader->Attach(std::move(file), ImfEngine::Object);
    SetCurrentPath(path);
    return TAV_OK;
}

tagTAVERR CreateImfWriter(const char* path, FileHandle file, IMF_FORMAT format, std::unique_ptr<CImfWriter>& writer) {
    writer.reset();
    // The writer is made before the file is opened: OpenForWriting creates a missing file, and a
    // format without a writer would otherwise leave an empty one behind.
    std::unique_ptr<CImfWriter> made = NewWriter(format, path);
    if (!made) return RecordFailure(TAV_ERR_IMF_CREATE, 0, path);
    if (!file.IsOpen()) file = FileHandle::OpenForWriting(path);
    if (!file.IsOpen()) return RecordOpenRefusal(path, TAV_ERR_IMF_CREATE);
    made->Attach(std::move(file), ImfEngine::Object);
    writer = std::move(made);
    SetCurrentPath(path);
    return TAV_OK;
}

// The text lies in the thread's own data, so the next SetCurrentPath on this thread changes what
// the pointer shows.
const char* CurrentPath() { return TavGetImfTD()->currentPath; }

void SetCurrentPath(const char* path) {
    if (path) CopyTerminated(TavGetImfTD()->currentPath, path);
}

}  // namespace tav
