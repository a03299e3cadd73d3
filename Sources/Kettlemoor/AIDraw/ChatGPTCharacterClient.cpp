/*
 * Turns a user's photos into character pictures by running the Codex program as a child process,
 * one run per picture. draw finds the program, checks its login through status, works out which
 * slots to draw and calls drawOne for them in turn. drawOne writes the photo into a work folder,
 * starts the program there and loads the PNG it left. Failures travel as tessel::ArtFailure, and
 * their text decides whether draw goes on to the next slot. The methods that draw are const, so
 * nothing is carried over from one call to the next.
 */
#include "Kettlemoor/AIDraw/ChatGPTCharacterClient.hpp"

#include <cstdlib>
#include <set>

#include "Kettlemoor/AIDraw/AICharacter.hpp"
#include "Kettlemoor/AIDraw/AIProgram.hpp"
#include "Kettlemoor/AIDraw/ChildEnvironment.hpp"
#include "Kettlemoor/Sprite/Making/CustomSprite.hpp"
#include "Platform/Files.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Files/ResourcePath.hpp"

extern char** environ;

namespace kettlemoor {
namespace {

namespace fs = std::filesystem;

// Pictures Codex writes are a few megabytes; anything far larger is not one of them.
constexpr std::size_t mostPictureBytes = 64 * 1024 * 1024;
constexpr int sentPixels = 512;
constexpr int readPixels = 2048;

}  // namespace

// Also serves as a marker: draw compares failure texts with this one, so drawOne must throw
// exactly this string for a run that merely gave no picture. It is looked up once, on the first
// call.
const std::string& ChatGPTCharacterClient::noPicture() {
    static const std::string text = tessel::L("ChatGPT가 그림을 만들지 못했어요. 사진을 다시 넣으면 다시 그려요.");
    return text;
}

ChatGPTCharacterClient ChatGPTCharacterClient::standard(std::optional<std::string> codex) {
    Environment environment;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string_view text(*entry);
        const auto equals = text.find('=');
        // Splits at the first '=' only, so "A=b=c" becomes A with the value "b=c". Entries without
        // '=' are skipped, and the first of two equal names wins.
        if (equals != std::string_view::npos) environment.emplace(text.substr(0, equals), text.substr(equals + 1));
    }
    return {std::move(codex), std::move(environment), 15, 180, bundledStyleReference()};
}

std::optional<std::string> ChatGPTCharacterClient::codexPath() const {
    return AIProgram::find("codex", codex, environment);
}

ChatGPTCharacterClient::Status ChatGPTCharacterClient::status(std::stop_token cancel) const {
    const auto path = codexPath();
    if (!path) return Status::notInstalled();
    const auto result = run({*path, "login", "status"}, childEnvironment(*path), std::nullopt, std::nullopt,
                            loginTimeout, cancel);
    // A time-out leaves the output empty, so it is answered here before parseLogin would have to
    // judge an empty text.
    if (result.timedOut) return Status::unknown();
    return parseLogin(result.out, *path);
}

ChatGPTCharacterClient::Environment ChatGPTCharacterClient::childEnvironment(const std::string& codex) const {
    return ChildEnvironment::forProgram(environment, ChildEnvironment::codex, codex);
}

std::optional<fs::path> ChatGPTCharacterClient::bundledStyleReference() {
    // Only the installed copy: a picture that merely sits in the current folder is not ours.
    std::error_code error;
    const fs::path file = tessel::resourcePath("style-ref.png");
    if (!fs::is_regular_file(file, error)) return std::nullopt;
    // Absolute because the program runs with the work folder as its current folder, where a
    // relative path would point elsewhere.
    return fs::absolute(file, error);
}

