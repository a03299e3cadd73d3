#pragma once

#include <memory>
#include <string>

#include "Kettlemoor/Assistant/Settings/LineOverrides.hpp"
#include "Kettlemoor/UI/Assistant/Settings/SettingsPageState.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// The line editor, "대사 고치기": one field per editable line. What is typed stays in the page's
// drafts; a line is saved, folded to one line of at most 80 characters, only while it uses no
// placeholder its slot does not fill. Main thread.
class LineEditor {
public:
    static constexpr std::size_t longestLine = 80;

    explicit LineEditor(std::shared_ptr<SettingsPageState> state) : state_(std::move(state)) {}

    // The disclosure's label: the title and, while lines are saved, how many.
    viewkit::View label() const;
    viewkit::View content() const;
    viewkit::View row(const LineOverrides::Slot& slot) const;

    // A change of a slot's field to text.
    void edit(const LineOverrides::Slot& slot, std::string text) const;
    // "기본값": the draft and the saved line both go.
    void reset(const LineOverrides::Slot& slot) const;
    // The draft when there is one, else the saved line, else empty.
    std::string shown(const LineOverrides::Slot& slot) const;

private:
    std::shared_ptr<SettingsPageState> state_;
};

}  // namespace kettlemoor
