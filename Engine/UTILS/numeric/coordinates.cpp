#include <tav/coordinates.hpp>

#include <cmath>

constinit const std::array<int8_t, 1024> sqrt_tab = [] {
    std::array<int8_t, 1024> roots{};
    int8_t root = 0;
    for (int square = 0; square < std::ssize(roots); ++square) {
        if ((root + 1) * (root + 1) == square) ++root;
        roots[square] = root;
    }
    return roots;
}();

int32_t I2COORD::length() const {
    const auto square = static_cast<uint32_t>(dot(*this));
    return square < sqrt_tab.size() ? sqrt_tab[square] : static_cast<int32_t>(std::sqrt(square));
}
