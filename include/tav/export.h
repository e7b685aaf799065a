/* The marks that make a name part of the library's interface. Everything else is hidden. */
#ifndef TAV_EXPORT_H
#define TAV_EXPORT_H

#define TAV_API __attribute__((visibility("default")))

#ifdef __cplusplus
#define TAV_BEGIN_C extern "C" {
#define TAV_END_C }
/* Makes an enumeration 32 bits wide and able to hold values that it does not name. */
#define TAV_ENUM_BASE : int
#else
#define TAV_BEGIN_C
#define TAV_END_C
#define TAV_ENUM_BASE
#endif

#endif
