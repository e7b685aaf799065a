/* What plug-ins export. A plug-in is announced in the installation's "registry.conf", by a subkey of
 * "Software\Quillmar\Vardelin Kitvane\12.7\REMPlugIns" (recognition) or "...\PEMPlugIns" (image filters) with the
 * values
 *
 *     ProcessInterface  the module's file, absolute or relative to the home folder; at most 127 characters
 *     ID                a number from RM_FIRST_PLUG_IN on, which zones name as their recognition module
 *     Name              at most 63 characters
 *
 * Start-up loads each, calls its init, version and quit entries and unloads it; 16 of each kind are registered. It is
 * loaded again for every use. Results are TAV_OK for success. Lines are handed over from the top of the page. */
#ifndef TAV_PLUGIN_MODULE_H
#define TAV_PLUGIN_MODULE_H

#include <tav/engine_types.h>

TAV_BEGIN_C

/* ---- Recognition: init, the page line by line, the zones, then the processing ---- */

TAV_API tagTAVERR modRegister(void); /**< Never called. */
TAV_API tagTAVERR modInit(int reserved);
TAV_API int modGetVer(void);
TAV_API tagTAVERR modQuit(void);
TAV_API tagTAVERR modStartWriteImg(IMG_INFO info);
TAV_API tagTAVERR modWriteImg(const BYTE* line);
TAV_API tagTAVERR modStopWriteImg(void);
/** `position` counts the plug-in's own zones from 0. */
TAV_API tagTAVERR modAddZone(tagZONE zone, int position);
/** Delivers letters with Unicode characters, boxes in the page's pixels and the position of their zone. `counters` are
 *  letters, words and rejected letters. */
TAV_API tagTAVERR modProcess(int32_t counters[3], TAV_LETTER_CALLBACK deliver, LPCALLBACKFN progress);

/* ---- Image filters: the page line by line, the processing, then the result line by line ---- */

/** These three are called at start-up only. */
TAV_API tagTAVERR modIInit(int reserved);
TAV_API int modIGetVer(void);
TAV_API tagTAVERR modIQuit(void);

TAV_API tagTAVERR modIStartWriteImg(IMG_INFO info);
TAV_API tagTAVERR modIWriteImg(const BYTE* line);
TAV_API tagTAVERR modIStopWriteImg(void);
TAV_API tagTAVERR modIProcessImg(LPCALLBACKFN progress);
TAV_API tagTAVERR modIGetImgInfo(IMG_INFO* info);
/** The low 16 bits of `lineBytes` count. */
TAV_API tagTAVERR modIStartReadImg(int* lineBytes);
TAV_API tagTAVERR modIReadImg(BYTE* line);
TAV_API tagTAVERR modIStopReadImg(void);
TAV_API tagTAVERR modIFreeImg(void);

TAV_END_C

#endif
