#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <QColor>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/Sprite/Looks/AnimatedCharacter.hpp"
#include "Kettlemoor/UI/Shots/DashboardRenderRun.hpp"
#include "ViewKit/View.hpp"

class QImage;
class QPainter;
class QWidget;

namespace kettlemoor::DesktopQA {

// The appearances every view of the desktop renders is drawn in, light first.
using Look = DashboardRenderRun::Appearance;
inline constexpr std::span<const Look> looks{DashboardRenderRun::appearances};
// How a view is pictured: DashboardSnapshot::snapshot, or a test's stand-in.
using Snapshot =
    std::function<void(const viewkit::View&, std::string_view appearance, const std::filesystem::path&)>;

// What a still picture of an overlay scene is made from: its bounds in points and how it paints
// itself into a painter whose origin is its top left, one unit a point.
struct Layer {
    desktop::Size size;
    std::function<void(QPainter&)> paint;

    // A window and its children, painted as on screen.
    static Layer of(QWidget& view);
    // A picture of `scale` pixels per point, spread over its size in points.
    static Layer of(QImage picture, double scale);
};

// The flat colours the scene pictures are laid over, with their file words.
struct Backdrop {
    QColor colour;
    std::string_view suffix;
    bool dark = false;
};
inline const Backdrop lightBackdrop{QColor::fromRgbF(0.8f, 0.86f, 0.93f), "light", false};
inline const Backdrop darkBackdrop{QColor::fromRgbF(0.13f, 0.15f, 0.2f), "dark", true};
inline const std::array<Backdrop, 2> backdrops{lightBackdrop, darkBackdrop};

// Writes the layer over the background at `scale` pixels per point as a PNG. crop, in the
// layer's points with the origin at its bottom left and y up, picks the part to picture (it may
// reach outside the layer); without it the whole layer is pictured. Throws std::system_error:
// FileError::fileWriteUnknown, its text naming the file, for an empty or impossibly large picture
// or when no PNG can be made, the file system's error when the write fails.
void layerPNG(const Layer& layer, const QColor& background, double scale, const std::optional<desktop::Rect>& crop,
              const std::filesystem::path& to);

// Writes a picture as a PNG, replacing a file of that name. Throws std::system_error:
// FileError::fileWriteUnknown, its text naming the file, for a null picture or when no PNG can be
// made, the file system's error when the write fails.
void imagePNG(const QImage& picture, const std::filesystem::path& to);

// The run behind DesktopQA::render, over the waits and view pictures it goes through: the
// program's, or a test's. It drives the features' shared instances inside the render suite and
// leaves the hanging friends, clones and meadow started; every switch and setting it turns is put
// back as it found it when it ends, also by an error. Main thread, with the Qt application made
// and its loop not running.
class DesktopScenes {
public:
    struct Hooks {
        // Runs the main loop that long, so timers and posted work happen meanwhile.
        std::function<void(double seconds)> wait;
        Snapshot snapshot;
        // What follows the scenes: the focus widgets, quick ask, rug faces and sponsor friend.
        std::function<void(const std::filesystem::path&)> then;
    };

    explicit DesktopScenes(Hooks hooks);
    // Real waits, real pictures, and the renders that follow.
    static DesktopScenes program();

    // The sample picture of the third hanging slot (samplePhoto()).
    static std::string samplePicture();
    // The original character of the folder scene: the one QA_FOLDER_CHARACTER names (the user's
    // packs are added to the catalogue once when it names none there), else the catalogue's
    // first; none with an empty catalogue.
    static AnimatedCharacterPtr folderCharacter();

    // Every scene in order; the first error ends the run and is thrown, as does a scene that has
    // nothing to picture.
    void render(const std::filesystem::path& folder);

private:
    void settings(std::string_view name, const std::filesystem::path& folder);
    void featuresOn();
    void featuresOff();
    void hanging(const std::filesystem::path& folder);
    void clones(const std::filesystem::path& folder);
    void meadow(const std::filesystem::path& folder);
    void folders(const std::filesystem::path& folder);

    Hooks hooks_;
};

}  // namespace kettlemoor::DesktopQA
