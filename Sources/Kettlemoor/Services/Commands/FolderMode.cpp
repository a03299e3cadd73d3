/*
 * Runs a command that writes into a folder, from checking its argument to returning the exit
 * status.
 */
#include "Kettlemoor/Services/Commands/FolderMode.hpp"

#include "Kettlemoor/Services/Commands/FailureReport.hpp"

namespace kettlemoor {

int runInFolder(std::string_view option, const Arguments& arguments, std::ostream& err,
                const std::function<void()>& makeApplication,
                const std::function<void(const std::filesystem::path&)>& body) {
    const auto values = arguments.valuesAfter(option);
    if (values.empty()) {
        err << "사용법: Kettlemoor " << option << " <폴더>\n";
        return 2;
    }
    // Made absolute before makeApplication and body run, so a change of working directory in them
    // cannot redirect it.
    const std::filesystem::path folder = std::filesystem::absolute(values.front());
    return reportingFailure(err, [&] {
        // An existing folder is no error. A throw here skips the two steps below and ends in
        // status 1.
        std::filesystem::create_directories(folder);
        makeApplication();
        body(folder);
    });
}

}  // namespace kettlemoor
