/* What the fax module "AWD.DLL" exports. It is not part of the toolkit: without one in the home folder, AWD files are
 * not recognised.
 *
 * The library loads it once and calls it from one thread at a time. Every file of an unknown type is offered to
 * AwdOpen, which should refuse it quickly. After any call has failed, the library closes the file. */
#ifndef TAV_AWD_MODULE_H
#define TAV_AWD_MODULE_H

#include <tav/image_types.h>
#include <tav/imagefile_types.h>

TAV_BEGIN_C

typedef void* HAWDFILE;

/** After a failure the module is not loaded again. */
TAV_API tagTAVERR AwdInit(void);

TAV_API tagTAVERR AwdOpen(const char* path, HAWDFILE* file);
TAV_API tagTAVERR AwdClose(HAWDFILE file);
TAV_API tagTAVERR AwdGetPageCount(HAWDFILE file, int32_t* count);

/** Pages count from 0. */
TAV_API tagTAVERR AwdGetPageInfo(HAWDFILE file, int page, IMG_INFO* info, IMF_FORMAT* format);
TAV_API tagTAVERR AwdLoadHeader(HAWDFILE file, int page, tagIMAGE* header);

/** The next line, of at most the header's line size: one bit a pixel, 1 for black. */
TAV_API tagTAVERR AwdLoadLine(HAWDFILE file, BYTE* line);

/** These two must exist, but the library does not call them. */
TAV_API tagTAVERR AwdQuit(void);
TAV_API tagTAVERR AwdLoadBody(HAWDFILE file, BYTE** body);

TAV_END_C

#endif
