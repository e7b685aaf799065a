// MAX files, which their module reads and writes by path.
#pragma once

#include <optional>
#include <vector>

#include "imagefile/base/imf_reader.h"
#include "imagefile/base/imf_writer.h"
#include "imagefile/modules/max_api.h"
#include "platform/file_draft.h"

namespace tav {

class CMaxReader : public CImfReader {
public:
    /// The module opens the file by its path, so without one nothing can be read.
    explicit CMaxReader(const char* path);

protected:
    tagTAVERR GetPageCount(int& count) override;
    tagTAVERR ReadPageHeader(int page, tagIMAGE& header) override;
    tagTAVERR ReadLine(uint8_t* line) override;

private:
    CMaxApi max_;
    std::vector<uint8_t> row_;
};

/// Four-bit pages are written as gray, and so are palette pages unless they have colours. A page saved without append
/// makes a new file beside the old one, which it replaces only once the module has closed that file with success.
class CMaxWriter : public CImfWriter {
public:
    explicit CMaxWriter(const char* path) : max_(path) {}

protected:
    tagTAVERR WriteHeader(const tagIMAGE& header, bool append, IMF_FORMAT format) override;
    tagTAVERR WriteLines(const tagIMAGE& header, const uint8_t* lines, int count, IMF_FORMAT format) override;
    tagTAVERR WriteEnd(const tagIMAGE& header, IMF_FORMAT format) override;

private:
    void ConvertLine(std::span<const uint8_t> line);
    tagTAVERR StartFile(const MAXAPI_PAGE_INFO& info, int quality);
    tagTAVERR FinishFile();

    std::optional<FileDraft> draft_;  ///< Outlives the module's hold on the file, which may write it as it closes.
    CMaxApi max_;
    int writtenDepth_ = 0;
    std::vector<uint8_t> row_;
};

}  // namespace tav
