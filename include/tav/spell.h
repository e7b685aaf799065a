/* Spelling. Its start and end are also those of word checking (<tav/wordcheck.h>). Call these functions from one thread
 * at a time. */
#ifndef TAV_SPELL_H
#define TAV_SPELL_H

#include <tav/types.h>

TAV_BEGIN_C

/** Resets the settings, lists the spell engines of the home folder and starts the pattern module. Needs ChrInit. It is
 *  no failure that there is no spell engine. */
TAV_API tagTAVERR SpellInit(void);
/** Ends every dictionary and unloads the modules. */
TAV_API tagTAVERR SpellQuit(void);

/** Names the default user-dictionary file and its default section; null clears a name. */
TAV_API tagTAVERR SpellSetUD(const char* path, const char* section);

TAV_END_C

#endif
