#pragma once

#include <string>

#include "ViewKit/Binding.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// An hour-and-minute picker over a date (seconds since 1970): a menu of the hours and one of the
// minutes. Picking writes the same day at the picked time. The label is for assistive technology.
viewkit::View TimePicker(const std::string& label, viewkit::Binding<double> date);

}  // namespace kettlemoor
