/*
 * Supports making a character from pictures or from drawn frames. request() turns command line
 * values into a job, slots() says which moods its pictures fill, and findProgram() locates the
 * helper program. drawnPictures() puts finished pictures back into slot order, writeClaudeArt()
 * saves frame art with its previews, and the line functions word the progress and the result.
 * Nothing here keeps state between calls.
 */
#include "Kettlemoor/Sprite/CharacterMaker.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include "Kettlemoor/Sprite/PreviewBoard.hpp"
#include "Kettlemoor/Sprite/SpritePreview.hpp"
#include "Platform/Files.hpp"
#include "TesselCore/Localization.hpp"

namespace kettlemoor {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t mostPictures = 3;

// The regular file test is needed because folders usually pass X_OK too. stat follows links, so a
// link to a program counts.
bool isExecutableFile(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// Each art pixel as a 2 x 2 block: 34 x 20 frames become 68 x 40.
tessel::Frame doubled(const tessel::Frame& frame) {
    tessel::Frame out(68 * 40 * 4);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 68; ++x) {
            // Halving the target position picks the source pixel, four values each. Target x 5, y
            // 3 reads source pixel 1 * 34 + 2 = 36, from value 144, and writes from value 836. The
            // frame must hold all 34 * 20 * 4 = 2720 values.
            std::copy_n(frame.begin() + ((y / 2) * 34 + x / 2) * 4, 4, out.begin() + (y * 68 + x) * 4);
        }
    }
    return out;
}

std::string formatted(std::string_view format, std::initializer_list<tessel::LocalizedValue> values) {
    return tessel::localization::format(format, std::span(values.begin(), values.size()));
}

}  // namespace

std::string_view slotName(CustomSlot slot) {
    switch (slot) {
        case CustomSlot::rest: return "rest";
        case CustomSlot::normal: return "normal";
        case CustomSlot::busy: return "busy";
    }
    // Reached only by a value outside the enum. With no default case, compilers can warn when a
    // new slot is not handled.
    return "normal";
}

std::string slotLabel(CustomSlot slot) {
    switch (slot) {
        case CustomSlot::rest: return tessel::L("쉴 때");
        case CustomSlot::normal: return tessel::L("평소");
        case CustomSlot::busy: return tessel::L("바쁠 때");
    }
    return tessel::L("평소");
}

// The first value is set apart, then the program option and its word are taken out, and the rest
// are pictures. No values, or no pictures left, gives none.
std::optional<CharacterMaker::Request> CharacterMaker::request(const Arguments& arguments, std::string_view option,
                                                               std::optional<std::string_view> programOption) {
    auto values = arguments.valuesAfter(option);
    if (values.empty()) return std::nullopt;
    Request request{values.front(), {}, std::nullopt};
    values.erase(values.begin());
    if (programOption) {
        for (std::size_t i = 0; i + 1 < values.size(); ++i) {
            if (values[i] != *programOption) continue;
            request.program = values[i + 1];
            values.erase(values.begin() + static_cast<std::ptrdiff_t>(i), values.begin() + static_cast<std::ptrdiff_t>(i + 2));
            break;
        }
    }
    if (values.empty()) return std::nullopt;
    // Cut only after the program pair is gone, so those two words never use up room for pictures.
    // Extra pictures are dropped silently.
    if (values.size() > mostPictures) values.resize(mostPictures);
    request.pictures = std::move(values);
    return request;
}

// One picture is the normal look, not the resting one. Two fill rest and normal, three or more
// fill all the slots, and zero gives an empty list.
std::vector<CustomSlot> CharacterMaker::slots(std::size_t count) {
    if (count == 1) return {CustomSlot::normal};
    const std::vector<CustomSlot> all{CustomSlot::rest, CustomSlot::normal, CustomSlot::busy};
    return {all.begin(), all.begin() + static_cast<std::ptrdiff_t>(std::min(count, all.size()))};
}

