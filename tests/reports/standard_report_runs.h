#pragma once
// What the standard report tests share: a request of a period with further inputs, the rows a
// definition gives as texts, and the report as the text writer prints it to a file.

#include "support/test_database.h"

#include "data/app_state.h"
#include "data/conversions.h"
#include "data/printer_codes.h"
#include "printing/report_viewer_form.h"
#include "printing/text_print_forms.h"
#include "reportkit/report_frame.h"
#include "ui/code_validation.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <memory>

namespace vitalora::test {

// A request of the period (1 to 31 March 2026 unless given) with further inputs.
inline ReportRequest periodRequest(const char* proc, QVariantMap inputs = {}, QDate from = QDate(2026, 3, 1),
                                   QDate to = QDate(2026, 3, 31))
{
    ReportRequest r;
    r.proc = QString::fromLatin1(proc);
    r.inputs = std::move(inputs);
    r.inputs.insert(QStringLiteral("fdate"), from.startOfDay());
    r.inputs.insert(QStringLiteral("tdate"), to.startOfDay());
    return r;
}

// The rows of a run as "field|field|..." texts (dates as yyyy-MM-dd hh:mm, a null as "-", texts
// trimmed); "(none)" when the definition ended before any output.
inline QStringList reportRowTexts(const ReportProcedure& procedure, const ReportRequest& r, const QStringList& fields)
{
    std::optional<ReportDefinition> report = buildReport(procedure, r);
    if (!report)
        return {QStringLiteral("(none)")};
    QStringList rows;
    for (Recordset& rs = report->rows; !rs.eof(); rs.moveNext()) {
        QStringList cells;
        for (const QString& f : fields) {
            const QVariant v = rs.value(f);
            cells.append(v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm"))
                         : isNull(v)                        ? QStringLiteral("-")
                                                            : nullToText(v).trimmed());
        }
        rows.append(cells.join(u'|'));
    }
    return rows;
}

// The columns as the width editor gets them, one "caption:field:width" after the other (blanks in
// the caption as "_"), each followed by ":fixed" when it is not offered for width, ":" and its group
// field, ":total" when totalled, ":" and its master table.
inline QString columnSpecs(const reportColumnList& columns)
{
    QStringList specs;
    for (const auto& entry : columns) {
        const prnclass& col = *entry.value;
        QString text = QString(col.CAPTION).trimmed().replace(u' ', u'_') + u':' + col.varname + u':' +
                       QString::number(col.Length);
        if (!col.IsAdustable)
            text += QStringLiteral(":fixed");
        if (!col.grpfl.isEmpty())
            text += u':' + col.grpfl;
        if (col.gtotal == u"Y" && col.subtotal == u"Y")
            text += QStringLiteral(":total");
        if (!col.masttabname.isEmpty())
            text += u':' + col.masttabname;
        specs.append(text);
    }
    return specs.join(u' ');
}

// The columns the report method of that name hands the width editor when asked for its columns only
// (with those inputs), as columnSpecs gives them; "(no method)" when none is registered.
inline QString columnsOnlySpecs(const char* proc, const QVariantMap& inputs = {})
{
    ReportRequest r;
    r.proc = QString::fromLatin1(proc);
    r.columnsOnly = true;
    r.inputs = inputs;
    if (!reportMethods().has(r.proc))
        return QStringLiteral("(no method)");
    reportMethods().call(r.proc, r);
    return columnSpecs(r.columns);
}

// What press prints through the text writer (kind 1) to a file chosen in the dialog, as bytes.
inline QByteArray textWriterBytes(ScriptedDialogs& ui, ScriptedForms& modal, const QString& home,
                                  const std::function<void()>& press)
{
    initPrinterCodes();
    registerTextPrintForms();
    const QString out = QDir(home).filePath(QStringLiteral("report.txt"));
    QFile::remove(out);
    modal.expectForm(QStringLiteral("fileName"), [](QWidget* form) { static_cast<fileName*>(form)->cmdSave->click(); });
    ui.expectSaveFile(out).expectMessage(QStringLiteral("The report was saved in "));
    press();
    modal.verifyDone();
    QFile f(out);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// What press runs shows one "Performing Task" window, and it is the progress window with its bar
// (no plain wait window beside it).
inline void expectOneProgressWindow(ScriptedDialogs& ui, const std::function<void()>& press)
{
    const qsizetype windows = ui.waitTexts().count(QStringLiteral("Performing Task"));
    const qsizetype maxima = ui.progressMaxima().size();
    press();
    EXPECT_EQ(ui.waitTexts().count(QStringLiteral("Performing Task")), windows + 1) << "one window for the run";
    EXPECT_GT(ui.progressMaxima().size(), maxima) << "the progress window with its bar";
}

// A report form shown and active, as the clerk finds it.
inline void showReportForm(QWidget& form)
{
    form.show();
    form.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
}

// Types into a box as the clerk does (a text box emptied first, a date on its day) and leaves it
// with Enter.
inline void typeIntoBox(QWidget* box, const QString& text)
{
    box->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(box))
        edit->selectAll();
    else if (auto* date = qobject_cast<QDateEdit*>(box))
        date->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

// The multiple-selection list hands back these codes, in this order, the next time it opens.
inline void pickNextCodes(const QStringList& codes)
{
    installMultiSelectPicker([codes](MultiSelectRequest& request) {
        for (const QString& code : codes)
            request.retcoll->add(code, code);
    });
}

// The clerk's pick in the multiple-selection list that the button opens, in this order.
inline void pickCodes(QPushButton* button, const QStringList& codes)
{
    pickNextCodes(codes);
    QTest::mouseClick(button, Qt::LeftButton);
}

// The report viewer on screen, or null.
inline testform* shownReportViewer()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* viewer = qobject_cast<testform*>(w); viewer && viewer->isVisible())
            return viewer;
    return nullptr;
}

