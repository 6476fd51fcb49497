// The libraries opened when a feature first needs them: a library that is not there, and one
// without a function asked of it, each say why they cannot be used; a complete one gives its
// functions.

#include "data/late_library.h"

#include <gtest/gtest.h>

#include <curl/curl.h>

namespace vitalora::test {
namespace {

TEST(LateLibraryTest, AMissingLibraryOrFunctionSaysWhyAndACompleteOneGivesItsFunctions)
{
    LateLibrary missing(QStringLiteral("vitalora-no-such-library"), 1);
    decltype(&::curl_version) version = nullptr;
    missing.take(version, "curl_version");
    EXPECT_EQ(version, nullptr);
    EXPECT_TRUE(missing.failure().contains(QStringLiteral("vitalora-no-such-library"))) << missing.failure().toStdString();

    LateLibrary curl(QStringLiteral("curl"), 4);
    curl.take(version, "curl_version");
    ASSERT_NE(version, nullptr);
    EXPECT_TRUE(curl.failure().isEmpty()) << curl.failure().toStdString();
    EXPECT_TRUE(QString::fromLatin1(version()).startsWith(QStringLiteral("libcurl/")));

    decltype(&::curl_version) absent = nullptr;
    curl.take(absent, "curl_no_such_function");
    EXPECT_EQ(absent, nullptr);
    EXPECT_TRUE(curl.failure().endsWith(QStringLiteral(" has no curl_no_such_function"))) << curl.failure().toStdString();
}

}  // namespace
}  // namespace vitalora::test
