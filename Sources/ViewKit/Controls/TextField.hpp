#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "ViewKit/Binding.hpp"
#include "ViewKit/View.hpp"

namespace viewkit {

// One line of text entry. On screen a real editor sits over it (keyed by the field's identity,
// so its text and focus survive rebuilds); off screen it draws its text or placeholder. The text
// goes to the binding as it is typed; commit runs when the user is done with it (Return, or the
// focus leaves the field), for what must not take a half-typed line.
View TextField(std::string_view placeholder, Binding<std::string> text, std::function<void()> commit = {});
// One line for a secret: a dot stands for each character, on screen, off screen and to assistive
// technology.
View SecureField(std::string_view placeholder, Binding<std::string> text);
// Several lines of text entry; it takes the space it is offered.
View TextEditor(Binding<std::string> text);

}  // namespace viewkit
