/*
 * Builds the cleaner's row for one kind of files and, for nodeModules, the list of projects that
 * folds out under it. Other kinds are picked as a whole through the model's pickedFiles; projects
 * are picked one by one through pickedModules, by the path of their modules. The box over all
 * projects, the size label and the project rows all read that one set, so a pick made in any of
 * them shows in the others.
 */
#include <chrono>

#include "Kettlemoor/Cleaner/Clean/CleanerText.hpp"
#include "Kettlemoor/Metrics/Commands/Fmt.hpp"
#include "Kettlemoor/UI/Cleaner/CleanerCheckBox.hpp"
#include "Kettlemoor/UI/Cleaner/CleanerView.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Color.hpp"
#include "ViewKit/Font.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Symbol.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::L;

namespace {

// Seconds since the Unix epoch, with fractions, as the present moment for the last-used texts.
double wallClock() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Returns the picked projects in the target's order. The pointers lead into target.projects and
// hold only as long as that vector is alive and unchanged; picked paths that belong to no project
// of the target are ignored.
std::vector<const NodeProject*> pickedProjects(const CleanTarget& target, const std::set<std::string>& picked) {
    std::vector<const NodeProject*> out;
    for (const auto& project : target.projects) {
        if (picked.contains(project.modules)) out.push_back(&project);
    }
    return out;
}

}  // namespace

// Shows a part before the total only for a real partial pick: projects of 200, 100 and 600 bytes
// with the first two picked read as the size of 300, a slash and the size of 900. With none or all
// of them picked the total stands alone, as it does for the other kinds.
std::string CleanerView::sizeLabel(const CleanTarget& target, std::uint64_t total) const {
    if (target.kind != CleanTarget::Kind::nodeModules) return Fmt::size(total);
    const auto picked = pickedProjects(target, model_->pickedModules.get());
    if (picked.empty() || picked.size() >= target.projects.size()) return Fmt::size(total);
    std::uint64_t part = 0;
    for (const auto* project : picked) part += project->bytes;
    return Fmt::size(part) + " / " + Fmt::size(total);
}

View CleanerView::fileRow(const CleanTarget& target) {
    // A blocked target keeps its row but is faded and has its box disabled, and the reason takes
    // the place of the detail text.
    const bool blocked = target.blocked.has_value();
    const bool projects = target.kind == CleanTarget::Kind::nodeModules;
    View box;
    if (projects) {
        // One box over every project: on when all are picked, off when none, mixed otherwise.
        const std::size_t count = pickedProjects(target, model_->pickedModules.get()).size();
        // Zero is tested first, so a target without projects shows an empty box and not a checked
        // one, although 0 also equals its project count.
        const std::optional<bool> state = count == 0                       ? std::optional<bool>(false)
                                          : count == target.projects.size() ? std::optional<bool>(true)
                                                                            : std::nullopt;
        // One binding for each project, collected now and copied into the action, so a click needs
        // no reference to the target. From mixed or off a click picks every project, from on it
        // clears them all, and picks of projects outside this target stay as they are.
        std::vector<Binding<bool>> sources;
        for (const auto& project : target.projects) sources.push_back(pick(project.modules, &CleanerModel::pickedModules));
        box = CleanerCheckBox(target.title(), state, [sources](bool on) {
            for (const auto& source : sources) source.set(on);
        });
    } else {
        box = CleanerCheckBox(target.title(), pick(target.kind, &CleanerModel::pickedFiles));
    }

    View row = HStack(8, Alignment::center,
                      {
                          box.disabled(blocked),
                          Symbol(icon(target.kind)).font(Font::system(15)).foregroundColor(Color::secondary).frame(22, std::nullopt),
                          VStack(1, Alignment::leading,
                                 {Text(target.title()).font(Font::system(12, FontWeight::medium)),
                                  Text(blocked ? *target.blocked : target.detail())
                                      .font(Font::system(11))
                                      .foregroundColor(blocked ? Color::warn : Color::secondary)
                                      .lineLimit(2)
                                      .fixedSize(false, true)}),
                          Spacer(4),
                          when(target.bytes.has_value(), [&] {
                              return View(Text(sizeLabel(target, target.bytes.value_or(0))).font(Font::system(12)).monospacedDigit());
                          }),
                      })
                 .opacity(blocked ? 0.6 : 1);
    // The other kinds end here; what follows is the fold-out list of projects.
    if (!projects) return row;

    auto model = model_;
    // Whether the list is open lives in the model, so it survives a rebuild of the view. The
    // button flips the value read here, which is current because the row is built anew for each
    // state.
    const bool open = model_->showModules.get();
    std::vector<View> lines;
    // The project rows are made only while the list is open, which spares a closed row the work
    // for a long list.
    if (open) {
        for (const auto& project : target.projects) {
            lines.push_back(HStack(6, Alignment::center, {projectRow(project)}).help(projectFolder(project)));
        }
    }
    const std::string label = L("프로젝트 %lld개 보기 · 하나씩 고를 수 있어요", static_cast<long long>(target.projects.size()));
    View disclosure =
        Button(HStack(4, Alignment::center,
                      {Symbol("chevron.right").font(Font::system(9, FontWeight::semibold)).rotationEffect(open ? 90 : 0),
                       Text(label).font(Font::system(11))}),
               [model, open] { model->showModules.set(!open); }, ButtonStyles::plain)
            .foregroundColor(Color::secondary)
            .accessibilityLabel(label)
            .accessibilitySelected(open);
    return VStack(4, Alignment::leading,
                  {row, VStack(4, Alignment::leading,
                               {disclosure, when(open, [&] { return VStack(4, Alignment::leading, lines); })})
                            .padding(Edges::leading, 30)});
}

// Uses the same pickedModules binding as the box over all projects, so unticking one here turns
// that box from on to mixed, or to off if it was the last one picked. The clock is read anew for
// each row, so the last-used text is as of when the row was built.
View CleanerView::projectRow(const NodeProject& project) {
    const std::string name = projectName(project);
    return HStack(6, Alignment::center,
                  {
                      CleanerCheckBox(name, pick(project.modules, &CleanerModel::pickedModules)),
                      VStack(0, Alignment::leading,
                             {Text(name).font(Font::system(11, FontWeight::medium)).lineLimit(1),
                              Text(CleanerText::lastUsed(project.lastUsed, wallClock()))
                                  .font(Font::system(10))
                                  .foregroundColor(Color::secondary)
                                  .monospacedDigit()}),
                      Spacer(4),
                      Text(Fmt::size(project.bytes)).font(Font::system(11)).monospacedDigit(),
                  });
}

}  // namespace kettlemoor
