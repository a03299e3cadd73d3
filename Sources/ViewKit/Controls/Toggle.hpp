#pragma once

#include <string_view>

#include "ViewKit/Binding.hpp"
#include "ViewKit/View.hpp"

namespace viewkit {

// A switch. Its size follows the control size (mini, small, regular); it is tinted with the
// environment's tint, else the accent colour. A hidden label stays its accessibility label.
class Toggle : public View {
public:
    Toggle(std::string_view label, Binding<bool> isOn);
    Toggle labelsHidden() const;

private:
    Toggle(std::string label, Binding<bool> isOn, bool hidden);
    std::string label_;
    Binding<bool> isOn_;
};

// The size of the switch itself, in points.
QSizeF switchSize(ControlSize size);

}  // namespace viewkit
