#include "Kettlemoor/Assistant/Intents/FactChips.hpp"

#include <array>

#include "Kettlemoor/Assistant/Prompt/TextMatch.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor::FactChips {

std::string localize(std::string_view line) {
    // Longer phrases come before the words inside them ("아주 뜨거움" before "뜨거움", "남음 (전체"
    // before "남음").
    static constexpr std::array<std::string_view, 22> words{
        "저장 공간", "메모리", "배터리", "발열", "네트워크", "켜진 지", "바쁜 앱", "아주 뜨거움",
        "조금 따뜻함", "뜨거움", "압력 매우 높음", "압력 높음", "압력 보통", "보통", "알 수 없음", "다운로드",
        "업로드", "남음 (전체", "남음", "충전 중", "전원 연결", "없음"};
    std::string text(line);
    for (const auto word : words) text = textmatch::replacingAll(std::move(text), word, tessel::L(word));
    return text;
}

}  // namespace kettlemoor::FactChips
