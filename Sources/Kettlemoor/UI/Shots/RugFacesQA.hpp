#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <QImage>

namespace kettlemoor::DesktopQA {

// One picture of the rug: its file is "desktop-rug-" + name + ".png".
struct RugPicture {
    std::string name;
    QImage image;  // 1024 x 704 pixels: the 512 x 352 point canvas at two pixels per point
};

// The rug's faces in file order: the shiba dog on strawberry (the default dog when no preset is
// the shiba), the strawberry back, every pattern face in its sample colour, the lemon back, and,
// when there is an original character, that character on mint (drawn smooth) and on lemon (as
// pixel art, the picture the dark appearance shows).
std::vector<RugPicture> rugPictures();

// Writes rugPictures() into the folder. Throws std::system_error: FileError::fileWriteUnknown
// when a picture cannot be encoded, the file system's error when a write fails.
void rugFaces(const std::filesystem::path& folder);

}  // namespace kettlemoor::DesktopQA
