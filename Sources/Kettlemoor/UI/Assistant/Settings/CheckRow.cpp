#include "Kettlemoor/UI/Assistant/Settings/CheckRow.hpp"

#include "Kettlemoor/UI/Components/Checkbox.hpp"

namespace kettlemoor::SettingsRows {

viewkit::View check(const std::string& label, viewkit::Binding<bool> isOn) {
    return checkbox(label, isOn, 11).padding(viewkit::Edges::leading, 4);
}

}  // namespace kettlemoor::SettingsRows
