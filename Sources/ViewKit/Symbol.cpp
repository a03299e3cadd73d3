/*
 * Draws named icons as glyphs of an icon font. A SymbolNode looks its name up once, when built, in
 * a table fixed at compile time; paint then draws that glyph with a font cached by pixel size,
 * whose family is loaded on first use. A name missing from the table still gives a view, with the
 * same size but painted as a box. Label sets a symbol beside text with an HStack.
 */
#include "ViewKit/Symbol.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include <QFontDatabase>
#include <QFontMetricsF>

#include "ViewKit/Node.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"

namespace viewkit {
namespace {

// One row of the lookup table. The name views a string literal, so it stays valid for the whole
// run.
struct Entry {
    std::string_view name;
    // A code point in Unicode's private use area, which has a meaning only in the icon font;
    // another font would show a different or missing glyph.
    char32_t glyph;
};

// Sorted by name; the comment is the Material icon's own name.
constexpr std::array symbols{
    Entry{"airplane", 0xE539},  // flight
    Entry{"arrow.clockwise", 0xE5D5},  // refresh
    Entry{"arrow.clockwise.circle", 0xE2E7},  // change_circle
    Entry{"arrow.down.circle.fill", 0xF181},  // arrow_circle_down
    Entry{"arrow.left.arrow.right", 0xE8D4},  // swap_horiz
    Entry{"arrow.up.circle.fill", 0xF182},  // arrow_circle_up
    Entry{"arrow.uturn.backward", 0xE166},  // undo
    Entry{"battery.0", 0xEBDC},  // battery_0_bar
    Entry{"battery.100", 0xE1A4},  // battery_full
    Entry{"battery.100.bolt", 0xE1A3},  // battery_charging_full
    Entry{"battery.25", 0xEBE0},  // battery_2_bar
    Entry{"battery.50", 0xEBE2},  // battery_4_bar
    Entry{"battery.75", 0xEBD2},  // battery_6_bar
    Entry{"binoculars", 0xE2DB},  // travel_explore
    Entry{"bolt.fill", 0xEA0B},  // bolt
    Entry{"brain", 0xEA4A},  // psychology
    Entry{"bubble.left.and.bubble.right", 0xE0BF},  // forum
    Entry{"bubble.left.and.text.bubble.right", 0xE8AF},  // question_answer
    Entry{"calendar", 0xE935},  // calendar_today
    Entry{"calendar.badge.plus", 0xE742},  // edit_calendar
    Entry{"cart", 0xE8CC},  // shopping_cart
    Entry{"checklist", 0xE6B1},  // checklist
    Entry{"checkmark", 0xE5CA},  // check
    Entry{"checkmark.circle.fill", 0xE86C},  // check_circle
    Entry{"checkmark.shield", 0xE8E8},  // verified_user
    Entry{"chevron.left", 0xE5CB},  // chevron_left
    Entry{"chevron.left.forwardslash.chevron.right", 0xE86F},  // code
    Entry{"chevron.right", 0xE5CC},  // chevron_right
    Entry{"chevron.up.chevron.down", 0xE5D7},  // unfold_more
    Entry{"circle", 0xEF4A},  // circle
    Entry{"circle.circle.fill", 0xE837},  // radio_button_checked
    Entry{"circle.hexagongrid", 0xEAA6},  // hive
    Entry{"clock.arrow.circlepath", 0xE889},  // history
    Entry{"cpu", 0xE30D},  // developer_board
    Entry{"cube.box", 0xE1A1},  // inventory_2
    Entry{"cursorarrow.motionlines", 0xE762},  // ads_click
    Entry{"doc.text", 0xE873},  // description
    Entry{"drop.fill", 0xE798},  // water_drop
    Entry{"ellipsis", 0xE5D3},  // more_horiz
    Entry{"ellipsis.circle", 0xEF64},  // pending
    Entry{"envelope", 0xE0E1},  // mail_outline
    Entry{"envelope.open.fill", 0xE151},  // drafts
    Entry{"eraser", 0xE664},  // auto_fix_normal
    Entry{"exclamationmark.shield.fill", 0xF014},  // gpp_maybe
    Entry{"exclamationmark.triangle.fill", 0xE002},  // warning
    Entry{"flame", 0xEF55},  // local_fire_department
    Entry{"folder.badge.minus", 0xEB34},  // folder_delete
    Entry{"fork.knife", 0xE56C},  // restaurant
    Entry{"gearshape", 0xE8B8},  // settings
    Entry{"gearshape.2", 0xF10C},  // miscellaneous_services
    Entry{"globe", 0xE894},  // language
    Entry{"hammer", 0xE869},  // build
    Entry{"hand.raised", 0xE925},  // pan_tool
    Entry{"heart.fill", 0xE87D},  // favorite
    Entry{"house", 0xE88A},  // home
    Entry{"info.circle", 0xE88F},  // info_outline
    Entry{"internaldrive", 0xE1DB},  // storage
    Entry{"iphone", 0xE32C},  // smartphone
    Entry{"ladybug", 0xE868},  // bug_report
    Entry{"lock.fill", 0xE897},  // lock
    Entry{"lock.open", 0xE898},  // lock_open
    Entry{"lock.shield", 0xEF3D},  // admin_panel_settings
    Entry{"memorychip", 0xE322},  // memory
    Entry{"menubar.rectangle", 0xE069},  // web_asset
    Entry{"message", 0xE0CB},  // chat_bubble_outline
    Entry{"message.fill", 0xE0CA},  // chat_bubble
    Entry{"mic", 0xE02A},  // mic_none
    Entry{"mic.fill", 0xE029},  // mic
    Entry{"moon.zzz", 0xEF44},  // bedtime
    Entry{"mug", 0xEFEF},  // coffee
    Entry{"person.crop.square", 0xE851},  // account_box
    Entry{"play.circle", 0xE039},  // play_circle_outline
    Entry{"play.fill", 0xE037},  // play_arrow
    Entry{"plus", 0xE145},  // add
    Entry{"puzzlepiece.extension", 0xE87B},  // extension
    Entry{"questionmark.bubble", 0xE94C},  // contact_support
    Entry{"questionmark.circle", 0xE8FD},  // help_outline
    Entry{"safari", 0xE87A},  // explore
    Entry{"shield.lefthalf.filled", 0xE9E0},  // shield
    Entry{"shippingbox", 0xE179},  // inventory
    Entry{"slash.circle", 0xE14B},  // block
    Entry{"sparkles", 0xE65F},  // auto_awesome
    Entry{"speedometer", 0xE9E4},  // speed
    Entry{"square.and.arrow.down", 0xF090},  // download
    Entry{"square.and.arrow.up", 0xE6B8},  // ios_share
    Entry{"square.and.pencil", 0xE745},  // edit_note
    Entry{"square.grid.2x2", 0xE9B0},  // grid_view
    Entry{"stop.circle", 0xEF71},  // stop_circle
    Entry{"stop.fill", 0xE047},  // stop
    Entry{"thermometer.medium", 0xF076},  // thermostat
    Entry{"ticket", 0xE638},  // confirmation_number
    Entry{"trash", 0xE872},  // delete
    Entry{"tray.full", 0xE156},  // inbox
    Entry{"wand.and.stars", 0xE663},  // auto_fix_high
    Entry{"waveform.path.ecg", 0xEAA2},  // monitor_heart
    Entry{"xmark", 0xE5CD},  // close
    Entry{"xmark.circle", 0xE888},  // highlight_off
    Entry{"xmark.circle.fill", 0xE5C9},  // cancel
    Entry{"xmark.octagon", 0xE99A},  // dangerous
};

// Returns a font from a per-thread cache, so no lock is needed. Map nodes do not move, so the
// reference stays valid while other sizes are added, until the thread ends.
const QFont& symbolFont(int pixelSize) {
    thread_local std::map<int, QFont> fonts;
    auto [it, made] = fonts.try_emplace(pixelSize);
    // try_emplace leaves an existing entry alone, so family and size are set only the first time a
    // pixel size is asked for.
    if (made) {
        it->second.setFamily(SymbolTable::fontFamily());
        it->second.setPixelSize(pixelSize);
    }
    return it->second;
}

class SymbolNode final : public Node {
public:
    // glyph_ is looked up from name_, not from the moved-from parameter. This relies on name_
    // being declared before glyph_, as members are initialised in declaration order.
    explicit SymbolNode(std::string name) : name_(std::move(name)), glyph_(SymbolTable::glyph(name_)) {}

