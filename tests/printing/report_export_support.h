#pragma once
// Shared by the export tests: a grouped column report over rows in memory, the export dialog driven
// as a user would, files read back (an HTML table through QTextDocument, an .xlsx through unzip,
// RTF through a small tokenizer) and the desktop's file opener caught.

#include "data/app_state.h"
#include "data/printer_codes.h"
#include "printing/export_form.h"
#include "printing/html_report.h"
#include "printing/report_runs.h"
#include "support/test_database.h"
#include "ui/memory_recordset.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

namespace vitalora::test {

// Catches the files handed to the desktop's program.
class OpenedByDesktop : public QObject {
    Q_OBJECT
public:
    OpenedByDesktop() { QDesktopServices::setUrlHandler("file", this, "open"); }
    ~OpenedByDesktop() override { QDesktopServices::unsetUrlHandler("file"); }
    QStringList paths;
public Q_SLOTS:
    void open(const QUrl& url) { paths.append(url.toLocalFile()); }
};

class ReportExportTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        initPrinterCodes();
        registerReportOutputForms();
        app().headLines = {QStringLiteral("City Hospital"), QStringLiteral("MG Road"), QString(), QString()};
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == u"frmViewHTML")
                delete w;
        DbTest::TearDown();
    }
    static void setting(const QString& code, const QString& value)
    {
        if (app().tuningCache.contains(code))
            app().tuningCache.remove(code);
        app().tuningCache.add(syprop{code, QString(), value}, code);
    }
    QString file(const QString& name) const { return QDir(home()).filePath(name); }

    // The export dialog answered with an option and a file name ("&Ok").
    // The export dialog answered with the kind and the file; the report then says where it went.
    void answerExport(QRadioButton* frmhtmlfile::*option, const QString& path)
    {
        modal().expectForm(QStringLiteral("frmhtmlfile"), [option, path](QWidget* w) {
            auto* form = static_cast<frmhtmlfile*>(w);
            (form->*option)->click();
            form->Text1->setText(path);
            form->Command1->click();
        });
        ui().expectMessage(QStringLiteral("The report was saved in ") + QDir::toNativeSeparators(path));
    }

    // Patients by ward: a serial number, a name that holds < & and quotes, a code with leading
    // zeros, a date, a remark on two lines, an amount totalled per ward and a visit count; the
    // wards "Ward A" and "ward a " are one group.
    static Recordset wardRows()
    {
        return memoryRecordset(
            {{"ward"},
             {"pname"},
             {"code"},
             {"adate", ColType::DateTime},
             {"remark"},
             {"amt", ColType::Double},
             {"visits", ColType::Integer}},
            {{"Ward A", "Ravi <Kumar> & Sons", "00123", QDateTime(QDate(2024, 3, 1), QTime(9, 30)), "first\r\nsecond",
              1200.5, 2},
             {"ward a ", "Lata", "007", QVariant(QMetaType(QMetaType::QDateTime)), "ok", 0.0, 1},
             {"Ward B", "O'Brien \"Jr\"", "0450", QDateTime(QDate(2024, 3, 2), QTime(0, 0)), "", 300.0, 4}});
    }
    static reportColumnList wardColumns()
    {
        reportColumnList columns;
        addReportColumn(columns, QStringLiteral("No."), QStringLiteral("(SNO)"), 4);
        addReportColumn(columns, QStringLiteral("Patient <Name>"), QStringLiteral("pname"), 20);
        addReportColumn(columns, QStringLiteral("Code"), QStringLiteral("code"), 6);
        addReportColumn(columns, QStringLiteral("Date"), QStringLiteral("adate"), 11);
        addReportColumn(columns, QStringLiteral("Remark"), QStringLiteral("remark"), 10);
        ReportColumnOptions total;
        total.totalled = true;
        addReportColumn(columns, QStringLiteral("Amount"), QStringLiteral("amt"), 10, total);
        ReportColumnOptions group;
        group.grpfl = QStringLiteral("ward");
        addReportColumn(columns, QStringLiteral("Visits"), QStringLiteral("visits"), 6, group);
        return columns;
    }
    static ReportRunOptions wardOptions()
    {
        ReportRunOptions o;
        o.headings[0] = QStringLiteral("Ward <Census> & Dues");
        o.headings[1] = QStringLiteral("01/03/2024 to 02/03/2024");
        o.footers[0] = QStringLiteral("BChecked by");
        o.reportID = QStringLiteral("R12");
        return o;
    }
};

// The text of every row of the document's first table, one entry a cell (a cell spanning columns
// once); lines inside a cell joined by "|".
QList<QStringList> htmlTableRows(const QString& path);
// One file of a zip archive (unzip -p).
QByteArray unzipped(const QString& archive, const QString& member);

} // namespace vitalora::test
