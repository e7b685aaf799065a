/* The zones of an image, edited one by one and kept in zone files.
 *
 * Every function records its result as the last error. Without a live image it gives TAV_ERR_NO_IMAGE, and for an
 * index that names no zone TAV_ERR_ZONE (TAV_WARN_NO_ZONES when reading, updating or deleting on an image that has
 * none). */
#ifndef TAV_ZONE_LIST_H
#define TAV_ZONE_LIST_H

#include <tav/types.h>
#include <tav/zone.h>

#ifdef __cplusplus
class CZone;
#endif

TAV_BEGIN_C

/* ---- Editing ---- */

TAV_API tagTAVERR ZoneGetCount(HIMG image, int* count);

/** Adds the rectangle of `source` to the logical zone of zone `index`, with that zone's settings. Success is not
 *  recorded. */
TAV_API tagTAVERR ZoneAddRect(HIMG image, const tagZONE* source, int index);

/** When it was the last zone with its sequence number, the higher numbers of the zones after it close the gap. */
TAV_API tagTAVERR ZoneDelete(HIMG image, int index);
TAV_API tagTAVERR ZoneDeleteAll(HIMG image);

#ifdef __cplusplus
/** A copy of the zone, with a copy of its table. */
TAV_API tagTAVERR ZoneGetInfo(HIMG image, CZone* zone, int index);

/** Replaces a zone, but for its callback data, character-set mask and engine parameters. The rectangle and the type
 *  are not checked. A table zone that brings no table keeps the old one, fitted to its rectangle, or has one located;
 *  `zone` then owns such a table too. */
TAV_API tagTAVERR ZoneUpdate(HIMG image, CZone* zone, int index);

/** Inserts the tagZONE part of `zone` as a logical zone of its own; the zone count appends. TAV_ERR_ZONE_RECT unless
 *  it lies on the page. An unknown filling method, filter or type becomes the default. A table zone has its table
 *  located, or gets a single cell. */
TAV_API tagTAVERR ZoneInsert(HIMG image, const CZone* zone, int index);
#endif

/* ---- Zone files. The binary ones hold coordinates at 1200 dpi, so they fit a page of any resolution. ---- */

/** Writes the zones and their tables. TAV_WARN_NO_ZONES when there are none. */
TAV_API tagTAVERR ZoneSaveZones(HIMG image, const char* fileName);
/** Writes only the zones whose user data equals the key. */
TAV_API tagTAVERR ZoneSaveZonesFilter(HIMG image, const char* fileName, DWORD key);
TAV_API tagTAVERR ZoneSaveZonesI(HIMG image, const char* fileName, BOOL filter, DWORD key);

/** Replaces the zones by those of a binary zone file, of the present form or an older one. Zones that reach beyond
 *  the page are left out. TAV_ERR_FILE_READ for a file that is cut short or of no binary form. */
TAV_API tagTAVERR ZoneLoadZones(HIMG image, const char* fileName);
/** The same, after the zones that the image has. */
TAV_API tagTAVERR ZoneLoadAppendZones(HIMG image, const char* fileName);
TAV_API tagTAVERR ZoneLoadZonesI(HIMG image, const char* fileName, BOOL append);

/** Reads a text zone file. One that begins with "[Zones" replaces the zones; one that begins with "[Main]" puts its
 *  zones before them. Reading stops, with success, at the first entry that is missing or malformed. */
TAV_API tagTAVERR ZoneLoadZones2(HIMG image, const char* fileName);

TAV_END_C

#endif
