/*
 * Runs the command-line modes that turn one to three pictures into a character's sheets and menu
 * bar strips. Each mode goes through runMode(), which parses the arguments, runs the mode's body
 * in the folder and tidies up after a failure. Photos go straight to makeCharacter(). The ChatGPT
 * mode first has pictures drawn, saves them and feeds those files to the same makeCharacter(),
 * while the Claude mode gets finished frames and just writes them. Paths and slots are matched by
 * position throughout, so slots(), drawnPictures() and makeCharacter() must agree on the order.
 */
#include "Kettlemoor/AIDraw/CharacterMaker.hpp"

#include <unistd.h>

#include <chrono>
#include <memory>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>

#include "Kettlemoor/AIDraw/AICharacter.hpp"
#include "Kettlemoor/AIDraw/MakingFolder.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacterStore.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Services/Commands/FolderMode.hpp"
#include "Kettlemoor/Sprite/Making/CustomSprite.hpp"
#include "Kettlemoor/Sprite/Making/HeadBox.hpp"
#include "Kettlemoor/Sprite/Looks/PreviewBoard.hpp"
#include "Kettlemoor/Sprite/Looks/SpritePreview.hpp"
#include "Platform/ChildRuns.hpp"
#include "Platform/Files.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Platform/StopOnSignals.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

namespace fs = std::filesystem;

// One for each slot that slots() can give; request() drops the paths after the third.
constexpr std::size_t mostPictures = 3;

constexpr int loadPixels = 2048;
constexpr int bodyHeight = 34;
constexpr double cropMargin = 0.12;

using Clock = std::chrono::steady_clock;

// The steady clock keeps the times right when the system's clock is set during a run.
double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// std::endl flushes, so a progress line shows at once even when the output goes to a pipe.
void printLine(std::ostream& out, const std::string& line) { out << line << std::endl; }

// The picture at path, upright, at most 2,048 pixels on its longer side.
tessel::RGBAImage loaded(const std::string& path) {
    auto image = CustomSprite::load(fs::path(path), loadPixels);
    if (!image) throw std::runtime_error(tessel::L("그림 파일이 아니거나 손상돼서 열 수 없어요: %@", path));
    return std::move(*image);
}

// Counts the distinct colours of the pixels that show. The four channels are packed into one
// number, so opaque red (255, 0, 0, 255) becomes 0xFF0000FF, and the same red at another alpha
// counts as a second colour.
std::size_t colourCount(const Bitmap& bitmap) {
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i + 3 < bitmap.px.size(); i += 4) {
        // A fully clear pixel may hold any colour bytes, which nobody sees.
        if (bitmap.px[i + 3] == 0) continue;
        colours.insert(static_cast<std::uint32_t>(bitmap.px[i]) << 24 | static_cast<std::uint32_t>(bitmap.px[i + 1]) << 16 |
                       static_cast<std::uint32_t>(bitmap.px[i + 2]) << 8 | bitmap.px[i + 3]);
    }
    return colours.size();
}

// The photos as the AI programs get them: each cropped around its subject when one is found.
std::map<CustomSlot, tessel::RGBAImage> preparedPhotos(const std::vector<std::string>& paths) {
    std::map<CustomSlot, tessel::RGBAImage> photos;
    const auto slots = CharacterMaker::slots(paths.size());
    for (std::size_t i = 0; i < slots.size(); ++i) {
        auto image = loaded(paths[i]);
        // A photo without a clear subject is no failure here: it goes to the AI program uncropped.
        if (const auto cutout = CustomSprite::checkedCutout(image, true, false)) {
            image = CustomSprite::crop(image, cutout->box, cropMargin);
        }
        photos.emplace(slots[i], std::move(image));
    }
    return photos;
}

void writeSheetAndStrips(const SpritePreview::FrameRows& frames, const fs::path& folder, std::string_view variant,
                         bool withSheet) {
    if (withSheet) writePNG(SpritePreview::sheet(frames), folder / ("sheet" + std::string(variant) + ".png"));
    const std::pair<const char*, tessel::RGBColor> bars[] = {{"light", {0xEC, 0xEC, 0xEC}}, {"dark", {0x2A, 0x2A, 0x2A}}};
    for (const auto& [bar, color] : bars) {
        for (const int scale : {1, 2}) {
            writePNG(SpritePreview::poseStrip(frames, color, scale),
                     folder / ("menubar" + std::string(variant) + "-" + bar + "@" + std::to_string(scale) + "x.png"));
        }
    }
}

