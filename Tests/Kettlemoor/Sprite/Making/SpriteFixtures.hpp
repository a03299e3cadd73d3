#pragma once

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "TesselCore/ArtGrid.hpp"

namespace kettlemoor::test {

struct Pixel {
    std::uint8_t r, g, b, a;
};

// Pixel art for tests: one character per pixel, "." clear, any other a colour of the key.
using Key = std::map<char, Pixel>;

inline tessel::Frame frameFromRows(const std::vector<std::string>& rows, int width, const Key& key) {
    tessel::Frame frame(static_cast<std::size_t>(width) * rows.size() * 4, 0);
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (std::size_t x = 0; x < rows[y].size() && x < static_cast<std::size_t>(width); ++x) {
            const auto found = key.find(rows[y][x]);
            if (found == key.end()) continue;
            const auto i = (y * static_cast<std::size_t>(width) + x) * 4;
            frame[i] = found->second.r;
            frame[i + 1] = found->second.g;
            frame[i + 2] = found->second.b;
            frame[i + 3] = found->second.a;
        }
    }
    return frame;
}

// The frame written back with the key; a pixel no letter stands for reads "?", a clear one ".".
inline std::vector<std::string> rowsFromFrame(const tessel::Frame& frame, int width, int height, const Key& key) {
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            const auto i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
            char letter = frame[i + 3] == 0 ? '.' : '?';
            for (const auto& [c, p] : key) {
                if (frame[i] == p.r && frame[i + 1] == p.g && frame[i + 2] == p.b && frame[i + 3] == p.a) letter = c;
            }
            row += letter;
        }
        rows.push_back(row);
    }
    return rows;
}

// The lines of a fixture file under Tests/Kettlemoor/Fixtures.
inline std::vector<std::string> fixtureRows(const std::string& name) {
    std::ifstream in(std::string(BW_FIXTURES) + "/" + name);
    std::vector<std::string> rows;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) rows.push_back(line);
    }
    return rows;
}

inline std::string joined(const std::vector<std::string>& rows) {
    std::ostringstream out;
    for (const auto& row : rows) out << row << '\n';
    return out.str();
}

}  // namespace kettlemoor::test
