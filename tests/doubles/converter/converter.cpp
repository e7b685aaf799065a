// A converter of both families whose document is a copy of its input. It returns the number in
// TAV_TEST_CONVERTER_RESULT.
#include <tav/converter_module.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

namespace {

// Offers four converter entries and converts by copying the input byte for byte. Both information
// entries answer from this table through Describe, and both conversion entries go through Copy, so
// the two families differ in their signatures alone.
constexpr const char* kEntries[][3] = {{"Captured", "x", ""},
                                       {"HTML 3", "2", "HTM"},
                                       {"Word for Windows 97, 2000", "1", "DOC"},
                                       {"Dovra RTF", "5", "RTF"}};

int Describe(int request, int entry, char* buffer) {
    if (request == CONVERTER_INFO_COUNT) return std::size(kEntries);
    // Any request other than name or ID gives the third column: entry 1 answers "HTML 3", "2" or
    // "HTM". The longest text needs a buffer of 26 bytes with its null.
    std::strcpy(buffer, kEntries[entry][request == CONVERTER_INFO_NAME ? 0 : request == CONVERTER_INFO_ID ? 1 : 2]);
    return 0;
}

int Copy(const char* input, const char* document) {
    // Both streams are temporaries, so the document is closed before the result is looked up.
    std::ofstream(document, std::ios::binary) << std::ifstream(input, std::ios::binary).rdbuf();
    const char* result = std::getenv("TAV_TEST_CONVERTER_RESULT");
    // The copy is made whatever number is returned; an unset variable gives 0.
    return result ? std::atoi(result) : 0;
}

}  // namespace

extern "C" {

TAV_API int WFWGetInfo(int request, int entry, char* buffer) { return Describe(request, entry, buffer); }
TAV_API int ZFZGetInfo(int request, int entry, char* buffer) { return Describe(request, entry, buffer); }

TAV_API int WFWto(const char* input, const char* document, const char*, const char* const*, CONVERTER_PROGRESS) {
    return Copy(input, document);
}

TAV_API tagTAVERR Z4ZT(const char* input, const char* document, const char*, CONVERTER_PROGRESS, const TXTCONVERT*,
                       const OUTDOCUMENT*, const OUTPARAGRAPH*, const OUTCHARACTER*, const OUTMARK*) {
    return static_cast<tagTAVERR>(Copy(input, document));
}
}
