#pragma once

#include <array>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/AIDraw/ChatGPTCharacterClient.hpp"
#include "Kettlemoor/AIDraw/ClaudeCharacterClient.hpp"
#include "Kettlemoor/Sprite/Custom/CustomSlot.hpp"
#include "Kettlemoor/Services/Commands/Arguments.hpp"
#include "TesselCore/FrameArt.hpp"

namespace kettlemoor {

// The command-line side of making a character from pictures (--make-character and its ChatGPT
// and Claude forms): which pictures go to which slot, which AI program runs, the files written
// into the folder and the lines printed. Nothing is added to the user's characters.
struct CharacterMaker {
    CharacterMaker() = delete;

    // The three modes: the usage line and status 2 without a folder and a picture, else the
    // folder runner's status. Progress and picture lines go to out.
    static int runPhotos(const Arguments& arguments, std::ostream& out, std::ostream& err);
    static int runChatGPT(const Arguments& arguments, std::ostream& out, std::ostream& err);
    static int runClaude(const Arguments& arguments, std::ostream& out, std::ostream& err);

    // The making itself; each throws the first failure, leaving the files already written.
    // From one to three pictures (aiArt: drawings on magenta, not photos).
    static void makeCharacter(const std::vector<std::string>& paths, const std::filesystem::path& folder, bool aiArt,
                              std::ostream& out);
    // ChatGPT draws the photos, then the making runs on its drawings.
    static void makeCharacterAI(const std::vector<std::string>& paths, const std::filesystem::path& folder,
                                const ChatGPTCharacterClient& chatGPT, std::ostream& out);
    // Claude draws the whole character as pixel art, used as drawn.
    static void makeCharacterClaude(const std::vector<std::string>& paths, const std::filesystem::path& folder,
                                    const ClaudeCharacterClient& client, std::ostream& out);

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

    // The pictures ChatGPT drew, by slot, as files already written: the paths the making runs on
    // (normal alone, or all three in slot order). Throws ArtFailure for any other set.
    static std::vector<std::filesystem::path> drawnPictures(const std::map<CustomSlot, std::filesystem::path>& written);

    // Claude's art into the folder: "frames.json", "sheet.png" of its 34 x 20 frames and the
    // four menu-bar strips of its doubled frames.
    static void writeClaudeArt(const tessel::FrameArt& art, const std::filesystem::path& folder);

    // What the picture line tells of one slot's picture.
    struct PictureFacts {
        int width = 0, height = 0;        // as loaded, after the 2,048-pixel limit
        int cutWidth = 0, cutHeight = 0;  // the cut-out
        std::optional<std::pair<int, int>> sprite;  // the visible box of the pixel body
        std::size_t colours = 0;
        std::optional<desktop::Rect> head;
        double seconds = 0;
    };

    // The printed lines.
    static std::string pictureLine(CustomSlot slot, const std::string& path, const PictureFacts& facts);
    static std::string chatGPTProgressLine(int picture, int count);
    static std::string chatGPTFinishLine(int pictures, double seconds);
    static std::string missingPictureLine(CustomSlot slot);
    static std::string claudeProgressLine(int step, int steps);
    static std::string claudeFinishLine(const tessel::FrameArt& art, double seconds);
};

}  // namespace kettlemoor
