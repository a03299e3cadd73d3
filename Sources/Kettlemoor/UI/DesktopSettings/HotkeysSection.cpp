/*
 * Draws the hot-key card and runs the recording of a new combination. A click on a row calls
 * record(), which pauses the hot keys and puts a key monitor on the application; the first press
 * that is not a modifier reaches keyDown(), which ends the recording and hands the combination to
 * the hot keys. Every way out of a recording goes through stop(), the one place that lifts the
 * pause. Changes emit changed, on which the host builds body() again.
 */
#include "Kettlemoor/UI/DesktopSettings/HotkeysSection.hpp"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QObject>

#include "Kettlemoor/App/Hotkeys/HotkeyKeymap.hpp"
#include "Kettlemoor/UI/Components/PaletteAccent.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"
#include "ViewKit/Controls/Toggle.hpp"

namespace kettlemoor {
namespace {

using tessel::L;
using namespace viewkit;

constexpr double kLargeText = 1.15;
// A key that names no allowed key, for presses the key map does not know.
constexpr std::uint32_t kUnknownKey = 0xffff;

// Each flag is tested on its own, so Ctrl+Alt+Shift gives control, option and shift together;
// other Qt modifiers, such as the keypad's, are dropped.
std::uint32_t maskOf(Qt::KeyboardModifiers modifiers) {
    std::uint32_t mask = 0;
    if (modifiers & Qt::MetaModifier) mask |= HotkeyCombo::command;
    if (modifiers & Qt::ShiftModifier) mask |= HotkeyCombo::shift;
    if (modifiers & Qt::AltModifier) mask |= HotkeyCombo::option;
    if (modifiers & Qt::ControlModifier) mask |= HotkeyCombo::control;
    return mask;
}

// The lock keys count too, else pressing Caps Lock while recording would reach keyDown() and end
// the recording.
bool isModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_Super_L || key == Qt::Key_Super_R || key == Qt::Key_AltGr || key == Qt::Key_CapsLock ||
           key == Qt::Key_NumLock;
}

// Listens to the key presses of the program's own windows while a row records, and swallows them.
class KeyMonitor final : public QObject {
public:
    // Filtering on the application object sees a press before the widget it is meant for; the
    // monitor's lifetime is the time of listening.
    explicit KeyMonitor(HotkeysSection& section) : section_(section) { qApp->installEventFilter(this); }
    ~KeyMonitor() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Modifiers alone make no combination yet; the press of the key itself does.
        if (isModifierKey(key->key())) return true;
        // Escape is told by Qt's key, the rest by the X11 key code, which names the physical key
        // whatever the layout. An unmapped press is passed on as kUnknownKey rather than dropped,
        // so it ends the recording as well.
        const std::uint32_t code = key->key() == Qt::Key_Escape
                                       ? HotkeyKeymap::escapeKey
                                       : HotkeyKeymap::keyFromX11(static_cast<std::uint8_t>(key->nativeScanCode()))
                                             .value_or(kUnknownKey);
        // keyDown() stops the recording, which destroys this monitor while it is still running:
        // nothing after this call may touch a member.
        section_.keyDown(code, maskOf(key->modifiers()));
        return true;
    }

private:
    HotkeysSection& section_;
};

}  // namespace

HotkeysSection::HotkeysSection(Hotkeys& keys, AppSettings& settings, std::optional<HotkeyAction> previewRecording)
    : keys_(keys), settings_(settings), previewRecording_(previewRecording) {}

HotkeysSection::~HotkeysSection() { stop(); }

void HotkeysSection::setSwitch(bool on) {
    // Stopped first, so that a recording's pause is lifted before the switch changes.
    stop();
    keys_.setOn(on);
    changed.emit();
}

void HotkeysSection::record(HotkeyAction action) {
    // A row already recording gives way: its pause is lifted here and set again below for the new
    // action.
    stop();
    note_.reset();
    recording_ = action;
    keys_.setPaused(true);
    // Without an application object there is nothing to filter; keys can then only come from
    // direct keyDown() calls.
    if (QCoreApplication::instance()) monitor_ = std::make_unique<KeyMonitor>(*this);
    changed.emit();
}

void HotkeysSection::stop() {
    monitor_.reset();
    // Without a recording this stays silent, neither lifting a pause nor emitting changed, so the
    // other methods can call stop() first without asking.
    if (!recording_) return;
    recording_.reset();
    keys_.setPaused(false);
    changed.emit();
}

void HotkeysSection::keyDown(std::uint32_t key, std::uint32_t mods) {
    if (!recording_) return;
    // Copied out because stop() empties recording_.
    const HotkeyAction action = *recording_;
    stop();
    // Escape leaves the old combination in place and shows no note, since record() cleared it.
    if (key == HotkeyKeymap::escapeKey) return;
    // What set() gives back becomes the orange note under the rows; an empty result shows none.
    note_ = keys_.set({key, mods}, action);
    changed.emit();
}

