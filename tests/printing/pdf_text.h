#pragma once
// Produced PDF files read back for tests: the text of each page through `pdftotext -layout`, the
// fonts through `pdffonts`.

#include <QList>
#include <QProcess>
#include <QRegularExpression>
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

// The words of page 1 with their boxes in points from the top-left corner (`pdftotext -bbox`).
struct PdfWord {
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};
inline QList<PdfWord> pdfWords(const QString& path, int page = 1)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                          QStringLiteral("-l"), QString::number(page), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext -bbox failed on " << path.toStdString();
        return {};
    }
    QList<PdfWord> words;
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    auto it = word.globalMatch(QString::fromUtf8(p.readAllStandardOutput()));
    while (it.hasNext()) {
        const auto m = it.next();
        words.append({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                      m.captured(4).toDouble()});
    }
    return words;
}

// The output of a checking tool (`pdfinfo`, `qpdf --check`) and whether it ended well.
inline bool runTool(const QString& tool, const QStringList& arguments, QString& output)
{
    QProcess p;
    p.start(tool, arguments);
    const bool finished = p.waitForFinished(30000);
    output = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    return finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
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
