#include "Kettlemoor/Agent/Browsing/PageSnapshot.hpp"

#include <QCryptographicHash>
#include <QUrl>

#include "Platform/Text.hpp"

namespace kettlemoor {

namespace {

std::string elementLine(const PageElement& element) {
    std::string line = "[" + element.ref + "] " + element.role + " '" + element.label + "'";
    if (element.inputType && element.role == "input") line += " type=" + *element.inputType;
    if (element.value && !element.value->empty()) line += " 값='" + platform::text::prefix(*element.value, 40) + "'";
    if (!element.options.empty()) {
        line += " 보기=";
        for (std::size_t i = 0; i < element.options.size() && i < 8; ++i) {
            if (i > 0) line += "|";
            line += element.options[i];
        }
    }
    if (element.href) {
        const QUrl url(QString::fromStdString(*element.href), QUrl::StrictMode);
        if (url.isValid() && !url.host().isEmpty()) {
            line += " → " + url.host().toStdString() +
                    platform::text::prefix(url.path(QUrl::FullyDecoded).toStdString(), 40);
        }
    }
    return line;
}

}  // namespace

const PageElement* PageSnapshot::element(const std::string& ref) const {
    for (const auto& candidate : elements) {
        if (candidate.ref == ref) return &candidate;
    }
    return nullptr;
}

std::string PageSnapshot::forModel(long limit) const {
    if (limit <= 0) return "";
    const auto textShare = static_cast<std::size_t>(limit / 2);
    std::string joined = "제목: " + title + "\n주소: " + url + "\n\n" + platform::text::prefix(text, textShare) +
                         "\n\n요소:";
    for (const auto& each : elements) joined += "\n" + elementLine(each);
    return platform::text::prefix(joined, static_cast<std::size_t>(limit));
}

std::string ElementSignature::make(const PageElement& element, const std::string& pageURL) {
    const std::string separator = "\x1f";
    const std::string joined = pageURL + separator + element.role + separator + element.label + separator +
                               element.href.value_or("") + separator + element.formMethod.value_or("") +
                               separator + element.formAction.value_or("") + separator +
                               element.inputType.value_or("");
    const auto digest = QCryptographicHash::hash(QByteArray::fromStdString(joined), QCryptographicHash::Sha256);
    return digest.toHex().toStdString();
}

}  // namespace kettlemoor
