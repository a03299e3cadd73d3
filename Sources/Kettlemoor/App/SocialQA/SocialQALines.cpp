#include "Kettlemoor/App/SocialQA/SocialQALines.hpp"

#include <locale.h>

#include <cstdarg>
#include <cstdio>
#include <iostream>

namespace kettlemoor {

namespace {

SocialQALines::Sink& sink() {
    static SocialQALines::Sink installed;
    return installed;
}

}  // namespace

void SocialQALines::say(std::string_view message) {
    if (sink()) {
        sink()(std::string(message));
        return;
    }
    std::cerr << "QA " << message << "\n" << std::flush;
}

void SocialQALines::setSink(Sink replacement) { sink() = std::move(replacement); }

std::string SocialQALines::list(const std::vector<std::string>& items) {
    std::string text = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += ", ";
        text += '"' + items[i] + '"';
    }
    return text + "]";
}

std::string SocialQALines::format(const char* pattern, ...) {
    // The lines are read by the walks and the other copy: numbers keep the point whatever the
    // user's locale, so this thread prints in the C locale for the while.
    static const locale_t plain = ::newlocale(LC_ALL_MASK, "C", locale_t{});
    const locale_t before = ::uselocale(plain);
    va_list args;
    va_start(args, pattern);
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, pattern, args);
    va_end(args);
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    if (length > 0) std::vsnprintf(text.data(), text.size() + 1, pattern, again);
    va_end(again);
    ::uselocale(before);
    return text;
}

}  // namespace kettlemoor
