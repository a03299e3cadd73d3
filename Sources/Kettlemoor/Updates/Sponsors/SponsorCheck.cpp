// Updates/Sponsors holds sponsor manifests and --check-sponsors.
#include "Kettlemoor/Updates/Sponsors/SponsorCheck.hpp"

#include <charconv>

#include "Kettlemoor/Updates/Release/ManifestCheckWords.hpp"

namespace kettlemoor::SponsorCheck {

const std::string manifestURL = UpdateCheck::sponsorsFile.url();
const std::string signatureURL = UpdateCheck::sponsorsFile.signatureURL();

namespace {

// The shortest text that reads back as the same number, with at least one decimal: 3 is "3.0".
std::string hours(double value) {
    // parse has clamped the value to 1 to 168, so the shortest form fits with room to spare. 3 is
    // written as "3" and gains ".0", while 2.5 already has its point.
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    std::string text(buffer, end);
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

}  // namespace

// The order matters: the size is checked before the signature is computed over the bytes, and
// parse sees only bytes whose signature held.
Parsed verify(std::string_view bytes, std::string_view signature, std::string_view publicKey) {
    if (bytes.size() > UpdateCheck::sponsorsFile.manifestLimit) throw Error(Failure::tooBig);
    if (!UpdateCheck::signatureValid(bytes, signature, publicKey)) throw Error(Failure::badSignature);
    return parse(bytes);
}

// Without a folder, an UpdateError from the download passes through as it is. With one, it is
// turned into badManifest.
UpdateCheck::ManifestBytes fetch(const std::optional<std::filesystem::path>& folder) {
    if (!folder) return UpdateCheck::manifestBytes(UpdateCheck::sponsorsFile, std::nullopt);
    try {
        return UpdateCheck::manifestBytes(UpdateCheck::sponsorsFile, folder);
    } catch (const UpdateError&) {
        throw Error(Failure::badManifest);
    }
}

// Fetching and verifying are caught apart because their words differ: the first has only the
// exception to describe, the second also has the files and the failure. Either one returns at
// once, so the manifest's two lines appear only after verify has passed.
int runCLI(const std::optional<std::filesystem::path>& folder, std::ostream& out, std::string_view publicKey) {
    UpdateCheck::ManifestBytes files;
    try {
        files = fetch(folder);
    } catch (const std::exception& error) {
        return manifestcheck::fail(out, manifestcheck::notFetched(UpdateCheck::sponsorsFile, folder, error));
    }
    Parsed parsed;
    try {
        parsed = verify(files.manifest, files.signature, publicKey);
    } catch (const Error& error) {
        return manifestcheck::fail(out, manifestcheck::refused(UpdateCheck::sponsorsFile, folder, files, error.failure));
    }
    const auto& manifest = parsed.manifest;
    std::string ids;
    // The separator goes before each id but the first; a manifest without cards leaves the text
    // empty.
    for (const auto& card : manifest.cards) ids += (ids.empty() ? "" : ", ") + card.id;
    out << "서명 확인됨 · serial " << manifest.serial << " · " << (manifest.enabled ? "켜짐" : "꺼짐(킬 스위치)")
        << " · 하루 " << manifest.maxPerDay << "번 · " << hours(manifest.minHoursBetween) << "시간 간격\n";
    out << "카드 " << manifest.cards.size() << "개: " << ids << " · 버린 카드 " << parsed.rejected << "개\n";
    return 0;
}

}  // namespace kettlemoor::SponsorCheck
