/* The settings file, the reset of all settings, and the image-file and scanner settings as text.
 *
 * A settings text has one item a line: a name, " = " and a value. Names are matched without regard to case or blanks,
 * ";" starts a comment, and text keeps its case and blanks only inside double quotes. */
#ifndef TAV_SETTINGS_H
#define TAV_SETTINGS_H

#include <tav/types.h>

TAV_BEGIN_C

/** Writes the image, image-file, scanner and recognition settings into the sections "[Img]", "[Imf]", "[Scan]" and
 * "[Ocr]" of a text file. TAV_ERR_FILE_OPEN when it cannot be created, else the result of writing it. */
TAV_API tagTAVERR TavSaveSettings(const char* path);

/** Applies the settings that a file names. A bad line does not stop the loading: the result is TAV_ERR_SETTING_NAME
 * when some name was unknown, else TAV_ERR_SETTING_VALUE when some value was refused. A section of another name than
 * [Img], [Imf], [Scan] and [Ocr] (which are matched with their case) ends the reading and counts as an unknown name;
 * the sections before it stay applied. A file whose first line, after comments and blank lines, is no section is no settings file: it changes nothing
 * and gives TAV_ERR_SETTING_NAME. The text of the error names the file, the line and what was wrong with the first bad
 * line, and how many more there were. An image file name that gives a memory address is refused. TAV_ERR_FILE_OPEN
 * when the file cannot be opened. */
TAV_API tagTAVERR TavLoadSettings(const char* path);

/** Puts the calling thread's settings, and those of the process, back to their defaults. */
TAV_API tagTAVERR TavSetDefaults(void);

/** The calling thread's "Image Filename" and "Image FilePage", in a new text for ImfFreeSettingsBuffer. */
TAV_API tagTAVERR ImfGetAllSettings(char** text);

/** Applies one item: TAV_ERR_MEMORY when it is too long or has an open quote, TAV_ERR_SETTING_NAME, or
 * TAV_ERR_SETTING_VALUE. */
TAV_API tagTAVERR ImfChangeSetting(const char* item);
TAV_API tagTAVERR ImfFreeSettingsBuffer(char* text);

/** The same for the process's scanner settings, whose values are not tested. */
TAV_API tagTAVERR ScanGetAllSettings(char** text);
TAV_API tagTAVERR ScanChangeSetting(const char* item);
TAV_API tagTAVERR ScanFreeSettingsBuffer(char* text);

TAV_END_C

#endif
