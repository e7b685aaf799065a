// "W4W19T.DLN": RTF with pictures, from the intermediate document.
#include "document/entries.h"
#include "readers/intermediate_reader.h"
#include "textout/stream/text_failure.h"
#include "writers/rtf_writer.h"

using namespace tav;

extern "C" {
// These declarations give the two definitions below their C linkage and export. A definition with
// other parameters would be a separate C++ overload and leave the exported name without a body.
TAV_API CONVERTER_GET_INFO WFWGetInfo;
TAV_API CONVERTER_FROM_INTERMEDIATE WFWto;
}

int WFWGetInfo(int request, int entry, char* buffer) {
    constexpr ConverterEntry kEntries[] = {{"MS RTF (ANSI Char Set)", "1", "RTF"}};
    return DescribeEntries(kEntries, request, entry, buffer);
}

int WFWto(const char* intermediatePath, const char* documentPath, const char*, const char* const*,
          CONVERTER_PROGRESS progress) {
    return IntermediateResult(TextResultOf([&] {
        OutputFile out(documentPath);
        RtfWriter writer(out, OUT_TABLEUSECELLS);
        ReadIntermediate(intermediatePath, progress, writer);
        // Closing inside the lambda lets a failure thrown there count in the result.
        out.Close();
    }));
}
