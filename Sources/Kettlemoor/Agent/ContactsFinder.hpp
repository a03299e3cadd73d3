#pragma once

#include <string>
#include <string_view>

namespace kettlemoor::ContactsFinder {

// A name as contacts are matched by: lower case, no white space, a final 님 or 씨 dropped.
std::string normalize(std::string_view name);

}  // namespace kettlemoor::ContactsFinder
