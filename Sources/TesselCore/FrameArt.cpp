#include "TesselCore/FrameArt.hpp"

#include <algorithm>


#include "TesselCore/JsonDepth.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Text/Text.hpp"

namespace tessel {

namespace {

constexpr std::size_t mostInputRows = 40;
constexpr std::size_t fewestRows = 17;
constexpr std::size_t narrowestRow = 30;
constexpr std::size_t widestRow = 38;

[[noreturn]] void fail(const std::string& reason) {
    throw ArtFailure(L("Claude가 그린 그림이 규칙에 맞지 않아요 (%@). 다시 그려 주세요.", reason));
}

[[noreturn]] void failSize(std::string_view pose) {
    fail(L("'%@' 그림이 %lld줄 × %lld칸이 아니에요", pose, FrameArt::height, FrameArt::width));
}

// The user-perceived characters of a row. Rows are nearly always plain ASCII, where every byte
// but a CR LF pair is one character.
std::vector<std::string> characters(std::string_view row) {
    std::vector<std::string> result;
    const bool ascii = std::all_of(row.begin(), row.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii && row.find("\r\n") == std::string_view::npos) {
        result.reserve(row.size());
        for (char c : row) result.emplace_back(1, c);
        return result;
    }
    const std::string valid = text::decodeUTF8(row);
    std::string_view rest = valid;
    while (!rest.empty()) {
        std::string first = text::prefix(rest, 1);
        if (first.empty()) break;
        rest.remove_prefix(std::min(first.size(), rest.size()));
        result.push_back(std::move(first));
    }
    return result;
}

bool isHexColor(std::string_view value) {
    if (value.size() != 7 || value[0] != '#') return false;
    return std::all_of(value.begin() + 1, value.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
}

bool isKey(std::string_view key) { return key.size() == 1 && key[0] >= 33 && key[0] <= 126; }

std::string upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

FrameArt::Palette acceptedPalette(const nlohmann::json& palette) {
    FrameArt::Palette accepted;
    for (const auto& [key, value] : palette.items()) {
        if (key == ".") continue;
        if (!isKey(key) || !value.is_string() || !isHexColor(value.get_ref<const std::string&>())) {
            fail(L("색 '%@'가 #RRGGBB 형식이 아니에요", key));
        }
        accepted[key] = upper(value.get<std::string>());
    }
    if (accepted.empty()) fail(L("색이 하나도 없어요"));
    if (accepted.size() > FrameArt::maxColors) {
        fail(L("색이 %lld개예요 (%lld개까지)", accepted.size(), FrameArt::maxColors));
    }
    const bool anyDark = std::any_of(accepted.begin(), accepted.end(), [](const auto& entry) {
        return FrameArt::isDark(PixelColor::fromHex(entry.second));
    });
    if (!anyDark) fail(L("테두리용 어두운 색이 없어요"));
    return accepted;
}

FrameArt::Rows splitLines(std::string_view text) {
    FrameArt::Rows rows;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        rows.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return rows;
}

// One frame fitted to 20 rows of 34 characters, every character not in the palette made ".".
FrameArt::Rows normalisedFrame(const nlohmann::json& element, const FrameArt::Palette& palette, std::string_view pose) {
    FrameArt::Rows rows;
    if (element.is_array()) {
        for (const auto& row : element) {
            if (row.is_string()) rows.push_back(row.get<std::string>());
        }
    } else if (element.is_string()) {
        rows = splitLines(element.get_ref<const std::string&>());
        // A drawing written one line per row usually ends with a line break; that is not a row.
        if (rows.size() > 1 && rows.back().empty()) rows.pop_back();
    }
    if (rows.size() > mostInputRows) failSize(pose);

    std::vector<std::vector<std::string>> cells;
    cells.reserve(rows.size());
    for (const std::string& row : rows) cells.push_back(characters(row));
    const auto blank = [&](const std::vector<std::string>& row) {
        return std::none_of(row.begin(), row.end(), [&](const std::string& c) { return palette.contains(c); });
    };
    const auto height = static_cast<std::size_t>(FrameArt::height);
    std::size_t top = 0, bottom = cells.size();
    while (bottom - top > height && blank(cells[top])) ++top;
    while (bottom - top > height && blank(cells[bottom - 1])) --bottom;
    const std::size_t count = bottom - top;
    if (count < fewestRows || count > height) failSize(pose);
    for (std::size_t i = top; i < bottom; ++i) {
        if (cells[i].size() < narrowestRow || cells[i].size() > widestRow) failSize(pose);
    }

    const auto width = static_cast<std::size_t>(FrameArt::width);
    FrameArt::Rows frame(height - count, std::string(width, '.'));
    bool painted = false;
    for (std::size_t i = top; i < bottom; ++i) {
        std::string row;
        row.reserve(width);
        for (std::size_t x = 0; x < width; ++x) {
            const bool inPalette = x < cells[i].size() && palette.contains(cells[i][x]);
            row += inPalette ? cells[i][x] : ".";
            painted = painted || inPalette;
        }
        frame.push_back(std::move(row));
    }
    if (!painted) fail(L("'%@' 그림이 비어 있어요", pose));
    return frame;
}

}  // namespace

FrameArt FrameArt::parse(std::string_view data) {
    if (data.size() > maxInputBytes) fail(L("frames.json을 읽지 못했어요"));
    const std::string text = text::decodeUTF8(data);
    const std::size_t open = text.find('{');
    const std::size_t close = text.rfind('}');
    if (open == std::string::npos || close == std::string::npos || open > close) fail(L("frames.json을 읽지 못했어요"));

    nlohmann::json root = jsondepth::parse(std::string_view(text).substr(open, close - open + 1)).value;
    if (root.is_discarded() || !root.is_object()) fail(L("frames.json을 읽지 못했어요"));

    const auto palette = root.find("palette");
    const auto poses = root.find("poses");
    if (palette == root.end() || poses == root.end() || !palette->is_object() || !poses->is_object()) {
        fail(L("palette 또는 poses가 없어요"));
    }

    FrameArt art;
    art.palette = acceptedPalette(*palette);
    for (DogPose pose : allCases<DogPose>()) {
        const std::string name(key(pose));
        const auto frames = poses->find(name);
        if (frames == poses->end() || !frames->is_array() || !frameRange(pose).contains(frames->size())) {
            fail(L("'%@' 동작의 그림 수가 맞지 않아요", name));
        }
        std::vector<Rows>& list = art.poses[name];
        for (const auto& element : *frames) list.push_back(normalisedFrame(element, art.palette, name));
    }
    return art;
}

std::string FrameArt::json() const {
    try {
        return nlohmann::json(*this).dump(2);
    } catch (const nlohmann::json::exception&) {
        return {};
    }
}

std::vector<std::vector<Frame>> FrameArt::nativeFrames(bool flipped) const {
    const AsciiArt::Colors colors = AsciiArt::colors(palette);
    std::vector<std::vector<Frame>> result;
    result.reserve(allCases<DogPose>().size());
    for (DogPose pose : allCases<DogPose>()) {
        std::vector<Frame>& list = result.emplace_back();
        const auto found = poses.find(std::string(key(pose)));
        if (found == poses.end()) continue;
        for (const Rows& rows : found->second) {
            std::u32string joined;
            for (std::size_t i = 0; i < rows.size(); ++i) {
                std::u32string points = text::codePoints(rows[i]);
                if (flipped) std::reverse(points.begin(), points.end());
                if (i > 0) joined += U'\n';
                joined += points;
            }
            list.push_back(AsciiArt::rgba(text::encodeUTF8(joined), colors));
        }
    }
    return result;
}

std::vector<std::vector<Frame>> FrameArt::frames(bool flipped) const {
    std::vector<std::vector<Frame>> result = nativeFrames(flipped);
    for (std::vector<Frame>& list : result) {
        for (Frame& frame : list) frame = doubled(frame);
    }
    return result;
}

Frame FrameArt::doubled(const Frame& frame) {
    constexpr std::size_t outWidth = 2 * width;
    Frame out(outWidth * 2 * height * 4, 0);
    for (std::size_t y = 0; y < std::size_t(height); ++y) {
        for (std::size_t x = 0; x < std::size_t(width); ++x) {
            const std::size_t from = (y * width + x) * 4;
            if (from + 4 > frame.size()) return out;
            for (const std::size_t row : {2 * y, 2 * y + 1}) {
                const std::size_t to = (row * outWidth + 2 * x) * 4;
                std::copy_n(frame.begin() + std::ptrdiff_t(from), 4, out.begin() + std::ptrdiff_t(to));
                std::copy_n(frame.begin() + std::ptrdiff_t(from), 4, out.begin() + std::ptrdiff_t(to + 4));
            }
        }
    }
    return out;
}

std::optional<FrameArt> FrameArt::from(const std::vector<std::vector<Frame>>& frames) {
    constexpr std::string_view letters = "oabcdefghijklmnp";
    std::vector<PixelColor> seen;
    FrameArt art;
    const std::size_t lists = std::min(frames.size(), allCases<DogPose>().size());
    for (std::size_t p = 0; p < lists; ++p) {
        std::vector<Rows>& list = art.poses[std::string(key(allCases<DogPose>()[p]))];
        for (const Frame& frame : frames[p]) {
            Rows& rows = list.emplace_back();
            for (int y = 0; y < height; ++y) {
                std::string row(width, '.');
                for (int x = 0; x < width; ++x) {
                    const std::size_t at = static_cast<std::size_t>(y * width + x) * 4;
                    if (at + 3 >= frame.size() || frame[at + 3] == 0) continue;
                    const PixelColor color(frame[at], frame[at + 1], frame[at + 2]);
                    auto index = static_cast<std::size_t>(std::find(seen.begin(), seen.end(), color) - seen.begin());
                    if (index == seen.size()) seen.push_back(color);
                    row[static_cast<std::size_t>(x)] = index < letters.size() ? letters[index] : '?';
                }
                rows.push_back(std::move(row));
            }
        }
    }
    if (seen.size() > maxColors) return std::nullopt;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        art.palette[std::string(1, letters[i])] = RGBColor(seen[i].r, seen[i].g, seen[i].b).hex();
    }
    return art;
}

std::string_view FrameArt::key(DogPose pose) {
    switch (pose) {
        case DogPose::lying: return "lying";
        case DogPose::slowWalk: return "slowWalk";
        case DogPose::walk: return "walk";
        case DogPose::fastWalk: return "fastWalk";
        case DogPose::run: return "run";
        case DogPose::sprint: return "sprint";
        case DogPose::exhausted: return "exhausted";
    }
    return {};
}

FrameArt::FrameCount FrameArt::frameRange(DogPose pose) { return {pose == DogPose::lying ? 1 : 2, 8}; }

bool FrameArt::isDark(PixelColor color) { return 299 * color.r + 587 * color.g + 114 * color.b < 100000; }

void to_json(nlohmann::json& json, const FrameArt& art) {
    json = nlohmann::json::object();
    json["palette"] = art.palette;
    json["poses"] = art.poses;
}

void from_json(const nlohmann::json& json, FrameArt& art) {
    art.palette = json.at("palette").get<FrameArt::Palette>();
    art.poses = json.at("poses").get<FrameArt::Poses>();
}

namespace AsciiArt {

Colors colors(const FrameArt::Palette& palette) {
    Colors table;
    for (const auto& [key, value] : palette) {
        if (!key.empty()) table[text::codePoints(key).front()] = PixelColor::fromHex(value);
    }
    return table;
}

Frame rgba(std::string_view text, const Colors& colors) {
    constexpr auto width = static_cast<std::size_t>(FrameArt::width);
    constexpr auto height = static_cast<std::size_t>(FrameArt::height);
    Frame frame(width * height * 4, 0);
    std::size_t y = 0;
    for (const std::string& line : splitLines(text)) {
        if (line.empty()) continue;
        if (y == height) break;
        const std::u32string points = text::codePoints(line);
        for (std::size_t x = 0; x < std::min(points.size(), width); ++x) {
            const auto color = colors.find(points[x]);
            if (color == colors.end()) continue;
            const std::size_t at = (y * width + x) * 4;
            frame[at] = color->second.r;
            frame[at + 1] = color->second.g;
            frame[at + 2] = color->second.b;
            frame[at + 3] = 255;
        }
        ++y;
    }
    return frame;
}

}  // namespace AsciiArt

}  // namespace tessel
