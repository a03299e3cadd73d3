/*
 * Makes a text field whose content is chosen when the node is asked for its body, since the host
 * is known only then. A host with screen services gets an editor bound to the real text; otherwise
 * the field is bound to a string of dots.
 */
#include "Kettlemoor/UI/Assistant/Settings/SecureField.hpp"

#include <memory>
#include <string>

#include "TesselCore/Text.hpp"
#include "ViewKit/Node.hpp"
#include "ViewKit/TextField.hpp"
#include "ViewKit/ViewHost.hpp"

namespace kettlemoor {
namespace {

class SecureFieldNode final : public viewkit::Node {
public:
    SecureFieldNode(std::string placeholder, viewkit::Binding<std::string> text)
        : placeholder_(std::move(placeholder)), text_(std::move(text)) {}

    std::optional<viewkit::View> body(const viewkit::Element&, viewkit::ViewHost& host) const override {
        // The on-screen editor is the host's own line editor, which has no password mode yet.
        if (host.screenServices()) return viewkit::TextField(placeholder_, text_);
        const auto text = text_;
        // The setter drops its input, so the dots can't be written over the secret.
        const viewkit::Binding<std::string> dots{
            [text] {
                // Built anew at each read, so the dots follow the text: a count of 3 gives three,
                // an empty text none.
                std::string shown;
                for (std::size_t i = tessel::text::characterCount(text.get()); i > 0; --i) shown += "\u2022";
                return shown;
            },
            [](std::string) {}};
        return viewkit::TextField(placeholder_, dots);
    }

private:
    std::string placeholder_;
    viewkit::Binding<std::string> text_;
};

}  // namespace

viewkit::View SecureField(std::string_view placeholder, viewkit::Binding<std::string> text) {
    return viewkit::View(std::make_shared<SecureFieldNode>(std::string(placeholder), std::move(text)));
}

}  // namespace kettlemoor
