/* The ruled lines of a page, and the boxes that they form. The searches work on the black-and-white image of the image
 * they are given, and answer in the coordinates of that given image. The arrays that they hand out are freed with
 * TavDiagFree; when nothing is found the array is null and the count 0. */
#ifndef TAV_RULE_LINES_H
#define TAV_RULE_LINES_H

#include <tav/export.h>
#include <tav/types.h>

/** The values of tagTAVLINE::kind. */
enum {
    TAV_LINE_PIECE = 0, /**< A straight piece of an outline. */
    TAV_LINE_RULE = 1   /**< The middle of a ruled line. */
};

/** The value of tagTAVLINE::style in every line that is found. */
enum { TAV_LINE_SOLID = 1 };

/** A straight line. A horizontal rule has x1 <= x2, a vertical one y1 <= y2. */
typedef struct tagTAVLINE {
    int32_t x1;
    int32_t y1;
    int32_t x2;
    int32_t y2;
    BYTE kind;
    BYTE reserved[3]; /**< Zero. */
    WORD thickness;   /**< In pixels, at least 1. */
    WORD style;
} tagTAVLINE;

/** A closed rectangle of rules. */
typedef struct tagTAVBOX {
    RECT rect; /**< The outermost end points of the sides. */
    tagTAVLINE left;
    tagTAVLINE top;
    tagTAVLINE right;
    tagTAVLINE bottom;
} tagTAVBOX;

enum { TAV_LINE_ANY_LENGTH = -1 /**< As the maximum length: no limit. */ };

#ifdef __cplusplus
class CImage;

extern "C" {

/** Finds the horizontal or the vertical rules in `rect` (null: the whole image). `maxSlope` is per 1000. */
TAV_API tagTAVERR ImgSearchLine(CImage* image, const RECT* rect, BOOL vertical, tagTAVLINE** lines, int* count,
                                int minLength, int maxLength, int maxThickness, int maxSlope);
/** The same, with the gap in pixels across which a long rule still takes up a run; it is 16 for ImgSearchLine. */
TAV_API tagTAVERR ImgSearchLine2(CImage* image, const RECT* rect, BOOL vertical, tagTAVLINE** lines, int* count,
                                 int minLength, int maxLength, int maxThickness, int maxSlope, int tolerance);
/** Remembers an image for a diagnostic overlay of the search. It changes no result. */
TAV_API void SearchLined(CImage* image);

/** Finds the boxes whose sides are among the rules of at least the given lengths. One side may be in two pieces, or,
 *  when it is short, be missing from the lists as long as the image shows it. */
TAV_API tagTAVERR ImgSearchRect(CImage* image, const tagTAVLINE* horizontal, int horizontalCount,
                                const tagTAVLINE* vertical, int verticalCount, tagTAVBOX** boxes, int* boxCount,
                                int minHorizontalLength, int minVerticalLength);

/** The straight pieces that follow the top edge of the ink in a rectangle of a 1-bit image. Their x is that of the
 *  image; their y counts from the top of the rectangle. */
TAV_API tagTAVERR iranykodokt(CImage* image, const RECT* rect, tagTAVLINE** pieces, int* count);
/** The outer contour of the component at a pixel of a 1-bit image, as straight pieces. At a background pixel the
 *  outputs are left as they are. */
TAV_API tagTAVERR vonalt(CImage* image, int x, int y, tagTAVLINE** pieces, int* count);
}
#endif

#endif
