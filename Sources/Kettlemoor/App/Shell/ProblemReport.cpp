/*
 * Gathers facts about the program and the machine, formats them as plain text, masks secrets in it
 * and wraps the result in a mail link. Facts::current() does the reading from the shared stores,
 * the environment and system files; report() works only from the Facts it is given. Scrubbing is
 * the last step of report(), over the whole joined text. mailURL() does no masking of its own, so
 * it should be handed the output of report().
 */
#include "Kettlemoor/App/Shell/ProblemReport.hpp"

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <unicode/regex.h>

#include <array>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "Kettlemoor/Services/Apps/AppInfo.hpp"
#include "Kettlemoor/Services/Apps/ProgramBundle.hpp"
#include "Kettlemoor/Assistant/Settings/AssistantSettings.hpp"
#include "Kettlemoor/Assistant/Engines/BYOStore.hpp"
#include "Kettlemoor/Assistant/Engines/OnDeviceEngine.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Updates/Release/Updater.hpp"
#include "Platform/PercentEncoding.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Models.hpp"
#include "TesselCore/Packs/PackArt.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {
namespace {

// API keys of the two providers by their published prefixes, bearer credentials, e-mail addresses.
constexpr std::array<const char*, 4> kPatterns{
    "sk-[A-Za-z0-9_\\-]{6,}",
    "AIza[0-9A-Za-z_\\-]{10,}",
    "(?i)bearer\\s+[A-Za-z0-9._~+/=\\-]+",
    "[A-Za-z0-9._%+\\-]+@[A-Za-z0-9.\\-]+\\.[A-Za-z]{2,}",
};

// The search resumes behind the inserted text, so a replacement that itself contains what is not
// matched again and the loop ends. An empty what would be found at every position, hence the early
// return.
void replaceAll(std::string& text, std::string_view what, std::string_view with) {
    if (what.empty()) return;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
}

// Bytes from 0x80 up are parts of multi-byte UTF-8 characters and count as letters here. The cast
// matters: isalnum is undefined for a negative char.
bool isTopicCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

// Replaces what, where no letter, digit, '-' or '_' (or any non-ASCII byte) touches it.
void replaceStandingAlone(std::string& text, std::string_view what, std::string_view with) {
    if (what.empty()) return;
    for (std::size_t at = text.find(what); at != std::string::npos;) {
        const std::size_t end = at + what.size();
        // The start and the end of the text count as free sides. With what "cat", the text "cat,
        // concat cat-1" has only its first "cat" replaced: the second follows an 'n', the third is
        // followed by '-'.
        const bool alone = (at == 0 || !isTopicCharacter(text[at - 1])) && (end == text.size() || !isTopicCharacter(text[end]));
        if (!alone) {
            // Moves on by one byte, not by the whole match, so an occurrence that overlaps the
            // rejected one is still tried.
            at = text.find(what, at + 1);
            continue;
        }
        text.replace(at, what.size(), with);
        at = text.find(what, at + with.size());
    }
}

// ICU matches on UTF-16, so the text is converted from UTF-8 and back. In the replacement text ICU
// gives '$' and '\' a special meaning; the mask has neither and goes in literally.
std::string replacedMatches(const std::string& text, const char* pattern) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(icu::UnicodeString(pattern), 0, status));
    if (U_FAILURE(status)) return text;
    const auto input = icu::UnicodeString::fromUTF8(text);
    std::unique_ptr<icu::RegexMatcher> matcher(compiled->matcher(input, status));
    if (U_FAILURE(status)) return text;
    const auto replaced = matcher->replaceAll(icu::UnicodeString::fromUTF8(std::string(Redact::mask)), status);
    if (U_FAILURE(status)) return text;
    std::string out;
    replaced.toUTF8String(out);
    return out;
}

// HOME wins over the password database when it is set and not empty. With neither, the result is
// empty and scrub() skips the home folder step.
std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    const passwd* user = ::getpwuid(::getuid());
    return user && user->pw_dir ? user->pw_dir : "";
}

// Strips one pair only when both ends carry the same quote; the size check keeps a lone quote
// character from counting as both ends.
std::string unquoted(std::string value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// The first value of key ("key=value" or "key : value") in a small system file.
std::optional<std::string> systemValue(const char* path, std::string_view key, char separator) {
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        if (!line.starts_with(key)) continue;
        const auto at = line.find(separator);
        if (at == std::string::npos) continue;
        // The prefix test alone would also accept a longer key, so the part before the separator,
        // without its trailing blanks, must equal key exactly. For the key "model name", the line
        // "model name\t: X" gives "X".
        std::string name = line.substr(0, at);
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
        if (name != key) continue;
        return unquoted(tessel::text::trimmed(line.substr(at + 1)));
    }
    return std::nullopt;
}

// The file in /etc is preferred to the one in /usr/lib, and plain "Linux" stands in when neither
// names the system. The kernel's name and release follow in brackets if uname succeeds.
std::string systemVersion() {
    auto name = systemValue("/etc/os-release", "PRETTY_NAME", '=');
    if (!name) name = systemValue("/usr/lib/os-release", "PRETTY_NAME", '=');
    std::string text = name.value_or("Linux");
    utsname kernel{};
    if (::uname(&kernel) == 0) text += std::string(" (") + kernel.sysname + " " + kernel.release + ")";
    return text;
}

