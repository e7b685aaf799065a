// The characters of a letter, between internal codes and Unicode. An alternative of 0 stays none, and a barcode's type
// is no character.
#pragma once

#include <tav/letter.h>

namespace tav {

void ConvertToUnicode(tagLETTER& letter);
/// A character that the table lacks becomes the rejected one, and such an alternative none.
void ConvertFromUnicode(tagLETTER& letter);

}  // namespace tav
