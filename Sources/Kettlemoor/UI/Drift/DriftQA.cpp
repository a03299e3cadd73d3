#include "Kettlemoor/UI/Drift/DriftQA.hpp"

#include <algorithm>
#include <string>

#include <unicode/calendar.h>
#include <string_view>

#include "Kettlemoor/Drift/DriftRules.hpp"
#include "Kettlemoor/Services/Kit/HotspotPanel.hpp"
#include "Kettlemoor/Models/DriftCalendar.hpp"
#include "Kettlemoor/Drift/DriftCenter.hpp"
#include "Kettlemoor/Drift/DriftFiles.hpp"
#include "Kettlemoor/Drift/DriftStillDesk.hpp"
#include "Kettlemoor/Drift/PawCat/PawCatArt.hpp"
#include "Kettlemoor/Drift/PawCat/PawCatCoat.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"
#include "Kettlemoor/UI/Shots/DashboardSnapshot.hpp"
#include "Kettlemoor/UI/Drift/DriftCardView.hpp"
#include "Kettlemoor/UI/Drift/DriftSection.hpp"
#include "Kettlemoor/UI/Drift/DriftSummaryRow.hpp"
#include "Platform/MainQueue.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/GeometryReader.hpp"
#include "ViewKit/Image.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"
#include "TesselCore/SetForScope.hpp"

