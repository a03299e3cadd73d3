#pragma once

#include <filesystem>
#include <string>

#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

// Whether the program shows English dates and numbers: the user's first preferred language is
// English and the program ships its English texts. Decided once per process.
bool appIsEnglish();
// The user's language as the program speaks it: English when appIsEnglish(), else Korean.
tessel::Language appLanguage();
// "en_US" when appIsEnglish(), else "ko_KR"; for formatting what the user sees.
const std::string& appLocale();
// A piece that only a Korean sentence has, such as the particle chosen after a name: the piece
// itself in Korean, nothing in English, whose texts leave its placeholder empty.
std::string koreanPiece(std::string piece);

namespace languageprobe {

// The decision itself, for a first preferred language and the shipped resources.
bool isEnglish(tessel::Language firstPreferred, const std::filesystem::path& resources);

}  // namespace languageprobe

}  // namespace kettlemoor
