/* The scanner and its settings. After TavScanInit, TavLoadImg scans a page.
 *
 * The settings belong to the process and outlast a restart of the scanner; use these functions from one thread at a
 * time. Before TavScanInit they give TAV_ERR_NOT_AVAILABLE, and a failure of the scanner gives its status code. A
 * scanner may round a value: each getter tells what it has made of it. */
#ifndef TAV_SCANNER_H
#define TAV_SCANNER_H

#include <tav/imagefile_types.h>
#include <tav/scanner_types.h>

/** As a brightness: the scanner, or else the library, finds the right one for each page. */
#define TAV_SCAN_AUTO_BRIGHTNESS INT32_MAX

TAV_BEGIN_C

/* ---- Start and end ---- */

/** Starts the scanner module and makes the scanner the calling thread's image source. `settings` is the path of the
 *  module's settings file, null for "SCANNER.INI" in the home folder, or "|" and the name of a source. */
TAV_API tagTAVERR TavScanInit(const char* settings, void* window);
/** Makes files the calling thread's image source again. */
TAV_API tagTAVERR TavScanQuit(void);
/** Lets the user choose another source, if the module has a way to ask. */
TAV_API tagTAVERR TavTwainSelectSource(void);
TAV_API tagTAVERR TavResetScanner(void);
/** A4, black and white, 300 dpi. They are stored even while the scanner is not started. */
TAV_API tagTAVERR TavSetScanDefaults(void);
/** The language of the module's messages, from its next start on; at most 31 characters. */
TAV_API tagTAVERR TavSetScanErrMsgLang(const char* language);

/* ---- The device ---- */

TAV_API tagTAVERR TavScanCheckScannerReady(void);
/** A KEV_FEEDER value. */
TAV_API tagTAVERR TavGetScanADF(int* state);
TAV_API tagTAVERR TavGetScannerManufacturer(char* text, size_t size);
TAV_API tagTAVERR TavGetScannerModel(char* text, size_t size);
TAV_API tagTAVERR TavGetScannerSize(SIZE* size);
/** KEV_ADJUST flags. */
TAV_API tagTAVERR TavGetScanAdjustCapa(WORD* adjustments);

/* ---- Settings ---- */

/** A KEV_DEPTH value. Any other gives TAV_ERR_SCANNER and selects black and white. */
TAV_API tagTAVERR TavSetScanBitsPerSample(int depth);
TAV_API tagTAVERR TavGetScanBitsPerSample(int* depth);
TAV_API tagTAVERR TavGetScanBitsPerSampleCapa(int* depths);

TAV_API tagTAVERR TavSetScanArea(const RECT* area);
TAV_API tagTAVERR TavGetScanArea(RECT* area);
/** A side of -1 asks for the paper in whose middle the scan area lies. */
TAV_API tagTAVERR TavSetScanPaperSize(const SIZE* size);
TAV_API tagTAVERR TavGetScanPaperSize(SIZE* size);
TAV_API tagTAVERR TavGetScanStandardPaperSize(KEVPP paper, WORD* width, WORD* length);

TAV_API tagTAVERR TavSetScanResolution(int dpi);
TAV_API tagTAVERR TavGetScanResolution(int* dpi);
/** KEV_DPI flags. */
TAV_API tagTAVERR TavGetScanResolutionCapa(int* resolutions);

/** Per cent, or TAV_SCAN_AUTO_BRIGHTNESS. */
TAV_API tagTAVERR TavSetScanBrightness(int brightness);
TAV_API tagTAVERR TavGetScanBrightness(int* brightness);
/** The same setting in the scanner's own steps, from 0 to its maximum. */
TAV_API tagTAVERR TavSetScanBrightness2(int brightness);
TAV_API tagTAVERR TavGetScanBrightness2(int* brightness);
TAV_API tagTAVERR TavGetScanBrightnessMax(int* maximum);
TAV_API tagTAVERR TavGetScanAutoBrightnessCapa(BOOL* available);

/** Per cent. */
TAV_API tagTAVERR TavSetScanContrast(int contrast);
TAV_API tagTAVERR TavGetScanContrast(int* contrast);
TAV_API tagTAVERR TavSetScanContrast2(int contrast);
TAV_API tagTAVERR TavGetScanContrast2(int* contrast);
TAV_API tagTAVERR TavGetScanContrastMax(int* maximum);

/** A KEV_SOURCE value. */
TAV_API tagTAVERR TavSetScanPaperSource(int source);
TAV_API tagTAVERR TavGetScanPaperSource(int* source);
TAV_API tagTAVERR TavGetScanPaperSourceCapa(int* sources);

/** KEV_SIMPLEX or KEV_DUPLEX. */
TAV_API tagTAVERR TavSetScanDuplex(int duplex);
TAV_API tagTAVERR TavGetScanDuplex(int* duplex);
TAV_API tagTAVERR TavGetScanDuplexCapa(int* modes);

/** A KEV_DROPOUT value. */
TAV_API tagTAVERR TavSetScanDropout(int color);
TAV_API tagTAVERR TavGetScanDropout(int* color);
TAV_API tagTAVERR TavGetScanDropoutCapa(int* colors);

/** Its meaning is the module's. */
TAV_API tagTAVERR TavSetScanStartMode(WORD mode);
TAV_API tagTAVERR TavGetScanStartMode(WORD* mode);

/* ---- Scanning straight into a file. API_INIT_WARN says that the scanner cannot write the format. ---- */

TAV_API tagTAVERR ScanPageDirectly(const char* path, IMF_FORMAT format);
/** Appends pages for as long as the feeder has any. `askForMore`, or without it the process's page callback, is told
 *  whether it has, and decides instead. */
TAV_API tagTAVERR ScanPagesDirectly(const char* path, IMF_FORMAT format, int (*askForMore)(int more));

TAV_END_C

#endif
