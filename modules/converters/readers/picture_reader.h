// Reads a picture of the intermediate document.
#pragma once

#include "document/document.h"

namespace tav {

/// Takes the rest of the picture command. Damaged data are thrown as a TextFailure.
Picture ReadPicture(TagReader& in, SIZE twips);

}  // namespace tav
