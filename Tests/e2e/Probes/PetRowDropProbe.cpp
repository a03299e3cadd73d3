// The pet row of the character picker in a window of its own at (100, 100), 420 x 140, for drops
// from other programs. It makes its fixtures in the folder it is given: "sheet.png" (a pet sheet),
// "link.png" (a link to it), "fifo.png" (a FIFO) and "folder" (a folder with no pet in it). It
// prints "ready <x> <y>" (the row's middle on the screen) once the window is on screen there, then "imported <id>" for each import
// and "alert <text>" for each refusal the row shows; it quits after 60 s.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include <QApplication>
#include <QTimer>

#include "Kettlemoor/Services/Apps/AppOpener.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacterStore.hpp"
#include "Kettlemoor/Sprite/PetSheets/PetSheet.hpp"
#include "Kettlemoor/UI/Picker/GPTPetRow.hpp"
#include "Platform/Files.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Platform/WorkerPool.hpp"
#include "Platform/qt/QtMainQueue.hpp"
#include "ViewKit/Host/HostWidget.hpp"
#include "WhenViewable.hpp"

namespace {

namespace fs = std::filesystem;

// 8 columns of 12 x 13 cells in 11 rows, with one drawn square in the first cell.
std::string sheet() {
    auto picture = *tessel::RGBAImage::blank(96, 143);
    for (int y = 2; y < 8; ++y) {
        for (int x = 2; x < 8; ++x) {
            std::uint8_t* p = &picture.bytes[4 * (static_cast<std::size_t>(y) * 96 + x)];
            p[0] = 200, p[1] = 60, p[2] = 60, p[3] = 255;
        }
    }
    return kettlemoor::GPTPet::png(picture);
}

void makeFixtures(const fs::path& folder) {
    fs::create_directories(folder / "folder");
    platform::files::writeFileAtomically(folder / "sheet.png", sheet(), 0600);
    fs::create_symlink(folder / "sheet.png", folder / "link.png");
    ::mkfifo((folder / "fifo.png").c_str(), 0600);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: PetRowDropProbe <folder>\n");
        return 2;
    }
    QApplication app(argc, argv);
    platform::QtMainQueue queue;
    platform::MainQueue::setShared(queue);
    kettlemoor::AppDefaults::setStore(std::make_shared<platform::MemorySettingsStore>());
    const fs::path folder = argv[1];
    makeFixtures(folder);

    kettlemoor::PetSheetDialogs dialogs;
    dialogs.inform = [](const std::string&, const std::string& text) {
        std::printf("alert %s\n", text.c_str());
        std::fflush(stdout);
    };
    const kettlemoor::GPTPetFlow flow(dialogs, folder / "Packs", folder / "codex", kettlemoor::AppOpener::shared(),
                                      platform::WorkerPool::shared(), queue);
    const kettlemoor::CustomCharacterStore store;
    const kettlemoor::GPTPetRow row(store, [](const std::string& id) {
        std::printf("imported %s\n", id.c_str());
        std::fflush(stdout);
    }, flow);

    viewkit::HostWidget window([&row] { return row.body(); }, viewkit::Environment{}, &queue);
    window.setGeometry(100, 100, 420, 140);
    window.show();
    probes::whenViewable({&window}, [&window] {
        const QPoint middle = window.mapToGlobal(QPoint(window.width() / 2, window.height() / 2));
        std::printf("ready %d %d\n", middle.x(), middle.y());
        std::fflush(stdout);
    });
    QTimer::singleShot(60000, &app, &QApplication::quit);
    return app.exec();
}
