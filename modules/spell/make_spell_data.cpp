// Makes the data files of spelling from UTF-8 text:
//
//     make_spell_data WORDS OUTPUT.dmd LANGUAGE [NAME]   a dictionary of one word a line; LANGUAGE is a code like "eng"
//     make_spell_data PAIRS OUTPUT.szo                   a confusion table
#include <fcntl.h>
#include <sys/stat.h>
#include <tav/charcode.h>
#include <tav/dmd.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <tav/trie.hpp>
#include <vector>

#include "platform/descriptor.h"

namespace {

mode_t CurrentMask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

/// Empty when the line is not UTF-8, or has a character beyond 16 bits.
std::u16string Decode(std::string_view line) {
    std::u16string text;
    while (!line.empty()) {
        const auto first = static_cast<BYTE>(line.front());
        const size_t ones = std::countl_one(first);
        const size_t length = ones == 0 ? 1 : ones;
        if (ones == 1 || ones > 3 || length > line.size()) return {};
        unsigned character = first & 0x7F >> ones;
        for (const BYTE next : line.substr(1, length - 1)) {
            if (std::countl_one(next) != 1) return {};
            character = character << 6 | (next & 0x3F);
        }
        text += static_cast<WCHAR>(character);
        line.remove_prefix(length);
    }
    return text;
}

/// The trie reports on every letter, which is of no use in the log of a build.
void MergeTailsQuietly(TRIE& trie) {
    const int errors = dup(STDERR_FILENO), nowhere = open("/dev/null", O_WRONLY);
    dup2(nowhere, STDERR_FILENO);
    trie.dawgize();
    dup2(errors, STDERR_FILENO);
    close(nowhere);
    close(errors);
}

bool WriteDictionary(const std::vector<std::u16string>& words, const char* path, const char* language,
                     const char* name) {
    TRIE trie;
    for (const std::u16string& word : words) trie.add_word(word.c_str());
    MergeTailsQuietly(trie);
    DAWG_NODE* nodes = nullptr;
    const int bytes = trie.get_compacted(&nodes);
    const std::unique_ptr<DAWG_NODE[]> graph(nodes);

    _tagMDMD_Index container;
    DMD_InitMDMD(&container);
    std::strncpy(container.header.language, language, sizeof container.header.language - 1);
    tagLANGUAGES known;
    const bool written = bytes > 0 && DMD_GetLanguageFromHeader(&container.header, &known) == TAV_OK &&
                         DMD_AddSectionToMDMD(&container, DMDSECT_MAIN_WORDS, bytes, 0, name, graph.get()) == TAV_OK &&
                         DMD_SaveMDMD(&container, path) == TAV_OK;
    DMD_ReleaseMDMD(&container);
    return written;
}

/// Writes the file beside the one of its name, which it replaces only once whole with that one's permissions, so that
/// a failed writing leaves the old one as it was. 0, or the system's error number.
int ReplaceFile(const std::string& path, std::string_view bytes) {
    std::string draft = path + ".XXXXXX";
    tav::Descriptor file(mkostemp(draft.data(), O_CLOEXEC));
    if (!file.IsOpen()) return errno;
    int cause = tav::WriteAll(file, bytes);
    struct stat old;
    if (stat(path.c_str(), &old) == 0) {
        tav::CopyOwnerAndPermissions(old, file);
    } else if (!cause && fchmod(file.Number(), DEFFILEMODE & ~CurrentMask()) != 0) {
        cause = errno;
    }
    if (!cause && fsync(file.Number()) != 0) cause = errno;
    if (!file.Close() && !cause) cause = errno;
    if (!cause && std::rename(draft.c_str(), path.c_str()) != 0) cause = errno;
    if (cause) unlink(draft.c_str());
    return cause;
}

int WriteConfusions(const std::vector<std::u16string>& lines, const char* path) {
    std::u16string text = u"\uFEFF";
    for (const std::u16string& line : lines) text += line + u"\r\n";
    std::string bytes;
    for (const WCHAR unit : text) bytes.append({static_cast<char>(unit), static_cast<char>(unit >> 8)});
    return ReplaceFile(path, bytes);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 5) {
        std::fputs("usage: make_spell_data TEXT OUTPUT [LANGUAGE [NAME]]\n", stderr);
        return 2;
    }
    std::ifstream input(argv[1]);
    if (!input.is_open()) {
        const int cause = errno;
        std::fprintf(stderr, "make_spell_data: %s: %s\n", argv[1], std::strerror(cause));
        return 1;
    }
    std::vector<std::u16string> lines;
    for (std::string line; std::getline(input, line);) lines.push_back(Decode(line));

    int cause = 0;
    const bool made = input.eof() && ChrInit() == TAV_OK &&
                      (argc == 3 ? (cause = WriteConfusions(lines, argv[2])) == 0
                                 : WriteDictionary(lines, argv[2], argv[3], argc == 5 ? argv[4] : ""));
    if (made) return 0;
    std::fprintf(stderr, "make_spell_data: cannot make %s from %s%s%s\n", argv[2], argv[1], cause ? ": " : "",
                 cause ? std::strerror(cause) : "");
    return 1;
}
