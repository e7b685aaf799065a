/* Compiled as C99, so that the build breaks when the public header stops being valid C. */
#include <tav/tav.h>
