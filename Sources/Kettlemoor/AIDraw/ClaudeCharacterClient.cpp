/*
 * Has Claude Code draw a character from photos and reads the result back from the frames.json it
 * leaves in a work folder. draw checks its preconditions, puts the style picture and photos in the
 * folder, asks the program for its help text and then runs it with the drawing prompt. With refine
 * on, the first frames are rendered to sheet.png and a second run may improve them. The child
 * processes go through ChatGPTCharacterClient::run, and pickup turns each drawing run into frames
 * or an ArtFailure.
 */
#include "Kettlemoor/AIDraw/ClaudeCharacterClient.hpp"

#include <cerrno>
#include <system_error>
#include <utility>

#include "Kettlemoor/AIDraw/AICharacter.hpp"
#include "Kettlemoor/AIDraw/AIProgram.hpp"
#include "Kettlemoor/AIDraw/ChatGPTCharacterClient.hpp"
#include "Kettlemoor/AIDraw/ChildEnvironment.hpp"
#include "Kettlemoor/AIDraw/ClaudeToken.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/PetSheets/PetSheet.hpp"
#include "Kettlemoor/Sprite/Looks/SpritePreview.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Files/SafeFile.hpp"

namespace kettlemoor {
namespace {

namespace fs = std::filesystem;

// frames.json is about 10 KB; a file past this is not read at all.
constexpr std::size_t mostFramesBytes = 262'144;
constexpr int photoPixels = 512;

[[noreturn]] void fail(std::string_view message) { throw tessel::ArtFailure(tessel::L(message)); }

void throwIfCancelled(const std::stop_token& cancel) {
    if (cancel.stop_requested()) throw AICharacterClient::Cancelled();
}

// The frames Claude Code wrote; what it printed explains a missing or broken file.
tessel::FrameArt pickup(const fs::path& folder, std::string_view output, bool token) {
    std::string data;
    try {
        data = tessel::readFileNoFollow((folder / "frames.json").string(), mostFramesBytes);
    } catch (const tessel::FileError&) {
        // A cause recognised in the printed output says more than the missing file, so it takes
        // precedence over the general message.
        if (auto known = ClaudeCharacterClient::failure(output, token)) throw *known;
        throw tessel::ArtFailure(ClaudeCharacterClient::noFrames());
    }
    try {
        return tessel::FrameArt::parse(data);
    } catch (const tessel::ArtFailure&) {
        // Here the fallback is the parser's own error, which tells what is wrong with the frames.
        if (auto known = ClaudeCharacterClient::failure(output, token)) throw *known;
        throw;
    }
}

}  // namespace

// The text is translated once, at the first call, and the reference stays valid until the program
// ends. The two functions below work the same way.
const std::string& ClaudeCharacterClient::noFrames() {
    static const std::string text =
        tessel::L("Claude가 그림(frames.json)을 만들지 못했어요. 다시 해 보거나 다른 방법을 골라 주세요.");
    return text;
}

const std::string& ClaudeCharacterClient::tooSlow() {
    static const std::string text = tessel::L("Claude가 너무 오래 걸려요. 잠시 뒤 다시 해 주세요.");
    return text;
}

const std::string& ClaudeCharacterClient::noSafeMode() {
    static const std::string text = tessel::L("이 Claude Code 버전은 안전 모드를 지원하지 않아요. 업데이트해 주세요.");
    return text;
}

// Takes the environment and style picture from the standard ChatGPT client, so both use the same
// ones. No token is set here; the keychain flag leaves loading it to draw.
ClaudeCharacterClient ClaudeCharacterClient::current(const AppSettings& settings) {
    const auto codex = ChatGPTCharacterClient::standard();
    ClaudeCharacterClient client;
    client.environment = codex.environment;
    client.keychain = true;
    client.useCLILogin = settings.claudeUseCLILogin.get();
    client.refine = settings.claudeRefine.get();
    client.versionTimeout = 15;
    client.timeout = 600;
    client.maxTurns = 8;
    client.styleReference = codex.styleReference;
    return client;
}

std::optional<std::string> ClaudeCharacterClient::claudePath() const {
    return AIProgram::find("claude", claude, environment);
}

// The token's variable is not on the allow-lists, so one inherited from this program's environment
// does not reach the child; it is set here just when this client holds a token.
ClaudeCharacterClient::Environment ClaudeCharacterClient::childEnvironment(const std::string& claudePath) const {
    Environment child = ChildEnvironment::forProgram(environment, ChildEnvironment::claude, claudePath);
    if (token) child["CLAUDE_CODE_OAUTH_TOKEN"] = *token;
    return child;
}

tessel::FrameArt ClaudeCharacterClient::draw(const Photos& photos, const Progress& progress, std::stop_token cancel) const {
    // Loads the token as late as the drawing itself. draw is const, so it works on a copy, whose
    // cleared flag ends the recursion after one step. A token already set is kept.
    if (keychain) {
        ClaudeCharacterClient unlocked = *this;
        unlocked.keychain = false;
        if (!unlocked.token) unlocked.token = ClaudeToken::load(ClaudeToken::service);
        return unlocked.draw(photos, progress, std::move(cancel));
    }
    if (photos.empty()) fail("그림을 한 장 이상 넣어 주세요.");
    const auto program = claudePath();
    if (!program) fail("이 컴퓨터에 Claude Code가 없어요. Claude Code를 설치하면 쓸 수 있어요.");
    if (!token && !useCLILogin) fail("설정 > Claude 연결에서 개인 토큰을 넣거나 이 컴퓨터의 Claude Code 로그인 사용을 켜 주세요.");
    // With an error code, exists answers false instead of throwing, so an unreadable path gets the
    // same message as a missing picture.
    std::error_code unreadable;
    if (!styleReference || !fs::exists(*styleReference, unreadable)) fail("스타일 기준 그림을 찾지 못했어요. 앱을 다시 설치해 주세요.");

    const WorkFolder work("marlo-claude-");
    fs::copy_file(*styleReference, work.path() / "style-ref.png");
    std::vector<std::string> names;
    // Goes in the enum's order and skips slots without a photo. The names collected here go into
    // both prompts, so they have to be the names the files are written under.
    for (const CustomSlot slot : tessel::EnumCases<CustomSlot>::values) {
        const auto photo = photos.find(slot);
        if (photo == photos.end()) continue;
        const auto jpeg = AICharacterClient::jpeg(photo->second, photoPixels);
        if (!jpeg) fail("사진을 준비하지 못했어요. 다른 사진으로 해 보세요.");
        names.push_back("photo-" + std::string(rawValue(slot)) + ".jpg");
        work.write(names.back(), *jpeg);
    }
    const auto env = childEnvironment(*program);
    const auto run = [&](const std::vector<std::string>& command, const std::optional<fs::path>& folder,
                         const std::optional<std::string>& input, double limit) {
        // A cancelled run comes back with timedOut set, just like a slow one. Checking the stop
        // token before returning keeps a cancellation from being reported as a timeout by the
        // tests further down.
        auto result = ChatGPTCharacterClient::run(command, env, folder, input, limit, cancel, *clock);
        throwIfCancelled(cancel);
        return result;
    };

    // A trial run that also shows which options this installation knows. Its text decides whether
    // drawing may go on and is then passed to arguments.
    const auto help = run({*program, "--help"}, std::nullopt, std::nullopt, versionTimeout);
    if (help.status != 0 || help.timedOut) fail("Claude Code를 실행하지 못했어요. 다시 확인해 주세요.");
    if (help.out.find("--restricted") == std::string::npos || help.out.find("--tools") == std::string::npos) {
        throw tessel::ArtFailure(noSafeMode());
    }
    std::vector<std::string> command{*program};
    for (auto& argument : arguments(help.out, maxTurns)) command.push_back(std::move(argument));

    throwIfCancelled(cancel);
    if (progress) progress(1, refine ? 2 : 1);
    const auto first = run(command, work.path(), drawPrompt(names), timeout);
    // Nothing has been drawn yet, so a timeout is an error here; in the second run it is not.
    if (first.timedOut) throw tessel::ArtFailure(tooSlow());
    auto frames = pickup(work.path(), first.out, token.has_value());
    if (!refine) return frames;

    throwIfCancelled(cancel);
    if (progress) progress(2, 2);
    // Shows the second run its own earlier result as a picture. The frames are already in memory,
    // so they survive whatever that run does to frames.json.
    work.write("sheet.png", png(SpritePreview::sheet(frames.nativeFrames(false))));
    const auto second = run(command, work.path(), refinePrompt(names), timeout);
    // From here the first drawing is the fallback: a timeout or an ArtFailure in refining returns
    // it. If the second run leaves frames.json untouched, pickup reads the first drawing again.
    if (second.timedOut) return frames;
    try {
        return pickup(work.path(), second.out, token.has_value());
    } catch (const tessel::ArtFailure&) {
        return frames;
    }
}

// Turns an encoding error into a filesystem_error with EIO, so callers see it as a file problem.
std::string ClaudeCharacterClient::png(const tessel::RGBAImage& image) {
    try {
        return GPTPet::png(image);
    } catch (const std::runtime_error&) {
        throw fs::filesystem_error("cannot encode the picture as PNG", std::error_code(EIO, std::generic_category()));
    }
}

}  // namespace kettlemoor