// The folders the folder runner is to make for folder: those missing, the deepest first.
std::vector<fs::path> missingFolders(const std::vector<std::string>& values) {
    std::vector<fs::path> missing;
    if (values.empty()) return missing;
    std::error_code error;
    // Walks up from the folder and stops at the first one that exists or at the root. When /a
    // exists and /a/b/c is asked for, the result is /a/b/c, then /a/b.
    for (fs::path at = fs::absolute(values.front(), error).lexically_normal(); !error && at.has_relative_path();
         at = at.parent_path()) {
        std::error_code missingToo;  // a path that is not there is an error here as well
        // The link itself is looked at, not its target, so a link that leads nowhere still counts
        // as there.
        if (fs::exists(fs::symlink_status(at, missingToo))) break;
        missing.push_back(at);
    }
    return missing;
}

// A make-character mode: the shared folder runner around body. Without a folder the runner gives
// its usage line; with a folder but no picture the mode gives its own. A run that fails leaves no
// folder it made empty.
template <class Body>
int runMode(const Arguments& arguments, std::string_view option, std::optional<std::string_view> programOption,
            std::string_view usage, std::ostream& err, Body body) {
    // body reads *request without a test. That holds because a folder without pictures returns
    // just below, and without a folder the runner does not come to body.
    const auto request = CharacterMaker::request(arguments, option, programOption);
    if (!request && !arguments.valuesAfter(option).empty()) {
        err << usage;
        return 2;
    }
    // Must be listed before the runner makes the folders, or none would be missing any more.
    const auto missing = missingFolders(arguments.valuesAfter(option));
    // An AI program stops with its mode, whichever way the mode is told to end.
    std::optional<platform::StopOnSignals> stopping;
    if (programOption) stopping.emplace();
    const int status = runInFolder(option, arguments, err, [] {}, [&](const fs::path& folder) {
        try {
            body(*request, folder);
        } catch (const AICharacterClient::Cancelled&) {
            // told to end: the status says so
        }
    });
    // A cancelled drawing ends body normally, so the runner's status alone would not tell that a
    // signal ended the run.
    const int ended = stopping ? stopping->status(status) : status;
    if (ended != 0) {
        for (const auto& folder : missing) {
            // rmdir() removes empty folders only. Once one stays, its parents hold it and cannot
            // be empty either, so the walk ends there.
            if (::rmdir(folder.c_str()) != 0) break;  // not empty: it holds what the run wrote
        }
    }
    return ended;
}

// The user's settings as they stand, copied: the writes a settings model makes when it is made
// go to the copy, and a making from the command line writes nothing of the user's.
std::shared_ptr<platform::SettingsStore> copyOfUsersSettings() {
    const auto stored = AppDefaults::store();
    platform::SettingsValue::Dictionary contents;
    for (const auto& key : stored->keys()) {
        // A key whose value cannot be read is left out of the copy.
        if (auto value = stored->value(key)) contents.emplace(key, std::move(*value));
    }
    return std::make_shared<platform::MemorySettingsStore>(std::move(contents));
}

// Lets callers list the values in braces. The span points into that list, which lives until the
// call has returned.
std::string formatted(std::string_view format, std::initializer_list<tessel::LocalizedValue> values) {
    return tessel::localization::format(format, std::span(values.begin(), values.size()));
}

}  // namespace

// Splits the values after the option into the folder, the program's path and the pictures. With
// --codex as the program option, the values "out a.png --codex /opt/codex b.png" give the folder
// out, the program /opt/codex and the pictures a.png and b.png. None comes back when no folder or
// no picture is left.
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
            // The option and its path both go, so neither is taken for a picture. This comes
            // before the cut to three, where the pair would otherwise use up the places of
            // pictures.
            values.erase(values.begin() + static_cast<std::ptrdiff_t>(i), values.begin() + static_cast<std::ptrdiff_t>(i + 2));
            break;
        }
    }
    if (values.empty()) return std::nullopt;
    if (values.size() > mostPictures) values.resize(mostPictures);
    request.pictures = std::move(values);
    return request;
}

