// The functions of <tav/zones.h>.
#include <tav/diagnostics.h>
#include <tav/recognition_settings.h>
#include <tav/zone_list.h>
#include <tav/zone_location.h>
#include <tav/zones.h>

#include <atomic>
#include <tav/image.hpp>
#include <tav/print_type.hpp>

#include "API/fronts/front.h"
#include "platform/fault_guard.h"
#include "platform/process_data.h"

using namespace tav;

namespace {

// Writes the fields of a zone as indented trace lines below the line that names the call.
void TraceZone(const tagZONE& zone) {
    Trace("\trect=%s\n", api_trace_rect(&zone.rect));
    Trace("\tseq=%d, fm=%d, rm=%d, filter=%d, type=%c\n", zone.seq, zone.fm, zone.rm, zone.filter, zone.type);
    // The precision limits the read of chk_sect to TAV_SECTION_NAME_MAX characters, so a name that
    // fills that length needs no terminating null.
    Trace("\tuserdata=%u, chk_control=%X, chk_sect=%.*s\n", zone.userdata, zone.chk_control, TAV_SECTION_NAME_MAX,
          zone.chk_sect);
}

// Records the code through TavSetError and passes on its answer, so that a check can refuse in one
// return statement.
tagTAVERR Refused(tagTAVERR code) { return TavSetError(code, 0, ""); }

// Runs `work` on the image only after the handle and the zone index have been checked. The handle
// must come first, because the count is asked of the image. Valid indexes run from 0 to
// ZoneCount() - 1: with 3 zones, 2 is accepted and 3 gives TAV_ERR_ZONE. The functions passed in
// can therefore use the index without a check of their own.
template <class Work>
tagTAVERR OnZone(HIMG handle, int index, const Work& work) {
    CImage* image = CImage::CheckHandle(handle);
    if (!image) return Refused(TAV_ERR_IMG_HANDLE);
    if (index < 0 || index >= image->ZoneCount()) return Refused(TAV_ERR_ZONE);
    return work(*image);
}

// Bounds a client's size to the engineParams block: -5 becomes 0, and anything larger than the
// block becomes the size of the block.
int ParameterBytes(int size) { return std::clamp<int>(size, 0, sizeof(ZoneAttributes::engineParams)); }

// Appends a copy of the last zone that differs only in its rectangle. Without a zone to copy, or
// when the last one is a table, it refuses with TAV_ERR_ARGUMENT.
tagTAVERR AppendLikeLast(CImage& image, const RECT& rect) {
    const int count = image.ZoneCount();
    if (count == 0 || image.Zone(count - 1).type == ZONE_TYPE_TABLE) return Refused(TAV_ERR_ARGUMENT);
    CZone zone = image.Zone(count - 1);
    zone.rect = rect;
    // The index `count` is one past the last zone, so this appends: with 3 zones, the copy of zone
    // 2 becomes zone 3. The zone at `count` exists only after a successful insertion, so an error
    // must return before SetZone.
    if (const tagTAVERR error = ZoneInsert(image.Handle(), &zone, count)) return error;
    // The insertion has taken only the public part, and has given it a sequence number of its own.
    image.SetZone(count, &zone);
    return TAV_OK;
}

}  // namespace

// ---- Locating ----

tagTAVERR TavLocateZones(HIMG image, const RECT* rect) {
    Trace("TavLocateZones(HIMG = %p, LPCRECT = %p);\n", image, rect);
    if (rect) Trace("\t*pRect=%s\n", api_trace_rect(rect));
    // The progress callbacks take the time spent in them off this figure.
    const std::atomic_ref time(ProcessData().statistics.zoningTime);
    // Has to happen before the zones are located, since the callbacks change the figure while that
    // runs.
    time = 0;
    const uint32_t start = TavDiagClock();
    const tagTAVERR result = ZoneLocate(image, rect);
    // Adds instead of assigning, to keep what the callbacks have taken off. If 500 ms pass and 120
    // of them were spent in callbacks, the figure stands at -120 here and ends at 380. The
    // unsigned subtraction also stays right when the clock wraps round between the two readings.
    time += static_cast<int32_t>(TavDiagClock() - start);
    return api_trace_return(result);
}

