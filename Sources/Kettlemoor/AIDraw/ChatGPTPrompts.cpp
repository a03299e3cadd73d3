// What the Codex client says to Codex, and what it makes of Codex's answers.

#include <memory>

#include <unicode/locid.h>
#include <unicode/regex.h>
#include <unicode/smpdtfmt.h>
#include <unicode/unistr.h>

#include "Kettlemoor/AIDraw/ChatGPTCharacterClient.hpp"
#include "Kettlemoor/AIDraw/IcuText.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {
namespace {

using icutext::displayed;
using icutext::unicode;
using icutext::utf8;

namespace fs = std::filesystem;



// The first match of pattern in text, or none.
std::optional<icu::UnicodeString> firstMatch(std::string_view pattern, const icu::UnicodeString& text,
                                             std::uint32_t flags = 0) {
    // One status passes through every ICU call, so a pattern that does not compile gives none,
    // just like a text without a match. The matcher refers to text without copying it, while group
    // returns a string of its own that may outlive both.
    UErrorCode status = U_ZERO_ERROR;
    icu::RegexMatcher matcher(unicode(pattern), text, flags, status);
    if (U_FAILURE(status) || !matcher.find(status) || U_FAILURE(status)) return std::nullopt;
    return matcher.group(status);
}

// Swaps every match of pattern for with, which ICU reads as a template: "$1" there stands for the
// first captured group. On an ICU error the text comes back as it was, so a caller cannot tell a
// failure from no match.
icu::UnicodeString replaced(std::string_view pattern, const icu::UnicodeString& text, std::string_view with,
                            std::uint32_t flags = 0) {
    UErrorCode status = U_ZERO_ERROR;
    icu::RegexMatcher matcher(unicode(pattern), text, flags, status);
    if (U_FAILURE(status)) return text;
    const auto out = matcher.replaceAll(unicode(with), status);
    return U_SUCCESS(status) ? out : text;
}

// The words that prompt puts after "Pose: ". Both a pet and a person may be the subject, hence the
// variant in brackets.
std::string_view pose(CustomSlot slot) {
    switch (slot) {
        case CustomSlot::rest: return "lying down flat on its belly, eyes closed, facing right (a person: lying down asleep)";
        case CustomSlot::normal: return "walking to the right, one front leg forward (a person: one foot forward)";
        case CustomSlot::busy: return "running fast to the right, body stretched low (a pet: ears flying back, tongue out)";
    }
    return {};
}

// The same three poses for realPrompt, worded for a natural picture instead of pixel art. A slot
// added to the enum needs a case here and in pose, or its prompt has an empty pose.
std::string_view realPose(CustomSlot slot) {
    switch (slot) {
        case CustomSlot::rest:
            return "lying down asleep on its belly, eyes closed, head resting low (a person: lying down asleep)";
        case CustomSlot::normal:
            return "walking to the right, one front leg forward (a person: walking, one foot forward)";
        case CustomSlot::busy:
            return "running fast to the right, mid-stride, body stretched low (a pet: ears flying back, tongue out; a "
                   "person: sprinting)";
    }
    return {};
}

// Closes the block that instructed opens. The path and the rules about files stand after END
// PROMPT, so they address Codex and are not part of the text it hands to the image tool.
std::string ending(const fs::path& output) {
    return "\nEND PROMPT\n"
           "\n"
           "Use only the signed-in ChatGPT subscription. Never use OPENAI_API_KEY, the Images API or any other provider.\n"
           "Save exactly one final PNG to this path: " +
           output.string() +
           "\n"
           "Do not create or change any other file. Your final response must contain only the saved path.";
}

// The instruction around a drawing prompt: the one image call, how its pictures are passed, the
// prompt itself and where the picture goes.
std::string instructed(std::string_view passing, const std::string& prompt, const fs::path& output) {
    // The passing text names the BEGIN PROMPT and END PROMPT markers, so the wording there, here
    // and in ending has to change together.
    return "Use $imagegen exactly once through Codex's built-in image generation capability.\n" + std::string(passing) +
           "\n"
           "BEGIN PROMPT\n" +
           prompt + ending(output);
}

std::string lowercased(std::string_view text) {
    std::string out;
    unicode(text).toLower(icu::Locale::getRoot()).toUTF8String(out);
    return out;
}

}  // namespace

// What to tell the user about a state, or none when Codex is ready. failure dereferences the
// notLoggedIn text without a check, so that case has to keep returning one.
std::optional<std::string> ChatGPTCharacterClient::Status::note() const {
    switch (kind_) {
        case Kind::notInstalled:
            return tessel::L("이 컴퓨터에 Codex(ChatGPT)가 없어요. Codex를 설치하고 ChatGPT로 로그인하면 쓸 수 있어요.");
        case Kind::notLoggedIn:
            return tessel::L("Codex에 ChatGPT로 로그인되어 있지 않아요. 터미널에서 codex login 으로 로그인해 주세요.");
        case Kind::apiKey: return tessel::L("Codex가 API 키로 로그인되어 있어요. 내 ChatGPT는 ChatGPT 로그인에서만 써요.");
        case Kind::unknown: return tessel::L("ChatGPT 로그인을 확인하지 못했어요.");
        case Kind::ready: return std::nullopt;
    }
    return std::nullopt;
}

