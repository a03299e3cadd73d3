#include "Kettlemoor/UI/Drift/DriftColors.hpp"


namespace kettlemoor {

viewkit::Color labelColor(DriftLabel label) {
    switch (label) {
        case DriftLabel::focus: return viewkit::Color::hex("#3FAE6A");
        case DriftLabel::drift: return viewkit::Color::hex("#F08A3C");
        case DriftLabel::neutral: break;
    }
    return viewkit::Color::gray.opacity(0.55);
}

viewkit::Color awayColor() { return viewkit::Color::hex("#8FA3BF").opacity(0.45); }

}  // namespace kettlemoor