    // The proposal is ignored, so a stack finds no flexibility here and serves the symbol early. A
    // font size of 10 gives a width of 12; the height is the font's line height, so a symbol takes
    // up a line like text.
    QSizeF sizeThatFits(Element& element, const Proposal&) const override {
        const Font& font = element.environment.font;
        return {font.size * 1.2, font.lineHeight()};
    }

    void paint(const Element& element, QPainter& painter) const override {
        const Environment& env = element.environment;
        QColor color = env.foreground.resolve(env);
        // Disabled symbols keep their colour at half its opacity: an alpha of 0.8 becomes 0.4.
        if (!env.enabled) color.setAlphaF(color.alphaF() * 0.5f);
        painter.save();
        if (!glyph_) {
            // An unknown name shows a visible box, never silently nothing.
            painter.setPen(QPen(color, 1));
            // Pulled in by 2 on each side so that the outline, 1 wide and centred on the edge,
            // stays within the frame.
            painter.drawRect(element.frame.adjusted(2, 2, -2, -2));
            // This early return needs its own restore to balance the save above.
            painter.restore();
            return;
        }
        // Adding 0.5 before the cast rounds to the nearest whole pixel size: 13 x 1.15 = 14.95
        // becomes 15. At least 1 is kept because Qt does not accept a pixel size of zero. The
        // factor stays below the 1.2 used for the width.
        painter.setFont(symbolFont(std::max(1, int(env.font.size * 1.15 + 0.5))));
        painter.setPen(color);
        // The pointer leads to a single code point with no terminator, so the length of 1 must be
        // given.
        painter.drawText(element.frame, Qt::AlignCenter, QString::fromUcs4(&*glyph_, 1));
        painter.restore();
    }

