#pragma once
// Produced PDF files read back for tests: the text of each page through `pdftotext -layout`, the
// fonts through `pdffonts`.

#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace vitalora::test {

// The text of every page, in order (pdftotext separates pages with form feeds).
inline QStringList pdfPages(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed on " << path.toStdString() << ": "
                      << p.readAllStandardError().toStdString();
        return {};
    }
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QChar(u'\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// The fonts of the file, one line each as `pdffonts` lists them (name, type, encoding, embedded...).
inline QStringList pdfFonts(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdffonts"), {path});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdffonts failed on " << path.toStdString();
        return {};
    }
    QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    return lines.mid(2);   // after the column heads and the rule
}

// True when the texts appear in the text in this order; names the first one missing or out of order.
inline ::testing::AssertionResult inOrder(const QString& text, const QStringList& parts)
{
    qsizetype at = 0;
    for (const QString& part : parts) {
        const qsizetype found = text.indexOf(part, at);
        if (found < 0)
            return ::testing::AssertionFailure() << "\"" << part.toStdString() << "\" missing or out of order in:\n"
                                                 << text.toStdString();
        at = found + part.size();
    }
    return ::testing::AssertionSuccess();
}

}  // namespace vitalora::test
