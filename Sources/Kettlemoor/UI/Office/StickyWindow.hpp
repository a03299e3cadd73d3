#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QPointF>
#include <QWidget>

#include "Desktop/Geometry.hpp"
#include "Desktop/ScreenSpace.hpp"
#include "Kettlemoor/App/Office/StickyStore.hpp"
#include "Platform/Debouncer.hpp"
#include "Platform/MainQueue.hpp"

class QPlainTextEdit;

namespace viewkit {
class HostWidget;
}

namespace kettlemoor {

// One sticky note on the desktop: a borderless window above the others, out of the taskbar,
// showing the note's band and an editor on its paper. Its band folds, recolours, tears off and
// drags the note; every change goes to the store, the text a moment after the last key (at most a
// second after the first while typing goes on, and at once at the program's end). Main thread
// only.
class StickyWindow : public QWidget {
public:
    struct Desk {
        std::function<const desktop::ScreenSpace&()> space;
        // A key typed in the note, with the note's frame in global points.
        std::function<void(const desktop::Rect& note)> typed;
        // Whether a note with writing on it may be torn off.
        std::function<bool()> confirmTear;
    };

    // The room around the note for its shadow.
    static constexpr double margin = 8;

    StickyWindow(StickyStore& store, std::string id, platform::MainQueue& queue, Desk desk);
    ~StickyWindow() override;

    const std::string& id() const { return id_; }
    // Follows the stored note's place, colour and fold; the writing is the editor's own.
    void follow();
    // Brings the note to the front, ready for typing.
    void present();
    // The band's bin: tears the note off, asking first when it has writing on it.
    void tear();

    // The note's frame in global points, and the window's around it.
    static desktop::Rect noteFrame(const StickyNote& note);
    static desktop::Rect windowFrame(const StickyNote& note);

private:
    std::optional<StickyNote> note() const;
    void placeEditor(bool folded);
    void edited();
    void saveText();
    void dragged(QPointF at);
    void dropped();

    StickyStore& store_;
    std::string id_;
    Desk desk_;
    viewkit::HostWidget* host_ = nullptr;
    QPlainTextEdit* editor_ = nullptr;
    platform::Debouncer save_;
    QPointF pressedAt_;
};

}  // namespace kettlemoor