// A printed report's text with today's date (and any time after it) made "<today>".
inline QString reportTextWithoutToday(QString text)
{
    const QDate today = QDate::currentDate();
    for (const QString& format : {QStringLiteral("dd/MMM/yyyy"), QStringLiteral("dd/MM/yyyy"), QStringLiteral("dd-MM-yyyy")}) {
        const QString day = QLocale(QLocale::English).toString(today, format);
        text.replace(QRegularExpression(QRegularExpression::escape(day) + QStringLiteral("( \\d+:\\d\\d(:\\d\\d)?( [AP]M)?)?")),
                     QStringLiteral("<today>"));
    }
    return text;
}

// A database test that prints standard reports.
class StandardReportRunTest : public DbTest {
protected:
    // The report method's output as the text writer prints it to a file (kind 1, the file chosen
    // in the dialog), under the two head lines of a test hospital.
    QByteArray printed(ReportRequest r)
    {
        app().headLines = {QStringLiteral("City Hospital"), QStringLiteral("MG Road"), QString(), QString()};
        r.kind = reportKind::TextPrint;
        return printedBytes([&r] { reportMethods().call(r.proc, r); });
    }

    // What the text writer prints when press asks for it (a report form's button or print frame),
    // the file chosen in its dialog.
    QByteArray printedBytes(const std::function<void()>& press) { return textWriterBytes(ui(), modal(), home(), press); }
    QString printedBy(const std::function<void()>& press) { return QString::fromLatin1(printedBytes(press)); }

    // A form loaded as its opener loads it (where it has a load), shown and active, owned by the
    // caller.
    template <typename Form>
    static std::unique_ptr<Form> shown(Form* form)
    {
        std::unique_ptr<Form> owned(form);
        if constexpr (requires { owned->load(); })
            owned->load();
        showReportForm(*owned);
        return owned;
    }

    // Types a date into a form's date box as a clerk does, day first, and leaves it with Enter.
    static void typeReportDate(QDateEdit* box, const QDate& day)
    {
        typeIntoBox(box, day.toString(QStringLiteral("ddMMyyyy")));
        EXPECT_EQ(box->date(), day) << box->objectName().toStdString();
    }
    // Replaces a box's text by typing and leaves it with Tab.
    static void typeReportText(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Tab);
    }
};

}  // namespace vitalora::test
