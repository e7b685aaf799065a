/*
 * Finds out which way up a page is by reading its longest text lines both as they are and turned
 * by half. Each line is cut from the page, levelled, divided into zones and read, then rotated,
 * zoned again and read a second time. The first line that decides settles the matter. Legible
 * readings of undecided lines are added to a pool, which is judged after the last round.
 */
#include "preprocess/skew/test_lines.h"

#include <tav/files.h>
#include <tav/image_ops.h>
#include <tav/images.h>
#include <tav/kernel.h>
#include <tav/recognition.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <tav/deskew.hpp>
#include <tav/diagnostics.hpp>
#include <tav/image.hpp>
#include <tav/text_segments.hpp>
#include <tav/thresholds.hpp>

#include "platform/file.h"
#include "platform/paths.h"
#include "platform/rect.h"
#include "platform/stop.h"
#include "preprocess/deskew/skew_vector.h"
#include "preprocess/skew/line_verdicts.h"
#include "preprocess/skew/skew_display.h"
#include "preprocess/skew/test_recognizer.h"

namespace tav {
namespace {

INT_THRESHOLD deskew_savetestimage("deskew_savetestimage", 0);
INT_THRESHOLD deskew_ntestrec("deskew_ntestrec", 0);
INT_THRESHOLD deskew_ntestrecimg("deskew_ntestrecimg", 0);

constexpr int kMaxTestLines = 10;

void Tally(INT_THRESHOLD& counter) {
    static std::mutex mutex;
    // One mutex serves both counters, since pages may be tested on several threads and the
    // increment reads and writes a shared value.
    const std::lock_guard lock(mutex);
    ++*&counter;
}

tagRECOGNITIONMODULE EngineForTestZones() {
    TAV_MODULE_INFO* modules = nullptr;
    int count = 0;
    if (TavGetModulesInfo(&modules, &count) != TAV_OK) return RM_AUTO;
    // The index is checked against the count first, so a short module table is not read past its
    // end.
    const auto isLoaded = [&](int module) { return module < count && modules[module].status == TAV_OK; };
    return isLoaded(TAV_MODULE_CORE) ? RM_CORE : isLoaded(TAV_MODULE_KUMBO) ? RM_KUMBO : RM_AUTO;
}

void SaveTestImage(CImage& image, int index) {
    const std::string path = TempFolder() + "TestRecImage" + std::to_string(index) + ".TIF";
    RemoveFile(path);  // It may be a link that someone has planted.
    TavSaveImg(path.c_str(), FF_TIFG4, image.Handle(), /*append=*/false);
}

/// Where a levelled line lies on the page.
RECT AreaOnPage(const RECT& line, const TestSubject& subject) {
    // Swapping the axes reverses the sense of the slope, hence the sign. The 64-bit type keeps the
    // products below from overflowing.
    const int64_t slope = subject.landscape ? -subject.slope : subject.slope;
    const int leftDrop = line.left * slope / kSlopeUnit, rightDrop = line.right * slope / kSlopeUnit;
    // The area has to hold the line at both its ends. A line from x 100 to 1100 and y 500 to 540
    // with slope 20 drops by 2 on the left and 22 on the right, so the area reaches from y 502 to
    // 562.
    const RECT area = {line.left, std::max(line.top + std::min(leftDrop, rightDrop), 0), line.right,
                       line.bottom + std::max(leftDrop, rightDrop)};
    return subject.landscape ? Transposed(area) : area;
}

/// Gives the sample one zone for each piece of a text line; false when it has none.
bool MakeTestZones(CImage& sample, tagFILLINGMETHOD print) {
    tagZONE* found = nullptr;
    WORD count = 0;
    if (!TextSegmentation(&sample, nullptr, &found, &count)) return false;
    const DiagPtr<tagZONE[]> owner(found);
    // The sample is zoned once for each direction, and the zones of the first reading must not
    // remain for the second.
    sample.FreeZoneBuffer();
    for (int i = 0; i < count; ++i) {
        tagZONE zone = {};
        zone.rect = found[i].rect;
        zone.seq = i;
        zone.fm = print;
        zone.rm = EngineForTestZones();
        zone.filter = FILTER_ALL;
        zone.type = ZONE_TYPE_COLUMN_TEXT;
        // The mask is set on the last zone of the sample, and only after the insertion succeeded;
        // otherwise it would fall on an earlier zone.
        if (sample.InsertZone(-1, &zone)) sample.SetZoneCharSetMask(sample.ZoneCount() - 1, kTestCharacterSet);
    }
    return count > 0;
}

/// False when the line cannot decide by itself. `readings` keeps what was measured until then.
bool ReadBothWays(const TestSubject& subject, const RECT& line, int index, LineReadings& readings) {
    CImage sample;
    const RECT area = AreaOnPage(line, subject);
    if (!sample.GetImageArea(&subject.page, &area, nullptr, IMG_STRETCH_DELETE)) return false;
    // The quarter turn of a landscape page and its slope go into one vector, so a single deskew
    // both turns and levels the sample.
    const POINT vector = SkewVectorOf(subject.landscape ? IMG_ROTATE_RIGHT : IMG_ROTATE_NO, subject.slope);
    if (!ImageDeskew(&sample, &vector, 0) || !MakeTestZones(sample, subject.print)) return false;
    if (deskew_savetestimage) SaveTestImage(sample, index);
    ShowTestImage(sample);

    if (TestRecognize(sample, readings.upright) != TAV_OK) return false;
    // The zones found before the rotation no longer match the picture, so the segmentation runs
    // again.
    if (ImgRotate(sample.Handle(), IMG_ROTATE_DOWN) != TAV_OK || !MakeTestZones(sample, subject.print)) return false;
    if (TestRecognize(sample, readings.turned) != TAV_OK) return false;
    // A monotonous reading in either direction keeps the line from deciding, but both readings are
    // complete by now and may still enter the pool.
    return !readings.upright.monotonous && !readings.turned.monotonous;
}

UpDown TestLine(const TestSubject& subject, const UpDownVerdict& counted, const RECT& line, int index,
                LineReadings& readings) {
    return ReadBothWays(subject, line, index, readings) ? JudgeLine(readings, counted) : UpDown::Undecided;
}

}  // namespace

UpDown TestLines(const TestSubject& subject, const UpDownVerdict& counted) {
    if (counted.lines.empty()) return UpDown::Undecided;
    Tally(deskew_ntestrecimg);
    // The verdict is read again for each line below, so a copy is sorted, longest chain first.
    std::vector<SkewLineBox> lines = counted.lines;
    std::ranges::stable_sort(lines, std::greater(), &SkewLineBox::chainLength);

    LineReadings pool;
    for (int index = 0; index < kMaxTestLines; ++index) {
        ThrowIfStopped();
        Tally(deskew_ntestrec);
        // The rounds go on after the last line, so a page with three undecided lines still adds 10
        // to the counter.
        if (index >= std::ssize(lines)) continue;
        LineReadings readings;
        const UpDown way = TestLine(subject, counted, lines[index].box, index, readings);
        if (way != UpDown::Undecided) return way;
        // A failed attempt also ends up here, with whatever it had measured, so the readings are
        // checked before they count.
        if (IsLegible(readings)) AddTo(pool, readings);
    }
    return JudgePool(pool, subject.landscape);
}

}  // namespace tav
