#include "Kettlemoor/App/Shell/LoginItem.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <sstream>

#include "Platform/Files.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

namespace fs = std::filesystem;

fs::path autostartFolder() {
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/') {
        return fs::path(config) / "autostart";
    }
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* user = ::getpwuid(::getuid());
        home = user ? user->pw_dir : "/";
    }
    return fs::path(home) / ".config" / "autostart";
}

// The value of key in the [Desktop Entry] group, still escaped.
std::optional<std::string> entryValue(const std::string& contents, std::string_view key) {
    std::istringstream lines(contents);
    std::string line;
    bool inGroup = false;
    while (std::getline(lines, line)) {
        if (line.starts_with('[')) {
            inGroup = line == "[Desktop Entry]";
            continue;
        }
        if (!inGroup || !line.starts_with(key)) continue;
        std::string_view rest = std::string_view(line).substr(key.size());
        while (rest.starts_with(' ')) rest.remove_prefix(1);
        if (!rest.starts_with('=')) continue;
        rest.remove_prefix(1);
        while (rest.starts_with(' ')) rest.remove_prefix(1);
        return std::string(rest);
    }
    return std::nullopt;
}

// Undoes the escapes of a desktop entry's string values.
std::string unescapeString(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            out.push_back(value[i]);
            continue;
        }
        switch (value[++i]) {
            case 's': out.push_back(' '); break;
            case 'n': out.push_back('\n'); break;
            case 't': out.push_back('\t'); break;
            case 'r': out.push_back('\r'); break;
            default: out.push_back(value[i]);
        }
    }
    return out;
}

}  // namespace

LoginItem::LoginItem(fs::path autostartFolder, std::optional<fs::path> program)
    : entry_(std::move(autostartFolder) / "kettlemoor.desktop"), program_(std::move(program)) {}

LoginItem& LoginItem::shared() {
    static LoginItem item(autostartFolder(), [] {
        const auto bundle = ProgramBundle::running();
        return bundle ? std::optional(bundle->executable()) : std::nullopt;
    }());
    return item;
}

std::string LoginItem::execValue(const fs::path& program) {
    const std::string path = program.string();
    std::string quoted = "\"";
    for (const char c : path) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            throw LoginItemError("a program path with control characters cannot start at login: " + path);
        }
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted.push_back('\\');
        quoted.push_back(c);
    }
    quoted.push_back('"');
    // The Exec key is itself a string value: its backslashes are escaped once more, and a
    // percent sign is a field code unless doubled.
    std::string value;
    for (const char c : quoted) {
        if (c == '\\') value += "\\\\";
        else if (c == '%') value += "%%";
        else value.push_back(c);
    }
    return value;
}

std::optional<std::string> LoginItem::execProgram(std::string_view value) {
    const std::string line = unescapeString(value);
    std::string program;
    std::size_t i = 0;
    if (line.starts_with('"')) {
        for (i = 1; i < line.size() && line[i] != '"'; ++i) {
            if (line[i] == '\\' && i + 1 < line.size()) ++i;
            program.push_back(line[i]);
        }
        if (i == line.size()) return std::nullopt;  // no closing quote
    } else {
        program = line.substr(0, line.find_first_of(" \t"));
    }
    std::string unpercented;
    for (std::size_t at = 0; at < program.size(); ++at) {
        unpercented.push_back(program[at]);
        if (program[at] == '%' && at + 1 < program.size() && program[at + 1] == '%') ++at;
    }
    if (unpercented.empty()) return std::nullopt;
    return unpercented;
}

void LoginItem::setEnabled(bool on) {
    if (!on) {
        std::error_code error;
        if (!fs::remove(entry_, error) && error && error != std::errc::no_such_file_or_directory) {
            throw tessel::FileError(tessel::FileError::Kind::ioError, entry_.string(),
                                    "Cannot remove " + entry_.string() + ": " + error.message());
        }
        return;
    }
    if (!program_) {
        throw LoginItemError(tessel::L("설치한 곳에서 실행할 때만 로그인할 때 열 수 있어요. 지금은 빌드 폴더처럼 "
                                       "설치되지 않은 곳에서 실행 중이에요"));
    }
    std::error_code error;
    fs::create_directories(entry_.parent_path(), error);
    if (error) {
        throw tessel::FileError(tessel::FileError::Kind::ioError, entry_.parent_path().string(),
                                "Cannot make " + entry_.parent_path().string() + ": " + error.message());
    }
    const std::string contents = "[Desktop Entry]\nType=Application\nName=Bramblewick\nName[ko]=브램블윅\nExec=" +
                                 execValue(*program_) + "\nTerminal=false\nX-GNOME-Autostart-enabled=true\n";
    platform::files::writeFileAtomically(entry_, contents, 0644);
}

LoginItem::Status LoginItem::status() const {
    std::string contents;
    try {
        contents = platform::files::readFileNoFollow(entry_, 64 * 1024);
    } catch (const tessel::FileError& error) {
        return error.kind() == tessel::FileError::Kind::notFound ? Status::notRegistered : Status::unknown;
    }
    if (entryValue(contents, "Hidden") == "true" || entryValue(contents, "X-GNOME-Autostart-enabled") == "false") {
        return Status::notRegistered;
    }
    const auto exec = entryValue(contents, "Exec");
    const auto program = exec ? execProgram(*exec) : std::nullopt;
    if (!program) return Status::unknown;
    return ::access(program->c_str(), X_OK) == 0 ? Status::enabled : Status::notFound;
}

std::string LoginItem::text(Status status) {
    switch (status) {
        case Status::notRegistered: return tessel::L("등록 안 됨");
        case Status::enabled: return tessel::L("켜짐");
        case Status::requiresApproval: return tessel::L("승인 필요 (데스크톱 설정의 자동 시작 항목에서 켜 주세요)");
        case Status::notFound: return tessel::L("찾지 못함 (설치된 프로그램으로 실행해 주세요)");
        case Status::unknown: break;
    }
    return tessel::L("알 수 없음");
}

int runEnableLoginItem(std::ostream& out, const std::optional<ProgramBundle>& installed, LoginItem& item) {
    if (!installed) {
        out << "설치된 Kettlemoor 실행 파일로 실행해 주세요.\n";
        return 2;
    }
    try {
        item.setEnabled(true);
    } catch (const std::exception& error) {
        out << "등록하지 못했어요: " << error.what() << "\n";
    }
    const auto status = item.status();
    out << "로그인 시 자동 실행: " << LoginItem::text(status) << "\n";
    return status == LoginItem::Status::enabled ? 0 : 1;
}

int runEnableLoginItem() { return runEnableLoginItem(std::cout, ProgramBundle::running(), LoginItem::shared()); }

}  // namespace kettlemoor
