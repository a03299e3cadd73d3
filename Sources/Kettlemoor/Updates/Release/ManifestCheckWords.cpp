/*
 * Words the failure of a manifest check for the user and writes it out with exit status 1. With a
 * folder the messages name paths inside it, and without one they name download addresses;
 * manifestPlace and signaturePlace make that choice for both message builders. notFetched speaks
 * of files that could not be obtained, refused of files that were obtained and then turned down.
 */
#include "Kettlemoor/Updates/Release/ManifestCheckWords.hpp"

#include <fstream>
#include <system_error>

#include "Kettlemoor/Services/Commands/FailureReport.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor::manifestcheck {
namespace {

using tessel::L;

std::string manifestPlace(const UpdateCheck::ManifestFile& file, const std::optional<std::filesystem::path>& folder) {
    return folder ? (*folder / file.name).string() : file.url();
}

std::string signaturePlace(const UpdateCheck::ManifestFile& file, const std::optional<std::filesystem::path>& folder) {
    return folder ? (*folder / file.signatureName()).string() : file.signatureURL();
}

// Opens the file as well as checking its kind, since a regular file can still deny reading. With
// the error_code overload a missing path gives false, not an exception.
bool readable(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) && std::ifstream(path, std::ios::binary).good();
}

}  // namespace

std::string notFetched(const UpdateCheck::ManifestFile& file, const std::optional<std::filesystem::path>& folder,
                       const std::exception& error) {
    // The folder case does not use error: it tries the manifest file again to tell which of the
    // two to name.
    if (folder) {
        // The manifest is read first: when it reads, the signature is the one that did not.
        const std::string place =
            readable(*folder / file.name) ? signaturePlace(file, folder) : manifestPlace(file, folder);
        return L("%@ 파일을 읽지 못했어요. 파일이 없거나 읽을 수 없어요.", place);
    }
    // An exception of another type gives a null pointer here and ends at the general download
    // message.
    const auto* update = dynamic_cast<const UpdateError*>(&error);
    // A download is refused as badManifest only when it runs past its limit.
    if (update && update->code() == UpdateError::badManifest) {
        return L("%@ 파일이나 그 서명 파일이 받을 수 있는 크기보다 커요.", manifestPlace(file, folder));
    }
    return L("%@ 파일이나 그 서명 파일을 받지 못했어요. %@", manifestPlace(file, folder), UpdateError::messageOf(error));
}

std::string refused(const UpdateCheck::ManifestFile& file, const std::optional<std::filesystem::path>& folder,
                    const UpdateCheck::ManifestBytes& bytes, ManifestFailure failure) {
    const std::string manifest = manifestPlace(file, folder);
    switch (failure) {
        case ManifestFailure::tooBig:
            // Strictly greater, so a manifest of exactly manifestLimit bytes is within bounds and
            // the signature file is named instead.
            if (bytes.manifest.size() > file.manifestLimit) {
                return L("%@ 파일이 너무 커요. %lld바이트까지만 받아요.", manifest, file.manifestLimit);
            }
            return L("%@ 파일이 너무 커요. %lld바이트까지만 받아요.", signaturePlace(file, folder), file.signatureLimit);
        case ManifestFailure::badSignature:
            return L("%@ 파일의 서명이 맞지 않아요. 브램블윅이 서명한 그대로의 파일이 아니에요(서명 파일: %@).", manifest,
                     signaturePlace(file, folder));
        case ManifestFailure::badManifest:
            return L("%@ 파일은 서명은 맞지만 내용을 읽을 수 없어요. 빠졌거나 잘못된 값이 있어요.", manifest);
        case ManifestFailure::rollback: return L("%@ 파일이 지금 쓰는 것보다 오래된 판이에요.", manifest);
    }
    // Reached only by a value outside the enum, which is worded like badManifest.
    return L("%@ 파일은 서명은 맞지만 내용을 읽을 수 없어요. 빠졌거나 잘못된 값이 있어요.", manifest);
}

int fail(std::ostream& out, const std::string& words) {
    writeFailure(out, words);
    return 1;
}

}  // namespace kettlemoor::manifestcheck
