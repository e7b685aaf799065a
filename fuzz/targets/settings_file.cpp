// Settings files. The settings that result are saved again.
#include <tav/settings.h>

#include <sstream>

#include "support/target.h"

namespace tav::fuzz {

void Consume(std::string_view input) {
    Succeeds(TavLoadSettings(InputFile(input).c_str()));
    Succeeds(TavSaveSettings(ScratchPath("saved").c_str()));
    Succeeds(TavSetDefaults());
}

/// Each line of a saved file by itself, under the heading of its section.
std::vector<std::string> MakeSeeds() {
    const std::string path = ScratchPath("seed");
    std::istringstream saved(WrittenFile(TavSaveSettings(path.c_str()), path));
    std::vector<std::string> seeds;
    for (std::string heading, line; std::getline(saved, line);) {
        if (line.starts_with('['))
            heading = line;
        else
            seeds.push_back(heading + '\n' + line + '\n');
    }
    return seeds;
}

}  // namespace tav::fuzz