tagTAVERR TavLocateTable(HIMG image, int zone, BOOL force) {
    Trace("TavLocateTable(HIMG = %p, int = %d, BOOL = %d);\n", image, zone, force);
    return api_trace_return(ZoneLocateTable(image, zone, force));
}

tagTAVERR TavDetectFillingMethod(HIMG image, tagFILLINGMETHOD* method) {
    Trace("TavDetectFillingMethod(HIMG = %p, FILLINGMETHOD * = %p);\n", image, method);
    // The handle check, the detection and the read of the client's variable are all inside the
    // lambda, so all of them run under Guarded.
    const auto detect = [&] {
        CImage* const page = CImage::CheckHandle(image);
        const tagTAVERR result = page ? OcrTypeDetection(page, method) : TAV_ERR_IMG_HANDLE;
        // Also after a failure: the trace then shows what the client's variable still holds.
        if (method) Trace("*pocrType=%d\n", static_cast<int>(*method));
        return result;
    };
    return api_trace_return(Guarded(detect, FaultResult));
}

tagTAVERR TavSetDecompMethod(IMG_DECOMP method) {
    Trace("TavSetDecompMethod(IMG_DECOMP = %d);\n", method);
    return OcrSetDecompMethod(method);
}

tagTAVERR TavGetDecompMethod(IMG_DECOMP* method) {
    const tagTAVERR result = OcrGetDecompMethod(method);
    // Traced after the call, because the value is not known earlier. A null pointer skips only the
    // trace; the call has already received it and decides the result.
    if (method) Trace("TavGetDecompMethod(IMG_DECOMP = %d);\n", *method);
    return result;
}

tagTAVERR TavSetNongriddedTableDetect(BOOL detect) {
    Trace("TavSetNongriddedTableDetect(BOOL = %d);\n", detect);
    return OcrSetNongriddedTableParse(detect);
}

tagTAVERR TavGetNongriddedTableDetect(BOOL* detect) {
    const tagTAVERR result = OcrGetNongriddedTableParse(detect);
    if (detect) Trace("TavGetNongriddedTableDetect(IMG_DECOMP = %d);\n", *detect);
    return result;
}

tagTAVERR TavSetForceSingleColumn(BOOL force) {
    Trace("TavSetForceSingleColumn(BOOL = %d);\n", force);
    return api_trace_return(OcrSetForceSingleColumn(force));
}

tagTAVERR TavGetForceSingleColumn(BOOL* force) {
    Trace("TavGetForceSingleColumn(BOOL * = %p);\n", force);
    // The getter is an argument, so it has finished before ReturnShowing is entered, and `*force`
    // then holds its outcome.
    return ReturnShowing("*pForce", force, OcrGetForceSingleColumn(force));
}

// ---- Editing ----

tagTAVERR TavGetZoneCount(HIMG image, int* count) {
    Trace("TavGetZoneCount(HIMG = %p, int * =%p);\n", image, count);
    return ReturnShowing("*pn", count, ZoneGetCount(image, count));
}

// Reads the zone into a full CZone of its own, and gives the client only the public tagZONE part.
tagTAVERR TavGetZoneInfo(HIMG image, tagZONE* zone, int index) {
    Trace("TavGetZoneInfo(HIMG = %p, LPZONE = %p, int = %d);\n", image, zone, index);
    CZone copy;
    const tagTAVERR result = ZoneGetInfo(image, &copy, index);
    // Does not depend on the result: after a failure the client's structure is overwritten too,
    // with whatever the local copy holds. The assignment is the argument of the trace, which thus
    // shows exactly what the client received.
    if (zone) TraceZone(*zone = copy);
    return api_trace_return(result);
}

tagTAVERR TavUpdateZone(HIMG image, const tagZONE* zone, int index) {
    Trace("TavUpdateZone(HIMG = %p, LPCZONE = %p, int = %d);\n", image, zone, index);
    // Has to precede the construction of `whole`, which reads through the pointer.
    if (!zone) return api_trace_return(Refused(TAV_ERR_POINTER));
    CZone whole(*zone);
    return api_trace_return(ZoneUpdate(image, &whole, index));
}

