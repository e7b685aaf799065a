// A recognition plug-in that reads a small i in each zone, and an image plug-in that inverts the upper half of a page.
#include <tav/plugin_module.h>

#include <algorithm>

#include "engine_script.h"

using namespace tav::test;

namespace {

// Stores a page line by line and serves two plug-ins from it. Either one begins with
// modStartWriteImg, which clears the shared lines and letters, so one page is in work at a time.
// For recognition, each added zone leaves a letter that modProcess delivers; for images, the
// stored lines are inverted as they are read back.
IMG_INFO page;
std::vector<std::vector<BYTE>> lines;
size_t nextLine = 0;
std::vector<tagLETTER> letters;

EngineScript& Script() { return *GetEngineScript(); }

}  // namespace

tagTAVERR modRegister() { return TAV_OK; }
tagTAVERR modInit(int) { return Script().Note("modInit"); }
int modGetVer() { return 7; }
tagTAVERR modQuit() { return Script().Note("modQuit"); }

tagTAVERR modStartWriteImg(IMG_INFO info) {
    page = info;
    lines.clear();
    letters.clear();
    return TAV_OK;
}

tagTAVERR modWriteImg(const BYTE* line) {
    // Rounds up to whole bytes, so 10 pixels of 1 bit take (10 + 7) / 8 = 2. The line is copied,
    // and the caller can reuse its buffer.
    lines.emplace_back(line, line + (page.Size.cx * page.BitsPerPixel + 7) / 8);
    return TAV_OK;
}

tagTAVERR modStopWriteImg() { return Script().Note("modStopWriteImg", lines.size()); }

tagTAVERR modAddZone(tagZONE zone, int position) {
    tagLETTER& letter = letters.emplace_back();
    letter.left = zone.rect.left;
    letter.top = zone.rect.top;
    letter.width = letter.height = 20;
    letter.code = u'i';
    letter.zone = position;
    letter.layout = TAV_LETTER_LINE_END;
    return Script().Note("modAddZone", position);
}

tagTAVERR modProcess(int32_t*, TAV_LETTER_CALLBACK deliver, LPCALLBACKFN progress) {
    return Script().Run({"modProcess", nullptr, progress, deliver, letters});
}

tagTAVERR modIInit(int) { return Script().Note("modIInit"); }
int modIGetVer() { return 8; }
tagTAVERR modIQuit() { return TAV_OK; }
tagTAVERR modIStartWriteImg(IMG_INFO info) { return modStartWriteImg(info); }
tagTAVERR modIWriteImg(const BYTE* line) { return modWriteImg(line); }
tagTAVERR modIStopWriteImg() { return TAV_OK; }
tagTAVERR modIProcessImg(LPCALLBACKFN) { return Script().Note("modIProcessImg"); }

tagTAVERR modIGetImgInfo(IMG_INFO* info) {
    *info = page;
    // Halves the height in the caller's copy alone, rounding down: 5 lines become 2.
    info->Size.cy /= 2;
    return TAV_OK;
}

tagTAVERR modIStartReadImg(int* lineBytes) {
    // Starts again at the top. The line length is taken from the first line, so at least one must
    // have been written.
    nextLine = 0;
    *lineBytes = static_cast<int>(lines.front().size());
    return TAV_OK;
}

tagTAVERR modIReadImg(BYTE* line) {
    // The caller stops after the halved height, which leaves out the lower lines.
    std::ranges::transform(lines[nextLine++], line, std::bit_not<BYTE>());
    return TAV_OK;
}

tagTAVERR modIStopReadImg() { return TAV_OK; }
tagTAVERR modIFreeImg() { return TAV_OK; }