    // Supplies a label only where none is set yet. The symbol's name is then used, and standIn
    // marks that it was filled in here.
    void describe(const Element&, AccessibilityInfo& info) const override {
        if (!info.label.empty()) return;
        info.label = name_;
        info.standIn = true;
    }

private:
    std::string name_;
    // Empty when the name is not in the table.
    std::optional<char32_t> glyph_;
};

}  // namespace

std::optional<char32_t> SymbolTable::glyph(std::string_view name) {
    // Binary search, so a new entry must go in its sorted place or lookups may miss it and others.
    // Order is by character code: a dot comes before digits and letters, and "battery.100.bolt"
    // before "battery.25".
    const auto it = std::lower_bound(symbols.begin(), symbols.end(), name,
                                     [](const Entry& e, std::string_view n) { return e.name < n; });
    // The search gives the first name not less than the one sought, which may be a neighbour:
    // "arrow" lands on "arrow.clockwise" and must yield nothing. The end is tested first because
    // it cannot be dereferenced.
    if (it == symbols.end() || it->name != name) return std::nullopt;
    return it->glyph;
}

// The font file is registered once per process, on the first call, and C++ makes other threads
// wait for that to finish. Qt needs its GUI application object to exist by then.
QString SymbolTable::fontFamily() {
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(
            QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        // If the file cannot be loaded the list is empty, and the usual family name is used in
        // case the font is installed on the system. Either result is kept for the rest of the run.
        return families.isEmpty() ? QStringLiteral("Material Icons") : families.front();
    }();
    return family;
}

// The name is copied into the node, so the caller's string need not outlive the call.
View Symbol(std::string_view name) { return View(std::make_shared<SymbolNode>(std::string(name))); }

// The symbol comes first despite the argument order, 4 points before the title, with both centred
// vertically by the HStack default.
View Label(std::string_view title, std::string_view symbol) {
    return HStack(4, {Symbol(symbol), Text(title)});
}

}  // namespace viewkit
