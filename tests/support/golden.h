#pragma once
// Comparison with golden files kept beside the tests (tests/<folder>/golden/NAME). Run with
// VITALORA_UPDATE_GOLDEN=1 to write the files anew from what the code produces.

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

// Each test executable is compiled with its own folder; the default argument is read where called.
#ifndef VITALORA_TEST_FOLDER
#define VITALORA_TEST_FOLDER ""
#endif

namespace vitalora::test {

// Bytes, compared exactly (text-printer output).
::testing::AssertionResult matchesGoldenBytes(const QByteArray& actual, const QString& goldenName,
                                              const QString& testFolder = QStringLiteral(VITALORA_TEST_FOLDER));
// Text, compared line by line with line endings normalised; the first differing line is reported.
::testing::AssertionResult matchesGoldenText(const QString& actual, const QString& goldenName,
                                             const QString& testFolder = QStringLiteral(VITALORA_TEST_FOLDER));

}  // namespace vitalora::test
