#pragma once

#include <string_view>

namespace kettlemoor {

// Where "copy" puts text: the desktop's clipboard, or a test's stand-in.
class Pasteboard {
public:
    virtual ~Pasteboard() = default;
    virtual void clearContents() = 0;
    virtual void setString(std::string_view text) = 0;

    // The desktop's clipboard (QGuiApplication::clipboard()).
    static Pasteboard& general();
};

}  // namespace kettlemoor
