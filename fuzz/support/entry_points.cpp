/*
 * Connects the fuzzer's two callbacks to one target. Initialisation starts the library and
 * registers its shutdown, and each input then goes straight to the target's Consume. The path
 * helpers give the target files in one temporary folder per process, and Require turns a broken
 * expectation into an abort. When seeds are asked for, initialisation writes them and exits before
 * an input is run.
 */
#include "support/entry_points.h"

#include <tav/kernel.h>

#include <cstdio>
#include <cstdlib>

#include "support/target.h"
#include "support/temp_folder.h"

namespace tav::fuzz {
namespace {

constexpr std::string_view kSeedsOption = "--seeds=";

void WriteSeeds(const std::string& folder) {
    int number = 0;
    for (const std::string& seed : MakeSeeds()) test::WriteFileText(folder + "/seed-" + std::to_string(++number), seed);
}

}  // namespace

std::string ScratchPath(std::string_view name) {
    // Made on the first call and shared by later ones, so the same name gives the same path again
    // and its earlier file is deleted.
    static const test::TempFolder folder;
    const std::string path = folder.Path(name);
    std::remove(path.c_str());
    return path;
}

std::string InputFile(std::string_view input, std::string_view name) {
    const std::string path = ScratchPath(name);
    test::WriteFileText(path, input);
    return path;
}

void Require(bool condition, const char* expectation) {
    if (condition) return;
    std::fprintf(stderr, "Not true: %s\n", expectation);
    std::abort();
}

bool Succeeds(tagTAVERR result) {
    Require(result != TAV_ERR_EXCEPTION, "no exception reaches the fault guard");
    return result == TAV_OK;
}

std::string WrittenFile(tagTAVERR result, const std::string& path) {
    Require(result == TAV_OK, "a seed can be written");
    return test::ReadFileText(path);
}

}  // namespace tav::fuzz

int LLVMFuzzerInitialize(int* argc, char*** argv) {
    using namespace tav::fuzz;
    const tagTAVERR started = TavInit(0);
    Require(started == TAV_OK || started == API_INIT_WARN, "the library starts");
    std::atexit([] { TavQuit(); });

    const std::string argument = *argc == 2 ? (*argv)[1] : "";
    if (argument.starts_with(kSeedsOption)) {
        WriteSeeds(argument.substr(kSeedsOption.size()));
        // A normal exit still runs the handler registered above, so TavQuit is called on this path
        // too.
        std::exit(EXIT_SUCCESS);
    }
    return 0;
}

int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tav::fuzz::Consume({reinterpret_cast<const char*>(data), size});
    return 0;
}
