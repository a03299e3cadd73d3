/*
 * Backs the Pasteboard interface with Qt's clipboard, through one shared object.
 */
#include "Kettlemoor/Services/Pictures/Pasteboard.hpp"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

namespace kettlemoor {
namespace {

class SystemPasteboard final : public Pasteboard {
public:
    void clearContents() override { QGuiApplication::clipboard()->clear(); }
    void setString(std::string_view text) override {
        // The length is passed along because a string_view need not end in a null character.
        QGuiApplication::clipboard()->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }
};

}  // namespace

Pasteboard& Pasteboard::general() {
    static SystemPasteboard pasteboard;
    return pasteboard;
}

}  // namespace kettlemoor