void HotkeysSection::resetToDefaults() {
    stop();
    note_.reset();
    keys_.reset();
    changed.emit();
}

View HotkeysSection::row(HotkeyAction action, double scale) {
    const Color accent = paletteAccent(settings_.palette.get());
    // A live recording outranks the preview, so at most one row shows as recording; an empty
    // preview equals no action.
    const bool isRecording = recording_ ? *recording_ == action : previewRecording_ == action;
    const auto combo = keys_.map.get().find(action);
    const std::string shown = isRecording                    ? L("키를 누르세요 (esc 취소)")
                              : combo != keys_.map.get().end() ? HotkeyRules::label(combo->second)
                                                               : L("없음");
    View label = isRecording ? View(Text(shown).font(Font::system(11 * scale)))
                             : View(Text(shown).font(Font::system(12 * scale, FontWeight::medium, FontDesign::monospaced)));
    // The click acts on the state the row was built with, so a second click cancels only if the
    // host has built the card again after changed.
    View button = Button(label.frame(FrameLimits().minWidth(70 * scale)),
                         [this, action, isRecording] {
                             if (isRecording) {
                                 stop();
                             } else {
                                 record(action);
                             }
                         })
                      .controlSize(ControlSize::small)
                      .help(L("눌러서 새 조합을 녹화해요"))
                      .accessibilityLabel(title(action))
                      .accessibilityValue(shown);
    if (isRecording) button = button.tint(accent);
    return HStack(8, Alignment::center,
                  {
                      Text(title(action)).font(Font::system(12 * scale)).lineLimit(1),
                      Spacer(),
                      when(keys_.failed.get().contains(action),
                           Text(L("다른 앱이 사용 중")).font(Font::system(10 * scale, FontWeight::semibold)).foregroundColor(Color::red)),
                      button,
                  })
        .id(std::string("hotkey.") + std::string(rawValue(action)));
}

View HotkeysSection::body() {
    const double scale = settings_.settingsTextLarge.get() ? kLargeText : 1.0;
    const Color accent = paletteAccent(settings_.palette.get());
    const bool on = keys_.on.get();

    std::vector<View> rows;
    for (const HotkeyAction action : tessel::allCases<HotkeyAction>()) rows.push_back(row(action, scale));

    View header = HStack(8, Alignment::center,
                         {
                             Text("⌨️").font(Font::system(14 * scale))
                                 .frame(26 * scale, 26 * scale)
                                 .background(Circle().fill(accent.opacity(0.25)))
                                 .accessibilityHidden(),
                             Text(L("단축키")).font(Font::system(13 * scale, FontWeight::bold, FontDesign::rounded)),
                             Spacer(),
                             Toggle(L("단축키"), {[this] { return keys_.on.get(); }, [this](bool value) { setSwitch(value); }})
                                 .labelsHidden()
                                 .controlSize(ControlSize::mini)
                                 .tint(accent)
                                 .id("hotkeys.switch"),
                         });
    // Switched off, the card shrinks to its header and one sentence; a note left from a recording
    // is hidden with the rows, not cleared.
    View details = when(on, [&] {
        return VStack(8, Alignment::leading,
                      {
                          VStack(5, Alignment::leading, rows),
                          when(note_.has_value(), [&] {
                              return View(Text(*note_).font(Font::system(11 * scale)).foregroundColor(Color::orange).id("hotkeys.note"));
                          }),
                          HStack(0, {Button(L("단축키 처음대로"), [this] { resetToDefaults(); }).controlSize(ControlSize::small).id("hotkeys.reset"), Spacer()}),
                          Text(L("기본은 Ctrl+Alt+Shift와 글자예요. 다른 앱이 이미 쓰는 조합이면 빨간 표시가 나고, "
                                 "바꿀 때 막히면 원래 것을 그대로 둬요. 따로 허락할 권한은 없어요."))
                              .font(Font::system(11 * scale))
                              .foregroundColor(Color::secondary),
                      });
    });
    // The background calls the namespace's accent(), qualified because the local accent hides it.
    // That one may have no value, and the card then gets a clear background.
    return VStack(10, Alignment::leading,
                  {
                      header,
                      Text(L("어떤 앱을 쓰고 있어도 키 조합 한 번으로 친구들을 숨기거나 조용히 시켜요"))
                          .font(Font::system(12 * scale))
                          .foregroundColor(Color::primary.opacity(0.8)),
                      details,
                  })
        .padding(14)
        .background(RoundedRectangle(14).fill(kettlemoor::accent(settings_.palette.get())
                                                  .value_or(Color::clear)
                                                  .opacity(on ? 0.08 : 0.04)));
}

}  // namespace kettlemoor
