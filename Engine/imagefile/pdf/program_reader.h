// The single-file engine's reader of PDF files: a program writes the page into a bitmap file, which is then read.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "imagefile/base/imf_reader.h"
#include "imagefile/base/temporary_file.h"

namespace tav {

class PdfProgramReader : public CImfReader {
public:
    explicit PdfProgramReader(const char* path);
    ~PdfProgramReader() override;

protected:
    tagTAVERR GetPageCount(int& count) override;
    tagTAVERR ReadPageHeader(int page, tagIMAGE& header) override;
    tagTAVERR ReadLine(uint8_t* line) override;

private:
    tagTAVERR OpenBitmap();
    /// Measures the page as the rasteriser would draw it and holds it against the limits, since the program draws the
    /// whole page before anything of it can be asked.
    tagTAVERR CheckSizeBeforeDrawing(int page);
    /// Whether the document has no such page, which is no damage of its data. Asked only once measuring has failed,
    /// since counting starts the text module.
    bool LiesOutside(int page);
    /// The program is given no password, so a page of a document that needs one fails, and says why.
    tagTAVERR RefuseIfLocked(tagTAVERR failure);

    std::string path_;
    std::optional<TemporaryFile> bitmapFile_;
    std::unique_ptr<CImfReader> bitmap_;
    /// Set where some data of the page could not be decoded, to the first complaint of the program, if any.
    std::optional<std::string> damage_;
};

}  // namespace tav
