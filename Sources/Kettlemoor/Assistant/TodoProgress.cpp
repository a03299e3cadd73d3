/*
 * Words the answers about today's to-dos in the casual or the polite level. answer() goes from the
 * most special case to the general one: no connection, nothing to do, all done, some left.
 */
#include "Kettlemoor/Assistant/TodoProgress.hpp"

#include <algorithm>

#include "TesselCore/Localization.hpp"

namespace kettlemoor {

using tessel::L;

std::string TodoProgress::answer(const std::optional<TodoProgress>& progress, bool polite) {
    if (!progress) {
        return polite ? L("미리알림이 연결돼 있지 않아서 알 수 없어요. 비서 설정에서 미리알림을 켜 주세요.")
                      : L("미리알림이 연결돼 있지 않아서 몰라. 비서 설정에서 미리알림을 켜 줘.");
    }
    const long long done = progress->done, total = progress->total;
    // Has to come before the next test, where 0 >= 0 would report that all 0 to-dos are done.
    if (total == 0) return polite ? L("오늘까지 할 일은 없어요.") : L("오늘까지 할 일은 없어.");
    if (done >= total) return polite ? L("오늘 할 일 %lld개를 다 했어요!", total) : L("오늘 할 일 %lld개 다 했어!", total);
    return polite ? L("오늘 할 일 %lld개 중 %lld개 했어요. %lld개 남았어요.", total, done, total - done)
                  : L("오늘 할 일 %lld개 중 %lld개 했어. %lld개 남았어.", total, done, total - done);
}

std::string TodoProgress::next(const std::vector<std::string>& titles, bool polite) {
    if (titles.empty()) return polite ? L("오늘 남은 할 일은 없어요.") : L("오늘 남은 할 일은 없어.");
    std::string text = polite ? L("지금은 '%@'부터 해 보면 좋겠어요.", titles.front())
                              : L("지금은 '%@'부터 해 보자.", titles.front());
    // Adds at most two bullets after the suggested title: with five titles, the second and third
    // are listed and the rest left out.
    for (std::size_t i = 1; i < std::min<std::size_t>(titles.size(), 3); ++i) text += "\n• " + titles[i];
    return text;
}

}  // namespace kettlemoor
