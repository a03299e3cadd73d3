/*
 * Checks the version reported outside a bundle and that the repository and licence links parse
 * strictly as https addresses.
 */
#include <gtest/gtest.h>

#include <QUrl>

#include "Kettlemoor/App/Shell/AppInfo.hpp"

using kettlemoor::AppInfo;

TEST(AppInfo, OutsideABundleTheVersionFallsBackAndTheLinksAreWebAddresses) {
    EXPECT_EQ(AppInfo::version(), "3.8.1");
    for (const auto link : {AppInfo::repoURL, AppInfo::licenseURL}) {
        // The length goes along with the pointer because a view's data need not end in a null.
        const QUrl url(QString::fromUtf8(link.data(), static_cast<qsizetype>(link.size())), QUrl::StrictMode);
        EXPECT_TRUE(url.isValid()) << link;
        EXPECT_EQ(url.scheme(), "https") << link;
    }
}
