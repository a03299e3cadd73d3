/*
 * Picks the localised sentence for a state of the day's to-dos, in the speech level or persona
 * style the caller passes. The functions keep nothing between calls, so the caller supplies the
 * earlier reading that milestone compares with.
 */
#include "Kettlemoor/Assistant/Integrations/TodoProgress.hpp"

#include <algorithm>

#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

using tessel::L;

std::string TodoProgress::answer(const std::optional<TodoProgress>& progress, bool polite) {
    if (!progress) {
        return polite ? L("미리알림이 연결돼 있지 않아서 알 수 없어요. 비서 설정의 '연동'에서 '미리알림 시간 알림'을 켜 주세요.")
                      : L("미리알림이 연결돼 있지 않아서 몰라. 비서 설정의 '연동'에서 '미리알림 시간 알림'을 켜 줘.");
    }
    const long long done = progress->done, total = progress->total;
    // Tested before the next line, where 0 >= 0 would otherwise announce that all 0 to-dos are
    // done.
    if (total == 0) return polite ? L("오늘까지 할 일은 없어요.") : L("오늘까지 할 일은 없어.");
    if (done >= total) return polite ? L("오늘 할 일 %lld개를 다 했어요!", total) : L("오늘 할 일 %lld개 다 했어!", total);
    // Here done is below total, so the remainder is at least 1. The arguments go in as total,
    // done, left: 2 of 5 passes 5, 2, 3.
    return polite ? L("오늘 할 일 %lld개 중 %lld개 했어요. %lld개 남았어요.", total, done, total - done)
                  : L("오늘 할 일 %lld개 중 %lld개 했어. %lld개 남았어.", total, done, total - done);
}

std::string TodoProgress::next(const std::vector<std::string>& titles, bool polite) {
    if (titles.empty()) return polite ? L("오늘 남은 할 일은 없어요.") : L("오늘 남은 할 일은 없어.");
    std::string text = polite ? L("지금은 '%@'부터 해 보면 좋겠어요.", titles.front())
                              : L("지금은 '%@'부터 해 보자.", titles.front());
    // The first title is already in the sentence, so five titles add only the second and third as
    // bullets.
    for (std::size_t i = 1; i < std::min<std::size_t>(titles.size(), 3); ++i) text += "\n• " + titles[i];
    return text;
}

std::optional<std::string> TodoProgress::milestone(const std::optional<TodoProgress>& old, const TodoProgress& now,
                                                tessel::PersonaStyle style) {
    using tessel::PersonaStyle;
    // Only a rise in done counts. Going from 3/5 to 3/3 because two to-dos were removed brings no
    // cheer, while 2/5 to 3/5 does.
    if (!old || old->done >= now.done || now.total < 1) return std::nullopt;
    if (now.done < now.total) {
        switch (style) {
        case PersonaStyle::polite: return L("벌써 %lld/%lld! 잘 가고 계세요.", now.done, now.total);
        case PersonaStyle::proud: return L("흠! 벌써 %lld/%lld! 나쁘지 않네.", now.done, now.total);
        default: return L("벌써 %lld/%lld! 잘 가고 있어.", now.done, now.total);
        }
    }
    // From here everything is done and total is at least 1.
    switch (style) {
    case PersonaStyle::calm: return L("오늘 할 일 %lld개 다 했어. 수고했어.", now.total);
    case PersonaStyle::shy: return L("오늘 할 일 %lld개 다 했네… 정말 대단해.", now.total);
    case PersonaStyle::proud: return L("뭐야, 오늘 할 일 %lld개 다 끝냈어? 흥, 제법인걸.", now.total);
    case PersonaStyle::bright: return L("오늘 할 일 %lld개 완주! 최고야!", now.total);
    case PersonaStyle::polite: return L("오늘 할 일 %lld개를 다 끝내셨어요. 정말 수고하셨어요!", now.total);
    // These styles share the general sentence after the switch.
    case PersonaStyle::auto_:
    case PersonaStyle::friendly:
    case PersonaStyle::cry: break;
    }
    return L("오늘 할 일 %lld개 다 끝냈어! 정말 잘했어.", now.total);
}

}  // namespace kettlemoor
