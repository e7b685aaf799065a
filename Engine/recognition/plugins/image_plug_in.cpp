// Running an image through a filter plug-in.
#include <tav/image_ops.h>

#include <algorithm>
#include <tav/image.hpp>

#include "recognition/plugins/plug_in.h"

using namespace tav;

namespace {

/// One use of an image plug-in, which is unloaded with the object.
class OImgPlugIn {
public:
    // Must succeed before Filter, which calls the entries without checking them.
    tagTAVERR Use(int identifier) { return LoadPlugIn(OcrData().imagePlugIns, identifier, module_, api_); }

    /// `filtered` may be set after a failure too.
    tagTAVERR Filter(HIMG image, HIMG& filtered) {
        // Each step runs only if the one before it succeeded, but modIFreeImg is called in every
        // case, also when feeding the page broke off halfway.
        tagTAVERR result = FeedPage(image, {api_.modIStartWriteImg, api_.modIWriteImg, api_.modIStopWriteImg});
        if (result == TAV_OK) result = api_.modIProcessImg(OcrProgress);
        if (result == TAV_OK) result = FetchImage(filtered);
        api_.modIFreeImg();
        return result;
    }

private:
    struct Entries : EntryTable {
        TAV_ENTRY(modIInit);
        TAV_ENTRY(modIQuit);
        TAV_ENTRY(modIStartWriteImg);
        TAV_ENTRY(modIWriteImg);
        TAV_ENTRY(modIStopWriteImg);
        TAV_ENTRY(modIProcessImg);
        TAV_ENTRY(modIGetImgInfo);
        TAV_ENTRY(modIStartReadImg);
        TAV_ENTRY(modIReadImg);
        TAV_ENTRY(modIStopReadImg);
        TAV_ENTRY(modIFreeImg);
    };

    tagTAVERR FetchImage(HIMG& filtered) {
        IMG_INFO info{};
        if (const tagTAVERR result = api_.modIGetImgInfo(&info)) return result;
        void* writer = nullptr;
        if (const tagTAVERR result = ImgStartWrite(&info, &writer)) return result;
        const tagTAVERR copied = CopyLines(info, writer);
        // The writer is closed even when copying failed, which is how an image can come back along
        // with an error. The copying error then takes precedence over the result of closing.
        const tagTAVERR finished = ImgStopWrite(writer, &filtered);
        return copied != TAV_OK ? copied : finished;
    }

    tagTAVERR CopyLines(const IMG_INFO& info, void* writer) {
        int lineBytes = 0;
        if (const tagTAVERR result = api_.modIStartReadImg(&lineBytes)) return result;
        // The plug-in fills the line by its own size and ImgLineWrite reads it by the image's, so
        // the buffer takes the larger. With 100 bytes reported and 104 calculated, it has 104.
        std::vector<BYTE> line(
            std::max<UINT>(static_cast<WORD>(lineBytes), CImage::CalcLineSize(info.Size, info.BitsPerPixel)));
        tagTAVERR result = TAV_OK;
        for (int y = 0; y < info.Size.cy && result == TAV_OK; ++y) {
            result = api_.modIReadImg(line.data());
            if (result == TAV_OK) result = ImgLineWrite(writer, line.data());
        }
        // Ends the reading after a failed line as well; only a failed modIStartReadImg returns
        // without it.
        api_.modIStopReadImg();
        return result;
    }

    Module module_;
    Entries api_;
};

}  // namespace

tagTAVERR OcrFilterImg(HIMG* image, int identifier) {
    if (!image) return TAV_ERR_POINTER;
    OImgPlugIn plugIn;
    if (const tagTAVERR result = plugIn.Use(identifier)) return result;
    HIMG other = nullptr;
    const tagTAVERR result = plugIn.Filter(*image, other);
    // After the swap `other` holds the caller's former image, and the line below frees that. After
    // a failure there is no swap: the caller keeps its image, and what is freed is the incomplete
    // result, if there is one.
    if (result == TAV_OK) std::swap(*image, other);
    if (other) ImgFree(other);
    return result;
}
