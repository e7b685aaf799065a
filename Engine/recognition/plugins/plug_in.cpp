/*
 * Brings a registered plug-in into memory and passes it an image line by line. LoadPlugIn fills
 * the caller's module and entries, and FeedPage drives the plug-in's three write functions in the
 * order start, write, stop.
 */
#include "recognition/plugins/plug_in.h"

#include <tav/image_ops.h>

#include "platform/scope_exit.h"
#include "platform/stop.h"
#include "recognition/plugins/registration.h"

namespace tav {

tagTAVERR LoadPlugIn(const std::vector<PlugInInfo>& table, int identifier, Module& module, EntryTable& entries) {
    const PlugInInfo* plugIn = FindPlugIn(table, identifier);
    if (!plugIn) return TAV_ERR_MODULE_NOT_LOADED;
    if (const tagTAVERR result = module.Load(plugIn->path)) return result;
    return entries.Bind(module.Handle());
}

tagTAVERR FeedPage(HIMG image, const PageFeed& feed) {
    IMG_INFO info{};
    if (const tagTAVERR result = ImgGetInfo(image, &info)) return result;
    void* reader = nullptr;
    WORD lineBytes = 0;
    if (const tagTAVERR result = ImgStartRead(image, nullptr, IMG_ROTATE_NO, &reader, &lineBytes)) return result;
    const ScopeExit stopReading([&] { ImgStopRead(reader); });
    if (const tagTAVERR result = feed.start(info)) return result;

    // The two lengths come from different calls, so the buffer takes the larger: 100 and 104 give
    // 104 bytes.
    std::vector<BYTE> line(std::max<int>(lineBytes, info.BytesPerLine));
    tagTAVERR result = TAV_OK;
    for (int y = 0; y < info.Size.cy && result == TAV_OK; ++y) {
        ThrowIfStopped();
        result = ImgLineRead(reader, line.data());
        if (result == TAV_OK) result = feed.write(line.data());
    }
    // Runs after a failed line too; its own result counts only when all lines went through.
    const tagTAVERR stopped = feed.stop();
    return result != TAV_OK ? result : stopped;
}

}  // namespace tav
