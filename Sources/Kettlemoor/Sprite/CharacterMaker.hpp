#pragma once

#include <array>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/main/Arguments.hpp"
#include "TesselCore/FrameArt.hpp"

namespace kettlemoor {

// The three picture slots of a character made from pictures, in this order.
enum class CustomSlot { rest, normal, busy };

// The file-name form ("rest", "normal", "busy") and the user's label of a slot.
std::string_view slotName(CustomSlot slot);
std::string slotLabel(CustomSlot slot);

// The command-line side of making a character from pictures (--make-character and its ChatGPT
// and Claude forms): which pictures go to which slot, which AI program runs, the files written
// into the folder and the lines printed. Nothing is added to the user's characters.
struct CharacterMaker {
    CharacterMaker() = delete;

    // What the command line asks for: the folder, one to three pictures and, for the AI forms,
    // the program's path when "--codex" or "--claude" gave one.
    struct Request {
        std::filesystem::path folder;
        std::vector<std::string> pictures;
        std::optional<std::string> program;
    };

    // The arguments after the option: the folder, then the pictures (at most three; more are
    // ignored). The first programOption followed by a value is taken out with that value; one
    // given last counts as a picture. Nothing without a folder and a picture.
    static std::optional<Request> request(const Arguments& arguments, std::string_view option,
                                          std::optional<std::string_view> programOption = std::nullopt);

    // The slots of n pictures: one picture is normal; two are rest and normal; three all three.
    static std::vector<CustomSlot> slots(std::size_t count);

    // The program to run, as an absolute path to an executable regular file: the chosen path
    // when given, else the first `name` in the absolute folders of searchPath (a PATH value;
    // empty and relative entries are skipped). Nothing when there is none.
    static std::optional<std::filesystem::path> findProgram(std::string_view name, const std::optional<std::string>& chosen,
                                                            std::string_view searchPath);

    // The pictures ChatGPT drew, by slot, as files already written: the paths the making runs on
    // (normal alone, or all three in slot order). Throws ArtFailure for any other set.
    static std::vector<std::filesystem::path> drawnPictures(const std::map<CustomSlot, std::filesystem::path>& written);

    // Claude's art into the folder: "frames.json", "sheet.png" of its 34 x 20 frames and the
    // four menu-bar strips of its doubled frames.
    static void writeClaudeArt(const tessel::FrameArt& art, const std::filesystem::path& folder);

    // The printed lines.
    static std::string chatGPTProgressLine(int picture, int count);
    static std::string chatGPTFinishLine(int pictures, double seconds);
    static std::string missingPictureLine(CustomSlot slot);
    static std::string claudeProgressLine(int step, int steps);
    static std::string claudeFinishLine(const tessel::FrameArt& art, double seconds);
};

}  // namespace kettlemoor
