// AWD fax files, read through their module. They are recognised by opening them, not by their bytes.
#pragma once

#include <memory>
#include <vector>

#include "imagefile/base/imf_reader.h"

namespace tav {

class AwdFile;

/// TAV_OK when the module opens the path; the file then stays open for the next CAwdReader that this thread makes.
/// Otherwise TAV_ERR_IMF_FORMAT, or TAV_ERR_IMF_FAX_REFUSED when the module said so.
tagTAVERR ProbeAwdFile(const char* path);

class CAwdReader : public CImfReader {
public:
    CAwdReader();
    ~CAwdReader() override;

    tagTAVERR GetPageInfo(const char* path, int page, IMG_INFO& info, IMF_FORMAT& format) override;

protected:
    tagTAVERR GetPageCount(int& count) override;
    tagTAVERR ReadPageHeader(int page, tagIMAGE& header) override;
    tagTAVERR ReadLine(uint8_t* line) override;

private:
    template <typename Function, typename... Arguments>
    tagTAVERR CallModule(Function* const& entry, Arguments... arguments);

    std::unique_ptr<AwdFile> fax_;  ///< Null after a failure.
    std::vector<uint8_t> row_;
};

}  // namespace tav