ChatGPTCharacterClient::Photos ChatGPTCharacterClient::draw(const Photos& photos, bool real, const Progress& progress,
                                                            std::stop_token cancel) const {
    if (photos.empty()) throw tessel::ArtFailure(tessel::L("그림을 한 장 이상 넣어 주세요."));
    const auto path = codexPath();
    if (!path) throw tessel::ArtFailure(*Status::notInstalled().note());
    const auto login = status(cancel);
    // Comes before the login check: a cancelled run has no output to judge, and would otherwise be
    // reported as a login problem.
    if (cancel.stop_requested()) throw AICharacterClient::Cancelled();
    if (login.kind() != Status::Kind::ready) throw tessel::ArtFailure(*login.note());

    std::optional<fs::path> style;
    std::vector<CustomSlot> slots;
    if (real) {
        for (const auto slot : tessel::EnumCases<CustomSlot>::values) {
            // Photo mode keeps the user's own pictures. With one photo given, the other two slots
            // are drawn; with all three given, the list stays empty and draw ends by throwing
            // noPicture().
            if (!photos.contains(slot)) slots.push_back(slot);
        }
    } else {
        std::error_code error;
        if (!styleReference || !fs::exists(*styleReference, error)) {
            throw tessel::ArtFailure(tessel::L("스타일 기준 그림을 찾지 못했어요. 앱을 다시 설치해 주세요."));
        }
        style = styleReference;
        slots.assign(tessel::EnumCases<CustomSlot>::values.begin(), tessel::EnumCases<CustomSlot>::values.end());
    }
    std::set<CustomSlot> filled;
    for (const auto& [slot, picture] : photos) filled.insert(slot);

    Photos drawn;
    std::optional<std::string> remembered;
    const int count = static_cast<int>(slots.size());
    for (int i = 0; i < count; ++i) {
        if (cancel.stop_requested()) throw AICharacterClient::Cancelled();
        if (progress) progress(i + 1, count);
        const auto slot = slots[static_cast<std::size_t>(i)];
        try {
            drawn.emplace(slot, drawOne(photos.at(*sourceSlot(slot, filled)), slot, style, real, *path, cancel));
        } catch (const tessel::ArtFailure& failure) {
            if (!remembered) remembered = failure.what();
            // Only a missing picture lets the next slot be tried; a time-out or another known
            // failure ends the loop. If the first slot is drawn and the second times out, the
            // third is not started and the one drawing is returned. The remembered message, the
            // first one, is used only when nothing was drawn.
            if (failure.what() != noPicture()) break;
        }
    }
    if (drawn.empty()) throw tessel::ArtFailure(remembered.value_or(noPicture()));
    return drawn;
}

tessel::RGBAImage ChatGPTCharacterClient::drawOne(const tessel::RGBAImage& picture, CustomSlot slot,
                                                  const std::optional<fs::path>& style, bool real,
                                                  const std::string& codex, std::stop_token cancel) const {
    const WorkFolder folder("marlo-chatgpt-");
    const std::string name(rawValue(slot));
    const fs::path input = folder.path() / ("photo-" + name + ".jpg");
    const fs::path output = folder.path() / ("out-" + name + ".png");
    const fs::path lastMessage = folder.path() / "last-message.txt";

    const auto bytes = AICharacterClient::jpeg(picture, sentPixels);
    if (!bytes) throw tessel::ArtFailure(tessel::L("사진을 준비하지 못했어요. 다른 사진으로 해 보세요."));
    folder.write(input.filename().string(), *bytes);

    std::vector<fs::path> images;
    if (style) images.push_back(*style);
    images.push_back(input);
    std::vector<std::string> command{codex};
    for (auto& argument : arguments(folder.path(), lastMessage, images)) command.push_back(std::move(argument));
    const auto text = real ? realInstruction(slot, output) : instruction(slot, output);

    const auto result = run(command, childEnvironment(codex), folder.path(), text, timeout, cancel);
    // Checked before the result, since a stopped run also comes back with status -1 and would look
    // like a failed drawing.
    if (cancel.stop_requested()) throw AICharacterClient::Cancelled();
    if (result.timedOut) throw tessel::ArtFailure(tessel::L("ChatGPT가 너무 오래 걸려요. 잠시 뒤 다시 해 주세요."));
    if (result.status == 0) {
        try {
            // Written by the AI program: read as the file it claims to be, never through a link.
            const auto png = platform::files::readFileNoFollow(output, mostPictureBytes);
            if (auto image = CustomSprite::load(std::vector<std::uint8_t>(png.begin(), png.end()), readPixels)) {
                return std::move(*image);
            }
        } catch (const platform::files::FileError&) {
        }
    }
    // Reached on a non-zero exit, an unreadable or oversized file, or one that does not load as a
    // picture. What Codex printed gives the message if it says something known.
    throw failure(result.out).value_or(tessel::ArtFailure(noPicture()));
}

}  // namespace kettlemoor
