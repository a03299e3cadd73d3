#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "ViewKit/View.hpp"

namespace viewkit {
class ViewHost;
}

namespace kettlemoor {

class AppSettings;
class LocalCalendar;
class SystemMonitor;
struct ChatRequest;
struct PetState;

// The errors of reading a sample file and writing a picture, by the numbers the program reports
// them with.
enum class FileError { fileReadNoSuchFile = 260, fileWriteUnknown = 512 };
const std::error_category& fileErrorCategory();
std::error_code make_error_code(FileError error);

// The screenshot modes: every picture of a view is drawn here.
class DashboardSnapshot {
public:
    DashboardSnapshot() = delete;

    // The appearance names callers pass.
    static constexpr std::string_view aqua = "NSAppearanceNameAqua";
    static constexpr std::string_view darkAqua = "NSAppearanceNameDarkAqua";

    // Lays the view out off screen at 400 x 700 points, lets it settle and size itself to its
    // content, draws it at two pixels per point over the window background of the named
    // appearance and writes a PNG. Throws std::system_error: FileError::fileWriteUnknown when
    // there is nothing to draw or the PNG cannot be made, the file system's error when the write
    // fails. Main thread only; the Qt application must exist and its loop must not be running.
    static void snapshot(const viewkit::View& view, std::string_view appearance, const std::filesystem::path& to);
    // While set, snapshot hands each view, laid out at its fitting size, to this instead of
    // drawing it: the label check reads every screen the run shows without writing pictures.
    static inline std::function<void(viewkit::ViewHost&, const std::filesystem::path& to)> readInstead;

    // The body of --render-dashboard: samples the machine, then writes the group QA_ONLY names or
    // the full sequence of dashboard screens into the folder. Throws the first error of any step;
    // the images written before it stay.
    static void render(const std::filesystem::path& to);
    // The photo path the run sets: QA_PHOTO whenever it is set (empty included), else the
    // program's bundled photo, when there is one.
    static std::optional<std::string> qaPhoto();

    // The renders the run calls, each into the folder, light images before dark ones.
    // settings-update-available, dashboard-update-available: with the sample update on offer.
    static void renderUpdate(SystemMonitor& monitor, AppSettings& settings, const std::filesystem::path& to);
    // dashboard, pet, assistant: the main, pet and assistant pages with the dog; then the pet
    // page renders and the assistant renders.
    static void renderPages(SystemMonitor& monitor, AppSettings& settings, const std::filesystem::path& to);
    // picker-dog, picker-cat, picker-characters, picker-characters-sample, preview,
    // picker-characters-selected, dashboard-original, customize-original, customize-original-recolor
    // (with "original-tan-cat" only), customize-cat (with a built-in cat only). The built-in
    // original catalogue is put back and the character is the dog afterwards, also on failure.
    static void renderPicker(SystemMonitor& monitor, AppSettings& settings, const std::filesystem::path& to);
    // creator, creator-auto-drawing, creator-auto-done, creator-auto-failed, then dog-custom,
    // customize-custom, dashboard-custom of a character made from the QA_CHARACTER photo in a
    // temporary store, which is removed on every way out. A photo that cannot be read or cut out
    // throws std::system_error of FileError::fileReadNoSuchFile whose text names the photo's path.
    static void renderCustom(SystemMonitor& monitor, AppSettings& settings, const std::filesystem::path& to);
    // pet-missions, pet-shop, pet-decor, pet-focus, pet-diary, pet-hungry, pet-away of the shared
    // pet; its state is put back afterwards, also when a snapshot fails.
    static void renderPet(SystemMonitor& monitor, AppSettings& settings, const std::filesystem::path& to);

    // assistant-chat, assistant-settings-plain, assistant-settings-full: the chat page with a sample
    // conversation and the assistant settings without and with an own AI that failed last. The
    // chat is emptied and no own AI is chosen afterwards, also when a snapshot fails.
    static void renderAssistant(SystemMonitor& monitor, AppSettings& settings, const std::filesystem::path& to);
    // extras-settings, extras-help-sheet, extras-guide-sheet, extras-chat-chips,
    // extras-assistant-settings, extras-pet-focus, extras-creator-cry (only when the QA_CHARACTER
    // photo can be cut out), then ten extras-bubble- pictures of tour, update, nudge and persona
    // lines. The chat, the line editor flag, the custom lines and the work-hour greetings are put
    // back and the temporary character store removed afterwards, also when a snapshot fails.
    static void renderExtras(SystemMonitor& monitor, AppSettings& settings, const std::filesystem::path& to);
    // The inbox question of the sample conversation, asked at now.
    static ChatRequest inboxSample(const AppSettings& settings, double now);

    // The sample pet of the pet renders at now: grown, with a furnished room, two of the day's
    // missions done, three diary entries and a month of focus history; with focus, a work period
    // that ends 1060 s after now.
    static PetState furnished(double now, bool focus, const LocalCalendar& calendar);
    static PetState furnished(double now, bool focus);
    // cleaner, cleaner-files, cleaner-dev, cleaner-agents, cleaner-result.
    static void renderCleaner(SystemMonitor& monitor, const std::filesystem::path& to);
    // The weather orb in every weather, size and stand colour, two sheets of all orbs and the
    // desktop settings page, all without the network: the 38 "weather-" pictures.
    static void renderWeather(AppSettings& settings, const std::filesystem::path& to);
};

}  // namespace kettlemoor

template <>
struct std::is_error_code_enum<kettlemoor::FileError> : std::true_type {};