// A single picture is the normal one; otherwise the slots fill from rest onwards. Two give rest
// and normal, and five still give three slots, so the result may be shorter than count.
std::vector<CustomSlot> CharacterMaker::slots(std::size_t count) {
    if (count == 1) return {CustomSlot::normal};
    const std::vector<CustomSlot> all{CustomSlot::rest, CustomSlot::normal, CustomSlot::busy};
    return {all.begin(), all.begin() + static_cast<std::ptrdiff_t>(std::min(count, all.size()))};
}

// Accepts the normal picture alone or all three, and throws for any other set. The order returned
// must be that of slots() for the same count, because makeCharacter() gets bare paths and assigns
// the slots again by position.
std::vector<fs::path> CharacterMaker::drawnPictures(const std::map<CustomSlot, fs::path>& written) {
    if (written.size() == 1 && written.contains(CustomSlot::normal)) return {written.at(CustomSlot::normal)};
    if (written.size() == 3) return {written.at(CustomSlot::rest), written.at(CustomSlot::normal), written.at(CustomSlot::busy)};
    throw tessel::ArtFailure(tessel::L("AI 그림이 일부만 와서 칸을 맞출 수 없어요. 다시 해 주세요."));
}

void CharacterMaker::writeClaudeArt(const tessel::FrameArt& art, const fs::path& folder) {
    platform::files::writeFileAtomically(folder / "frames.json", art.json(), 0644);
    writePNG(SpritePreview::sheet(art.nativeFrames(false)), folder / "sheet.png");
    // No sheet here: with an empty variant it would be named sheet.png too and replace the one
    // just written.
    writeSheetAndStrips(art.frames(false), folder, "", false);
}

// Takes no program option, so runMode() sets up no signal handling for this mode.
int CharacterMaker::runPhotos(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    return runMode(arguments, "--make-character", std::nullopt,
                   "사용법: Kettlemoor --make-character <폴더> <쉴 때> [평소] [바쁠 때] (하나면 평소)\n", err,
                   [&](const Request& request, const fs::path& folder) {
                       // Made beside the folder and swapped in whole: however the run ends, the
                       // folder never holds an earlier result mixed with this one.
                       MakingFolder making(folder);
                       try {
                           makeCharacter(request.pictures, making.path(), false, out);
                       } catch (...) {
                           making.commit();  // a failure leaves the files already written
                           throw;
                       }
                       making.commit();
                   });
}

// Works in the folder itself, so pictures that were drawn stay there when a later step fails. A
// path given with --codex reaches the client through request.program.
int CharacterMaker::runChatGPT(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    return runMode(arguments, "--make-character-chatgpt", "--codex",
                   "사용법: Kettlemoor --make-character-chatgpt <폴더> <쉴 때> [평소] [바쁠 때] [--codex <경로>] (하나면 평소)\n",
                   err, [&](const Request& request, const fs::path& folder) {
                       makeCharacterAI(request.pictures, folder, ChatGPTCharacterClient::standard(request.program), out);
                   });
}

int CharacterMaker::runClaude(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    return runMode(arguments, "--make-character-claude", "--claude",
                   "사용법: Kettlemoor --make-character-claude <폴더> <쉴 때> [평소] [바쁠 때] [--claude <경로>] (하나면 평소)\n",
                   err, [&](const Request& request, const fs::path& folder) {
                       const CustomCharacterStore noCharacters;
                       // The client is set up from a copy of the user's settings, so the choices
                       // made in the app hold here while nothing is written back to them.
                       const AppSettings settings(copyOfUsersSettings(), noCharacters, std::nullopt);
                       auto client = ClaudeCharacterClient::current(settings);
                       // Exactly "1" turns this on; with any other value, or none, the client
                       // keeps what the settings gave it.
                       if (const char* own = std::getenv("MARLO_CLAUDE_CLI_LOGIN"); own && std::string_view(own) == "1") {
                           client.useCLILogin = true;
                       }
                       // Comes after the settings, so a path on the command line wins over the one
                       // chosen there.
                       if (request.program) client.claude = request.program;
                       makeCharacterClaude(request.pictures, folder, client, out);
                   });
}