tagTAVERR TavInsertZone(HIMG image, const tagZONE* zone, int index) {
    Trace("TavInsertZone(HIMG = %p, LPCZONE = %p, int = %d);\n", image, zone, index);
    if (!zone) return api_trace_return(Refused(TAV_ERR_POINTER));
    const CZone whole(*zone);
    return api_trace_return(ZoneInsert(image, &whole, index));
}

// Appends a zone. With `likeLast` only the rectangle of `zone` is used, and everything else comes
// from the last zone; otherwise the zone is inserted as given, at the index one past the end. A
// bad handle is TAV_ERR_NO_IMAGE here, not the TAV_ERR_IMG_HANDLE of OnZone.
tagTAVERR TavAddZone(HIMG handle, const tagZONE* zone, BOOL likeLast) {
    CImage* image = CImage::CheckHandle(handle);
    if (!image) return Refused(TAV_ERR_NO_IMAGE);
    if (!zone) return Refused(TAV_ERR_POINTER);
    return likeLast ? AppendLikeLast(*image, zone->rect) : TavInsertZone(handle, zone, image->ZoneCount());
}

tagTAVERR TavDeleteZone(HIMG image, int index) {
    Trace("TavDeleteZone(HIMG = %p, int = %d);\n", image, index);
    return api_trace_return(ZoneDelete(image, index));
}

tagTAVERR TavDeleteAllZone(HIMG image) {
    Trace("TavDeleteAllZone(HIMG = %p);\n", image);
    return api_trace_return(ZoneDeleteAll(image));
}

tagTAVERR TavSetEngineSpecZoneParams(HIMG image, int zone, const void* data, int size) {
    return OnZone(image, zone, [&](CImage& page) {
        // Null is accepted together with a size of 0 or less, for which ParameterBytes gives a
        // length of 0.
        if (!data && size > 0) return Refused(TAV_ERR_POINTER);
        page.SetZoneParams(zone, data, ParameterBytes(size));
        return TAV_OK;
    });
}

tagTAVERR TavGetEngineSpecZoneParams(HIMG image, int zone, void* data, int size) {
    return OnZone(image, zone, [&](const CImage& page) {
        if (!data && size > 0) return Refused(TAV_ERR_POINTER);
        // Writes at most `size` bytes. A buffer larger than the engineParams block is filled only
        // up to the length of the block, and the rest of it keeps its contents.
        std::copy_n(page.Zone(zone).engineParams.data(), ParameterBytes(size), static_cast<BYTE*>(data));
        return TAV_OK;
    });
}

// The value is stored as it comes; only a bad handle or a bad index is refused.
tagTAVERR Tav2SetSpellUserCBData(HIMG image, int zone, DWORD data) {
    return OnZone(image, zone, [&](CImage& page) {
        page.SetZoneCBdata(zone, data);
        return TAV_OK;
    });
}

// ---- Zone files ----

tagTAVERR TavSaveZones(HIMG image, const char* fileName) {
    Trace("TavSaveZones(HIMG = %p, LPCSTR = %s);\n", image, api_trace_str(fileName));
    Trace("pFileName=%s\n", api_trace_str(fileName));
    return api_trace_return(ZoneSaveZones(image, fileName));
}

tagTAVERR TavLoadZones(HIMG image, const char* fileName) {
    Trace("TavLoadZones(HIMG = %p, LPCSTR = %s);\n", image, api_trace_str(fileName));
    tagTAVERR result = ZoneLoadZones(image, fileName);
    // Any failure of the first reader leads to the second one, not just an unknown format. The
    // second result replaces the first, so for a file that neither can load the client sees the
    // error of ZoneLoadZones2.
    if (result != TAV_OK) {
        result = ZoneLoadZones2(image, fileName);
        Trace("TavPlus zones\n");
    }
    return api_trace_return(result);
}
