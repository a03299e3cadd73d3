/*
 * Builds the play card, from which play mode, the star game, the click games and the lunch lever
 * are started. Each row reads the settings or the running game while it is built, and its buttons
 * call the services directly or through pickP2() and pressClickGame(). The small static helpers
 * turn stored or running state into what is shown, apart from any view. Closures that capture the
 * card itself require it to outlive the view. Where a start does not take effect, the button
 * answers with tellNotYet().
 */
#include "Kettlemoor/UI/DesktopSettings/Cards/PlayCard.hpp"

#include <algorithm>
#include <cmath>

#include "Kettlemoor/App/Play/PlayMode.hpp"
#include "Kettlemoor/App/Play/StarGame.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteImage.hpp"
#include "Kettlemoor/UI/Components/NotYet.hpp"
#include "Kettlemoor/UI/Drift/FlowRow.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Image.hpp"
#include "ViewKit/Controls/Picker.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::L;

namespace {

constexpr DesktopTool kTool = DesktopTool::play;

View smallButton(const std::string& title, std::function<void()> action) {
    return Button(title, std::move(action)).controlSize(ControlSize::small);
}

// The picture drawn with hard pixels, fitted into height points.
View thumbnailView(const SpriteImagePtr& image, double height) {
    // The height test also guards the division below. A missing or empty picture becomes a blank
    // square of the full height, so the row keeps its place for the thumbnail.
    if (!image || image->width() <= 0 || image->height() <= 0) return Spacer(0).frame(height, height);
    // The width follows the picture's proportions: 32 by 16 pixels at a height of 22 gives 44
    // points.
    const double width = height * image->width() / image->height();
    // Two pixels are rendered per point, rounded up so that a fraction is not cut off: 44 by 22
    // points gives 88 by 44 pixels. Smoothing is off here and again when the image is drawn;
    // leaving it on in either place could blur the hard edges.
    const auto pixels = image->render(static_cast<int>(std::ceil(width * 2)), static_cast<int>(std::ceil(height * 2)),
                                      kettlemoor::Appearance::light, kettlemoor::Interpolation::none);
    // If rendering yields nothing, the blank keeps the width already worked out, not a square.
    if (pixels.width <= 0) return Spacer(0).frame(width, height);
    // Only the height is fixed, and the width comes from the fit. The image is hidden from
    // accessibility because the picker beside it already names the character.
    return Image(pixels.width, pixels.height, pixels.bytes)
        .interpolation(viewkit::Interpolation::none)
        .scaledTo(ContentMode::fit)
        .frame(std::nullopt, height)
        .accessibilityHidden();
}

}  // namespace

PlayCard::PlayCard(CardKit& kit, Services services) : kit_(kit), services_(std::move(services)) {}

std::string PlayCard::shownP2(const std::vector<P2Choice>& choices, const std::string& stored) {
    // An unknown id is replaced only for display. The setting is not rewritten, so a stored
    // character that is absent from the choices now is shown again once it is back among them.
    const bool known = std::any_of(choices.begin(), choices.end(), [&](const P2Choice& c) { return c.id == stored; });
    return known ? stored : std::string();
}

std::string PlayCard::clickLabel(ClickGames::Kind kind, std::optional<ClickGames::Kind> playing) {
    // An empty optional equals no kind, so with no game running the title is returned.
    return playing == kind ? L("그만하기") : ClickGames::title(kind);
}

std::optional<std::string> PlayCard::bestScore(std::int64_t best) {
    if (best <= 0) return std::nullopt;
    return L("최고 기록 %lld개", best);
}

void PlayCard::pickP2(const std::string& id) {
    // The id is stored before redressP2() is called, so the new choice is already in the settings
    // when the second player is dressed again.
    services_.defaults->set(PlayMode::p2CharacterKey, id);
    services_.play.redressP2();
}

void PlayCard::pressClickGame(ClickGames::Kind kind) {
    // The running game is read at the press, not taken from the button's label, so a label drawn
    // earlier cannot choose the wrong action. Pressing another game's button calls start() without
    // a stop() first; the change from one game to the other is left to ClickGames.
    if (services_.games.playing.get() == kind) {
        services_.games.stop();
    } else {
        services_.games.start(kind);
    }
}