// Turns each picture into a cutout, then a small bitmap, and builds the frames from all bitmaps
// together. It needs at least one path, as order.front() is read after the loop; request() and
// drawnPictures() both see to that. aiArt tells the cutout and the reduction that the pictures
// were drawn rather than photographed.
void CharacterMaker::makeCharacter(const std::vector<std::string>& paths, const fs::path& folder, bool aiArt,
                                   std::ostream& out) {
    const auto order = slots(paths.size());
    const bool photos = !aiArt;
    std::map<CustomSlot, Bitmap> bitmaps;
    bool firstLooksOut = false;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const auto slot = order[i];
        const auto start = Clock::now();
        const auto image = loaded(paths[i]);
        const auto cutout = CustomSprite::checkedCutout(image, photos, aiArt);
        // One picture without a subject ends the whole making; the cutouts of earlier pictures are
        // written by then.
        if (!cutout) throw std::runtime_error(tessel::L("그림에서 주인공을 찾지 못했어요: %@", paths[i]));
        if (cutout->unclear) {
            printLine(out, "경고: 주인공이 잘 안 보여요 (마스크가 화면 대부분이거나 테두리 세 곳 이상에 닿음)");
        }
        writePNG(cutout->image, folder / ("cutout-" + std::string(rawValue(slot)) + ".png"));
        // Looked at in the full cutout of the first picture alone, the same picture whose bitmap
        // decides the turning below.
        if (i == 0) firstLooksOut = CustomSprite::facesTheViewer(cutout->image);
        // The reference stays good while later slots are added, since a std::map does not move its
        // entries.
        const auto& bitmap = bitmaps.insert_or_assign(slot, CustomSprite::base(cutout->image, photos, bodyHeight)).first->second;

        PictureFacts facts{image.width, image.height, cutout->image.width, cutout->image.height, {}, colourCount(bitmap),
                           CustomSprite::headBox(cutout->image, true), 0};
        if (const auto box = CustomSprite::opaqueBounds(bitmap)) {
            // Both edges belong to the box, hence the one added: columns 4 to 23 are 20 wide. An
            // empty bitmap has no box, and the line then says so.
            facts.sprite = std::make_pair(box->maxX - box->minX + 1, box->maxY - box->minY + 1);
        }
        // Taken last, so the time covers loading, cutting out, writing the cutout and reducing.
        facts.seconds = secondsSince(start);
        printLine(out, pictureLine(slot, paths[i], facts));
    }

    const auto first = bitmaps.find(order.front());
    // A figure whose face looks out of the picture is not turned, however its silhouette leans.
    const bool flip = first != bitmaps.end() && !firstLooksOut && CustomSprite::facesLeft(first->second);
    if (flip) printLine(out, "왼쪽을 보는 것 같아 좌우를 뒤집었어요");
    // Two rounds, without and with the rim, leave two sheets and eight strips. The one flip holds
    // for all slots, so the poses do not face different ways.
    for (const bool rim : {false, true}) {
        writeSheetAndStrips(CustomSprite::frames(bitmaps, rim, flip, 1), folder, rim ? "-rim" : "", true);
    }
}

void CharacterMaker::makeCharacterAI(const std::vector<std::string>& paths, const fs::path& folder,
                                     const ChatGPTCharacterClient& chatGPT, std::ostream& out) {
    // Two drawn pictures cannot fill the character's slots, so two photos are refused before
    // the AI program is asked.
    if (paths.size() == 2) {
        throw tessel::ArtFailure(tessel::L("ChatGPT로 그릴 때는 사진을 한 장(평소)이나 세 장(쉴 때, 평소, 바쁠 때) 주세요"));
    }
    const auto photos = preparedPhotos(paths);
    const auto start = Clock::now();
    const auto drawn = chatGPT.draw(
        photos, false, [&](int picture, int count) { printLine(out, chatGPTProgressLine(picture, count)); },
        platform::ChildRuns::ending());
    printLine(out, chatGPTFinishLine(static_cast<int>(drawn.size()), secondsSince(start)));
    std::map<CustomSlot, fs::path> written;
    // Goes through the slots in the enum's order and reports each one that did not come. Whether
    // the rest is enough is left to drawnPictures(), which is asked after the pictures are saved.
    for (const auto slot : tessel::EnumCases<CustomSlot>::values) {
        const auto picture = drawn.find(slot);
        if (picture == drawn.end()) {
            printLine(out, missingPictureLine(slot));
            continue;
        }
        const auto file = folder / ("ai-" + std::string(rawValue(slot)) + ".png");
        writePNG(picture->second, file);
        written.emplace(slot, file);
    }
    std::vector<std::string> kept;
    for (const auto& file : drawnPictures(written)) kept.push_back(file.string());
    // The saved files are read back as if the user had given them, so drawn pictures take the same
    // steps as photos, with aiArt set.
    makeCharacter(kept, folder, true, out);
}

