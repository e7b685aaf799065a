/* Entry points that exist so that clients which bind them can load. They do nothing, and return 0 or null. */
#ifndef TAV_INERT_H
#define TAV_INERT_H

#include <tav/types.h>

TAV_BEGIN_C

TAV_API void TavThrow(void);
TAV_API void TavDecompInit(void);
TAV_API void TavHello(void);

TAV_API tagTAVERR DecompQuit(void);
TAV_API const char* getSemiSynchFName(void);
TAV_API const char* TavTxtInfoPageFileName(void);
TAV_API int TavTxtInfoZoneID(void);
TAV_API tagTAVERR TavTxtRegisterInfoItem(void);
TAV_API tagTAVERR TavTxtUnRegisterInfoItem(void);
TAV_API tagTAVERR TavTxtResetAllInfoClass(void);
TAV_API tagTAVERR TavTxtResetInfoClass(int infoClass);
TAV_API tagTAVERR OcrModmanRelease(int module);
TAV_API int TavGetModuleUsage(int module);
TAV_API tagTAVERR SpellGetCorrections(int value);
TAV_API tagTAVERR SpellSetCorrections(int value);

TAV_API tagTAVERR TavExceptionInit(void);
TAV_API tagTAVERR TavExceptionQuit(void);

enum { TAV_EXCEPTION_REGISTER_COUNT = 7 };

/** Fills the buffer with zeros: the registers of a fault go to the trace, and no record of them is kept. */
TAV_API WORD TavGetExceptionRegisters(DWORD registers[TAV_EXCEPTION_REGISTER_COUNT]);

TAV_END_C

#endif
