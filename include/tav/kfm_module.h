/* What the module "Kfm12.dll" exports. From the output level OL_TRUE_PAGE on, TavProcessPages hands it the whole job.
 */
#ifndef TAV_KFM_MODULE_H
#define TAV_KFM_MODULE_H

#include <tav/documents.h>
#include <tav/modules.h>
#include <tav/wordcheck.h>

TAV_BEGIN_C

typedef struct KFM_JOB {
    const char* reserved;  /**< Null. */
    const char* imageFile; /**< Null unless the pages come from a file. */
    const char* document;
    HDYNMODULE module; /**< The module's own handle. */
} KFM_JOB;

enum { KFM_JOB_NAMES = 3 /**< The names at the start of a KFM_JOB. */ };

/** The callback and the zone file are those of TavProcessPages, which returns the result. */
TAV_API tagTAVERR kfm_main(int nameCount, const KFM_JOB* job, PROC_CALLBACKFN* callback, HCHK check,
                           const char* zoneFile);

TAV_END_C

#endif
