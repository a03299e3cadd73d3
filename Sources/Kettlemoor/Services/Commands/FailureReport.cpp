/*
 * Turns exceptions thrown by a command's body into a written line and an exit status.
 */
#include "Kettlemoor/Services/Commands/FailureReport.hpp"

#include <exception>
#include <filesystem>

namespace kettlemoor {

void writeFailure(std::ostream& err, std::string_view description) { err << "실패: " << description << "\n"; }

int reportingFailure(std::ostream& err, const std::function<void()>& body) {
    try {
        body();
        return 0;
    } catch (const std::filesystem::filesystem_error& error) {
        // filesystem_error derives from std::exception, so its handler has to stand first for the
        // path to be named this way.
        writeFailure(err, error.code().message() + ": " + error.path1().string());
    } catch (const std::exception& error) {
        writeFailure(err, error.what());
    }
    return 1;
}

}  // namespace kettlemoor
