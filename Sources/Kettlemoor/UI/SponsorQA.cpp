/*
 * Writes PNG pictures of the sponsor cards and the covered frame into a folder. render() fills
 * card views with fixed values and passes them to DashboardSnapshot, while writeFrame() draws the
 * frame's widget into an image directly. The frame comes last, so an error thrown while the cards
 * are drawn leaves it unwritten.
 */
#include "Kettlemoor/UI/SponsorQA.hpp"

#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <QImage>
#include <QPainter>
#include <QWidget>

#include "Kettlemoor/App/GiftChoice.hpp"
#include "Kettlemoor/App/LanguageProbe.hpp"
#include "Kettlemoor/UI/DashboardSnapshot.hpp"
#include "Kettlemoor/UI/Sponsor/SponsorCardView.hpp"
#include "Kettlemoor/UI/Sponsor/SponsorFrame.hpp"
#include "Kettlemoor/Updates/SponsorManifest.hpp"
#include "TesselCore/Localization.hpp"
#include "ViewKit/Stack.hpp"

namespace kettlemoor::SponsorQA {
namespace {

// One card state to picture: word goes into the file name, the rest into the view. done is filled
// for the two finished states and empty for the others.
struct Variant {
    const char* word;
    double watched;
    bool paused;
    std::optional<SponsorCardView::Done> done;
};

// Built anew on each call, so the texts are looked up when the pictures are made.
std::vector<Variant> variants() {
    return {
        {"viewing", 6, false, std::nullopt},
        {"paused", 9, true, std::nullopt},
        {"gift", 15, false,
         SponsorCardView::Done{tessel::L("선물이 열렸어요: %@ %@", std::string(emoji(SponsorGift::peach)),
                                         label(SponsorGift::peach)),
                               howTo(SponsorGift::peach)}},
        {"capped", 15, false,
         SponsorCardView::Done{tessel::L("오늘 선물은 다 받았어요"), tessel::L("내일 또 열려요. 끝까지 봐 줘서 고마워요")}},
    };
}

// A card as the screenshots show it: settled, with empty actions and no drag.
SponsorCardView card(const SponsorCard& card, double watched, bool paused, std::optional<SponsorCardView::Done> done) {
    SponsorCardView view;
    view.card = card;
    view.watched = watched;
    view.paused = paused;
    view.done = std::move(done);
    // render() takes its file tag from the same function, so the card's language and its file name
    // agree.
    view.english = appIsEnglish();
    return view;
}

// The covered frame at three pixels per point over the screenshots' light backdrop.
void writeFrame(const std::filesystem::path& to) {
    const std::error_code unknown = make_error_code(FileError::fileWriteUnknown);
    // Neither show() nor reveal() is called, so no animation time is set and the frame is drawn
    // covered at full scale. The object owns the view and has to outlive the drawing below.
    SponsorFrame frame({platform::MainQueue::shared(), [] { return false; }});
    QWidget* view = frame.qaView();
    const double w = view->width(), h = view->height();
    if (!(w > 0) || !(h > 0)) throw std::system_error(unknown);
    // A view of 220 by 92 points gives 660 by 276 pixels. The image is null if its memory cannot
    // be allocated.
    QImage image(int(3 * w), int(3 * h), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) throw std::system_error(unknown);
    {
        // The inner block ends the painter before the image is saved.
        QPainter painter(&image);
        painter.scale(3, 3);
        painter.fillRect(QRectF(0, 0, w, h), QColor::fromRgbF(0.8f, 0.86f, 0.93f));
        // Drawing the children without the window background leaves the backdrop filled above
        // visible around the art.
        view->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    if (!image.save(QString::fromStdString((to / "sponsor-frame.png").string()), "PNG")) throw std::system_error(unknown);
}

}  // namespace

void render(const std::filesystem::path& to) {
    const std::string tag = appIsEnglish() ? "en" : "ko";
    const std::pair<std::string_view, const char*> appearances[] = {{DashboardSnapshot::aqua, "light"},
                                                                     {DashboardSnapshot::darkAqua, "dark"}};
    const SponsorManifest& manifest = SponsorManifest::bundled();
    // Returns before anything is written, so an empty manifest skips the frame picture too.
    if (manifest.cards.empty()) return;
    const SponsorCard& first = manifest.cards.front();
    for (const Variant& v : variants()) {
        for (const auto& [appearance, word] : appearances) {
            // Four variants in two appearances make eight files, with names such as
            // sponsor-card-gift-ko-dark.png.
            DashboardSnapshot::snapshot(card(first, v.watched, v.paused, v.done).body().padding(14), appearance,
                                        to / ("sponsor-card-" + std::string(v.word) + "-" + tag + "-" + word + ".png"));
        }
    }
    std::vector<viewkit::View> all;
    for (const SponsorCard& c : manifest.cards) all.push_back(card(c, 10, false, std::nullopt).body().id(c.id));
    // The joint picture is made in the light appearance only.
    DashboardSnapshot::snapshot(viewkit::VStack(10, viewkit::Alignment::center, std::move(all)).padding(14),
                                DashboardSnapshot::aqua, to / ("sponsor-cards-all-" + tag + ".png"));
    writeFrame(to);
}

}  // namespace kettlemoor::SponsorQA
