// Stands in for the orientation test "zanpf.dll". It reads nothing, but is sure of its letters when more of a sample's
// ink stands above the band of the small letters than hangs below it.
#include <tav/engine_module.h>

#include <algorithm>
#include <numeric>
#include <tav/charcode.hpp>
#include <tav/histograms.hpp>
#include <tav/image.hpp>
#include <vector>

namespace {

bool LooksUpright(CImage& sample) {
    std::vector<WORD> ink(sample.Height());
    ImageLineHist(&sample, nullptr, ink.data());
    const auto isDense = [limit = std::ranges::max(ink) / 2](WORD pixels) { return pixels > limit; };
    return std::accumulate(ink.begin(), std::find_if(ink.begin(), ink.end(), isDense), 0) >
           std::accumulate(ink.rbegin(), std::find_if(ink.rbegin(), ink.rend(), isDense), 0);
}

}  // namespace

tagTAVERR CoreTestRecognize(HIMG image, int16_t* letters, int16_t* rejected, TAV_LETTER_CALLBACK deliver) {
    CImage* const sample = CImage::CheckHandle(image);
    if (!sample || sample->ZoneCount() == 0 || sample->Zone(0).charSetMask != 1) return TAV_ERR_ARGUMENT;
    tagLETTER letter = {};
    letter.doubt = LooksUpright(*sample) ? 15 : 45;
    *letters = *rejected = 0;
    for (const char ascii : {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}) {
        letter.code = tav::AsciiCode(ascii);
        if (const tagTAVERR error = deliver(&letter)) return error;
        ++*letters;
    }
    return TAV_OK;
}

tagTAVERR CoreInit(TAV_RESOLVER, WORD) { return TAV_OK; }
tagTAVERR CoreQuit() { return TAV_OK; }
tagTAVERR CoreSetLanguage(const int32_t[LANG_COUNT]) { return TAV_OK; }
tagTAVERR CoreSetMethode(int, int, int) { return TAV_OK; }
tagTAVERR CoreGetMethode(int*, int*, int*) { return TAV_OK; }
tagTAVERR CoreSetDot24(BOOL) { return TAV_OK; }
tagTAVERR CoreRecognize(HIMG, int32_t[3], TAV_LETTER_CALLBACK) { return TAV_OK; }