View PlayCard::smallText(const std::string& text) const {
    // The size follows the kit's scale: with k() at 1.5 the text is 18 points.
    return Text(text).font(Font::system(12 * kit_.k())).foregroundColor(Color::secondary);
}

View PlayCard::headLine() const {
    return HStack(8, Alignment::center,
                  {
                      kit_.badge("🎮", "놀이", kTool),
                      Spacer(),
                      smallButton(L("놀이 모드 시작"),
                                  [this] {
                                      // The return value of start() is not used; whether it worked
                                      // is read from isPlaying() straight afterwards. The check
                                      // must stay behind the start, or the notice would appear on
                                      // a first press that succeeds.
                                      services_.play.start(PlayMode::Source::buddy());
                                      if (!services_.play.isPlaying()) tellNotYet(L("놀이 모드"));
                                  })
                          .id("play.start"),
                  });
}

View PlayCard::p2Row() {
    const auto choices = services_.p2.choices();
    // A missing key counts as the empty id. The thumbnail and the picker share this one result, so
    // they agree. The picker's getter returns this snapshot, not the live setting, so a new pick
    // reaches it when the row is built again.
    const std::string shown = shownP2(choices, services_.defaults->string(PlayMode::p2CharacterKey).value_or(""));
    std::vector<std::pair<std::string, std::string>> options;
    // The picker takes the shown name first and the value second, so the id is what arrives in
    // pickP2().
    for (const auto& choice : choices) options.emplace_back(choice.name, choice.id);
    return kit_.row("2P 캐릭터",
                    HStack(6, Alignment::center,
                           {
                               thumbnailView(services_.p2.thumbnail(shown), 22 * kit_.k()).id("play.thumbnail"),
                               Picker<std::string>(L("2P 캐릭터"),
                                                   {[shown] { return shown; }, [this](std::string id) { pickP2(id); }},
                                                   std::move(options), PickerStyle::menu)
                                   .controlSize(ControlSize::small)
                                   .fixedSize()
                                   .id("play.p2"),
                           }));
}

View PlayCard::starRow() const {
    // With no stored score the value is 0, bestScore() returns nothing and the row has just its
    // two buttons.
    const auto best = bestScore(services_.defaults->integer(bestStarsKey).value_or(0));
    // One factory makes both buttons' actions. The inner closure copies duel because it runs long
    // after the outer call has returned; a reference would dangle. As with play mode, success is
    // read from the game after starting it.
    auto star = [this](bool duel) {
        return [this, duel] {
            services_.stars.start(duel, PlayMode::Source::buddy());
            if (!services_.stars.isOn()) tellNotYet(duel ? L("2인 대결") : L("별 줍기"));
        };
    };
    // The best score goes on to a second line where it does not fit beside the games.
    std::vector<View> items{smallButton(L("별 줍기"), star(false)).id("play.stars"),
                            smallButton(L("2인 대결"), star(true)).id("play.duel")};
    // Appended last, so the score is the item that follows the two games in the flow.
    if (best) items.push_back(smallText(*best).id("play.best"));
    return kit_.row("미니 게임", FlowRow{10, true}.body(std::move(items)));
}

View PlayCard::clickRow() {
    // Read once for the whole row, so at most one button carries the stop label in a build.
    const auto playing = services_.games.playing.get();
    std::vector<View> buttons;
    for (const auto kind : ClickGames::kinds) {
        // The id ends in the enumeration's number, so reordering the kinds changes the buttons'
        // ids.
        buttons.push_back(smallButton(clickLabel(kind, playing), [this, kind] { pressClickGame(kind); })
                              .id("play.click." + std::to_string(static_cast<int>(kind))));
    }
    // The games' names wrap onto a second line of buttons where they do not fit beside the title.
    return kit_.row("클릭 놀이", FlowRow{6, true}.body(std::move(buttons)));
}

View PlayCard::lunchRow() const {
    // The switch's closures copy the shared pointer and so do not depend on the card. The lever
    // button uses showLunch if it is set and otherwise a closure that shows the notice, since
    // calling an empty std::function would throw. The reminder switch is stored either way and
    // reads as off without a key.
    auto defaults = services_.defaults;
    return kit_.row("점심 뽑기",
                    HStack(10, Alignment::center,
                           {
                               smallButton(L("레버 열기"), services_.showLunch
                                                               ? services_.showLunch
                                                               : std::function<void()>([] { tellNotYet(L("점심 뽑기")); }))
                                   .id("play.lunch"),
                               smallText(L("11:30 알림")),
                               kit_.onOff("11:30 알림",
                                          {[defaults] { return defaults->boolean(lunchNudgeKey).value_or(false); },
                                           [defaults](bool on) { defaults->set(lunchNudgeKey, on); }},
                                          kTool)
                                   .id("play.nudge"),
                           }));
}

