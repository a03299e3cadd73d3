#pragma once

#include <functional>
#include <memory>
#include <string>

#include <QAction>

class QMenu;
class QMessageBox;

namespace kettlemoor {

// The dashboard's small "더보기" menu: the update check, the About box and quitting.
class MoreMenu {
public:
    MoreMenu() = delete;

    // A menu entry that runs its action when chosen.
    class Item : public QAction {
    public:
        Item(const std::string& title, const QKeySequence& shortcut, std::function<void()> run, QObject* parent);
        void fire();

    private:
        std::function<void()> run_;
    };

    // A new menu: "업데이트 확인" (only with onCheckUpdate), "정보", a separator, "종료" (Ctrl+Q).
    static std::unique_ptr<QMenu> make(std::function<void()> onCheckUpdate, std::function<void()> onQuit);
    // Pops a new menu up at the pointer, nothing pre-selected; it is deleted once it closes.
    static void show(std::function<void()> onCheckUpdate, std::function<void()> onQuit);

    // The About box: the program's name, version and a short credits line.
    static std::unique_ptr<QMessageBox> makeAbout();
    // Brings the program to the front with a new About box, deleted once it closes.
    static void showAbout();
};

}  // namespace kettlemoor
