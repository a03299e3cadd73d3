/*
 * Turns the bytes of a season document and its signature into a SeasonManifest, or throws an Error
 * naming the reason. fetch supplies the pair from the network or a folder, verify applies the
 * checks in order, and parse hands the format rules the ids the catalogues know at that moment.
 * runCLI chains fetch and verify, then prints the result.
 */
#include "Kettlemoor/Updates/Seasons/SeasonCheck.hpp"

#include "Kettlemoor/Updates/Release/ManifestCheckWords.hpp"
#include "Kettlemoor/Updates/Seasons/SeasonCatalog.hpp"

namespace kettlemoor::SeasonCheck {

const std::string manifestURL = UpdateCheck::seasonFile.url();
const std::string signatureURL = UpdateCheck::seasonFile.signatureURL();

SeasonManifest parse(std::string_view bytes) { return parse(bytes, SeasonCatalog::known()); }

SeasonManifest verify(std::string_view bytes, std::string_view signature, std::string_view publicKey,
                      std::int64_t minSerial) {
    const auto& file = UpdateCheck::seasonFile;
    // The cheap size test comes first, so oversized input is never hashed, and the signature is
    // checked before the parser reads a single field.
    if (bytes.size() > file.manifestLimit || signature.size() > file.signatureLimit) throw Error(Failure::tooBig);
    if (!UpdateCheck::signatureValid(bytes, signature, publicKey)) throw Error(Failure::badSignature);
    auto manifest = parse(bytes);
    // An equal serial passes, so the document already in force can be fetched again.
    if (manifest.serial < minSerial) throw Error(Failure::rollback);
    return manifest;
}

// Only the folder form turns an UpdateError into badManifest; a failed download keeps its own
// error for the caller to report.
UpdateCheck::ManifestBytes fetch(const std::optional<std::filesystem::path>& folder) {
    if (!folder) return UpdateCheck::manifestBytes(UpdateCheck::seasonFile, std::nullopt);
    try {
        return UpdateCheck::manifestBytes(UpdateCheck::seasonFile, folder);
    } catch (const UpdateError&) {
        throw Error(Failure::badManifest);
    }
}

int runCLI(const std::optional<std::filesystem::path>& folder, std::ostream& out, std::string_view publicKey) {
    UpdateCheck::ManifestBytes files;
    try {
        files = fetch(folder);
    } catch (const std::exception& error) {
        return manifestcheck::fail(out, manifestcheck::notFetched(UpdateCheck::seasonFile, folder, error));
    }
    SeasonManifest season;
    try {
        // A floor of 0 accepts every serial that gets this far, because parse refuses negative
        // ones.
        season = verify(files.manifest, files.signature, publicKey, 0);
    } catch (const Error& error) {
        return manifestcheck::fail(out, manifestcheck::refused(UpdateCheck::seasonFile, folder, files, error.failure));
    }
    std::string items;
    for (const auto& id : season.items) items += (items.empty() ? "" : ", ") + id;
    out << "서명 확인됨 · serial " << season.serial << " · " << season.id << " " << season.title.ko << " · "
        << season.starts << "~" << season.ends << "\n";
    out << "판 " << season.cells << "칸 · 아이템 " << season.items.size() << "개(" << items << ") · 코인 칸 "
        << season.coins << " · 중복 " << season.refund << "\n";
    out << "무료 하루 " << season.freePerDay << "장 · 코인 " << season.ticketPrice << "에 하루 " << season.buyPerDay
        << "장 · 후원 하루 " << season.sponsorTickets << "장\n";
    return 0;
}

}  // namespace kettlemoor::SeasonCheck
