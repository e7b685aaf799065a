// The container that the AWD and MAX doubles keep their pages in, and that tests can make and read: a signature, then
// for each page a line of numbers and its packed rows. It has nothing to do with the real formats.
#pragma once

#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace tav::test {

inline const std::string kAwdSignature = "fax pages\n";
inline const std::string kMaxSignature = "ViG pages\n";

struct RawPage {
    int width = 0;
    int height = 0;
    int depth = 0;
    int dpi = 0;
    int quality = 0;
    std::string rows;  ///< May end early, for a page that fails halfway.

    size_t RowBytes() const { return (static_cast<size_t>(width) * depth + 7) / 8; }

    bool CopyRow(int y, unsigned char* line) const {
        if ((y + 1) * RowBytes() > rows.size()) return false;
        rows.copy(reinterpret_cast<char*>(line), RowBytes(), y * RowBytes());
        return true;
    }
};

inline std::optional<std::vector<RawPage>> ReadRawPages(const std::string& path, const std::string& signature) {
    std::ifstream file(path, std::ios::binary);
    std::string start(signature.size(), '\0');
    if (!file.read(start.data(), start.size()) || start != signature) return std::nullopt;
    std::vector<RawPage> pages;
    size_t size;
    for (RawPage page; file >> page.width >> page.height >> page.depth >> page.dpi >> page.quality >> size;) {
        page.rows.resize(size);
        file.ignore().read(page.rows.data(), size);
        pages.push_back(page);
    }
    return pages;
}

inline bool WriteRawPages(const std::string& path, const std::string& signature, const std::vector<RawPage>& pages) {
    std::ofstream file(path, std::ios::binary);
    file << signature;
    for (const RawPage& page : pages) {
        file << page.width << ' ' << page.height << ' ' << page.depth << ' ' << page.dpi << ' ' << page.quality << ' '
             << page.rows.size() << '\n'
             << page.rows;
    }
    return file.flush().good();
}

}  // namespace tav::test
