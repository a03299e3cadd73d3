/*
 * Maps each card size to its raw text, its localised label and its drawing factor.
 */
#include "Kettlemoor/App/Focus/FocusSize.hpp"

#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

std::string_view rawValue(FocusSize size) {
    switch (size) {
        case FocusSize::small: return "small";
        case FocusSize::normal: return "normal";
        case FocusSize::large: return "large";
    }
    // Reached only by a value outside the enum, such as a cast integer; it then reads as normal,
    // as in scale().
    return "normal";
}

std::string label(FocusSize size) {
    switch (size) {
        case FocusSize::small: return tessel::L("작게");
        case FocusSize::normal: return tessel::L("보통");
        case FocusSize::large: return tessel::L("크게");
    }
    return {};
}

double scale(FocusSize size) {
    switch (size) {
        case FocusSize::small: return 0.9;
        case FocusSize::normal: return 1.0;
        case FocusSize::large: return 1.25;
    }
    return 1.0;
}

}  // namespace kettlemoor
