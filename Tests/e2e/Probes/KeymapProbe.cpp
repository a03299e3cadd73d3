// Gives every character of a text that no key of the keyboard map types a key of its own, as a
// layout that has those letters would, and leaves them there:
//   KeymapProbe <text>
// xdotool types a character the map lacks by rebinding one spare key for that keystroke and
// unbinding it right after; a program that reads the new map only once the key is already
// unbound (Qt reads it when it handles the map's change notice, which a loaded machine delays)
// reads no character at all. With the letters bound beforehand, typing changes no key on the way.
// Exits 0 once the keys are bound, 1 when the display cannot be opened or no spare key is left.
#include <X11/Xlib.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

// The code points of UTF-8 text; a malformed byte stands for itself.
std::u32string codePoints(const std::string& text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const int length = byte < 0x80 ? 1 : byte >> 5 == 6 ? 2 : byte >> 4 == 14 ? 3 : byte >> 3 == 30 ? 4 : 1;
        char32_t c = length == 1 ? byte : byte & (0x7F >> length);
        for (int k = 1; k < length && i + k < text.size(); ++k) c = c << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out += c;
        i += static_cast<std::size_t>(length);
    }
    return out;
}

// The keysym of a character: Latin-1 has its own, everything else the Unicode range.
KeySym keysymOf(char32_t c) { return c < 0x100 ? KeySym(c) : KeySym(0x1000000 + c); }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: KeymapProbe <text>\n");
        return 1;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 1;
    int lowest = 0, highest = 0, perKey = 0;
    XDisplayKeycodes(display, &lowest, &highest);
    KeySym* map = XGetKeyboardMapping(display, KeyCode(lowest), highest - lowest + 1, &perKey);
    std::vector<bool> used(std::size_t(highest - lowest + 1));
    for (int code = lowest; code <= highest; ++code) {
        for (int level = 0; level < perKey; ++level) {
            if (map[(code - lowest) * perKey + level] != NoSymbol) used[std::size_t(code - lowest)] = true;
        }
    }
    XFree(map);
    int spare = lowest;
    std::set<KeySym> bound;  // Xlib's copy of the map does not follow our own changes
    for (const char32_t c : codePoints(argv[1])) {
        if (c < 0x20 || c == 0x7F) continue;
        const KeySym symbol = keysymOf(c);
        if (bound.contains(symbol) || XKeysymToKeycode(display, symbol) != 0) continue;
        while (spare <= highest && used[std::size_t(spare - lowest)]) ++spare;
        if (spare > highest) {
            std::fprintf(stderr, "no spare key left for U+%04X\n", unsigned(c));
            XCloseDisplay(display);
            return 1;
        }
        KeySym both[] = {symbol, symbol};  // with and without Shift
        XChangeKeyboardMapping(display, spare, 2, both, 1);
        XSync(display, False);
        used[std::size_t(spare - lowest)] = true;
        bound.insert(symbol);
    }
    XCloseDisplay(display);
    return 0;
}