namespace kettlemoor::DriftQA {
namespace {

using namespace viewkit;
using tessel::L;

constexpr std::string_view kVideoSite = "youtube.com";
constexpr std::string_view kCodeSite = "github.com";
constexpr std::string_view kPhotoSite = "instagram.com";
constexpr std::string_view kWikiSite = "wikipedia.org";

DriftLog sampleLog(double firstStart) {
    struct Run {
        int blocks;
        DriftLabel label;
        std::string_view top;
    };
    const Run runs[] = {
        {20, DriftLabel::focus, "VS Code"},  {4, DriftLabel::neutral, "파일"}, {3, DriftLabel::drift, kVideoSite},
        {25, DriftLabel::focus, kCodeSite}, {2, DriftLabel::neutral, "Slack"},  {5, DriftLabel::drift, kPhotoSite},
        {14, DriftLabel::focus, "LibreOffice"},
    };
    DriftLog log;
    double start = firstStart;
    for (const Run& run : runs) {
        for (int i = 0; i < run.blocks; ++i, start += DriftRules::blockSeconds)
            log.blocks.push_back({start, run.label, std::string(run.top)});
    }
    return log;
}

// A guard core over the scenes' settings store, without a card and without sampling.
std::unique_ptr<DriftCenter> guardShowing(DriftDesk& desk, DriftLog log, std::optional<DriftTarget> lastFocus) {
    auto center = std::make_unique<DriftCenter>(AppDefaults::store(), platform::MainQueue::shared(), desk);
    center->qaShowGuard(std::move(log), std::move(lastFocus));
    return center;
}

// A picture as the sheets show it: at its point size, without interpolation.
View pixelImage(const SpriteImagePtr& image) {
    const int width = int(std::lround(image->width() * 2)), height = int(std::lround(image->height() * 2));
    const auto pixels = image->render(width, height, kettlemoor::Appearance::light, kettlemoor::Interpolation::none);
    if (pixels.width <= 0) return Rectangle().fill(Color::clear).frame(image->width(), image->height());
    return Image(pixels.width, pixels.height, pixels.bytes)
        .interpolation(viewkit::Interpolation::none)
        .resizable()
        .frame(image->width(), image->height());
}

std::optional<DogSpriteCache> catCache(DriftCoat coat, double pixelSize) {
    const auto character = coatCharacter(coat);
    if (!character) return std::nullopt;
    return DogSpriteCache(*character, pixelSize, AppSettings::shared().renderStyle.get(), std::optional<Outfit>());
}

// Cells in rows of `columns`, each column as wide as its widest cell and each row as tall as its
// tallest; every cell sits at the bottom centre of its place.
View Grid(int columns, double columnSpacing, double rowSpacing, std::vector<View> cells) {
    struct Tracks {
        std::vector<double> widths, heights;
    };
    auto measure = [columns](const std::vector<Subview>& subviews) {
        Tracks tracks;
        tracks.widths.assign(std::size_t(columns), 0);
        for (std::size_t i = 0; i < subviews.size(); ++i) {
            const QSizeF size = subviews[i].sizeThatFits(Proposal::unspecified());
            const std::size_t column = i % std::size_t(columns), row = i / std::size_t(columns);
            if (row >= tracks.heights.size()) tracks.heights.push_back(0);
            tracks.widths[column] = std::max(tracks.widths[column], size.width());
            tracks.heights[row] = std::max(tracks.heights[row], size.height());
        }
        return tracks;
    };
    auto total = [](const std::vector<double>& lengths, double spacing) {
        double sum = 0;
        for (double length : lengths) sum += length;
        return lengths.empty() ? 0 : sum + spacing * double(lengths.size() - 1);
    };
    return CustomLayout(
        [=](const Proposal&, const std::vector<Subview>& subviews) {
            const Tracks tracks = measure(subviews);
            return QSizeF(total(tracks.widths, columnSpacing), total(tracks.heights, rowSpacing));
        },
        [=](const QRectF& bounds, const std::vector<Subview>& subviews) {
            const Tracks tracks = measure(subviews);
            double y = bounds.top();
            for (std::size_t row = 0; row < tracks.heights.size(); ++row) {
                double x = bounds.left();
                for (std::size_t column = 0; column < std::size_t(columns); ++column) {
                    const std::size_t i = row * std::size_t(columns) + column;
                    if (i >= subviews.size()) break;
                    const QSizeF size = subviews[i].sizeThatFits(Proposal::unspecified());
                    subviews[i].place(aligned(size, QRectF(x, y, tracks.widths[column], tracks.heights[row]), Alignment::bottom));
                    x += tracks.widths[column] + columnSpacing;
                }
                y += tracks.heights[row] + rowSpacing;
            }
        },
        std::move(cells));
}

}  // namespace

View CatSheet() {
    const Font title = Font::system(11, FontWeight::semibold);
    std::vector<View> cells{Text("")};
    for (const DriftCatSize size : allDriftCatSizes) cells.push_back(Text(labelWord(size)).font(title));
    for (const DriftCoat coat : allDriftCoats) {
        cells.push_back(Text(labelWord(coat)).font(title));
        for (const DriftCatSize size : allDriftCatSizes) {
            const auto cache = catCache(coat, pixelSize(size));
            cells.push_back(cache ? pixelImage(DriftCatArt::image(*cache, tessel::DogPose::walk, coatProfile(coat),
                                                                  PawPose::none(), false))
                                  : View(Text("")));
        }
    }
    return Grid(1 + int(allDriftCatSizes.size()), 14, 10, std::move(cells));
}

View PawSheet() {
    struct Cell {
        const char* label;
        tessel::DogPose pose;
        PawPose paw;
    };
    const Cell cells[] = {
        {"달려오기", tessel::DogPose::run, PawPose::none()},
        {"앞발 들기", tessel::DogPose::walk, PawPose::up(0)},
        {"내려찍기 직전", tessel::DogPose::walk, PawPose::up(0.9)},
        {"잡혔다", tessel::DogPose::walk, PawPose::caught()},
        {"냥펀치", tessel::DogPose::walk, PawPose::down()},
    };
    std::vector<View> rows;
    for (const DriftCoat coat : {DriftCoat::cheese, DriftCoat::black, DriftCoat::tuxedo}) {
        const auto cache = catCache(coat, 3);
        std::vector<View> row;
        for (const Cell& cell : cells) {
            View picture = cache ? pixelImage(DriftCatArt::image(*cache, cell.pose, coatProfile(coat), cell.paw, false))
                                 : View(Text(""));
            row.push_back(VStack(4, Alignment::center,
                                 {picture.background(Rectangle().fill(Color::primary.opacity(0.05))),
                                  Text(L(cell.label)).font(Font::system(10)).foregroundColor(Color::secondary)}));
        }
        rows.push_back(HStack(14, Alignment::bottom, std::move(row)));
    }
    return VStack(12, Alignment::leading, std::move(rows));
}

void render(const std::filesystem::path& folder) {
    const tessel::SetForScope inert(HotspotPanel::qaInert, true);
    const tessel::SetForScope driftFileOff(DriftFile::off, true);

    DriftStillDesk desk(true);
    const auto calendar = driftcalendar::current();
    const double startOfDay = driftcalendar::startOfDay(platform::MainQueue::shared().clock().now(), *calendar);
    const double now = startOfDay + 51'600;
    const DriftLog sample = sampleLog(startOfDay + 34'200);
    const DriftTarget focusTarget{"com.microsoft.VSCode", "VS Code", std::nullopt};
    {
        auto center = guardShowing(desk, {}, std::nullopt);
        for (const auto& [entry, label] : {std::pair{kCodeSite, DriftLabel::focus},
                                           std::pair{std::string_view("com.microsoft.VSCode"), DriftLabel::focus},
                                           std::pair{kWikiSite, DriftLabel::drift}}) {
            DriftLists lists = center->settings().lists;
            lists.add(entry, label);
            center->setLists(std::move(lists));
        }
        center->setProfile("앱 개발자");
    }

    struct CardScene {
        std::string_view name;
        DriftCardKind kind;
        bool snooze, paw;
    };
    const CardScene scenes[] = {
        {"nudge", DriftCardKind::nudge("VS Code"), false, false},
        {"nudge-paw", DriftCardKind::nudge("VS Code"), false, true},
        {"nudge-snooze", DriftCardKind::nudge("VS Code"), true, false},
        {"still", DriftCardKind::still(), false, false},
        {"closed", DriftCardKind::closed(std::string(kVideoSite), "VS Code"), false, false},
    };
    auto file = [&folder](std::string_view stem, std::string_view name) {
        return folder / (std::string(stem) + std::string(name) + ".png");
    };
    // The card's controls reach back into the section while the snapshot lays it out.
    auto snapshotSettings = [&](DriftCenter& center, std::string_view appearance, const std::filesystem::path& to) {
        DriftSection section(center, AppSettings::shared(), now);
        DashboardSnapshot::snapshot(section.body().frame(380, std::nullopt).padding(), appearance, to);
    };

    const std::pair<std::string_view, std::string_view> appearances[] = {
        {DashboardSnapshot::aqua, "light"}, {DashboardSnapshot::darkAqua, "dark"}};
    for (const auto& [appearance, name] : appearances) {
        // Each core reads the settings the scenes before it stored, so the cat switched on in
        // the light pass stays on in the dark one.
        auto off = guardShowing(desk, {}, std::nullopt);
        off->setOn(false);
        off->qaShowGuard({}, std::nullopt);
        snapshotSettings(*off, appearance, file("drift-settings-off-", name));
        off.reset();

        auto guard = guardShowing(desk, sample, focusTarget);
        DriftCenter& center = *guard;
        center.setOn(true);
        center.qaShowGuard(sample, focusTarget);
        center.setCat(true);
        snapshotSettings(center, appearance, file("drift-settings-on-", name));

        for (const CardScene& scene : scenes) {
            DriftCardView card(center, scene.kind, scene.snooze, scene.paw);
            DashboardSnapshot::snapshot(card.body().padding(), appearance,
                                        file("drift-card-" + std::string(scene.name) + "-", name));
        }
        DashboardSnapshot::snapshot(DriftSummaryRow{center, now}.body().frame(376, std::nullopt).padding(), appearance,
                                    file("drift-summary-", name));
    }
    DashboardSnapshot::snapshot(CatSheet().padding(), DashboardSnapshot::aqua, folder / "drift-cats.png");
    DashboardSnapshot::snapshot(PawSheet().padding(), DashboardSnapshot::aqua, folder / "drift-paw.png");
    DashboardSnapshot::snapshot(PawSheet().padding(), DashboardSnapshot::darkAqua, folder / "drift-paw-dark.png");
}

}  // namespace kettlemoor::DriftQA
