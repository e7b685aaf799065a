/* Finds the zones of a page with the zoning engine that the settings choose (see OcrSetDecompMethod).
 *
 * The work runs on a thread of its own under the engine time-out, unless that is switched off. The callback of
 * OcrSetCallback hears of its progress on the calling thread. One page is zoned at a time in a process. */
#ifndef TAV_ZONE_LOCATION_H
#define TAV_ZONE_LOCATION_H

#include <tav/types.h>

TAV_BEGIN_C

/** Replaces the zones of the image by those found in `rect`, or in the whole page for null.
 *
 *  DECOMP_AUTO tries the zoning module first when the trade-off is for accuracy, and the library's own decomposition
 *  first otherwise; when one fails or is missing, the other runs. Only a module can be cancelled by the callback.
 *
 *  Gives TAV_WARN_NO_ZONES for a blank page, TAV_ERR_IMG_RESOLUTION outside 75 to 2400 dpi, TAV_ERR_MODULE_NOT_LOADED
 *  when the module that the settings ask for is missing, and TAV_ERR_TIMEOUT. */
TAV_API tagTAVERR ZoneLocate(HIMG image, const RECT* rect);

/** Examines one zone for a table, as DecompLocateTable does. An image without zones is left alone. */
TAV_API tagTAVERR ZoneLocateTable(HIMG image, int zone, int force);

TAV_END_C

#endif
