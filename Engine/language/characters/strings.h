// The order in which strings are compared.
#pragma once

#include "language/characters/character_table.h"

namespace tav {

/// Negative, 0 or positive: by base letter first, so that é lies between e and f.
int CompareCharacters(CharIndex first, CharIndex second);

}  // namespace tav
