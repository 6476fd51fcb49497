/*
 * Drives the report window's PDF button and the export dialog as a user would, and turns what they
 * write back into strings a test can compare. For the PDF, a handler for file URLs is in place
 * while the button is clicked, and the text is then taken from the one file it was told of. The
 * workbook takes two steps: the answers to the dialog are queued before the report runs, and the
 * cells are read from the finished file afterwards, out of the XML members that the unzip program
 * prints.
 */
#include "report_outputs.h"

#include "printing/export_form.h"
#include "printing/pdf_text.h"

#include <QDesktopServices>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace vitalora::test {

namespace {

// Catches the file the PDF writer hands to the desktop's program.
class DesktopOpens : public QObject {
    Q_OBJECT
public:
    // QDesktopServices finds "open" by name through the meta-object, so it has to stay a slot with
    // this spelling. The handler serves the whole process, which is why the destructor takes it
    // away again.
    DesktopOpens() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~DesktopOpens() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList paths;
public Q_SLOTS:
    void open(const QUrl& url) { paths.append(url.toLocalFile()); }
};

QString unzipped(const QString& path, const char* member)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QString::fromLatin1(member)});
    // A timeout, a missing program or a non-zero exit records a test failure and gives an empty
    // string, so the caller goes on with no cells.
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0) {
        ADD_FAILURE() << "unzip failed on " << path.toStdString() << " " << member << ": " << unzip.exitCode() << " "
                      << unzip.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

QString xmlText(QString text)
{
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    // The ampersand comes last. A stored "&amp;lt;" stands for the text "&lt;"; were "&amp;"
    // replaced first, the next step would turn it into "<".
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}

}  // namespace

QStringList viewerTexts(testform& viewer)
{
    viewer.pages()->layoutAll();
    QStringList texts;
    for (const PrintedPage& page : viewer.pages()->pages().pages)
        for (const PageItem& item : page.items)
            if (item.kind == PageItem::Kind::Text)
                texts.append(item.text.trimmed());
    return texts;
}

QString viewerPdfText(testform& viewer, ScriptedDialogs& ui)
{
    DesktopOpens opened;
    expectReportSaved(QStringLiteral("report.pdf"), &ui);
    QTest::mouseClick(viewer.Command9, Qt::LeftButton);
    if (opened.paths.size() != 1) {
        ADD_FAILURE() << "the PDF button wrote " << opened.paths.size() << " files";
        return {};
    }
    return pdfPages(opened.paths.first()).join(QChar(u'\f'));
}

void expectWorkbookExport(ScriptedForms& modal, ScriptedDialogs& ui, const QString& path)
{
    modal.expectForm(QStringLiteral("frmhtmlfile"), [path](QWidget* w) {
        auto* dialog = static_cast<frmhtmlfile*>(w);
        dialog->optexcel->setFocus();
        QTest::keyClick(dialog->optexcel, Qt::Key_Space);
        dialog->Text1->setFocus();
        dialog->Text1->selectAll();
        QTest::keyClicks(dialog->Text1, path);
        QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    });
    ui.expectMessage(QStringLiteral("The report was saved in ") + QDir::toNativeSeparators(path));
}

QStringList workbookCells(const QString& path)
{
    QStringList shared;
    // One shared string can be split into several <t> runs when parts of it are formatted
    // differently, so the runs are joined before the entry takes its place in the list.
    static const QRegularExpression item(QStringLiteral("<si>(.*?)</si>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression run(QStringLiteral("<t[^>]*>(.*?)</t>"),
                                        QRegularExpression::DotMatchesEverythingOption);
    for (auto it = item.globalMatch(unzipped(path, "xl/sharedStrings.xml")); it.hasNext();) {
        QString text;
        for (auto r = run.globalMatch(it.next().captured(1)); r.hasNext();)
            text += r.next().captured(1);
        shared.append(xmlText(text));
    }
    QStringList cells;
    // A cell without content is written as <c .../>. It matches the first branch, leaves the
    // second capture empty and still adds an empty string, so the cells after it keep their
    // positions.
    static const QRegularExpression cell(QStringLiteral("<c ([^>]*?)(?:/>|>(.*?)</c>)"),
                                         QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression value(QStringLiteral("<v>(.*?)</v>"));
    for (auto it = cell.globalMatch(unzipped(path, "xl/worksheets/sheet1.xml")); it.hasNext();) {
        const auto m = it.next();
        const QString v = value.match(m.captured(2)).captured(1);
        // With t="s" the value is a zero-based index into the shared strings: <v>3</v> gives the
        // fourth entry.
        if (m.captured(1).contains(QStringLiteral("t=\"s\"")))
            cells.append(shared.value(v.toInt()));
        else
            cells.append(v);
    }
    return cells;
}

}  // namespace vitalora::test

#include "report_outputs.moc"
