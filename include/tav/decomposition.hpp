// The library's own page decomposition: it finds the text blocks, pictures and tables of a page and makes them the
// image's zones, in reading order. TavLocateZones() is the usual way to it.
//
// An image may have any depth; rectangles, lines and words are in its coordinates, and a null rectangle is the whole
// image. Calls on different images may run side by side, but they share the callback and the switches.
#pragma once

#include <tav/errors.h>
#include <tav/export.h>
#include <tav/rule_lines.h>
#include <tav/types.h>

class CImage;

extern "C" {

/// Removes the callback and switches the detection of tables without rule lines on. DecompQuit() is in <tav/inert.h>.
TAV_API tagTAVERR DecompInit();
TAV_API tagTAVERR DecompGetVer(int* version);

/// The callback is told of TAV_PROCESS_LOCATE_ZONES in steps of 8 per cent. Its answer is ignored.
TAV_API tagTAVERR DecompSetCallback(LPCALLBACKFN progress);
TAV_API tagTAVERR DecompEnableNonGriddedTableDetection(int on);

/// Replaces the zones of the image by those found in `rect`; a blank page is left without any. With `singleColumn`,
/// text that stands side by side goes into one zone.
TAV_API tagTAVERR DecompLocate(CImage* image, int singleColumn, const RECT* rect);
/// The same without the search for rule lines and words. The blocks are coarser, and a table has a single cell.
TAV_API tagTAVERR DecompLocateFast(CImage* image, int singleColumn, const RECT* rect);

/// Examines one zone, which becomes a table with its cells, graphics, or plain text. With `force` it is not tested for
/// being a picture, and even one row or one column makes a table. TAV_ERR_ARGUMENT for a bad index.
TAV_API tagTAVERR DecompLocateTable(CImage* image, int zone, int force);

/// The rule lines of at least a fifth of an inch. The caller frees both arrays with TavDiagFree().
TAV_API tagTAVERR DecompSearchLines(CImage* image, const RECT* rect, tagTAVLINE** horizontal, int* horizontalCount,
                                    tagTAVLINE** vertical, int* verticalCount);
/// Replaces the zones of the image by the ruled tables that the given lines form, each with a single cell.
TAV_API tagTAVERR DecompFindGriddedTables(CImage* image, const RECT* rect, const tagTAVLINE* horizontal,
                                          int horizontalCount, const tagTAVLINE* vertical, int verticalCount);
/// DecompLocateTable() with the lines and the words that the caller has found.
TAV_API tagTAVERR DecompLocateTableFromWords(CImage* image, int zone, int force, const tagTAVLINE* horizontal,
                                             int horizontalCount, const tagTAVLINE* vertical, int verticalCount,
                                             const RECT* words, int wordCount);

/// Puts the zones that an image already has into reading order and renumbers them. Zones that the order drops, or that
/// lie around the centre of an earlier table, are deleted. Each letter goes to the zone that holds its centre, or is
/// deleted when there is none. An image with more than 127 zones is left as it is. Always TAV_OK.
TAV_API tagTAVERR DecompRendRayZones(CImage* image);

/// While this is on, a decomposition that comes as far as the reading order keeps copies of what it found for
/// GetSegm().
TAV_API void SetBeloves(int on);
/// Hands those copies over, once; the caller frees them with TavDiagFree(). They are in the coordinates of the
/// black-and-white image. The rules come twice, the vertical ones first: as found, and upright with snapped ends.
TAV_API void GetSegm(int* wordCount, RECT** words, int* lineCount, RECT** lines, int* frameCount, RECT** frames,
                     int* foundRuleCount, tagTAVLINE** foundRules, int* uprightRuleCount, tagTAVLINE** uprightRules);
}