// Judges by the wording alone, and the first test that fits wins. The codex path is not examined;
// it is just handed on to the ready state.
ChatGPTCharacterClient::Status ChatGPTCharacterClient::parseLogin(std::string_view output, const std::string& codex) {
    const auto text = lowercased(output);
    if (text.find("logged in using chatgpt") != std::string::npos) return Status::ready(codex);
    // Matches "api key" and "api-key" but not "api_key", so the bare variable name OPENAI_API_KEY
    // does not count.
    if (firstMatch("api[- ]key", unicode(text))) return Status::apiKey();
    if (text.find("not logged in") != std::string::npos || text.find("signed out") != std::string::npos) {
        return Status::notLoggedIn();
    }
    // Empty output and wording that fits none of the tests end here, so a changed message from
    // Codex is reported as unconfirmed, not as logged out.
    return Status::unknown();
}

// The list begins at the subcommand; the program's own path is not in it, although run expects
// that as the first element.
std::vector<std::string> ChatGPTCharacterClient::arguments(const fs::path& workdir, const fs::path& lastMessage,
                                                           const std::vector<fs::path>& images) {
    // The sandbox lets Codex write in its working folder, and the two exclusions take /tmp and
    // TMPDIR off the writable places. The output path in the instruction therefore has to lie
    // inside workdir. Approval is "never" because standard input carries the prompt and nobody is
    // there to answer a question.
    std::vector<std::string> args{"exec",
                                  "--ignore-user-config",
                                  "--skip-git-repo-check",
                                  "--ephemeral",
                                  "--json",
                                  "--color",
                                  "never",
                                  "--sandbox",
                                  "workspace-write",
                                  "-c",
                                  "sandbox_workspace_write.exclude_slash_tmp=true",
                                  "-c",
                                  "sandbox_workspace_write.exclude_tmpdir_env_var=true",
                                  "-c",
                                  "approval_policy=\"never\"",
                                  "-c",
                                  "model_reasoning_effort=\"low\""};
    // The order of images carries meaning: instruction calls the first attached image the style
    // guide and the second the photo.
    for (const auto& image : images) {
        args.push_back("--image");
        args.push_back(image.string());
    }
    // The closing "-" makes Codex read its prompt from standard input, so the instruction has to
    // be given to run as input.
    for (const auto& tail : {std::string("-C"), workdir.string(), std::string("-o"), lastMessage.string(), std::string("-")}) {
        args.push_back(tail);
    }
    return args;
}

// Expects two images, style guide first. The sizes belong together: 17 art pixels of 32 image
// pixels make a figure about 544 high, and 26 make at most 832 wide. The magenta is barred from
// the character so that background and figure stay distinguishable by colour.
std::string ChatGPTCharacterClient::prompt(CustomSlot slot) {
    return "The FIRST image is a style guide only: match its chunky pixels, 1-pixel dark outline, flat shading and chibi "
           "proportions. The animals in it are NOT the subject. Draw the subject of the SECOND image (a photo) as ONE "
           "full-body chibi pixel-art character: keep its own species, colours, markings, hair and clothes; big head "
           "about half the height, small body. "
           "Side view facing right. Pose: " +
           std::string(pose(slot)) +
           ". "
           "The character is about 17 art pixels tall and at most 26 wide. Draw every art pixel as one same-size square "
           "block "
           "of about 32x32 image pixels, all aligned to one grid. At most 12 flat colours, no anti-aliasing, no "
           "dithering, "
           "no gradients, no semi-transparent pixels. One continuous 1-pixel dark outline around the whole silhouette. "
           "Exactly one character, centred, on a flat pure magenta (#FF00FF) background, a colour that appears nowhere "
           "on the character. "
           "No sweat, no motion lines, no Z, no hearts, no effects, no text, no frame, no border, no shadow, no ground, "
           "no other objects.";
}

// Speaks of a single attached image, unlike prompt, and so belongs with realInstruction. It asks
// for the picture's own style to be kept and for a light grey background instead of magenta.
std::string ChatGPTCharacterClient::realPrompt(CustomSlot slot) {
    return "The subject of the attached image again, the very same individual: keep its exact species or breed, face, "
           "fur or hair colour, markings, body shape and clothes, and keep the image's own style (a photo stays a "
           "photo, an illustration stays in that same drawing style). Natural colours, sharp, clean, high detail, soft "
           "even light. "
           "Full body with a small margin, side view facing right. Pose: " +
           std::string(realPose(slot)) +
           ". "
           "Exactly one subject, centred, on a plain flat light grey (#E8E8E8) background. "
           "No other animals or people, no objects, no furniture, no text, no watermark, no border, no ground shadow.";
}