std::optional<fs::path> CharacterMaker::findProgram(std::string_view name, const std::optional<std::string>& chosen,
                                                    std::string_view searchPath) {
    // A chosen path is final: when it fails, the search path is not tried. A relative one is taken
    // from the current folder.
    if (chosen) {
        std::error_code error;
        const auto path = fs::weakly_canonical(fs::absolute(*chosen, error), error);
        if (error || !isExecutableFile(path)) return std::nullopt;
        return path;
    }
    // A name with a slash is refused because joining an absolute name to a folder would discard
    // the folder.
    if (name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
    while (!searchPath.empty()) {
        const auto colon = searchPath.find(':');
        // Without a colon the count is npos, which takes the rest of the text. In
        // "/usr/bin:bin::/opt/bin" only the first and last entries are searched, as an empty entry
        // is not absolute either.
        const fs::path folder{std::string(searchPath.substr(0, colon))};
        searchPath = colon == std::string_view::npos ? std::string_view{} : searchPath.substr(colon + 1);
        // A relative entry would make the program depend on the folder we were started in.
        if (!folder.is_absolute()) continue;
        const auto candidate = folder / std::string(name);
        if (isExecutableFile(candidate)) return candidate;
    }
    return std::nullopt;
}

// Accepts a lone normal picture or the full set, and returns the set in the order slots(3) uses.
// Anything else throws, since a shorter list would put pictures into the wrong slots.
std::vector<fs::path> CharacterMaker::drawnPictures(const std::map<CustomSlot, fs::path>& written) {
    if (written.size() == 1 && written.contains(CustomSlot::normal)) return {written.at(CustomSlot::normal)};
    if (written.size() == 3) return {written.at(CustomSlot::rest), written.at(CustomSlot::normal), written.at(CustomSlot::busy)};
    throw tessel::ArtFailure(tessel::L("AI 그림이 일부만 와서 칸을 맞출 수 없어요. 다시 해 주세요."));
}

void CharacterMaker::writeClaudeArt(const tessel::FrameArt& art, const fs::path& folder) {
    platform::files::writeFileAtomically(folder / "frames.json", art.json(), 0644);
    writePNG(SpritePreview::sheet(art.nativeFrames(false)), folder / "sheet.png");
    SpritePreview::FrameRows large;
    for (const auto& pose : art.nativeFrames(false)) {
        auto& row = large.emplace_back();
        for (const auto& frame : pose) row.push_back(doubled(frame));
    }
    const std::pair<const char*, tessel::RGBColor> bars[] = {{"light", {0xEC, 0xEC, 0xEC}}, {"dark", {0x2A, 0x2A, 0x2A}}};
    for (const auto& [bar, color] : bars) {
        for (const int scale : {1, 2}) {
            writePNG(SpritePreview::poseStrip(large, color, scale),
                     folder / ("menubar-" + std::string(bar) + "@" + std::to_string(scale) + "x.png"));
        }
    }
}

std::string CharacterMaker::chatGPTProgressLine(int picture, int count) {
    return "내 ChatGPT가 그리는 중… (" + std::to_string(picture) + "/" + std::to_string(count) + ")";
}

std::string CharacterMaker::chatGPTFinishLine(int pictures, double seconds) {
    return formatted("AI 그림 %d장, %.1f초 · 이 맥의 ChatGPT", {pictures, seconds});
}

std::string CharacterMaker::missingPictureLine(CustomSlot slot) { return slotLabel(slot) + " 그림이 오지 않았어요"; }

// Step 1 is worded as drawing and later steps as refining, so step 2 of 3 ends in "(2/3 다듬기)".
std::string CharacterMaker::claudeProgressLine(int step, int steps) {
    return "내 Claude가 그리는 중… (" + std::to_string(step) + "/" + std::to_string(steps) + " " +
           (step == 1 ? "그리기" : "다듬기") + ")";
}

std::string CharacterMaker::claudeFinishLine(const tessel::FrameArt& art, double seconds) {
    std::string counts;
    // Goes through the poses in enum order and writes 0 for a missing one, so each number keeps
    // its place: 2, none and 4 frames read "2/0/4".
    for (const auto pose : tessel::EnumCases<tessel::DogPose>::values) {
        const auto found = art.poses.find(std::string(tessel::FrameArt::key(pose)));
        if (!counts.empty()) counts += "/";
        counts += std::to_string(found == art.poses.end() ? 0 : found->second.size());
    }
    return formatted("Claude 그림 색 %d개, 동작별 %@장, %.1f초", {static_cast<int>(art.palette.size()), counts, seconds});
}

}  // namespace kettlemoor
