/* Tools that work on a whole page: the test for a blank page, book spreads, zone templates, and clearing and inverting
 * by zones. They run on the calling thread. A bad handle gives TAV_ERR_IMG_HANDLE. */
#ifndef TAV_PAGE_TOOLS_H
#define TAV_PAGE_TOOLS_H

#include <tav/export.h>
#include <tav/types.h>

TAV_BEGIN_C

/* ---- Blank pages ---- */

/** Sets `*empty` to 0 when the page carries anything worth reading, else to 1. Specks, a single small mark and
 *  whatever touches the edge of the page do not count. On failure `*empty` is 1 and means nothing. */
TAV_API tagTAVERR ImgIsEmpty(HIMG image, int* empty);

/* ---- Zone templates ---- */

/** Moves all zones by the one shift, of at most 100 pixels each way, that sets them best on the page's content.
 *  TAV_ERR_IMG_NO_MORE leaves them as they are: they fit already, or no shift makes them fit. */
TAV_API tagTAVERR ImgAutoZonePosition(HIMG image);

/* ---- Book spreads ---- */

/** Which pages of a spread hold content, and which ones are to be cut out. */
enum { BOOK_BOTH_PAGES = 0, BOOK_LEFT_PAGE = 1, BOOK_RIGHT_PAGE = 2 };
enum { BOOK_NO_GUTTER = -1 };

typedef struct BOOK_GUTTER {
    int32_t x;     /**< The column where the pages meet, or BOOK_NO_GUTTER. */
    int32_t pages; /**< A BOOK_ value. */
    int32_t contentLeft;
    int32_t contentRight;
} BOOK_GUTTER;

/** Looks for the gutter between two pages. The zones of a 1-bit image are replaced by those that the search finds. */
TAV_API tagTAVERR DetectBook(HIMG image, BOOK_GUTTER* gutter);

/** Makes a new image of each wanted page, in the book size, with the gutter at its edge and white beyond the source.
 *  An output is null when its page is not wanted; both are null for BOOK_NO_GUTTER and on failure. */
TAV_API tagTAVERR ImgCutInTwo(int gutter, int pages, int contentLeft, int contentRight, HIMG image, HIMG* left,
                              HIMG* right);

/** The book size is the process's, in 1/1440 inch. A width of 0 is measured at the next cut and then kept; the height
 *  follows each spread. With -1, -1 a spread is cut into both its halves as they are. */
TAV_API void ImgSetBookSize(int width, int height);
TAV_API void ImgGetBookSize(int* width, int* height);
/** Sets 0, 0, for the start of another book. */
TAV_API tagTAVERR ImgResetBookSize(void);

/* ---- Keeping only the zones of one filling method. Graphics zones never count. ---- */

/** The zones as they were at its start, in the order in which a walk across the page meets their edges. */
typedef struct ZONE_SWEEP ZONE_SWEEP;

/** Starts a walk from the top. TAV_ERR_ARGUMENT for an image without zones, or with more than 4096. */
TAV_API tagTAVERR ImgClearInit(HIMG image, int fillingMethod, ZONE_SWEEP** sweep);
/** Sets to 0 the bits of the next row that lie outside the zones: white at 1 bit per pixel, and else black. */
TAV_API tagTAVERR ImgClearLine(ZONE_SWEEP* sweep, BYTE* row);
TAV_API tagTAVERR ImgClearQuit(ZONE_SWEEP* sweep);

/** Starts a walk from the left, for CutPages(). */
TAV_API tagTAVERR ImgClear_TextZone_Init(HIMG image, int fillingMethod, ZONE_SWEEP** sweep);
TAV_API tagTAVERR ImgClear_TextZone_Quit(ZONE_SWEEP* sweep);

/* ---- Inverse print and specks, in 1-bit images ---- */

/** The bit of tagZONE::reserved that marks an inverted zone. It is also ZONE_SPELL_SUSPECTS_ONLY. */
enum { ZONE_INVERTED = 0x04 };
enum { INVERT_ZONES_APPLY = 0, INVERT_ZONES_UNDO = 1 };

/** Inverts and marks the zones of a filling method that are white on black, and filters each zone of that method with
 *  ImgFiltRect(). All other zones lose the mark. INVERT_ZONES_UNDO inverts the marked zones back. */
TAV_API tagTAVERR ImgInvertZones(HIMG image, int fillingMethod, int mode);

/** Erodes a rectangle (null: the whole image) if it holds more specks than other components, spread all over it. */
TAV_API tagTAVERR ImgFiltRect(HIMG image, const RECT* rect);

/** Copies column `x` of a raw bitmap into a packed row of (height + 7) / 8 bytes. */
TAV_API void ColumnToRow(const BYTE* bits, int x, int height, int bytesPerLine, BYTE* row);

TAV_END_C

#ifdef __cplusplus
class CImage;

/** The values of the third byte of ConsolidatePage()'s mode. */
enum ConsolidationMode : DWORD {
    CONSOLIDATE_GRAPHICS_MASK = 0xFF0000,
    CONSOLIDATE_DELETE_GRAPHICS = 0x010000,
    CONSOLIDATE_KEEP_GRAPHICS = 0x040000, /**< And so does any other value. */
};

extern "C" {

/** The search of DetectBook(), in a 1-bit image whose zones are in `sweep`. Returns `gutter`. */
TAV_API BOOK_GUTTER* CutPages(BOOK_GUTTER* gutter, CImage* image, const ZONE_SWEEP* sweep);

/** Judges the text zones of a recognised page by their letters and surroundings. Noise is deleted; scraps of pictures
 *  and labels in them lose their letters and become graphics, or are deleted too. The remaining letters name their
 *  zones' new indexes, and the sequence numbers count from 0 again. TAV_ERR_MEMORY leaves the page as it was. */
TAV_API tagTAVERR ConsolidatePage(CImage* image, DWORD mode);
}
#endif

#endif
