// The entries that a converter module offers.
#pragma once

#include <tav/converter_module.h>

#include <span>

#include "platform/text.h"

namespace tav {

/// The library knows an entry by exactly this name and id.
struct ConverterEntry {
    const char* name;
    const char* id;
    const char* extension;
};

/// The answers of WFWGetInfo and ZFZGetInfo other than a count: an unknown entry or request is not described.
constexpr int kEntryDescribed = 0, kNotDescribed = 1;

/// Answers WFWGetInfo and ZFZGetInfo.
inline int DescribeEntries(std::span<const ConverterEntry> entries, int request, int index, char* buffer) {
    if (request == CONVERTER_INFO_COUNT) return static_cast<int>(entries.size());
    if (index < 0 || index >= std::ssize(entries)) return kNotDescribed;

    const char* text = nullptr;
    if (request == CONVERTER_INFO_NAME) text = entries[index].name;
    if (request == CONVERTER_INFO_ID) text = entries[index].id;
    if (request == CONVERTER_INFO_EXTENSION) text = entries[index].extension;
    if (text) CopyTerminated(buffer, CONVERTER_INFO_SIZE, text);
    return text ? kEntryDescribed : kNotDescribed;
}

}  // namespace tav
