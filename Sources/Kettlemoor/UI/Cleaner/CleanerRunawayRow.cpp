/*
 * Builds the list row for one runaway process: check box, flame, name with a path hint, and the
 * reason it was listed. The row holds no state, as its check box reads and writes the model's
 * pickedRunaways through pick().
 */
#include "Kettlemoor/UI/Cleaner/CleanerCheckBox.hpp"
#include "Kettlemoor/UI/Cleaner/CleanerView.hpp"
#include "ViewKit/Color.hpp"
#include "ViewKit/Font.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Symbol.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using namespace viewkit;

// The pick is stored under candidate.id(), so a rebuilt row finds its tick again as long as the id
// stays the same. Name and path hint share one line and can be cut, which is why the full path is
// also given as help text.
View CleanerView::runawayRow(const RunawayCandidate& candidate) {
    return HStack(8, Alignment::center,
                  {
                      CleanerCheckBox(candidate.name, pick(candidate.id(), &CleanerModel::pickedRunaways)),
                      Symbol("flame").font(Font::system(15)).foregroundColor(Color::warn).frame(22, std::nullopt),
                      VStack(1, Alignment::leading,
                             {HStack(4, Alignment::center,
                                     {Text(candidate.name).font(Font::system(12, FontWeight::medium)),
                                      Text(RunawayRules::pathHint(candidate.path, home_))
                                          .font(Font::system(11))
                                          .foregroundColor(Color::secondary)})
                                  .lineLimit(1),
                              // The reason wraps: cut, it would lose what the process is.
                              Text(RunawayRules::why(candidate))
                                  .font(Font::system(11))
                                  .foregroundColor(Color::secondary)
                                  .monospacedDigit()
                                  .fixedSize(false, true)}),
                      Spacer(4),
                  })
        .help(candidate.path);
}

}  // namespace kettlemoor
