/*
 * Lays out three report windows and builds the report definitions they run. A constructor places
 * the input boxes under object names, creates the print frame, hands it to a ReportFormFrame and
 * sets the callback that starts a print. The callback asks the frame for a request of the given
 * kind and runs a definition built for that run. The definition reads the request by the same
 * names the boxes were given, adds the inputs the standard report expects and lets that report
 * fetch the rows. Box names are therefore a contract between constructor and definition, and
 * renaming one means changing both.
 */
#include "reports/collection_report_forms.h"

#include "printing/print_frame.h"
#include "reportkit/report_form_frame.h"
#include "reportkit/report_form_widgets.h"
#include "reports/deposit_reports.h"
#include "reports/revenue_reports.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <functional>

namespace vitalora {

namespace collection_report_forms {

QDateEdit* collectionDateBox(QWidget* form, const char* name, int x, int y)
{
    // The name is more than a label: the definitions below look the date up in the request under
    // it.
    auto* d = place(new QDateEdit(QDate::currentDate(), form), name, x, y, 130);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return d;
}

// The form's "Whats this" line and its text beside it.
void collectionHelp(QWidget* form, const char* text, int y, int height)
{
    caption("Whats this :::: ", form, 16, y, 100);
    auto* help = new QLabel(QString::fromLatin1(text), form);
    // The longer help texts do not fit on one line of 400 pixels. The height is fixed by the
    // caller, so a longer text needs a larger height as well.
    help->setWordWrap(true);
    // The text starts where its caption ends: 16 + 100 = 116.
    help->setGeometry(116, y, 400, height);
}

// A standard definition of a date range run over the form's two date boxes (whole days), under
// the form's own heading: the heading's text, the From date, " To " and the To date.
ReportProcedure overFormDates(const ReportProcedure& standard, const char* fromBox, const char* toBox,
                              std::function<QVariantMap(const QDate& from, const QDate& to)> standardDates,
                              const char* heading)
{
    ReportProcedure p;
    // The columns function receives the form's own request, because the translated dates exist
    // only in the copy made inside rows.
    p.columns = standard.columns;
    // Everything is captured by value because the procedure outlives this call. For the box names
    // and the heading only the pointers are copied, so callers must pass string literals or other
    // text that lives as long.
    p.rows = [=](const ReportRequest& r, ReportRunOptions& options) -> std::optional<Recordset> {
        const QDate from = r.date(QString::fromLatin1(fromBox)).date();
        const QDate to = r.date(QString::fromLatin1(toBox)).date();
        // The request is const, so the standard's inputs go into a copy. A key that is already
        // there is replaced, and the form's other inputs stay beside the new ones.
        ReportRequest inputs = r;
        inputs.inputs.insert(standardDates(from, to));
        std::optional<Recordset> rows = standard.rows(inputs, options);
        // The heading is written after the standard has run, so that it replaces any first heading
        // set there. When no recordset comes back the options are left alone and the empty result
        // is passed on.
        if (rows)
            options.headings[0] = QString::fromLatin1(heading) + headingDate(from) + QStringLiteral(" To ") + headingDate(to);
        return rows;
    };
    return p;
}

}  // namespace collection_report_forms

// --- definitions ---

ReportProcedure totalCollectionFormReport()
{
    // Whole days: the lines and receipts of the last day up to its last second.
    return collection_report_forms::overFormDates(
        totalRevenueReport(), "Text1", "Text2",
        [](const QDate& from, const QDate& to) {
            // The second date is the start of the last day, not its end: for 1 to 5 March it is 5
            // March 00:00. Taking in the rest of that day is left to the standard definition.
            return QVariantMap{{QStringLiteral("chkreqdttime"), false},
                               {QStringLiteral("fdatenew_0"), from.startOfDay()},
                               {QStringLiteral("fdatenew_1"), to.startOfDay()}};
        },
        "Hospital Revenue from ");
}

ReportProcedure turnoverFormReport()
{
    return collection_report_forms::overFormDates(
        collectionSummaryReport(), "kvdate1", "kvDate2",
        [](const QDate& from, const QDate& to) {
            return QVariantMap{{QStringLiteral("fdate"), from.startOfDay()}, {QStringLiteral("tdate"), to.startOfDay()}};
        },
        "Turn Over Report From ");
}

// Does not go through overFormDates: there is a single date, the columns are the form's own, and
// the heading is left to the standard definition.
ReportProcedure depositExhaustFormReport()
{
    const ReportProcedure standard = depositExhaustReport();
    ReportProcedure p;
    p.columns = [](const ReportRequest& r) {
        // Looks up a width by box name in this request. The names used below must match those
        // given to reportWidthBoxes in the frmdel constructor; columns without a box have a number
        // here.
        const auto width = [&r](const char* box) { return reportWidth(r, QString::fromLatin1(box)); };
        const ReportColumnOptions plain = familyColumn(kIpdReportFamily);
        // A copy, so that the time is shown for the admission date alone.
        ReportColumnOptions withTime = plain;
        withTime.showtime = true;
        reportColumnList columns;
        addReportColumn(columns, QStringLiteral("Regn No."), QStringLiteral("patno"), 10, plain);
        addReportColumn(columns, QStringLiteral("Patient Name"), QStringLiteral("pname"), width("tname"), plain);
        addReportColumn(columns, QStringLiteral("Room No."), QStringLiteral("roomno"), width("troom"), plain);
        addReportColumn(columns, QStringLiteral("Cons."), QStringLiteral("consinch"), width("tconsinch"), plain);
        addReportColumn(columns, QStringLiteral("D O A"), QStringLiteral("doa"), width("tdoa"), withTime);
        addReportColumn(columns, QStringLiteral("Bill Amt."), QStringLiteral("amt"), 12, totalled(plain));
        addReportColumn(columns, QStringLiteral("Deposit Amt."), QStringLiteral("damt"), 12, totalled(plain));
        addReportColumn(columns, QStringLiteral("REFUND"), QStringLiteral("Ramt"), width("trefund"), totalled(plain));
        addReportColumn(columns, QStringLiteral("CREDIT NOTE"), QStringLiteral("Camt"), width("tcnote"), totalled(plain));
        addReportColumn(columns, QStringLiteral("Outstanding Amt."), QStringLiteral("oamt"), 12, totalled(plain));
        addReportColumn(columns, QStringLiteral("Panel"), QStringLiteral("Panel"), width("tpanel"), plain);
        return columns;
    };
    p.rows = [standard](const ReportRequest& r, ReportRunOptions& options) -> std::optional<Recordset> {
        // Only a Y counts as yes, with case and surrounding blanks ignored: "y" gives true, "N" or
        // an empty text gives false.
        const bool nextDay = r.text(QStringLiteral("tnextday")).trimmed().toUpper() == u"Y";
        ReportRequest inputs = r;
        inputs.inputs.insert(QStringLiteral("tdate"), r.date(QStringLiteral("Text2")).date().startOfDay());
        inputs.inputs.insert(QStringLiteral("chkDepositExhaustList"), nextDay);
        return standard.rows(inputs, options);
    };
    return p;
}

// --- FRMTOTALCOLLECTIONREPORT ---

FRMTOTALCOLLECTIONREPORT::FRMTOTALCOLLECTIONREPORT(QWidget* parent) : QWidget(parent)
{
    using namespace collection_report_forms;
    setObjectName(QStringLiteral("FRMTOTALCOLLECTIONREPORT"));
    setWindowTitle(QStringLiteral("Total Collection Report"));
    resize(px(7600), 260);
    caption("Total Collection Report", this, 16, 8, 300);
    caption("From Date", this, 16, 44, 80);
    Text1 = collectionDateBox(this, "Text1", 100, 44);
    caption("To Date", this, 250, 44, 60);
    Text2 = collectionDateBox(this, "Text2", 310, 44);
    collectionHelp(this,
                   "This Report gives the summarized Total Collection(department wise)  form the Date range "
                   "(including OPD and IPD). In this report all the OPD within the date range will come. For IPD "
                   "only those patients will be considered who are discharged between the given date Range.",
                   84, 100);
    PrintFrame1 = named(new ZevPrintFrame(this), "PrintFrame1");
    PrintFrame1->setGeometry(16, 200, 480, 40);

    // Created after the print frame, which it takes as an argument.
    frame = new ReportFormFrame(this, PrintFrame1);
    frame->report = [this](int kind) { printpending(kind); };
    // Comes last, when the date boxes exist and have their names and starting dates.
    frame->restoreInputs(false);
}

void FRMTOTALCOLLECTIONREPORT::printreport(const QList<qint16>& kinds)
{
    // Only the first kind is used. An empty list gives 0, since value() returns a default instead
    // of failing.
    printpending(kinds.value(0));
}

void FRMTOTALCOLLECTIONREPORT::printpending(int calltyp)
{
    // The definition is built when the run asks for it, and the progress argument is ignored
    // because this definition takes none.
    frame->run(frame->request(calltyp), [](ReportProgress) { return totalCollectionFormReport(); });
}

// --- frmturnoverreport ---

frmturnoverreport::frmturnoverreport(QWidget* parent) : QWidget(parent)
{
    using namespace collection_report_forms;
    setObjectName(QStringLiteral("frmturnoverreport"));
    setWindowTitle(QStringLiteral("Turn Over Report"));
    resize(px(7000), 170);
    caption("Turn Over Report", this, 16, 8, 300);
    caption("From Date", this, 16, 44, 80);
    kvdate1 = collectionDateBox(this, "kvdate1", 100, 44);
    caption("To Date", this, 250, 44, 60);
    kvDate2 = collectionDateBox(this, "kvDate2", 310, 44);
    PrintFrame1 = named(new ZevPrintFrame(this), "PrintFrame1");
    PrintFrame1->setGeometry(16, 100, 440, 40);

    frame = new ReportFormFrame(this, PrintFrame1);
    // This form has no printpending, so the kind is wrapped in a one-element list and printreport
    // takes it out again: 2 becomes {2} and then 2. It has to fit in 16 bits.
    frame->report = [this](int kind) { printreport({static_cast<qint16>(kind)}); };
    frame->restoreInputs(false);
}

void frmturnoverreport::printreport(const QList<qint16>& kinds)
{
    frame->run(frame->request(kinds.value(0)), [](ReportProgress) { return turnoverFormReport(); });
}

// --- frmdel ---

frmdel::frmdel(QWidget* parent) : QWidget(parent)
{
    using namespace collection_report_forms;
    setObjectName(QStringLiteral("frmdel"));
    setWindowTitle(QStringLiteral("Deposit Exhaust List"));
    resize(px(7600), 340);
    caption("Deposit Exhaust List", this, 16, 8, 300);
    caption("To Date", this, 16, 44, 80);
    Text2 = collectionDateBox(this, "Text2", 100, 44);
    caption("Include room rent upto next day", this, 16, 76, 210);
    tnextday = place(new QLineEdit(QStringLiteral("Y"), this), "tnextday", 230, 76, 30);
    tnextday->setMaxLength(1);
    collectionHelp(this, "This report gives you the outstanding amount for the admitted patient as on the day "
                         "specified by you.",
                   110, 40);
    caption("F5: Adjust Widths", this, 16, 156, 200);

    Frame1 = place(new QGroupBox(QStringLiteral("Adjust Widths"), this), "Frame1", 16, 180, 480, 100);
    // Each entry gives the address of the member pointer, the box's object name, its label and its
    // starting width, so the name column starts at 25.
    reportWidthBoxes(Frame1, {
        {&tname, "tname", "Name", "25"}, {&troom, "troom", "Room No.", "10"}, {&tconsinch, "tconsinch", "Cons. Incharge", "10"},
        {&tdoa, "tdoa", "Adm Date", "14"}, {&trefund, "trefund", "Refund", "12"}, {&tcnote, "tcnote", "C. Note", "12"},
        {&tpanel, "tpanel", "Panel", "8"}}, 5, 92, 40);
    Frame1->hide();
    PrintFrame1 = named(new ZevPrintFrame(this), "PrintFrame1");
    PrintFrame1->setGeometry(16, 290, 480, 40);

    // Runs on Enter or when the box loses focus, not on each key. Setting the text inside the
    // handler does not emit this signal again.
    connect(tnextday, &QLineEdit::editingFinished, this, [this] { tnextdayValidate(); });

    // The width group is passed as well, unlike in the other two forms, whose widths are fixed.
    frame = new ReportFormFrame(this, PrintFrame1, Frame1);
    frame->report = [this](int kind) { printpending(kind); };
    frame->restoreInputs(false);
}

void frmdel::tnextdayValidate()
{
    const QString answer = tnextday->text().trimmed().toUpper();
    // Only N has to be recognised: "n" becomes "N", while "y", "x" and an empty box all end as
    // "Y".
    tnextday->setText(answer == u"N" ? answer : QStringLiteral("Y"));
}

void frmdel::printreport(const QList<qint16>& kinds)
{
    printpending(kinds.value(0));
}

void frmdel::printpending(int kind)
{
    frame->run(frame->request(kind), [](ReportProgress) { return depositExhaustFormReport(); });
}

void registerCollectionReportForms()
{
    // The factory makes a new window without a parent on each call and ignores the map it is
    // given, so the caller has to take ownership. The registered name equals the window's object
    // name.
    registerForm(QStringLiteral("FRMTOTALCOLLECTIONREPORT"),
                 {[](const QVariantMap&) -> QWidget* { return new FRMTOTALCOLLECTIONREPORT; }, {}});
    registerForm(QStringLiteral("frmturnoverreport"),
                 {[](const QVariantMap&) -> QWidget* { return new frmturnoverreport; }, {}});
    registerForm(QStringLiteral("frmdel"), {[](const QVariantMap&) -> QWidget* { return new frmdel; }, {}});
}

}  // namespace vitalora
