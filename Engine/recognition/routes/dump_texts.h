// The two dumps of a recognition that are meant to be read by people.
#pragma once

#include <tav/letter.h>

#include <span>
#include <string>

class CImage;

namespace tav {

/// The letters as lines of text. A code page that does not exist leaves the file empty, and is a failure.
bool WriteLetterText(const std::string& path, std::span<const tagLETTER> letters, const std::string& codePage,
                     bool breaksAtZones);

/// The zones and the recognition languages. Nothing is written for an image without zones.
void WriteZoneText(const std::string& path, const CImage& image);

}  // namespace tav
