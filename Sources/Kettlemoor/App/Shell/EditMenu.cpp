#include "Kettlemoor/App/Shell/EditMenu.hpp"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor::EditMenu {
namespace {

QString text(const char* korean) { return QString::fromStdString(tessel::L(korean)); }

struct Item {
    const char* title;
    const char* slot;  // the editor slot the item calls, as Qt's text editors name them
    QKeySequence keys;
};

}  // namespace

std::unique_ptr<QMenuBar> make(Target target) {
    if (!target) target = [] { return static_cast<QObject*>(QApplication::focusWidget()); };

    auto bar = std::make_unique<QMenuBar>();
    bar->addAction(text("브램블윅"));

    auto* edit = bar->addMenu(text("편집"));
    const Item items[] = {
        {"실행 취소", "undo", QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {"실행 복귀", "redo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
        {nullptr, nullptr, {}},
        {"오려두기", "cut", QKeySequence(Qt::CTRL | Qt::Key_X)},
        {"복사하기", "copy", QKeySequence(Qt::CTRL | Qt::Key_C)},
        {"붙여넣기", "paste", QKeySequence(Qt::CTRL | Qt::Key_V)},
        {"전체 선택", "selectAll", QKeySequence(Qt::CTRL | Qt::Key_A)},
    };
    for (const auto& item : items) {
        if (!item.title) {
            edit->addSeparator();
            continue;
        }
        auto* action = edit->addAction(text(item.title));
        action->setShortcut(item.keys);
        QObject::connect(action, &QAction::triggered, [target, slot = item.slot] {
            if (QObject* receiver = target()) QMetaObject::invokeMethod(receiver, slot);
        });
    }
    return bar;
}

}  // namespace kettlemoor::EditMenu