View PlayCard::body() {
    auto defaults = services_.defaults;
    // The panel is always drawn as on, because this card has no switch for the whole tool. The
    // two-player row below writes its key directly and reads as off when the key is missing.
    return kit_.panel(kTool, true,
                      {
                          headLine(),
                          kit_.tagline("친구를 키보드로 움직여 창 위를 폴짝폴짝 뛰어다녀요"),
                          kit_.row("둘이 놀기",
                                   kit_.onOff("둘이 놀기",
                                              {[defaults] { return defaults->boolean(PlayMode::twoPlayerKey).value_or(false); },
                                               [defaults](bool on) { defaults->set(PlayMode::twoPlayerKey, on); }},
                                              kTool)
                                       .id("play.twoPlayer")),
                          p2Row(),
                          starRow(),
                          kit_.details("play.modes",
                                       {
                                           "← →로 걷고, Shift를 같이 누르면 뛰어요. ↑로 점프하고, 공중에서 한 번 더 누르면 2단 점프예요. ↓로 웅크리고, ↓ 누른 채 ↑를 누르면 창 아래로 내려가요. Esc를 누르면 끝나요.",
                                           "화면 아래(작업 표시줄 위), 열린 창의 위쪽 끝, 바탕화면 러그 위에 올라설 수 있어요. 아래에서 뛰어오르면 창 끝을 지나 올라가요. 다른 곳을 클릭하거나 다른 앱으로 넘어가도 끝나요.",
                                           "놀이 기술 플러그인이 열려 있으면: ↑를 꾹 누르면 하늘을 날아요(1.5초, 땅에 서면 다시 차요). ↑를 빠르게 두 번 누르면 높이 점프, ← 나 →를 빠르게 두 번 누르면 손을 뗄 때까지 대시예요.",
                                           "둘이 놀기를 켜면 친구가 하나 더 나와요. A·D로 걷고 W로 점프, S로 웅크려요. W 꾹, W 두 번, A·D 두 번도 똑같이 돼요. 2P 캐릭터에서 강아지·고양이·오리지널·팩·나만의 캐릭터 중 하나를 고르고, 고르지 않거나 1P와 같으면 색이 다른 1P가 나와요. 놀이 중에도 놀이 메뉴에서 바꿀 수 있어요.",
                                           "별 줍기는 60초 동안 창 위, 화면 아래, 공중에 뜬 별을 모아요. 🍪는 3점이고, 높이 뜬 별은 2단 점프로 닿아요. 2인 대결은 둘이 같이 모아서 많이 모은 쪽이 이겨요.",
                                           "커서 친구나 복제 친구를 오른쪽 클릭해서 놀이 모드를 고를 수도 있어요. 키보드는 놀이하는 동안에만 받고, 창은 위치와 크기만 봐서 권한이 필요 없어요.",
                                       }),
                          clickRow(),
                          kit_.details("play.click",
                                       {
                                           "숨바꼭질: 친구가 창 뒤나 작업 표시줄 뒤에 숨어서 머리만 빼꼼 내밀어요. 보이는 부분을 누르면 찾은 거예요. 15초가 지나면 힌트를 주고, 세 판을 해요.",
                                           "공놀이: 공을 끌어서 던지면 친구가 달려가 물어 와요. 한 번 누르면 공을 톡 차올려요. 바탕화면 러그 위에 공이 멈추면 골이에요.",
                                           "두더지잡기: 30초 동안 작업 표시줄 위로 튀어나오는 친구를 눌러요. 풀밭 친구들이 켜져 있으면 그 친구들이 나와요. 최고 점수를 기억해요.",
                                           "게임 조각을 오른쪽 클릭해서 그만할 수 있어요. 마우스로만 놀아서 키보드를 받지 않아요.",
                                       }),
                          lunchRow(),
                      });
}

}  // namespace kettlemoor
