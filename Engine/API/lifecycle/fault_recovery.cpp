/*
 * Leaves the clean-up after a fault to OcrReset.
 */
#include <tav/recognition.h>

#include "platform/engine_call.h"

void tav::api_reset_after_fault() { OcrReset(); }
