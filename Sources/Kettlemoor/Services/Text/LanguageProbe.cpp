/*
 * Settles once whether the program speaks English or Korean, and derives the language, the locale
 * and the Korean-only pieces from that one answer so that they agree.
 */
#include "Kettlemoor/Services/Text/LanguageProbe.hpp"

#include "TesselCore/Files/ResourcePath.hpp"

namespace kettlemoor {

namespace languageprobe {

bool isEnglish(tessel::Language firstPreferred, const std::filesystem::path& resources) {
    std::error_code error;
    // With the error argument, a failed lookup counts as no English texts instead of throwing.
    return firstPreferred == tessel::Language::english &&
           std::filesystem::is_regular_file(resources / "en.lproj" / "Localizable.strings", error);
}

}  // namespace languageprobe

bool appIsEnglish() {
    // Later changes to the environment have no effect.
    static const bool english =
        languageprobe::isEnglish(tessel::localization::languageFromEnvironment(), tessel::resourceFolder());
    return english;
}

tessel::Language appLanguage() { return appIsEnglish() ? tessel::Language::english : tessel::Language::korean; }

const std::string& appLocale() {
    static const std::string locale = appIsEnglish() ? "en_US" : "ko_KR";
    return locale;
}

std::string koreanPiece(std::string piece) { return appIsEnglish() ? std::string() : piece; }

}  // namespace kettlemoor
