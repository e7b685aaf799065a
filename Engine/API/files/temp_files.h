// Temporary files are private to their user.
#pragma once

#include <string>

namespace tav {

/// Creates a missing file that lies directly in the temporary folder with access for the user alone. Temporary names
/// are often deleted and then opened anew, which would otherwise give them the usual, wider access.
void CreatePrivatelyIfTemporary(const std::string& path);

}  // namespace tav
