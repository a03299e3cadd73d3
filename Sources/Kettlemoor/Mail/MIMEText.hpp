#pragma once

#include <map>
#include <string>
#include <string_view>

// The readable text of a mail body: multipart bodies are walked (a plain-text part is preferred
// to an HTML one), transfer encodings undone, the charset decoded and HTML stripped to text.
// Malformed input never fails: the part gives nothing, and the text is empty at worst.
namespace kettlemoor::MIMEText {

using Headers = std::map<std::string, std::string>;  // lower-case name to decoded value

// The body's text, trimmed of white space and line breaks at both ends.
std::string extract(const Headers& headers, std::string_view body);

// Undoes a content transfer encoding ("base64", "quoted-printable"; already trimmed and lower
// case); any other name leaves the bytes as they are. Base64 that does not decode gives "".
std::string decode(std::string_view data, std::string_view encoding);
std::string quotedPrintable(std::string_view data);
std::string stripHTML(std::string_view html);

}  // namespace kettlemoor::MIMEText
