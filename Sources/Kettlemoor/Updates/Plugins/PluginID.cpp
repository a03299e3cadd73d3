/*
 * Keeps a constant table of each plugin's raw value, display texts and emoji, and tells weekly
 * plugins from installed ones. The text functions find their row through info(), with the enum
 * value as the index. isInstalled and shown do not use the table: whether drip names a plugin
 * alone decides its group.
 */
#include "Kettlemoor/Updates/Plugins/PluginID.hpp"

#include <algorithm>

#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor::plugins {
namespace {

// The fields point at string literals, so a row owns nothing and its views stay valid for the
// whole run.
struct PluginInfo {
    std::string_view raw;
    const char* name;
    const char* line;
    std::string_view emoji;
};

// In declaration order.
constexpr PluginInfo plugins[] = {
    {"cursor", "커서 친구", "커서를 졸졸 따라다녀요", "\U0001F43E"},
    {"clones", "복제 친구", "커서 친구를 복사해 바탕화면을 꾸며요", "\U0001F46F"},
    {"hanging", "대롱대롱 친구", "위쪽 패널에 매달려 살랑살랑", "\U0001F390"},
    {"meadow", "풀밭 친구들", "작업 표시줄 위에서 통통 뛰놀아요", "\U0001F331"},
    {"folder", "폴더 친구", "바탕화면 폴더와 파일 관리자 창 위에 올라앉아요", "\U0001F4C1"},
    {"play", "놀이", "친구를 키보드로 움직여 창 위를 폴짝폴짝 뛰어다녀요", "\U0001F3AE"},
    {"toys", "장난감 상자", "고른 장난감을 상자에 모아 둬요. 바탕화면에는 꺼내 두지 않아요", "\U0001F9F8"},
    {"mac", "컴퓨터와 같이 놀기", "친구가 같이 반응할 일을 골라 둬요. 반응은 아직 움직이지 않아요", "\U0001F4BB"},
    {"rug", "바탕화면 러그", "접고 구기는 작은 천 러그", "\U0001F9F6"},
    {"weather", "날씨 창문", "그 도시 날씨를 담은 작은 수정구슬", "\u26C5"},
    {"focus", "집중 타이머", "친구랑 같이 집중해요", "\u23F0"},
    {"quickAsk", "퀵물어보기", "머리 위 말풍선이 바로 답해 줘요", "\U0001F4AC"},
    {"sponsor", "후원 친구", "가끔 제작자 서비스를 소개하고 꾸미기 선물을 줘요", "\U0001F380"},
    {"remoteMeet", "원격 모임", "다른 네트워크의 친구와 상태·이모트·한마디", "\U0001F30F"},
    {"season", "시즌 뽑기판", "무료 뽑기권으로 종이를 뜯어 시즌 꾸미기를 모아요", "\U0001F39F\uFE0F"},
    {"playMoves", "놀이 기술", "하늘날기·높이 점프·빠른 대시", "\U0001F998"},
    {"wardrobe", "옷 입히기", "모자·리본·안경·목도리·셔츠", "\U0001F452"},
    {"nearby", "근처 친구", "같은 네트워크 컴퓨터끼리 친구 맺고 대화", "\U0001F4E1"},
    {"netPlay", "같이 놀기", "친구 컴퓨터와 같이 뛰기·별 대결", "\U0001F91D"},
    {"walkieTalkie", "무전기", "버튼 누르는 동안만 내 목소리 전달", "\U0001F4FB"},
    {"office", "가상 오피스", "나·친구·AI 팀원 자리와 상태판", "\U0001F3E2"},
    {"remoteHelp", "원격 지원", "수락하면 화면 공유로 도와주기 (컴퓨터끼리)", "\U0001F6DF"},
};

// A new case needs its row at the same place in the table, or the cases after it would read a
// neighbour's texts: clones is 1 and reads the second row.
const PluginInfo& info(PluginID plugin) { return plugins[static_cast<std::size_t>(plugin)]; }

}  // namespace

std::string_view rawValue(PluginID plugin) { return info(plugin).raw; }
std::string name(PluginID plugin) { return tessel::L(info(plugin).name); }
std::string line(PluginID plugin) { return tessel::L(info(plugin).line); }
std::string_view emoji(PluginID plugin) { return info(plugin).emoji; }

bool isInstalled(PluginID plugin) {
    // A case that drip does not name counts as installed, so a new weekly plugin has to be added
    // there as well.
    return std::find(drip.begin(), drip.end(), plugin) == drip.end();
}

std::vector<PluginID> shown() {
    std::vector<PluginID> order(drip.begin(), drip.end());
    for (const PluginID plugin : tessel::allCases<PluginID>()) {
        // The weekly plugins are already in the list, and this test keeps them from appearing
        // twice. The seven of drip come first, so cursor is eighth.
        if (isInstalled(plugin)) order.push_back(plugin);
    }
    return order;
}

}  // namespace kettlemoor::plugins
