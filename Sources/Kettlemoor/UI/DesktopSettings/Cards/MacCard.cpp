/*
 * Builds the settings card with three switches for the character's reactions to the machine. Each
 * switch is wired by bind() to its own Setting in the MotionStore, so the card holds no copy of
 * the values. body() asks on() whether the panel is drawn as on, then lays out the badge, the
 * notice, the switches and the help text. Both the kit and the store are held by reference and
 * must outlive the card.
 */
#include "Kettlemoor/UI/DesktopSettings/Cards/MacCard.hpp"

#include "Kettlemoor/Sprite/Looks/MotionStore.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using namespace viewkit;

namespace {

// Both closures keep a reference to the setting, so it must outlive the view that holds the
// binding. The getter reads at call time, so a change made elsewhere is seen without rebinding.
Binding<bool> bind(Setting<bool>& setting) {
    return {[&setting] { return setting.get(); }, [&setting](bool on) { setting.set(on); }};
}

}  // namespace

MacCard::MacCard(CardKit& kit, MotionStore& store) : kit_(kit), store_(store) {}

bool MacCard::on() const { return store_.macDownloads.get() || store_.macTrash.get() || store_.macBusy.get(); }

View MacCard::body() const {
    constexpr DesktopTool tool = DesktopTool::mac;
    // The title serves twice, as the row's label and as the switch's own. Capturing by reference
    // is fine here because row() is called only while body() runs; what stays in the view is the
    // binding, which refers to the store's setting.
    auto row = [&](const char* title, Setting<bool>& setting, const char* id) {
        return kit_.row(title, kit_.onOff(title, bind(setting), tool).id(id));
    };
    return kit_.panel(
        tool, on(),
        {
            HStack(8, Alignment::center, {kit_.badge("💻", "컴퓨터와 같이 놀기", tool), Spacer()}),
            kit_.tagline("친구가 같이 반응할 일을 골라 둬요. 반응은 아직 움직이지 않아요"),
            // Nothing watches the downloads, the trash or the processor yet; the card says so
            // rather than let the switches look as if they worked.
            Text(tessel::L("지금은 고른 것만 기억해요. 반응은 아직 움직이지 않아요."))
                .font(Font::system(11 * kit_.k()))
                .foregroundColor(Color::warn)
                .fixedSize(false, true)
                .id("mac.pending"),
            VStack(7, Alignment::leading,
                   {
                       row("다운로드 배달", store_.macDownloads, "mac.downloads"),
                       row("휴지통", store_.macTrash, "mac.trash"),
                       row("바쁜 컴퓨터", store_.macBusy, "mac.busy"),
                   }),
            kit_.details("mac",
                         {
                             "다운로드 배달: 다운로드 폴더에 파일이 다 받아지면 커서 친구가 그 파일 아이콘을 머리에 이고 화면 오른쪽 아래로 날라 줘요. 받는 중인 파일은 다 받아질 때까지 기다려요. 처음 켤 때 다운로드 폴더를 봐도 되는지 물어볼 수 있고, 허용하지 않으면 조용히 쉬어요.",
                             "휴지통: 휴지통을 비우면 커서 친구가 작은 쓰레기 봉투를 화면 밖으로 뻥 차 버려요. 휴지통 안은 보지 않고 몇 개 들었는지만 봐서 권한이 필요 없어요.",
                             "바쁜 컴퓨터: CPU가 20초 넘게 바쁘면 커서 친구가 땀을 흘리며 맨 앞 창 옆에서 영차영차 밀어요. 커서를 움직이면 따라오고, 컴퓨터가 한가해지면 그만해요.",
                             "복제 친구도 같이 폴짝 뛰고 땀을 흘려요.",
                         }),
        });
}

}  // namespace kettlemoor
