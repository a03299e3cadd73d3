/*
 * Writes the pairing code and the host id as two lines and reads them back, giving nothing unless
 * both parts hold up.
 */
#include "Kettlemoor/App/SocialQA/SocialQACodeFile.hpp"

#include "Kettlemoor/App/SocialMenu/PairingCode.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {

std::string SocialQACodeFile::text() const { return code + "\n" + host + "\n"; }

std::optional<SocialQACodeFile> SocialQACodeFile::read(std::string_view text) {
    const auto lineEnd = text.find('\n');
    if (lineEnd == std::string_view::npos) return std::nullopt;
    const auto code = PairingCode::code(text.substr(0, lineEnd));
    const std::string host = tessel::text::trimmed(text.substr(lineEnd + 1));
    // A newline still inside the host after trimming means a further line, which is refused.
    if (!code || host.empty() || host.find('\n') != std::string::npos) return std::nullopt;
    return SocialQACodeFile{*code, host};
}

}  // namespace kettlemoor
