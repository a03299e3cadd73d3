#include "Kettlemoor/UI/Drift/DriftSection.hpp"

#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Files/ResourcePath.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::L;

namespace {

using ExtensionPlace = DriftExtensionPlaces::Place;
using PlaceState = DriftExtensionPlaces::State;

std::string tabExtensionFolder() { return tessel::resourcePath("BrowserTabs").string(); }

// What the user must do, if anything, for the place.
std::string placeStatus(const ExtensionPlace& place) {
    switch (place.state) {
        case PlaceState::inPlace: return L("확장이 켜져 있어요.");
        case PlaceState::added:
            return L("확장을 넣어 뒀어요. 다음에 브라우저를 켜고 새 확장을 추가할지 물으면 허용해 주세요.");
        case PlaceState::canInstall:
            return L("확장이 없어요. '계속 두기'를 누르면 브라우저를 다시 켜도 남도록 이 프로필의 부가 기능 서명 "
                     "확인(xpinstall.signatures.required)을 꺼요. 그러면 이 프로필에는 서명 없는 다른 부가 기능도 "
                     "설치될 수 있어요.");
        case PlaceState::signatureOn:
            return L("직접 켜 둔 서명 확인 설정(xpinstall.signatures.required) 때문에 계속 둘 수 없어요. "
                     "about:debugging에서 켤 때마다 이 폴더를 불러오세요: %@",
                     tabExtensionFolder());
        case PlaceState::prefsUnwritable:
            return L("이 프로필의 user.js(%@)가 쓸 수 없는 곳을 가리켜서 서명 확인을 끌 수 없고, 그래서 확장을 넣지 "
                     "않았어요. 그 링크가 가리키는 폴더를 만들어 주거나, about:debugging에서 켤 때마다 이 폴더를 "
                     "불러오세요: %@",
                     (place.folder / "user.js").string(), tabExtensionFolder());
        case PlaceState::sessionOnly:
            return L("이 Firefox는 서명 없는 확장을 다시 켤 때 지워요. about:debugging에서 켤 때마다 이 폴더를 "
                     "불러오거나 Firefox ESR을 쓰세요: %@",
                     tabExtensionFolder());
        case PlaceState::loadUnpacked:
            return L("chrome://extensions에서 개발자 모드를 켜고 '압축해제된 확장 프로그램 로드'로 이 폴더를 한 번 "
                     "불러오세요: %@",
                     tabExtensionFolder());
    }
    return {};
}

}  // namespace

void DriftSection::installExtension(const ExtensionPlace& place) {
    std::string why;
    installError_ = DriftExtensionPlaces::install(place, tabExtensionFolder(), why) ? std::string() : why;
    places_ = DriftExtensionPlaces::find(DriftTabHosts::Homes::user(), DriftExtensionPlaces::Programs::here());
    changed.emit();
}

View DriftSection::extensionRows() {
    const double k = scale();
    const auto note = [k](const std::string& text, Color color) {
        return View(Text(text).font(Font::system(10 * k)).foregroundColor(color).fixedSize(false, true));
    };
    std::vector<View> rows{note(L("탭은 브라우저에 브램블윅 확장이 있어야 읽어요. 확장이 없는 브라우저는 앱 이름으로만 봐요."),
                                Color::secondary)};
    for (const auto& place : places_) {
        std::vector<View> line{note(DriftExtensionPlaces::name(place.browser) + " · " + place.profile + ": " + placeStatus(place),
                                    place.state == PlaceState::inPlace ? Color::secondary : Color::orange)};
        if (place.state == PlaceState::canInstall) {
            line.push_back(Button(L("계속 두기"), [this, place] { installExtension(place); })
                               .controlSize(ControlSize::small));
        }
        rows.push_back(HStack(6, Alignment::center, std::move(line)));
    }
    if (places_.empty()) {
        rows.push_back(note(L("이 사용자의 Firefox나 Chromium 프로필을 찾지 못했어요. 브라우저를 한 번 켠 뒤 이 페이지를 "
                              "다시 열어 주세요. Chromium은 chrome://extensions에서 개발자 모드로, Firefox는 "
                              "about:debugging에서 이 폴더를 불러오세요: %@",
                              tabExtensionFolder()),
                            Color::secondary));
    }
    if (!installError_.empty()) rows.push_back(note(installError_, Color::red));
    return VStack(3, Alignment::leading, std::move(rows));
}

}  // namespace kettlemoor
