// make-app-icons <folder>: writes the program's icon into an icon theme's folder at every size the
// install ships, as <folder>/<size>x<size>/apps/kettlemoor.png. Run by the build.
#include <filesystem>
#include <iostream>
#include <string>

#include <QImage>
#include <QString>

#include "TesselCore/AppIconArt.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make-app-icons <icon theme folder>\n";
        return 2;
    }
    const std::filesystem::path theme = argv[1];
    for (const int size : tessel::AppIconArt::sizes) {
        const auto icon = tessel::AppIconArt::icon(size);
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path folder = theme / name / "apps";
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        const QImage image(icon->bytes.data(), icon->width, icon->height, icon->width * 4,
                           QImage::Format_RGBA8888_Premultiplied);
        if (error || !image.save(QString::fromStdString((folder / "kettlemoor.png").string()), "PNG")) {
            std::cerr << "make-app-icons: cannot write " << (folder / "kettlemoor.png").string() << "\n";
            return 1;
        }
    }
    return 0;
}
