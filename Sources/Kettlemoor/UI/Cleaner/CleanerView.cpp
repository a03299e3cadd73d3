/*
 * Puts the cleaner page together and keeps it in step with the model and the monitor. body() picks
 * the content by the model's phase: a waiting card, the lists, or the result card, with footer()
 * below. Changes of the model, the memory reading or the snapshot are passed on through the page's
 * own changed signal, on which hosts rebuild. Showing the page with an idle model starts the scan.
 */
#include "Kettlemoor/UI/Cleaner/CleanerView.hpp"

#include <utility>

#include "Kettlemoor/Cleaner/Clean/CleanerPlaces.hpp"
#include "Kettlemoor/Metrics/Samplers/SystemMonitor.hpp"
#include "Kettlemoor/UI/Cleaner/AgentConfirmDialog.hpp"
#include "Kettlemoor/UI/Cleaner/CleanerRows.hpp"
#include "Kettlemoor/UI/Components/PageScaffold.hpp"
#include "Kettlemoor/UI/Components/Panel.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Color.hpp"
#include "ViewKit/Font.hpp"
#include "ViewKit/Controls/ProgressView.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::L;
using cleanerrows::divided;
using cleanerrows::note;
using cleanerrows::caption;

// The monitor is kept by reference and must outlive the page. An empty model pointer is replaced
// by a new model, so model_ is never null afterwards.
CleanerView::CleanerView(SystemMonitor& monitor, std::shared_ptr<CleanerModel> model, std::function<void()> onBack)
    : monitor_(monitor),
      onBack_(std::move(onBack)),
      model_(model ? std::move(model) : std::make_shared<CleanerModel>()),
      home_(CleanerPlaces::fromEnvironment().home) {
    // A confirm function the model already has is left alone. The default one holds its own copy
    // of the home path, because a shared model can outlive the page.
    if (!model_->confirm) model_->confirm = [home = home_](const LaunchAgent& agent) { return askToDisable(agent, home); };
    // Captures the page's address, which is one reason the page must not be copied: a copy's
    // subscriptions would still signal the first page.
    const auto announce = [this] { changed.emit(); };
    subscriptions_.push_back(model_->changed.connect(announce));
    subscriptions_.push_back(monitor_.memory.didChange.connect(announce));
    subscriptions_.push_back(monitor_.snapshot.didChange.connect(announce));
}

View CleanerView::body() {
    using Kind = CleanerModel::Phase::Kind;
    const auto& phase = model_->phase.get();
    View content;
    switch (phase.kind) {
        // Idle looks the same as scanning, since appearing on screen starts the scan at once.
        case Kind::idle:
        case Kind::scanning: content = working(L("컴퓨터를 살펴보는 중이에요")); break;
        case Kind::ready: content = lists(); break;
        case Kind::cleaning: content = working(L("정리하는 중이에요. 앱이 저장을 물으면 답해 주세요")); break;
        case Kind::done: content = Panel({resultCard(phase.result)}); break;
    }
    auto model = model_;
    return PageScaffold(L("클리너"), onBack_,
                        footer().padding(Edges::horizontal, 12), std::nullopt,
                        VStack(8, Alignment::leading, {content}))
        .onAppear([model] {
            // Only an idle model scans here, so coming back to a page with lists or a result keeps
            // them, picks included.
            if (model->phase.get().kind == Kind::idle) model->scan();
        });
}

View CleanerView::working(const std::string& text) const {
    return Panel({HStack(8, Alignment::center,
                         {ProgressView().controlSize(ControlSize::small),
                          Text(text).font(Font::system(12)).foregroundColor(Color::secondary)})
                      .frame(FrameLimits().maxWidth(infinity).minHeight(60))});
}

// Without a count the right side stays empty, while a count of zero is still shown as zero
// selected.
View CleanerView::sectionTitle(const std::string& title, std::optional<std::size_t> picked) const {
    return HStack(8, Alignment::center,
                  {Text(title).font(Font::system(13, FontWeight::semibold)), Spacer(),
                   when(picked.has_value(), [&] {
                       return View(Text(L("%lld개 선택", static_cast<long long>(picked.value_or(0))))
                                       .font(Font::system(11))
                                       .foregroundColor(Color::secondary)
                                       .monospacedDigit());
                   })})
        .padding(Edges::horizontal, 4);
}

