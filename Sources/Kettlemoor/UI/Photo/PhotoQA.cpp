/*
 * Paints sample pictures and renders the photo chat scenes to image files. render() seats two
 * made-up friends on a bus of its own, prepares a warm and a cool picture and fills a chat with
 * them. It then takes snapshots of the chat views and a speech bubble in light and dark, and of
 * the zoom view in dark. A text file beside them records the byte sizes and the part count. A
 * picture that cannot be prepared or decoded for the zoom ends the run with an exception.
 */
#include "Kettlemoor/UI/Photo/PhotoQA.hpp"

#include <stdexcept>
#include <utility>
#include <variant>

#include <QBuffer>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>

#include "Kettlemoor/Services/Draws/Lunch.hpp"
#include "Kettlemoor/Updates/Seasons/SeasonCenter.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Social/Photo/PhotoInput.hpp"
#include "Kettlemoor/Social/Photo/PhotoPrep.hpp"
#include "Kettlemoor/Social/Photo/PhotoRules.hpp"
#include "Kettlemoor/Social/Photo/PhotoTransfer.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Kettlemoor/UI/Shots/DashboardSnapshot.hpp"
#include "Kettlemoor/UI/Photo/FriendChatView.hpp"
#include "Kettlemoor/UI/Photo/FriendPhotoHub.hpp"
#include "Kettlemoor/UI/Photo/PhotoZoomView.hpp"
#include "Kettlemoor/UI/Photo/SocialChat.hpp"
#include "Kettlemoor/UI/Bubbles/SpeechBubbleView.hpp"
#include "Platform/Files.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/WorkerPool.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor::PhotoQA {
namespace {

using tessel::L;

constexpr const char* kFriend = "qa-photo";
constexpr const char* kOldFriend = "qa-photo-old";

// Puts a painted sample through the same preparation as other encoded pictures. The result holds
// either a photo or a failure; a failure is thrown, so no scene is drawn without its picture.
PreparedPhoto prepared(int width, int height, bool warm) {
    auto result = PhotoPrep::prepare(sample(width, height, warm));
    if (const auto* photo = std::get_if<PreparedPhoto>(&result)) return *photo;
    throw std::runtime_error(PhotoInput::why(PhotoFailure::wontFit));
}

// Both friends are online, so presence does not set them apart; their versions do, 3 against 2.
void seat(SocialBus& bus) {
    const double now = bus.clock().now();
    FriendLook cat;
    cat.character = tessel::SpriteCharacter::cat;
    bus.friends.set({{kFriend, "nabi", FriendLook{}, OfficeStatus::working, now},
                     {kOldFriend, "콩이", cat, OfficeStatus::meal, now}});
    bus.online.set({kFriend, kOldFriend});
    bus.versions = {{kFriend, 3}, {kOldFriend, 2}};
}

tessel::RGBAImage bitmap(const QImage& picture) {
    // Fixes the byte order and four bytes per pixel, which the row copy below counts on.
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    tessel::RGBAImage image{rgba.width(), rgba.height(), {}, true};
    image.bytes.reserve(static_cast<std::size_t>(rgba.width()) * static_cast<std::size_t>(rgba.height()) * 4);
    // Copies width x 4 bytes from each row's own start, so padding between rows would not get in:
    // a 3 x 2 picture gives 24 bytes.
    for (int y = 0; y < rgba.height(); ++y) {
        const uchar* row = rgba.constScanLine(y);
        image.bytes.insert(image.bytes.end(), row, row + static_cast<std::ptrdiff_t>(rgba.width()) * 4);
    }
    return image;
}

std::optional<viewkit::Color> seasonTint() {
    const auto hex = SeasonCenter::shared().bubbleHex();
    if (!hex) return std::nullopt;
    const tessel::RGBColor colour = tessel::RGBColor::fromHex(*hex);
    // Brings the 0 to 255 channels into the 0 to 1 range: 51 becomes 0.2.
    return viewkit::Color::rgb(colour.r / 255.0, colour.g / 255.0, colour.b / 255.0);
}

}  // namespace

