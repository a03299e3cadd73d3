#include "ViewKit/Font.hpp"

#include <map>
#include <tuple>

#include <QStringList>

namespace viewkit {
namespace {

QFont::Weight qtWeight(FontWeight weight) {
    switch (weight) {
    case FontWeight::ultraLight: return QFont::ExtraLight;
    case FontWeight::thin: return QFont::Thin;
    case FontWeight::light: return QFont::Light;
    case FontWeight::regular: return QFont::Normal;
    case FontWeight::medium: return QFont::Medium;
    case FontWeight::semibold: return QFont::DemiBold;
    case FontWeight::bold: return QFont::Bold;
    case FontWeight::heavy: return QFont::ExtraBold;
    case FontWeight::black: return QFont::Black;
    }
    return QFont::Normal;
}

}  // namespace

QFont Font::qfont() const {
    // Building a QFont resolves families; pages ask for the same few fonts over and over.
    thread_local std::map<std::tuple<int, FontWeight, FontDesign>, QFont> made;
    const auto key = std::make_tuple(qMax(1, int(size + 0.5)), weight, design);
    if (auto it = made.find(key); it != made.end()) return it->second;
    // Pinned families keep renders the same on every machine. Noto Sans CJK covers Latin and
    // Hangul and its figures are tabular already, so monospaced digits need no font feature.
    static const QStringList standard{"Noto Sans CJK KR", "Noto Color Emoji", "DejaVu Sans"};
    static const QStringList mono{"Noto Sans Mono CJK KR", "DejaVu Sans Mono", "Noto Color Emoji"};
    QFont font;
    font.setFamilies(design == FontDesign::monospaced ? mono : standard);
    // Pixel sizes are whole in Qt; a fractional size (larger text: 13.8) rounds to the nearest.
    font.setPixelSize(qMax(1, int(size + 0.5)));
    font.setWeight(qtWeight(weight));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    made.emplace(key, font);
    return font;
}

}  // namespace viewkit