// The user's first preferred language as the environment names it, in the order the texts use.
std::optional<std::string> firstPreferredLanguage() {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        std::string_view tag(value);
        // LANGUAGE may hold a list: "ko:en" gives "ko". A value that starts with ':' gives an
        // empty tag, and the next variable is tried.
        tag = tag.substr(0, tag.find(':'));
        if (!tag.empty()) return std::string(tag);
    }
    return std::nullopt;
}

// The user's own AI takes precedence even when the on-device engine is usable; "template" is
// reported when there is neither.
std::string engineLine(const Diagnostics::Facts& facts) {
    if (facts.ownAI) return facts.ownAI->provider + " " + facts.ownAI->method + " " + facts.ownAI->model;
    return facts.onDeviceUsable ? "onDevice" : "template";
}

}  // namespace

namespace Redact {

std::string scrub(std::string_view text, std::string_view pushTopic, std::string_view home) {
    std::string out(text);
    // The topic is the only key to the phone channel, so every one is masked: a long one
    // everywhere, a short one wherever it stands alone (inside other words it says nothing).
    if (tessel::text::characterCount(pushTopic) > 5) {
        replaceAll(out, pushTopic, mask);
    } else {
        replaceStandingAlone(out, pushTopic, mask);
    }
    // Exact strings are replaced before the patterns run, since a pattern that had masked part of
    // one would leave the rest impossible to find. A home of "/" is left out because it would turn
    // every slash into "~".
    if (home.size() >= 2) replaceAll(out, home, "~");
    for (const char* pattern : kPatterns) out = replacedMatches(out, pattern);
    return out;
}

}  // namespace Redact

Diagnostics::Facts Diagnostics::Facts::current() {
    Facts facts;
    const auto bundle = ProgramBundle::running();
    facts.version = AppInfo::version();
    facts.build = bundle ? bundle->buildText() : std::nullopt;
    facts.system = systemVersion();
    facts.chip = Diagnostics::chip();
    facts.language = firstPreferredLanguage();
    const auto& settings = AppSettings::shared();
    const auto shown = settings.shownCharacter();
    facts.character = std::string(tessel::rawValue(shown));
    // Only these two characters come with a choice of their own, so characterID stays empty for
    // the others.
    if (shown == tessel::SpriteCharacter::cat) facts.characterID = settings.catID.get();
    if (shown == tessel::SpriteCharacter::original) facts.characterID = settings.originalID.get();
    const auto& byo = BYOStore::shared();
    if (const auto provider = byo.provider.get()) {
        facts.ownAI = OwnAI{std::string(rawValue(*provider)),
                            byo.method.get() == BYOSettings::Method::api ? "apiKey" : "cli", byo.model(*provider)};
    }
    facts.onDeviceUsable = !OnDeviceEngine::unavailableReason();
    facts.aiFailure = byo.lastFailure();
    const auto& assistant = AssistantSettings::shared();
    facts.integration = assistant.integrationNotice.get();
    // The topic and the home folder below are collected for scrub() alone; report() never prints
    // them as lines.
    facts.pushTopic = assistant.ntfyTopic.get();
    facts.update = Updater::shared().status.get();
    facts.packSkipped = tessel::PackArt::skipped();
    facts.home = homeFolder();
    return facts;
}

// /proc/cpuinfo repeats the name for each logical processor, and the first is enough. Machines
// whose file has no such line, or an empty value, give "-".
std::string Diagnostics::chip() {
    const auto model = systemValue("/proc/cpuinfo", "model name", ':');
    return model && !model->empty() ? *model : "-";
}

std::string Diagnostics::report(const Facts& facts) {
    std::string character = facts.character;
    if (facts.characterID && (facts.character == "cat" || facts.character == "original")) {
        character += " " + *facts.characterID;
    }
    // These six lines are always present, with "-" for a missing build or language. The ones added
    // after them appear only when there is something to tell.
    std::vector<std::string> lines{
        "app: Bramblewick " + facts.version + " (" + facts.build.value_or("-") + ") direct",
        "Linux: " + facts.system,
        "chip: " + facts.chip,
        "language: " + facts.language.value_or("-"),
        "character: " + character,
        "engine: " + engineLine(facts),
    };
    if (facts.aiFailure) lines.push_back("ai failure: " + *facts.aiFailure);
    if (facts.integration) lines.push_back("integration: " + *facts.integration);
    if (facts.update) lines.push_back("update: " + *facts.update);
    for (const auto& reason : facts.packSkipped) lines.push_back("pack skipped: " + reason);
    std::string joined;
    for (const auto& line : lines) joined += (joined.empty() ? "" : "\n") + line;
    // Scrubbing the joined text also covers what came from elsewhere, such as failure messages and
    // reasons for skipped packs.
    return Redact::scrub(joined, facts.pushTopic, facts.home);
}

std::string Diagnostics::mailURL(std::string_view report) {
    const std::string subject = tessel::L("브램블윅 문제 보내기");
    const std::string body = tessel::L("어떤 문제인지 적어 주세요:") + "\n\n\n---\n" + tessel::text::prefix(report, 1500);
    // Empty parts are left out before the separators are chosen, so the first one present gets "?"
    // and a later one "&", even if the subject is missing.
    std::vector<std::string> items;
    if (!subject.empty()) items.push_back("subject=" + platform::percentEncoded(subject));
    if (!body.empty()) items.push_back("body=" + platform::percentEncoded(body));
    std::string url = "mailto:" + platform::percentEncoded(supportAddress, "@");
    for (std::size_t i = 0; i < items.size(); ++i) url += (i == 0 ? "?" : "&") + items[i];
    return url;
}

}  // namespace kettlemoor
