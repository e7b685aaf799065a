/*
 * Resets the whole block to default values, whatever it held.
 */
#include <tav/imagefile_types.h>

void ImfInitTD(IMFTHREADDATA* data) { *data = {}; }
