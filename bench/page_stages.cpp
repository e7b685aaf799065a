// page_stages PAGE: takes the first page of a file down the whole road, once and with the default settings, and prints
// what each stage costs.
#include <sys/resource.h>
#include <tav/tav.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

using Clock = std::chrono::steady_clock;

// Runs the stages in the order of the table in main and prints one line for each. The stages share
// one image handle, which loading fills and the later ones use, so the order cannot be changed
// freely. The first failure stops the series, but the image is still freed and the library closed.
struct Stage {
    const char* name;
    std::function<tagTAVERR()> run;
};

/// Of all threads together.
double ProcessorMilliseconds() { return 1000.0 * std::clock() / CLOCKS_PER_SEC; }

// The figure is the highest so far for the whole process. It never falls, so a stage that needs
// less than an earlier one shows no rise.
double PeakMegabytes() {
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

bool RunAndReport(const Stage& stage) {
    const Clock::time_point start = Clock::now();
    // Processor time adds up over the threads, so a stage that runs on several can show more of it
    // than wall time.
    const double processorStart = ProcessorMilliseconds();
    const tagTAVERR result = stage.run();
    const std::chrono::duration<double, std::milli> elapsed = Clock::now() - start;
    std::printf("%-22s %10.1f %10.1f %10.1f\n", stage.name, elapsed.count(), ProcessorMilliseconds() - processorStart,
                PeakMegabytes());
    if (result != TAV_OK) std::printf("%s: result %d\n", stage.name, result);
    // A warning from the start is printed like an error but does not end the series.
    return result == TAV_OK || result == API_INIT_WARN;
}

tagTAVERR LoadFirstPage(const char* file, HIMG* image) {
    TavSetImgSource(IMG_SOURCE_FILE);
    const tagTAVERR error = TavSetImgFileName(file);
    // Loading is tried only if the file name was accepted.
    return error ? error : TavLoadImg(image);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: page_stages PAGE\n", stderr);
        return 2;
    }
    HIMG image = nullptr;
    // The lambdas capture by reference: the handle is still null when the table is built and is
    // read only when a stage runs.
    const Stage stages[] = {{"start", [] { return TavInit(0); }},
                            {"load", [&] { return LoadFirstPage(argv[1], &image); }},
                            {"preprocess", [&] { return TavPreprocessImg(image); }},
                            {"locate zones", [&] { return TavLocateZones(image, nullptr); }},
                            {"recognise", [&] { return TavRecognize(image, nullptr); }},
                            {"write the document", [] { return TavConvert2Doc(nullptr, "."); }}};

    std::printf("%s\n%-22s %10s %10s %10s\n", argv[1], "stage", "wall ms", "CPU ms", "peak MB");
    bool succeeded = true;
    // After a failure the && keeps the remaining stages from running, as they would lack their
    // input.
    for (const Stage& stage : stages) succeeded = succeeded && RunAndReport(stage);
    if (image) TavFreeImg(image);
    TavQuit();
    return succeeded ? 0 : 1;
}
