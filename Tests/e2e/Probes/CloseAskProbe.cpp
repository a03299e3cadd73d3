// A window of another program, of the class and title given, that answers a request to close as
// an editor does: "asks" keeps the window and shows the question "저장할까요?" (printing "asked"),
// as with unsaved work; "closes" closes, and the program ends. Prints "closing" for each request.
#include <cstdio>
#include <cstring>

#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QWidget>

namespace {

class EditorWindow final : public QWidget {
public:
    explicit EditorWindow(bool asks) : asks_(asks) {}

protected:
    void closeEvent(QCloseEvent* event) override {
        std::puts("closing");
        if (!asks_) {
            event->accept();
            std::fflush(stdout);
            return;
        }
        event->ignore();
        auto* question = new QMessageBox(QMessageBox::Question, "저장할까요?", "저장하지 않은 내용이 있어요.",
                                         QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
        question->setAttribute(Qt::WA_DeleteOnClose);
        question->open();
        std::puts("asked");
        std::fflush(stdout);
    }

private:
    bool asks_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[1], "asks") != 0 && std::strcmp(argv[1], "closes") != 0)) return 2;
    QApplication app(argc, argv);
    // The class of the windows (WM_CLASS) is the application's name.
    QCoreApplication::setApplicationName(QString::fromLocal8Bit(argv[2]));
    EditorWindow window(std::strcmp(argv[1], "asks") == 0);
    window.setWindowTitle(QString::fromLocal8Bit(argv[2]));
    window.resize(320, 200);
    window.show();
    return QApplication::exec();
}
