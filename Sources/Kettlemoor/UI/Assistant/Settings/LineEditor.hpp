#pragma once

#include <memory>
#include <string>

#include "Kettlemoor/Assistant/Settings/LineOverrides.hpp"
#include "Kettlemoor/UI/Assistant/Settings/SettingsPageState.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// The line editor, "대사 고치기": one field per editable line. What is typed stays in the page's
// drafts; once the user is done with a field (Return, or leaving it) its line is saved, folded to
// one line of at most 80 characters, unless it uses a placeholder its slot does not fill. A
// half-typed line is never saved, so it is never said. Main thread.
class LineEditor {
public:
    static constexpr std::size_t longestLine = 80;

    explicit LineEditor(std::shared_ptr<SettingsPageState> state) : state_(std::move(state)) {}

    // The disclosure's label: the title and, while lines are saved, how many.
    viewkit::View label() const;
    viewkit::View content() const;
    viewkit::View row(const LineOverrides::Slot& slot) const;

    // A change of a slot's field to text: the draft only.
    void edit(const LineOverrides::Slot& slot, std::string text) const;
    // The user is done with the slot's field: its draft is saved, or clears the saved line when
    // empty; a draft with an unknown placeholder leaves the saved line as it was.
    void commit(const LineOverrides::Slot& slot) const;
    // "기본값": the draft and the saved line both go.
    void reset(const LineOverrides::Slot& slot) const;
    // The draft when there is one, else the saved line, else empty.
    std::string shown(const LineOverrides::Slot& slot) const;

private:
    std::shared_ptr<SettingsPageState> state_;
};

}  // namespace kettlemoor
