#pragma once

#include <functional>
#include <string>

namespace kettlemoor {

// The desktop's question before an account is removed, with "빼기" and "취소", in front of the
// dashboard; answered once with whether to remove. One question at a time.
void askMailRemoval(const std::string& title, const std::string& message, std::function<void(bool remove)> answered);

}  // namespace kettlemoor