// Returns the bytes of a PNG rather than an image, so preparing a sample includes decoding it. The
// shapes are set out as fractions of the sides in integer arithmetic, so the same arguments paint
// the same scene.
std::string sample(int width, int height, bool warm) {
    const int w = width, h = height;
    QImage picture(w, h, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The painting is described with its origin at the lower left; the bitmap's rows run down.
    auto oval = [&](QColor colour, int x, int y, int ovalWidth, int ovalHeight) {
        painter.setBrush(colour);
        // Turns a lower-left y into Qt's top edge. For 1600 x 1100 the first oval has y 660 and
        // height 266, so its top is at 1100 - 660 - 266 = 174.
        painter.drawEllipse(QRect(x, h - y - ovalHeight, ovalWidth, ovalHeight));
    };
    QLinearGradient sky(0, h, 0, 0);  // 90 degrees: from the bottom up
    sky.setColorAt(0, warm ? QColor::fromRgbF(1, 0.7f, 0.45f) : QColor::fromRgbF(0.5f, 0.75f, 1));
    sky.setColorAt(1, warm ? QColor::fromRgbF(0.55f, 0.3f, 0.6f) : QColor::fromRgbF(0.9f, 0.95f, 1));
    painter.fillRect(picture.rect(), sky);
    oval(QColor::fromRgbF(1, 0.9f, 0.4f), 6 * w / 10, 6 * h / 10, w / 6, w / 6);
    // Starts left of and below the picture, so only part of the oval shows. At 1600 x 1100 its y
    // is -366 and its height 733, which puts the top at row 733 and the rest past the lower edge.
    oval(QColor::fromRgbF(0.3f, 0.6f, 0.35f), -w / 4, -h / 3, w, 2 * h / 3);
    oval(QColor::fromRgbF(0.2f, 0.5f, 0.3f), w / 3, -h / 2, w, 3 * h / 4);
    // The painter must be finished before the picture is written out.
    painter.end();

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(picture);
    return std::string(png.constData(), static_cast<std::size_t>(png.size()));
}

void render(const std::filesystem::path& folder) {
    SocialBus bus(AppDefaults::store(), Lunch::shared(), platform::MainQueue::shared());
    seat(bus);
    const PreparedPhoto warm = prepared(1600, 1100, true);
    const PreparedPhoto cool = prepared(900, 1300, false);

    // A chat of the scenes' own: nothing of it reaches the talk log.
    SocialChat chat;
    chat.append(kFriend, "어제 간 카페", false, false);
    chat.append(kFriend, L("사진"), false, false, cool);
    chat.append(kFriend, "오 좋다", true, false);
    chat.append(kFriend, L("사진"), true, false, warm);

    // The hub, the transfer and the views refer to the objects declared before them. Locals are
    // destroyed in reverse order, so each goes before what it refers to.
    FriendPhotoHub hub(bus, chat);
    PhotoTransfer photos(hub, platform::MainQueue::shared(), platform::WorkerPool::shared());
    // Made without a line sender, voice or games, so the composer's button is disabled and the
    // talk, remote-help and game buttons are left out.
    FriendChatView current(kFriend, bus, chat, photos);
    FriendChatView old(kOldFriend, bus, chat, photos);

    SpeechBubbleView bubble;
    bubble.text = "nabi: " + L("사진을 보냈어요");
    bubble.tailDown = true;
    // Uses the thumbnail as it would be received, decoded under the thumbnail limit. If that
    // fails, the bubble is drawn without a photo.
    if (const auto thumb = PhotoPrep::checked(cool.thumb, PhotoRules::thumbSide)) bubble.photo = bitmap(*thumb);
    bubble.tint = seasonTint();

    const std::pair<std::string_view, std::string_view> appearances[] = {
        {DashboardSnapshot::aqua, "light"}, {DashboardSnapshot::darkAqua, "dark"}};
    for (const auto& [appearance, name] : appearances) {
        const std::string suffix = std::string(name) + ".png";
        DashboardSnapshot::snapshot(current.body().frame(320, 520), appearance, folder / ("photo-chat-" + suffix));
        DashboardSnapshot::snapshot(old.body().frame(320, 300), appearance, folder / ("photo-chat-old-friend-" + suffix));
        DashboardSnapshot::snapshot(bubble.body(), appearance, folder / ("photo-bubble-" + suffix));
    }

    // The zoom scene has nothing to show without its picture, so here a failed decode is an error.
    const auto full = PhotoPrep::checked(warm.full, PhotoRules::fullSide);
    if (!full) throw std::runtime_error(PhotoInput::why(PhotoFailure::wontFit));
    // 400 x 275 has the proportions of the 1600 x 1100 sample.
    DashboardSnapshot::snapshot(PhotoZoomView{*full}.body().frame(400, 275), DashboardSnapshot::darkAqua,
                                folder / "photo-zoom.png");
    const std::string sizes = "full " + std::to_string(warm.full.size()) + " B, thumb " +
                              std::to_string(warm.thumb.size()) + " B, parts " +
                              std::to_string(PhotoPart::split(warm, 1).size()) + "\n";
    platform::files::writeFileAtomically(folder / "photo-sizes.txt", sizes, 0644);
    chat.remove(kFriend);
}

}  // namespace kettlemoor::PhotoQA
