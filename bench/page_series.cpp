// page_series [--engine 2] COUNT PAGE...: reads COUNT pages in one process, as a batch job does, going round the first
// pages of the files given, and prints the time, the peak memory and what the heap holds after the 1st, 10th, 40th and
// 200th page and the last. Without --engine the pages are read by the default engines, which for print is the vote of
// three. The number of reading threads is that of the processors the process may use, so `taskset` sets it.
#include <malloc.h>
#include <sys/resource.h>
#include <tav/tav.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kReportedPages[] = {1, 10, 40, 200};

double PeakMegabytes() {
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

/// What the heap holds now, in all arenas.
double HeapMegabytes() {
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd) / (1 << 20);
}

/// Of all threads together.
double ProcessorSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

tagTAVERR ReadPage(const char* file, const char* textModel) {
    HIMG image = nullptr;
    tagTAVERR result = TavSetImgFileName(file);
    if (!result) result = TavLoadImg(&image);
    if (!result) result = TavPreprocessImg(image);
    if (!result) result = TavRecognize(image, textModel);
    if (image) TavFreeImg(image);
    return result == TAV_WARN_NO_TEXT ? TAV_OK : result;
}

int Usage() {
    std::fputs("usage: page_series [--engine 2] COUNT PAGE...\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int first = 1;
    const bool core = argc > 2 && std::strcmp(argv[1], "--engine") == 0;
    if (core) {
        if (std::strcmp(argv[2], "2") != 0) return Usage();
        first = 3;
    }
    if (argc < first + 2) return Usage();
    const int count = std::atoi(argv[first]);
    const std::vector<const char*> files(argv + first + 1, argv + argc);
    if (count < 1) return Usage();

    const tagTAVERR started = TavInit(0);
    if (started != TAV_OK && started != API_INIT_WARN) return std::fprintf(stderr, "start: %d\n", started), 1;
    if (core) OcrSetAnyFontEngineMode(TAV_ENGINE_CORE);
    TavSetImgSource(IMG_SOURCE_FILE);
    char textModel[1024];
    if (TavGetTmpFileName(nullptr, "ser", ".atm", textModel, sizeof textModel) != TAV_OK) return 1;

    std::printf("%s, %d pages of %zu files\n%8s %10s %10s %10s %10s\n", core ? "Core" : "default engines", count,
                files.size(), "pages", "wall s", "CPU s", "peak MB", "heap MB");
    const Clock::time_point start = Clock::now();
    int status = 0;
    for (int page = 1; page <= count; ++page) {
        const char* const file = files[(page - 1) % files.size()];
        if (const tagTAVERR result = ReadPage(file, textModel)) {
            std::fprintf(stderr, "%s: result %d\n", file, result);
            status = 1;
            break;
        }
        if (page == count || std::ranges::count(kReportedPages, page)) {
            const std::chrono::duration<double> elapsed = Clock::now() - start;
            std::printf("%8d %10.1f %10.1f %10.1f %10.1f\n", page, elapsed.count(), ProcessorSeconds(), PeakMegabytes(),
                        HeapMegabytes());
            std::fflush(stdout);
        }
    }
    std::remove(textModel);
    TavQuit();
    return status;
}
