// The letters and the statistics of <tav/documents.h>.
#include <tav/documents.h>
#include <tav/recognition.h>

#include "API/fronts/front.h"
#include "platform/file.h"
#include "platform/process_data.h"

using namespace tav;

tagTAVERR TavGetLetters(HIMG image, tagLETTER** letters, LONG* count) {
    Trace("TavGetLetters(HIMG = %p, LPLETTER * = %p, LPLONG = %p);\n", image, letters, count);
    return ReturnShowing("*pLength", count, OcrGetLettersU(image, letters, count));
}

tagTAVERR TavGetLettersI(HIMG image, tagLETTER** letters, LONG* count) {
    Trace("TavGetLettersI(HIMG = %p, LPLETTER * = %p, LPLONG = %p);\n", image, letters, count);
    return ReturnShowing("*pLength", count, OcrGetLetters(image, letters, count));
}

tagTAVERR TavFreeLetters(HIMG image, tagLETTER* letters) {
    Trace("TavFreeLetters(HIMG = %p, LPLETTER = %p);\n", image, letters);
    return api_trace_return(OcrFreeLettersU(image, letters));
}

tagTAVERR TavPutLetters(HIMG image, const tagLETTER* letters, LONG count) {
    Trace("TavPutLetters(HIMG = %p, LPLETTER = %p, LONG = %d);\n", image, letters, count);
    return api_trace_return(OcrPutLettersU(image, letters, count));
}

tagTAVERR TavFreeRecognitionData(HIMG image) {
    Trace("TavFreeRecognitionData(HIMG );\n");
    return api_trace_return(OcrReleaseLetters(image));
}

tagTAVERR TavWriteRDFile(HIMG image, const char* textModelFile) {
    if (!image) return TavSetError(TAV_ERR_ARGUMENT, 0, "TavWriteRDFile");
    Trace("TavWriteRDFile(HIMG = %p, LPCSTR = %s);\n", image, api_trace_str(textModelFile));
    // The page is appended to the text model and read back, as a recognition appends it.
    if (const tagTAVERR refusal = RefuseWhatIsNoFileToAppendTo(textModelFile, TAV_ERR_FILE_CREATE)) return refusal;
    return OcrWriteAtm(image, textModelFile);
}

tagTAVERR TavGetLetters2(HIMG image, tagLETTER** letters, LONG* count) {
    Trace("TavGetLetter2(HIMG = %p, LPLETTER * = %p, LPLONG = %p);\n", image, letters, count);
    return api_trace_return(TAV_OK);
}

tagTAVERR TavReleaseLetters2(void*) {
    Trace("TavReleaseText2(void);\n");
    return api_trace_return(TAV_OK);
}

tagTAVERR TavGetStatistics(STATISTIC* statistics) {
    Trace("TavGetStatistics(STATISTIC * = %p);\n", statistics);
    if (!statistics) return api_trace_return(TAV_ERR_POINTER);
    *statistics = ProcessData().statistics;
    return api_trace_return(TAV_OK);
}

tagTAVERR TavPutStatistics(const STATISTIC* statistics) {
    if (!statistics) return TAV_ERR_POINTER;
    ProcessData().statistics = *statistics;
    return TAV_OK;
}
