/*
 * Checks where AppInfo takes its version from and that its links parse as https addresses. The
 * version test points KETTLEMOOR_RESOURCES at a temporary folder, then at the source tree, and
 * expects the built-in version whenever the folder offers no usable text.
 */
#include <gtest/gtest.h>

#include <QUrl>

#include <fstream>
#include <nlohmann/json.hpp>

#include "Kettlemoor/Services/Apps/AppInfo.hpp"
#include "Support/ScopedVariable.hpp"
#include "Support/TempFolder.hpp"

using kettlemoor::AppInfo;

namespace {

std::string sourceTreeVersion() {
    std::ifstream file(BW_SOURCE_DIR "/Resources/bundle.json");
    return nlohmann::json::parse(file).at("version").get<std::string>();
}

}  // namespace

TEST(AppInfo, TheVersionComesFromBundleInfoOrTheOneBuiltIn) {
    const testsupport::TempFolder resources("appinfo");
    {
        const testsupport::ScopedVariable folder("KETTLEMOOR_RESOURCES", resources.path().c_str());
        EXPECT_EQ(AppInfo::version(), sourceTreeVersion()) << "no bundle.json: the version built in";
        // The unnamed stream closes at the end of the statement, so the text is on disk before
        // version() looks. The changing answers also show that the file is read again on each
        // call.
        std::ofstream(resources.path() / "bundle.json") << R"({"id": "x", "version": "9.9"})";
        EXPECT_EQ(AppInfo::version(), "9.9");
        std::ofstream(resources.path() / "bundle.json") << R"({"id": "x", "version": 2})";
        EXPECT_EQ(AppInfo::version(), sourceTreeVersion()) << "a version that is no text";
    }
    const testsupport::ScopedVariable shipped("KETTLEMOOR_RESOURCES", BW_SOURCE_DIR "/Resources");
    EXPECT_EQ(AppInfo::version(), sourceTreeVersion());
}

TEST(AppInfo, TheLinksAreWebAddresses) {
    for (const auto link : {AppInfo::repoURL, AppInfo::licenseURL}) {
        const QUrl url(QString::fromUtf8(link.data(), static_cast<qsizetype>(link.size())), QUrl::StrictMode);
        EXPECT_TRUE(url.isValid()) << link;
        EXPECT_EQ(url.scheme(), "https") << link;
    }
}
