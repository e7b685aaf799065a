/*
 * Answers a set of entry points without doing any work: they return at once, with TAV_OK, 0 or a
 * null pointer where a result is due. They keep no state, so they may be called in any order.
 */
#include <tav/inert.h>

#include <algorithm>

void TavThrow() {}
void TavDecompInit() {}
void TavHello() {}

tagTAVERR DecompQuit() { return TAV_OK; }
const char* getSemiSynchFName() { return nullptr; }
const char* TavTxtInfoPageFileName() { return nullptr; }
int TavTxtInfoZoneID() { return 0; }
tagTAVERR TavTxtRegisterInfoItem() { return TAV_OK; }
tagTAVERR TavTxtUnRegisterInfoItem() { return TAV_OK; }
tagTAVERR TavTxtResetAllInfoClass() { return TAV_OK; }
tagTAVERR TavTxtResetInfoClass(int) { return TAV_OK; }
tagTAVERR OcrModmanRelease(int) { return TAV_OK; }
int TavGetModuleUsage(int) { return 0; }
tagTAVERR SpellGetCorrections(int) { return TAV_OK; }
tagTAVERR SpellSetCorrections(int) { return TAV_OK; }

tagTAVERR TavExceptionInit() { return TAV_OK; }
tagTAVERR TavExceptionQuit() { return TAV_OK; }

// The array bound is not enforced by the language: a non-null pointer must have room for
// TAV_EXCEPTION_REGISTER_COUNT values.
WORD TavGetExceptionRegisters(DWORD registers[TAV_EXCEPTION_REGISTER_COUNT]) {
    if (registers) std::fill_n(registers, TAV_EXCEPTION_REGISTER_COUNT, 0);
    return 0;
}
