// Runs a target without a fuzzer: on the files and folders that are named, and on its seeds.
#include <cstdio>
#include <filesystem>

#include "support/entry_points.h"
#include "support/target.h"
#include "support/temp_folder.h"

namespace {

void Replay(const std::filesystem::path& path) {
    if (std::filesystem::is_directory(path)) {
        for (const auto& entry : std::filesystem::directory_iterator(path)) Replay(entry.path());
    } else if (std::filesystem::exists(path)) {
        std::fprintf(stderr, "%s\n", path.c_str());
        tav::fuzz::Consume(tav::test::ReadFileText(path));
    }
}

}  // namespace

int main(int argc, char** argv) {
    LLVMFuzzerInitialize(&argc, &argv);
    for (int i = 1; i < argc; ++i) Replay(argv[i]);

    const std::vector<std::string> seeds = tav::fuzz::MakeSeeds();
    std::fprintf(stderr, "%zu seeds\n", seeds.size());
    for (const std::string& seed : seeds) tav::fuzz::Consume(seed);
}
