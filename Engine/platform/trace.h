// The trace: lines appended to "TAVAPI.!" and "TAVAPI2.!", when a developer has put these files into the home folder.
// When neither is there at the first line, every function here returns after one test for the life of the process.
//
// An exported front traces its call, and its result on the way out:
//
//     tagTAVERR TavSetThing(int thing) {
//         Trace("TavSetThing(int = %d);\n", thing);
//         return api_trace_return(SetThing(thing));
//     }
#pragma once

#include <tav/types.h>

namespace tav {

enum TraceLevel : int {
    kTraceEnter = 0,        ///< Indents the lines that follow.
    kTraceLeave = 1,        ///< Undoes that, for this line already.
    kTraceLine = 2,         ///< At the current indentation.
    kTraceFlushLeft = 3,    ///< Without indentation.
    kTraceDetailEnter = 4,  ///< The same four again, for the second file only.
    kTraceDetailLeave = 5,
    kTraceDetail = 6,
    kTraceDetailFlushLeft = 7,
};

void api_trace(TraceLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));

/// api_trace at kTraceLine.
void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// api_trace at kTraceDetail.
void TraceDetail(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Traces "return %d\n" and returns the code.
tagTAVERR api_trace_return(tagTAVERR code);

/// False once tracing is known to be off. For lines whose arguments are costly to gather.
bool IsTracing();

/// Puts the first six characters of a name before every line.
void api_trace_set_tag(const char* name);

/// Proposes a file in place of "TAVAPI2.!". It has an effect only before the first line of the process.
void api_trace_set_module_file(const char* name);

/// The folder of the trace files, with a trailing "/".
tagTAVERR api_trace_home(char* buffer, int size);

// Arguments for "%s", each "(null)" for a null pointer. The last three share one buffer on each thread, so a line can
// hold only one of them.
inline const char* api_trace_str(const char* text) { return text ? text : "(null)"; }
const char* api_trace_hex(const int* value);
const char* api_trace_rect(const RECT* rect);
const char* api_trace_size(const SIZE* size);

}  // namespace tav