// The complete standard input for a pixel-art run. It fits a call whose arguments list exactly the
// style guide and then the photo.
std::string ChatGPTCharacterClient::instruction(CustomSlot slot, const fs::path& output) {
    return instructed("Pass both attached images into that one call, in order: attached image 1 is the style guide, "
                      "attached image 2 is the photo.\n"
                      "Pass the text between BEGIN PROMPT and END PROMPT through unchanged as the image prompt. Square "
                      "1:1 image.\n",
                      prompt(slot), output);
}

// The counterpart for a run with one attached image and no style guide.
std::string ChatGPTCharacterClient::realInstruction(CustomSlot slot, const fs::path& output) {
    return instructed("Pass the attached image into that one call. Pass the text between BEGIN PROMPT and END PROMPT "
                      "through unchanged\n"
                      "as the image prompt. Square 1:1 image.\n",
                      realPrompt(slot), output);
}

// Looks for a known cause in what Codex printed. None means that nothing was recognised, not that
// the run succeeded. The usage limit is tested first, so it wins when the output also mentions a
// login.
std::optional<tessel::ArtFailure> ChatGPTCharacterClient::failure(std::string_view output) {
    const auto text = lowercased(output);
    const auto has = [&](std::string_view part) { return text.find(part) != std::string::npos; };
    if (has("usage limit")) {
        // Takes the original output, not the lowercased text, because retryTime may return the
        // phrase itself for display.
        const auto when = retryTime(output);
        const auto part = when ? tessel::L("%@ 이후에", *when) : tessel::L("한도가 풀린 뒤");
        return tessel::ArtFailure(tessel::L("ChatGPT 사용 한도에 도달했어요. %@ 다시 시도해 주세요.", part));
    }
    if (has("not logged in") || has("please log in") || has("401 unauthorized")) {
        return tessel::ArtFailure(*Status::notLoggedIn().note());
    }
    const auto lower = unicode(text);
    // Both parts have to stand on one line with at most 160 characters between them, so unrelated
    // lines do not combine. "image_generation is not available" matches: \w* takes "eration" and
    // the gap takes " is ".
    if (firstMatch("image[ _]gen\\w*[^\\n]{0,160}(not available|unavailable|not enabled|not supported)", lower) ||
        firstMatch("free plan[^\\n]{0,160}image", lower)) {
        return tessel::ArtFailure(tessel::L("지금 ChatGPT 요금제에서는 그림 만들기를 쓸 수 없어요."));
    }
    return std::nullopt;
}

// Finds when Codex may be used again and words it for the user. The match stops at a full stop, a
// line end or a quotation mark, the last of which ends a string in JSON output. "Try again at 3:45
// PM." thus yields "3:45 PM", which fits the last form.
std::optional<std::string> ChatGPTCharacterClient::retryTime(std::string_view output) {
    const auto found = firstMatch("try again (at|after) [^.\\n\"]+", unicode(output), UREGEX_CASE_INSENSITIVE);
    if (!found) return std::nullopt;
    const auto phrase = tessel::text::trimmed(utf8(replaced("^try again (at|after) ", *found, "", UREGEX_CASE_INSENSITIVE)));
    // Drops the ordinal ending, which no date pattern accepts: "May 5th 3:45 PM" becomes "May 5
    // 3:45 PM" and fits the third form. The phrase itself keeps its ending for the fallback.
    const auto plain = replaced("(\\d+)(st|nd|rd|th)\\b", unicode(phrase), "$1");

    // Each pattern reads one English wording, and its skeleton names the fields to show again. The
    // year is read where present but not shown.
    struct Form { const char* pattern; const char* skeleton; };
    static constexpr Form forms[] = {{"MMM d, yyyy h:mm a", "MMMdhmm"},
                                     {"MMM d, yyyy, h:mm a", "MMMdhmm"},
                                     {"MMM d h:mm a", "MMMdhmm"},
                                     {"h:mm a", "hmm"}};
    for (const auto& form : forms) {
        // A fresh status for each form, since ICU functions do nothing when handed one that
        // already holds a failure.
        UErrorCode status = U_ZERO_ERROR;
        icu::SimpleDateFormat parser(icu::UnicodeString(form.pattern), icu::Locale("en_US_POSIX"), status);
        if (U_FAILURE(status)) continue;
        // Strict parsing refuses values out of range, such as minute 70, instead of rolling them
        // over into another time.
        parser.setLenient(false);
        icu::ParsePosition position(0);
        const UDate date = parser.parse(plain, position);
        // The form has to use up the whole text. "3:45 PM tomorrow" parses as far as index 7 of 16
        // and is refused, so the extra word is not silently lost.
        if (position.getErrorIndex() >= 0 || position.getIndex() != plain.length()) continue;
        if (auto text = displayed(date, form.skeleton)) return text;
    }
    // No form fitted, so Codex's own words are shown: "try again after 2 hours" gives "2 hours".
    return phrase;
}

}  // namespace kettlemoor
