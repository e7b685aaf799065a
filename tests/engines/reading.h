// Recognition with the shipped modules, and the text of what it gives.
#pragma once

#include <gtest/gtest.h>
#include <malloc.h>
#include <sched.h>
#include <tav/tav.h>

#include <string>
#include <tav/letter.hpp>

#include "support/page_image.h"
#include "support/started_library.h"

namespace tav::test {

/// UTF-16, with blanks, and a line feed after each line.
inline std::u16string TextOf(std::span<const tagLETTER> letters) {
    std::u16string text;
    for (const tagLETTER& letter : letters) {
        text.append(letter.spaces, u' ');
        text += IsRejected(letter) ? u'~' : I2U(letter.code);
        if (EndsLine(letter)) text += u'\n';
    }
    return text;
}

inline void AssignZones(CImage& image, tagRECOGNITIONMODULE module, tagFILLINGMETHOD method = FM_MACHINE_PRINT) {
    for (CZone& zone : image.Zones()) {
        zone.rm = module;
        zone.fm = method;
    }
}

/// What the module reads in the image's zones.
inline std::u16string Read(CImage& image, tagRECOGNITIONMODULE module, tagFILLINGMETHOD method = FM_MACHINE_PRINT) {
    AssignZones(image, module, method);
    EXPECT_EQ(TavRecognize(image.Handle(), "."), TAV_OK);
    return TextOf(image.Letters());
}

inline ImagePtr ZonedImage(const TestPage& page, int bitsPerPixel = 1) {
    ImagePtr image = ToImage(page, bitsPerPixel);
    AppendTrueZones(*image, page);
    return image;
}

/// With one zone over all of the page.
inline ImagePtr SingleZoneImage(const TestPage& page) {
    ImagePtr image = ToImage(page);
    AppendZone(*image, image->Bounds());
    return image;
}

/// What the heap holds, in all arenas.
inline double HeapMegabytes() {
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd) / (1 << 20);
}

/// Confines the engines to the processor that the test runs on, for a scope: without a time-out they run on this
/// thread, and their reading threads start from it. The settings are the defaults afterwards.
class OnOneProcessor {
public:
    OnOneProcessor() {
        EXPECT_EQ(sched_getaffinity(0, sizeof all_, &all_), 0);
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        TavSetTimeOut(-1);
        EXPECT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    }
    OnOneProcessor(const OnOneProcessor&) = delete;
    OnOneProcessor& operator=(const OnOneProcessor&) = delete;
    ~OnOneProcessor() {
        sched_setaffinity(0, sizeof all_, &all_);
        TavSetDefaults();
    }

private:
    cpu_set_t all_;
};

}  // namespace tav::test
