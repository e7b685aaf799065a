/*
 * Hands notices to the sink if one is set; otherwise those that are not for debugging go to
 * standard error.
 */
#include "platform/diagnostics/notices.h"

#include <atomic>
#include <cstdio>

namespace {
std::atomic<TAV_NOTICE_SINK> noticeSink;
}

void TavDiagSetNoticeSink(TAV_NOTICE_SINK sink) { noticeSink = sink; }

void tav::ShowNotice(TAV_NOTICE_KIND kind, const char* caption, const char* text) {
    // Loaded once, so the sink tested is the sink called.
    if (const TAV_NOTICE_SINK sink = noticeSink) {
        sink(kind, caption, text);
    } else if (kind != TAV_NOTICE_DEBUG) {
        std::fprintf(stderr, "%s: %s\n", caption, text);
    }
}