// Two photos are fine here, unlike for ChatGPT: the client returns finished frames, so no slots
// have to be filled from its pictures and makeCharacter() is not needed.
void CharacterMaker::makeCharacterClaude(const std::vector<std::string>& paths, const fs::path& folder,
                                         const ClaudeCharacterClient& client, std::ostream& out) {
    const auto photos = preparedPhotos(paths);
    const auto start = Clock::now();
    const auto art = client.draw(
        photos, [&](int step, int steps) { printLine(out, claudeProgressLine(step, steps)); }, platform::ChildRuns::ending());
    printLine(out, claudeFinishLine(art, secondsSince(start)));
    writeClaudeArt(art, folder);
}

std::string CharacterMaker::chatGPTProgressLine(int picture, int count) {
    return "내 ChatGPT가 그리는 중… (" + std::to_string(picture) + "/" + std::to_string(count) + ")";
}

std::string CharacterMaker::chatGPTFinishLine(int pictures, double seconds) {
    // The time is rounded to one decimal, so 12.34 seconds read 12.3.
    return formatted("AI 그림 %d장, %.1f초 · 이 컴퓨터의 ChatGPT", {pictures, seconds});
}

std::string CharacterMaker::missingPictureLine(CustomSlot slot) { return label(slot) + " 그림이 오지 않았어요"; }

// Builds the report line of one picture: its size, the cutout's, the sprite's, the colours, the
// head and the time. An empty sprite and a head that was not found get words in place of numbers.
std::string CharacterMaker::pictureLine(CustomSlot slot, const std::string& path, const PictureFacts& facts) {
    const auto size = [](auto width, auto height) { return std::to_string(width) + "x" + std::to_string(height); };
    std::string line = label(slot) + ": " + path + " " + size(facts.width, facts.height) + ", 잘라낸 " +
                       size(facts.cutWidth, facts.cutHeight) + ", 스프라이트 " +
                       (facts.sprite ? size(facts.sprite->first, facts.sprite->second) : std::string("비었음")) + ", 색 " +
                       std::to_string(facts.colours) + "개, ";
    // Added when the cutout already fits the sprite canvas; both sides must fit, and an exact fit
    // counts.
    if (facts.cutWidth <= CustomSprite::canvasWidth && facts.cutHeight <= CustomSprite::canvasHeight) {
        line += "도트 격자 복원, ";
    }
    line += "머리 ";
    if (const auto& head = facts.head) {
        // Cuts the fraction off rather than rounding, so 7.9 is shown as 7.
        const auto whole = [](double value) { return static_cast<long long>(value); };
        line += std::to_string(whole(head->x)) + "," + std::to_string(whole(head->y)) + " " +
                size(whole(head->width), whole(head->height));
    } else {
        line += "못 찾음";
    }
    return line + ", " + formatted("%.2f초", {facts.seconds});
}

std::string CharacterMaker::claudeProgressLine(int step, int steps) {
    return "내 Claude가 그리는 중… (" + std::to_string(step) + "/" + std::to_string(steps) + " " +
           (step == 1 ? "그리기" : "다듬기") + ")";
}

std::string CharacterMaker::claudeFinishLine(const tessel::FrameArt& art, double seconds) {
    std::string counts;
    for (const auto pose : tessel::EnumCases<tessel::DogPose>::values) {
        // A pose the art lacks counts as 0 and keeps its place, so a number's position tells its
        // pose: 4 frames, none and 2 read "4/0/2".
        const auto found = art.poses.find(std::string(tessel::FrameArt::key(pose)));
        if (!counts.empty()) counts += "/";
        counts += std::to_string(found == art.poses.end() ? 0 : found->second.size());
    }
    return formatted("Claude 그림 색 %d개, 동작별 %@장, %.1f초", {static_cast<int>(art.palette.size()), counts, seconds});
}

}  // namespace kettlemoor
