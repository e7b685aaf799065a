// The property sets of a compound storage, as the interfaces of <tav/property_sets.hpp>.
#pragma once

#include <tav/property_sets.hpp>

#include "platform/compound/store.h"

namespace tav {

/// The new object holds one reference. A storage that may not be changed gives sets that only read.
IPropertySetStorage* NewPropertySetStorage(const compound::Storage& storage, bool writable);

}  // namespace tav
