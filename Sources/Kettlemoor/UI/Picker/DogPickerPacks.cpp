/*
 * Offers the folder for character packs made from the user's own pictures: a line of text beside a
 * button that creates the folder if needed and opens it through the desk.
 */
#include <system_error>

#include <QString>
#include <QUrl>

#include "Kettlemoor/Services/Apps/AppOpener.hpp"
#include "Kettlemoor/UI/Picker/DogPickerView.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::L;

View DogPickerView::packRow() {
    return HStack(6, Alignment::top,
                  {
                      Text(L("내 그림 파일로 캐릭터 팩을 만들 수도 있어요. 팩은 앱을 다시 켜면 읽어요."))
                          .font(Font::system(11))
                          .foregroundColor(Color::secondary)
                          .frame(FrameLimits().maxWidth(infinity).alignment(Alignment::leading)),
                      Button(L("팩 폴더 열기"), [this] { openPacks(); }).controlSize(ControlSize::small),
                  });
}

void DogPickerView::openPacks() {
    // The error_code overload reports a failure without throwing, and the result is dropped:
    // opening is attempted whether or not the folder could be made.
    std::error_code ignored;
    std::filesystem::create_directories(desk_.packsFolder, ignored);
    // The path becomes a file URL with special characters percent-encoded, so a space turns into
    // %20.
    desk_.opener.openURL(QUrl::fromLocalFile(QString::fromStdString(desk_.packsFolder.string()))
                             .toString(QUrl::FullyEncoded)
                             .toStdString());
}

}  // namespace kettlemoor
