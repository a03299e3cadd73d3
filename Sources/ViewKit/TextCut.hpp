#pragma once

namespace viewkit {

class Element;

// Whether a text's element, as laid out in its frame, shows its words cut short with "…"; false
// for an element of another view.
bool isTruncated(const Element& element);

}  // namespace viewkit
