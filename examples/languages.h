/* The names that tavocr takes for a language, and the list of them that it prints. */
#ifndef TAVOCR_LANGUAGES_H
#define TAVOCR_LANGUAGES_H

#include <stdio.h>

/* The index of the language, by its English name, its code, its two- or three-letter ISO code or its own name, in any
 * case; LANG_COUNT for none. */
int LanguageNamed(const char* name);

/* Writes "; the closest name is X" or "; the closest names are X, Y and Z" for a name that is none, when some names
 * of languages differ from it in no more than a third of its letters; nothing otherwise. */
void PrintClosestLanguages(FILE* out, const char* name);

/* Every language with the names that it takes, those whose model is installed first. Starts the library if need be. */
void PrintLanguages(FILE* out);

#endif
