// Writes what it was given into the document, and answers with its callback's result.
#include <tav/kfm_module.h>

#include <fstream>

tagTAVERR kfm_main(int nameCount, const KFM_JOB* job, PROC_CALLBACKFN* callback, HCHK check, const char* zoneFile) {
    std::ofstream(job->document) << nameCount << ' ' << job->imageFile << ' ' << zoneFile << ' ' << (check != nullptr);
    return static_cast<tagTAVERR>(callback(1));
}