// Apps and runaways are listed as soon as the scan is ready, even while file sizes are still being
// counted. Until then the file card shows progress, the agent section is held back and footer()
// keeps its button disabled.
View CleanerView::lists() {
    const auto& m = *model_;
    std::vector<View> appRows, runawayRows;
    for (const auto& candidate : m.apps.get()) appRows.push_back(appRow(candidate));
    for (const auto& candidate : m.runaways.get()) runawayRows.push_back(runawayRow(candidate));

    View fileCard;
    // No value means the count is still running, and an empty list means it ended with nothing to
    // clean. The two must stay apart, or the page would report nothing to clean too early.
    if (!m.files.get()) {
        fileCard = Panel({HStack(8, Alignment::center,
                                 {ProgressView().controlSize(ControlSize::small), note(L("크기를 세는 중이에요"))})});
    } else if (m.files.get()->empty()) {
        fileCard = Panel({note(L("정리할 파일이 없어요"))});
    } else {
        std::vector<View> rows;
        for (const auto& target : *m.files.get()) rows.push_back(VStack(6, Alignment::leading, {fileRow(target)}));
        fileCard = Panel(divided(rows));
    }

    // The file title adds up two sets, as node_modules folders are picked one by one: two file
    // groups and three folders read as five selected.
    return VStack(8, Alignment::leading,
                  {
                      restartCard(),
                      sectionTitle(L("안 쓰는 앱 종료"), m.pickedApps.get().size()),
                      Panel(appRows.empty() ? std::vector<View>{note(L("지금 켜진 다른 앱이 없어요"))} : divided(appRows)),
                      caption(L("30분 넘게 안 쓴 앱, 10분 넘게 안 쓰면서 CPU를 30% 넘게 쓰는 앱을 골라 뒀어요. 자물쇠를 누르면 보호돼요.")),
                      sectionTitle(L("폭주 프로세스"), m.pickedRunaways.get().size()).padding(Edges::top, 4),
                      Panel(runawayRows.empty()
                                ? std::vector<View>{note(L("CPU를 붙잡고 도는 백그라운드 프로세스가 없어요"))}
                                : divided(runawayRows)),
                      caption(L("3분 넘게 CPU를 절반 넘게 쓰는 백그라운드 프로세스예요. 앱·터미널·Claude Code·로그인 항목이 띄운 건 빼요. 켜 둔 서비스일 수 있어 미리 골라 두지 않아요. 고르면 종료 요청만 보내요.")),
                      sectionTitle(L("정리할 파일"), m.pickedFiles.get().size() + m.pickedModules.get().size())
                          .padding(Edges::top, 4),
                      fileCard,
                      when(m.files.get().has_value(), [this] { return agentSection(); }),
                  });
}

std::string_view CleanerView::icon(CleanTarget::Kind kind) {
    using Kind = CleanTarget::Kind;
    switch (kind) {
        case Kind::logs: return "doc.text";
        case Kind::caches: return "shippingbox";
        case Kind::npmCache: return "cube.box";
        case Kind::brewCache: return "mug";
        case Kind::pipCache: return "puzzlepiece.extension";
        case Kind::yarnCache: return "cube.box";
        case Kind::nodeModules: return "folder.badge.minus";
        case Kind::trash: return "trash";
    }
    // Every case above returns, so this serves only a value outside the listed kinds, and the
    // function still returns an icon.
    return "doc.text";
}

// Cuts the path at its last slash: "/work/shop/node_modules" gives "/work/shop". A path without a
// slash has no folder part and gives an empty string.
std::string CleanerView::projectFolder(const NodeProject& project) {
    const auto slash = project.modules.find_last_of('/');
    return slash == std::string::npos ? std::string() : project.modules.substr(0, slash);
}

// Takes the last part of projectFolder(), so "/work/shop/node_modules" gives "shop". A folder
// without a slash is already the name, as "shop" is for "shop/node_modules".
std::string CleanerView::projectName(const NodeProject& project) {
    const std::string folder = projectFolder(project);
    const auto slash = folder.find_last_of('/');
    return slash == std::string::npos ? folder : folder.substr(slash + 1);
}

}  // namespace kettlemoor
