#pragma once

#include <string>
#include <string_view>

namespace kettlemoor {

// Whether a word, read aloud in Korean, ends in a consonant: a Hangul syllable with a final
// consonant; a digit by its Korean name (일, 삼 ...); a Latin word by how it is read (Tom 톰, Jane
// 제인, Jack 잭 do; Kate 케이트, Mark 마크, Peter 피터 do not), and capitals spelled out letter by
// letter (IBM 아이비엠 does, PC 피시 does not); a few names by a table of their readings (KakaoTalk
// 카카오톡 and Facebook 페이스북 do, GitHub 깃허브 does not). Closing quotes, brackets, dots and
// spaces at the end are not read.
bool endsInConsonant(std::string_view word);

// The particle that follows the word (a name, a title, a label): afterConsonant when the word
// ends in a consonant as read, afterVowel otherwise, as in particle("Tom", "과", "와") == "과".
// A word with no Hangul at its end takes none in English, whose texts have no particles.
std::string particle(std::string_view word, std::string_view afterConsonant, std::string_view afterVowel);

}  // namespace kettlemoor
