/* The zones of a page, as a client works with them. <tav/zone_list.h> has the rules and the results of the editing. */
#ifndef TAV_ZONES_H
#define TAV_ZONES_H

#include <tav/engine_types.h>

TAV_BEGIN_C

/* ---- Locating ---- */

/** Replaces the zones by those found in the rectangle, or for null on the whole page. */
TAV_API tagTAVERR TavLocateZones(HIMG image, const RECT* rect);
/** Looks for the cells of a table in one zone; with `force` the zone is taken to be a table. */
TAV_API tagTAVERR TavLocateTable(HIMG image, int zone, BOOL force);

/** The kind of print in the zones that have FM_DEFAULT. With a null output each of them is given its own instead. */
TAV_API tagTAVERR TavDetectFillingMethod(HIMG image, tagFILLINGMETHOD* method);

TAV_API tagTAVERR TavSetDecompMethod(IMG_DECOMP method);
TAV_API tagTAVERR TavGetDecompMethod(IMG_DECOMP* method);
/** A NONGRIDDED_ value. */
TAV_API tagTAVERR TavSetNongriddedTableDetect(BOOL detect);
TAV_API tagTAVERR TavGetNongriddedTableDetect(BOOL* detect);
TAV_API tagTAVERR TavSetForceSingleColumn(BOOL force);
TAV_API tagTAVERR TavGetForceSingleColumn(BOOL* force);

/* ---- Editing ---- */

TAV_API tagTAVERR TavGetZoneCount(HIMG image, int* count);
/** After a failure the record is that of a default zone. */
TAV_API tagTAVERR TavGetZoneInfo(HIMG image, tagZONE* zone, int index);
TAV_API tagTAVERR TavUpdateZone(HIMG image, const tagZONE* zone, int index);
TAV_API tagTAVERR TavInsertZone(HIMG image, const tagZONE* zone, int index);
/** Appends the zone. With `likeLast` only its rectangle counts, and all else is that of the last zone:
 *  TAV_ERR_ARGUMENT when there is none, or it is a table. */
TAV_API tagTAVERR TavAddZone(HIMG image, const tagZONE* zone, BOOL likeLast);
TAV_API tagTAVERR TavDeleteZone(HIMG image, int index);
TAV_API tagTAVERR TavDeleteAllZone(HIMG image);

/** Up to 16 bytes that the zone's engine may read. These three give TAV_ERR_IMG_HANDLE for a bad image and
 *  TAV_ERR_ZONE for a bad index. */
TAV_API tagTAVERR TavSetEngineSpecZoneParams(HIMG image, int zone, const void* data, int size);
TAV_API tagTAVERR TavGetEngineSpecZoneParams(HIMG image, int zone, void* data, int size);
/** What the zone's word check is given as its last argument (CHECKFN2). */
TAV_API tagTAVERR Tav2SetSpellUserCBData(HIMG image, int zone, DWORD data);

/* ---- Zone files (docs/zone-files.md) ---- */

TAV_API tagTAVERR TavSaveZones(HIMG image, const char* fileName);
/** Takes a binary or a text zone file. A name that stands for no plain file, such as a named pipe or a folder, answers
 *  TAV_ERR_FILE_OPEN, and the last error says what it stands for. */
TAV_API tagTAVERR TavLoadZones(HIMG image, const char* fileName);

TAV_END_C

#endif
