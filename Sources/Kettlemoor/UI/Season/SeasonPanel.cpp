/*
 * Shows the season board in one floating window that is reused, while present() replaces the board
 * view and its host each time. The host draws through a raw pointer to the view, so both the swap
 * in present() and the teardown in close() destroy the host before the view. The window reads its
 * stored frame when it is made and writes it back as it moves. Quitting the application closes the
 * panel and sets ended_, after which present() does nothing.
 */
#include "Kettlemoor/UI/Season/SeasonPanel.hpp"

#include <QCoreApplication>
#include <QVBoxLayout>

#include "Desktop/MotionPreference.hpp"
#include "Desktop/Windows/WindowCentre.hpp"
#include "Kettlemoor/App/Kit/FriendMenu.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Pet/PetModel.hpp"
#include "Kettlemoor/UI/Components/PaletteAccent.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Host/HostWidget.hpp"

namespace kettlemoor {
namespace {

constexpr const char* frameKey = "season.board";

}  // namespace

// Keeps its frame in the store whenever the user moves or resizes it.
class SeasonPanel::Window final : public QWidget {
public:
    explicit Window(std::shared_ptr<platform::SettingsStore> defaults)
        : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint),
          defaults_(std::move(defaults)) {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setWindowTitle(QString::fromStdString(tessel::L("시즌 뽑기판")));
        // The default size comes before the restore, so a stored frame replaces it and it stays in
        // force when there is none.
        resize(SeasonPanel::width, SeasonPanel::height);
        setLayout(new QVBoxLayout);
        layout()->setContentsMargins(0, 0, 0, 0);
        const auto saved = defaults_->data(frameKey);
        // restoreGeometry returns false for bytes it cannot use, and the window is then centred as
        // on a first run.
        const bool restored =
            saved && restoreGeometry(QByteArray(reinterpret_cast<const char*>(saved->data()), qsizetype(saved->size())));
        if (!restored) desktop::centreOnScreen(*this);
    }

protected:
    void moveEvent(QMoveEvent* event) override {
        QWidget::moveEvent(event);
        save();
    }
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        save();
    }

private:
    void save() {
        // Events that arrive while the window is hidden, such as those from setting it up, must
        // not overwrite the stored frame.
        if (!isVisible()) return;
        const QByteArray frame = saveGeometry();
        defaults_->set(frameKey, platform::SettingsValue::Data(frame.begin(), frame.end()));
    }
    std::shared_ptr<platform::SettingsStore> defaults_;
};

// Without an application object quitting_ stays an empty connection, which the destructor can
// still pass to disconnect.
SeasonPanel::SeasonPanel(Services services) : services_(std::move(services)) {
    // The window cannot be taken down once the application has gone.
    if (auto* application = QCoreApplication::instance())
        quitting_ = QObject::connect(application, &QCoreApplication::aboutToQuit, [this] {
            // Never reset, so a show() that comes late in the shutdown cannot make a new window.
            ended_ = true;
            close();
        });
}

SeasonPanel::~SeasonPanel() {
    // The connected lambda holds this and has no context object to end it, so it must be cut
    // before the panel goes, or a later quit would call into a destroyed object.
    QObject::disconnect(quitting_);
    close();
}

void SeasonPanel::close() {
    // The host's body refers to the board view: the window (and its host) goes first.
    window_.reset();
    // The window owned the host as its child and has just deleted it, so the pointer is only
    // cleared; deleting it here would free it twice.
    host_ = nullptr;
    board_.reset();
}

SeasonPanel& SeasonPanel::shared() {
    // Made on the first call. Coins, accent and motion are passed as functions, so they are read
    // when needed and not frozen at this moment.
    static SeasonPanel panel({SeasonCenter::shared(), platform::MainQueue::shared(), AppDefaults::store(),
                              [] { return PetModel::shared().state().coins; }, &PetModel::shared().willChange,
                              [](SeasonSound::Kind kind) { SeasonSound::shared().play(kind); },
                              [] { return paletteAccent(AppSettings::shared().palette.get()); },
                              [] { return desktop::MotionPreference::shared().reduceMotion().value_or(false); }});
    return panel;
}

std::vector<QAction*> SeasonPanel::menuItems() {
    if (!SeasonCenter::shared().isOn()) return {};
    return {FriendMenu::item(tessel::L("시즌 뽑기판"), false, [] { show(); })};
}

void SeasonPanel::show() { shared().present(); }

QWidget* SeasonPanel::window() const { return window_.get(); }

void SeasonPanel::present() {
    if (ended_) return;
    services_.center.look(SeasonCenter::randomSeed());
    if (!window_) window_ = std::make_unique<Window>(services_.defaults);

    // Read once, so the board's services and the host's environment agree. A missing function
    // counts as motion allowed.
    const bool reduceMotion = services_.reduceMotion && services_.reduceMotion();
    auto board = std::make_unique<SeasonBoardView>(
        services_.center, services_.queue,
        SeasonBoardView::Services{services_.coins, services_.sound,
                                  services_.accent ? services_.accent() : viewkit::Color::accent, reduceMotion});
    viewkit::Environment environment;
    environment.reduceMotion = reduceMotion;
    // The lambda keeps the view's address, which stays valid when the unique_ptr is moved into
    // board_ below.
    auto* host = new viewkit::HostWidget([view = board.get()] { return view->body(); }, environment, &services_.queue);
    host->host().observe(services_.center.didChange);
    host->host().observe(board->changed);
    if (services_.coinsChanged) host->host().observe(*services_.coinsChanged);
    window_->layout()->addWidget(host);
    // On the first call host_ is null and delete does nothing. Later it also takes the old widget
    // out of the layout. The old view dies only at the assignment to board_, so this line has to
    // stay above that one.
    delete host_;  // before the view it draws
    host_ = host;
    board_ = std::move(board);

    window_->show();
    window_->raise();
}

}  // namespace kettlemoor
