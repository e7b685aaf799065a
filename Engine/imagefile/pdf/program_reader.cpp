#include "imagefile/pdf/program_reader.h"

#include <tav/kernel.h>

#include <algorithm>

#include "imagefile/base/factories.h"
#include "imagefile/base/probe.h"
#include "imagefile/pdf/rasteriser.h"
#include "imagefile/pdf/text_module.h"
#include "platform/paths.h"
#include "platform/process_data.h"
#include "platform/run_program.h"
#include "platform/section_lock.h"
#include "platform/text.h"
#include "platform/trace.h"

namespace tav {
namespace {

constexpr const char* kProgramName = "gsbmp\\gsbmp.exe";
/// The program writes pages in 24-bit colour.
constexpr int kDrawnDepth = 24;

struct CountedFile {
    std::string path;
    FileStamp stamp;
    int pageCount;
};

/// Guarded by the image-file section, which the engine holds while a file is open.
std::optional<CountedFile> lastCounted;

/// The status with which the program ends when it wrote the page without some of its data, which are damaged.
constexpr int kDrawnDespiteDamage = 3;
/// The status with which it ends when the medium was full.
constexpr int kMediumFull = 4;

/// `complaints` receives what the program wrote to its standard error: the complaints of the renderer and of the JPEG
/// decoder under it, a line each, which would otherwise reach the client's.
ProgramEnd WriteBitmapFile(const std::string& path, int page, const std::string& bitmapPath, int& exitStatus,
                           std::string& complaints) {
    const std::string dpi = std::to_string(PDF_RASTER_DPI);
    return RunProgram(HomeFile(kProgramName),
                      {"/c:print", "/s:" + path, "/d:" + bitmapPath, "/p:" + std::to_string(page), "/f:bmp16m",
                       "/rx:" + dpi, "/ry:" + dpi},
                      ProgramTimeOutMs(), &exitStatus, &complaints);
}

/// The first line of the program's complaints.
std::string FirstComplaint(const std::string& complaints) { return complaints.substr(0, complaints.find('\n')); }

}  // namespace

PdfProgramReader::PdfProgramReader(const char* path) : CImfReader(IMF_TYPE_PDF), path_(TextOrEmpty(path)) {}

PdfProgramReader::~PdfProgramReader() { Trace("ClosePdf be\n"); }

tagTAVERR PdfProgramReader::GetPageCount(int& count) {
    Trace("PagesInPdf be\n");
    if (const tagTAVERR error = PdfInit()) return Refuse(error, PdfInitFailure());
    Trace("---IMF---PdfInit-en tul van \n");
    const std::optional<FileStamp> stamp = StampOfPath(path_.c_str());
    if (lastCounted && lastCounted->path == path_ && stamp == lastCounted->stamp) {
        count = lastCounted->pageCount;
        return TAV_OK;
    }

    count = -1;
    BYTE tagged = false, textAvailable = false;
    const tagTAVERR result = PdfText().getPageCount(path_.c_str(), &count, &tagged, &textAvailable);
    count = std::min<int>(count, INT16_MAX);
    const std::optional<FileStamp> counted = StampIfUnchanged(path_.c_str(), stamp);
    if (result == TAV_OK && counted) lastCounted = {path_, *counted, count};
    Trace("PagesInPdf ki\n");
    return result == TAV_OK ? TAV_OK : Refuse(result, LockedPdfCause(path_.c_str(), result));
}

tagTAVERR PdfProgramReader::OpenBitmap() {
    FileHandle file = bitmapFile_->Open(TAV_OPEN_READ);
    if (!file.IsOpen()) return TAV_ERR_IMF_OPEN;
    IMF_FILETYPE type;
    if (IMG_Probe(file, type) != TAV_OK || type != IMF_TYPE_BMP) return TAV_ERR_IMF_FORMAT;
    bitmap_ = NewReader(type, bitmapFile_->Path(), engine_);
    bitmap_->Attach(std::move(file), engine_);
    return TAV_OK;
}

tagTAVERR PdfProgramReader::RefuseIfLocked(tagTAVERR failure) {
    if (!IsLockedPdf(path_.c_str())) return failure;
    return Refuse(failure, "the PDF file is locked by a password, and the single-file engine reads no such file");
}

bool PdfProgramReader::LiesOutside(int page) {
    // Why counting fails is no cause of the page's failure.
    const std::string failure = failureText_;
    int count = 0;
    const bool outside = GetPageCount(count) == TAV_OK && (page < 0 || page >= count);
    failureText_ = failure;
    return outside;
}

tagTAVERR PdfProgramReader::CheckSizeBeforeDrawing(int page) {
    // Measuring needs the rasteriser alone, not the fonts of the text module.
    if (const tagTAVERR error = BindP4Module()) return Refuse(error, ModuleAbsence(kRasteriserModuleName));
    SIZE size{}, dpi{};
    tagTAVERR measured = TAV_OK;
    {
        const SectionLock lock(TAV_SECTION_PAGE_HEADER);
        measured = MeasurePdfPage(path_.c_str(), page, size, dpi);
    }
    if (measured != TAV_OK) return LiesOutside(page) ? TAV_ERR_IMF_PAGE : RefuseIfLocked(measured);
    tagIMAGE drawn;
    if (const tagTAVERR refusal = SetGeometry(size.cx, size.cy, kDrawnDepth, dpi, drawn)) return refusal;
    PageRefusal tooLarge = DrawnSideRefusal(size.cx, size.cy, dpi.cx);
    return tooLarge.code == TAV_OK ? TAV_OK : Refuse(tooLarge.code, std::move(tooLarge.cause));
}

tagTAVERR PdfProgramReader::ReadPageHeader(int page, tagIMAGE& header) {
    bitmap_.reset();
    if (const tagTAVERR error = CheckSizeBeforeDrawing(page)) return error;
    if (!bitmapFile_.emplace().Exists()) return TAV_ERR_IMF_TEMP_FILE;
    // Without the program the file stays empty, and is refused as such.
    int exitStatus = 0;
    std::string complaints;
    const ProgramEnd end = WriteBitmapFile(path_, page, bitmapFile_->Path(), exitStatus, complaints);
    if (end == ProgramEnd::Failed && exitStatus == kMediumFull) return Refuse(TAV_ERR_DISK_FULL, bitmapFile_->Path());
    if (end == ProgramEnd::Failed && exitStatus != kDrawnDespiteDamage) return RefuseIfLocked(TAV_ERR_IMF_CODEC);
    // The JPEG decoder's complaints leave the program's status as it was.
    damage_.reset();
    if (end == ProgramEnd::Failed || !complaints.empty()) damage_ = FirstComplaint(complaints);
    if (const tagTAVERR error = OpenBitmap()) return error;

    tagIMAGE bitmap;
    if (const tagTAVERR error = bitmap_->LoadHeader(0, bitmap)) return Refuse(error, bitmap_->FailureText());
    pageFormat_ = FF_PDF;
    layout_ = bitmap_->Attributes();
    photometric_ = Photometric::Colour;
    return SetGeometry(bitmap.size.cx, bitmap.size.cy, bitmap.bitsPerPixel, bitmap.dpi, header);
}

tagTAVERR PdfProgramReader::ReadLine(uint8_t* line) {
    // The page is all that could be drawn, and the damage comes with its last line, as nothing tells where it lies.
    if (damage_ && lineCounter_ == height_ - 1) {
        failureText_ = "the page was drawn without some of its data, which are damaged";
        if (!damage_->empty()) failureText_ += ": " + *damage_;
        return DamagedLine(TAV_ERR_IMF_READ);
    }
    return bitmap_->LoadLine(line);
}

}  // namespace tav
