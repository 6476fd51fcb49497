/*
 * Makes the consolidated bill report, a cross table with a row per department and an amount column
 * per chosen registration, and holds three report windows on the shared report frame. In
 * frmconsolbreport, selectBills fills selection and showdailyconsbill adds it to the request. The
 * definition's columns and rows steps then each derive the same registration list from that
 * request, which keeps caption, amount and column number together. The rows step writes its
 * figures to a work table, reads them back sorted and drops the table. frmconcession and
 * frmdischarge only gather input and run definitions made elsewhere.
 */
#include "reports/ipd_concession_report_forms.h"

#include "core/handler_guard.h"
#include "data/collection.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/schema/column_list.h"
#include "data/sql_dialect_helpers.h"
#include "data/table_creation.h"
#include "data/text_utils.h"
#include "data/transaction.h"
#include "data/ui_ports.h"
#include "printing/print_frame.h"
#include "printing/report_runs.h"
#include "reportkit/report_form_frame.h"
#include "reportkit/report_form_widgets.h"
#include "reports/collection_reports.h"
#include "reports/deposit_reports.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScopeGuard>

namespace vitalora {

namespace ipd_concession_report_forms {

// The text is read as Latin-1, so a literal with characters outside that set would show wrongly.
// The form becomes the label's parent and deletes it.
QLabel* helpText(QWidget* form, const char* text, int x, int y, int w, int h)
{
    auto* help = new QLabel(QString::fromLatin1(text), form);
    help->setWordWrap(true);
    help->setGeometry(x, y, w, h);
    return help;
}

// Creating, filling, reading and dropping the work table all use this one name.
const QString kCrossTable = QStringLiteral("tmpconsdailsumm");

// The registrations of the request, trimmed, each once, blanks out, in the order picked.
QStringList pickedRegistrations(const ReportRequest& r)
{
    // The comparison ignores case and the first spelling is kept: " ip7", "IP7", "" and "ip9" give
    // "ip7" and "ip9". Amounts are later looked up in capitals, so a second spelling of the same
    // registration would get a column with the same figures and count twice in the row's total.
    QStringList picked;
    for (const QString& patno : r.collection(QStringLiteral("selection"))) {
        const QString key = patno.trimmed();
        if (!key.isEmpty() && !picked.contains(key, Qt::CaseInsensitive))
            picked.append(key);
    }
    return picked;
}

// The cross table of a run: a department's name, one amount column per registration, its order
// number, the row's total and the department's type; the department's code orders equal numbers.
TableDef crossTable(qsizetype registrations)
{
    QStringList columns{QStringLiteral("Dname char(50) null")};
    // Numbering starts at 1, and the report columns and the row writer build the same names with i
    // + 1. Two registrations give Dname, P1, P2, ordno, Total, dtype and dcode.
    for (qsizetype i = 1; i <= registrations; ++i)
        columns.append(QStringLiteral("P%1 float null").arg(i));
    columns << QStringLiteral("ordno float null") << QStringLiteral("Total float null")
            << QStringLiteral("dtype char(50) null") << QStringLiteral("dcode char(8) null");
    return TableDef::make(kCrossTable, columnList(columns), {}, true);
}

// One row of the cross table before it is written. ordno is a QVariant so that it can stay unset
// for a department without a type on file, which the final sort treats differently from a number.
struct DepartmentAmounts {
    QString code;
    QVariant ordno;
    QString name;
    QString type;
    QHash<QString, double> byRegistration;   // keyed by the registration in capitals
};

// The departments of the registrations' live lines (a cancelled line is on no bill), each with
// every registration's amount net of its line concessions (no concession percentage is none), in
// department code order. A department whose type is not on file keeps its amounts, without name,
// order number or type.
QList<DepartmentAmounts> departmentAmounts(const QStringList& registrations)
{
    // The null test on status is needed because in SQL a null compared with 'C' is not true, so
    // lines without a status would drop out. The concession is taken off line by line before
    // summing: 500 at 10 percent counts 450, and with a null percentage the full 500. The inner
    // joins leave out lines that lack a bill, service or department. The join to bills repeats a
    // line for each matching bill, so the sums rely on one bill per registration.
    const SqlFragment sql =
        SqlFragment(QStringLiteral(
            "select billtr.patno, dmast.code as dcode, dmast.ordno, dmast.name as dname, dtype.code as dtcode, "
            "dtype.name as dtypename, sum(billtr.amt * (100 - coalesce(billtr.consp, 0)) / 100) as damt "
            "from billtr inner join bills on bills.patno = billtr.patno "
            "inner join service on service.code = billtr.icode inner join dmast on dmast.code = service.grp "
            "left join dtype on dtype.code = dmast.type "
            "where (billtr.status is null or billtr.status <> 'C') and billtr.patno in ")) +
        sqlInList(registrations, false, false, QString(), true) +
        QStringLiteral(" group by billtr.patno, dmast.code, dmast.ordno, dmast.name, dtype.code, dtype.name "
                       "order by dmast.code, billtr.patno");
    QList<DepartmentAmounts> departments;
    for (Recordset rs = openRecordset(sql); !rs.eof(); rs.moveNext()) {
        const QString code = nullToText(rs.value(QStringLiteral("dcode")));
        // A new entry starts whenever the code differs from the previous row's. This works only
        // because the query sorts by dmast.code first; in another order one department would be
        // split over several entries.
        if (departments.isEmpty() || departments.last().code != code) {
            DepartmentAmounts d;
            d.code = code;
            // dtype is joined with a left join, so a null code here means that no type was found.
            // The three fields then stay unset while the amounts are still added below.
            if (!isNull(rs.value(QStringLiteral("dtcode")))) {
                d.ordno = toNumber(rs.value(QStringLiteral("ordno")));
                d.name = nullToText(rs.value(QStringLiteral("dname")));
                d.type = nullToText(rs.value(QStringLiteral("dtypename")));
            }
            departments.append(d);
        }
        // A missing key starts at 0. Trimming and capitals bring padded or differently typed
        // numbers to one key, the same form in which the rows step looks them up.
        departments.last().byRegistration[trimmedUpper(nullToText(rs.value(QStringLiteral("patno"))))] +=
            toNumber(rs.value(QStringLiteral("damt")));
    }
    return departments;
}

// Each registration's column caption: its number, then its bill number in parentheses when it has one.
QStringList registrationCaptions(const QStringList& registrations)
{
    QHash<QString, QString> bills;
    // With nothing picked, no query is sent and the caption list comes back empty. The columns
    // step has no check of its own for an empty pick, so it depends on this.
    if (!registrations.isEmpty()) {
        for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select patno, billno from bills where patno in ")) +
                                          sqlInList(registrations, false, false, QString(), true));
             !rs.eof(); rs.moveNext()) {
            const QString billno = nullToText(rs.value(QStringLiteral("billno"))).trimmed();
            // A blank bill number isn't stored, so the lookup below finds empty text and the
            // caption is the registration alone.
            if (!billno.isEmpty())
                bills.insert(trimmedUpper(nullToText(rs.value(QStringLiteral("patno")))), billno);
        }
    }
    QStringList captions;
    // Walks the registrations and not the query's rows, because the captions must stand in the
    // same order as P1, P2 and so on. "IP12" with bill 340 becomes "IP12(340)".
    for (const QString& patno : registrations) {
        const QString billno = bills.value(patno.toUpper());
        captions.append(billno.isEmpty() ? patno : patno + u'(' + billno + u')');
    }
    return captions;
}

}  // namespace ipd_concession_report_forms

// Returns a definition whose two steps run later, after this function has ended, so the rows step
// takes progress over by move instead of referring to the parameter. The field names in columns
// must match those of crossTable, and both steps must go through pickedRegistrations; otherwise
// amounts would appear under another registration's caption.
ReportProcedure consolidatedBillReport(ReportProgress progress)
{
    using namespace ipd_concession_report_forms;
    ReportProcedure p;
    p.columns = [](const ReportRequest& r) {
        const QStringList registrations = pickedRegistrations(r);
        const ReportColumnOptions plain = fixedWidth();
        reportColumnList columns;
        addReportColumn(columns, QStringLiteral("Department "), QStringLiteral("dname"), 20, plain);
        const QStringList captions = registrationCaptions(registrations);
        // Caption 0 belongs to field P1, caption 1 to P2. The amount columns are totalled at the
        // foot, as is the row total that follows them.
        for (qsizetype i = 0; i < captions.size(); ++i)
            addReportColumn(columns, captions[i], QStringLiteral("P%1").arg(i + 1), 15, totalled(plain));
        addReportColumn(columns, QStringLiteral("Total"), QStringLiteral("Total"), 15, totalled(plain));
        return columns;
    };
    p.rows = [progress = std::move(progress)](const ReportRequest& r,
                                              ReportRunOptions& options) -> std::optional<Recordset> {
        const QStringList registrations = pickedRegistrations(r);
        // The form checks this too; the test here covers a request that arrives without a
        // selection from elsewhere. No work table has been touched yet.
        if (registrations.isEmpty()) {
            msgBox(QStringLiteral("Please select the registration numbers "));
            return std::nullopt;
        }
        // The cross table of this run only: made with its columns now, dropped whatever happens.
        dropReportWorkTable(kCrossTable);
        // The number of P columns depends on the pick, so a table left from a run with two
        // registrations could not take three. That is why it is dropped and made anew instead of
        // being emptied.
        ensureTable(crossTable(registrations.size()));
        // The guard acts on every way out, including a stopped run and an exception. On the normal
        // way out it runs after the return value has been built, so the returned recordset must no
        // longer need the table by then.
        const auto drop = qScopeGuard([] { dropReportWorkTable(kCrossTable); });

        QList<RecordBuffer> rows;
        const QList<DepartmentAmounts> departments = departmentAmounts(registrations);
        for (const DepartmentAmounts& d : departments) {
            // When the user stops the run, no recordset is returned. The amounts are still only in
            // memory at this point, and the guard removes the empty table.
            if (!reportGoesOn(progress, rows.size(), QStringLiteral("Calculating amount for ") + d.code))
                return std::nullopt;
            RecordBuffer row;
            double total = 0;
            for (qsizetype i = 0; i < registrations.size(); ++i) {
                // A registration without lines in this department gives 0, not null, so each P
                // field is filled. Amounts of 450, 0 and 200 give a Total of 650.
                const double amount = d.byRegistration.value(registrations[i].toUpper());
                addUpdateField(row, QStringLiteral("P%1").arg(i + 1), amount);
                total += amount;
            }
            addUpdateField(row, QStringLiteral("Dname"), d.name);
            addUpdateField(row, QStringLiteral("ordno"), d.ordno);
            addUpdateField(row, QStringLiteral("dtype"), d.type);
            addUpdateField(row, QStringLiteral("dcode"), d.code);
            addUpdateField(row, QStringLiteral("Total"), total);
            rows.append(std::move(row));
        }
        {
            // Deleting and inserting belong to one transaction, and the block ends it before the
            // table is read back.
            Transaction transaction;
            executeQuery(SqlFragment(QStringLiteral("delete from ") + kCrossTable));
            // Registrations without any live line give no departments; the insert is skipped and
            // the report comes out with no rows.
            if (!rows.isEmpty())
                insertRecords(kCrossTable, rows);
            transaction.commit();
        }
        // The day goes into the heading only; which rows appear depends on the picked
        // registrations alone. The English locale fixes the month name whatever the computer's
        // language, as in 05/Mar/2024.
        const QDate day = r.date(QStringLiteral("kvdate1")).date();
        options.headings[0] = QStringLiteral("Consolidated Discharge report of Paymode  as on ") +
                              QLocale(QLocale::English).toString(day, QStringLiteral("dd/MMM/yyyy"));
        // Departments by their order number, one without a number first.
        return openRecordset(SqlFragment(QStringLiteral("select * from ") + kCrossTable +
                                         QStringLiteral(" order by case when ordno is null then 0 else 1 end, ordno, "
                                                        "dcode")));
    };
    return p;
}

// --- frmconcession ---

frmconcession::frmconcession(QWidget* parent) : QWidget(parent)
{
    using namespace ipd_concession_report_forms;
    setObjectName(QStringLiteral("frmconcession"));
    setWindowTitle(QStringLiteral("Concesion Report"));
    resize(px(7000), 300);
    caption("Concession Report", this, 16, 8, 300);
    caption("From Date", this, 16, 44, 70);
    Text1 = reportFormDateBox(this, "Text1", 90, 44);
    caption("To Date", this, 240, 44, 60);
    Text2 = reportFormDateBox(this, "Text2", 300, 44);

    Frame1 = place(new QGroupBox(QStringLiteral("Adjust Widths"), this), "Frame1", 16, 84, 440, 100);
    // Fills the six member pointers and sets the starting widths. The group has to exist before
    // the frame is created, since the frame is given it for F5.
    reportWidthBoxes(Frame1, {
        {&tpatno, "tpatno", "Regn No.", "10"}, {&trctno, "trctno", "Recipt No.", "10"}, {&tsno, "tsno", "Deptt.", "24"},
        {&tpname, "tpname", "Name", "25"},     {&trctdate, "trctdate", "Recipt Date", "12"},
        {&tconc, "tconc", "Conc.", "10"}}, 3, 130, 40);
    Frame1->hide();
    Command1 = button(QStringLiteral("Pre&view"), "Command1", this);
    Command2 = button(QStringLiteral("&Print"), "Command2", this);
    Command3 = button(QStringLiteral("E&xit"), "Command3", this);
    int x = 16;
    for (QPushButton* b : {Command1, Command2, Command3}) {
        b->setGeometry(x, 200, 100, 28);
        x += 110;
    }
    connect(Command1, &QPushButton::clicked, this, [this] { printpending(true); });
    connect(Command2, &QPushButton::clicked, this, [this] { printpending(false); });
    connect(Command3, &QPushButton::clicked, this, [this] { closeFormWindow(this); });

    // The three buttons replace the print frame, hence the null pointer. Restoring comes last,
    // when all boxes are in place.
    frame = new ReportFormFrame(this, nullptr, Frame1);
    frame->restoreInputs(false);
}

// Preview asks for the viewer and Print for the text writer; apart from that, both buttons run the
// same request and layout.
void frmconcession::printpending(bool preview)
{
    // The definition shows its own progress window.
    frame->run(frame->request(preview ? reportKind::Viewer : reportKind::TextPrint), [](ReportProgress progress) {
        return concessionReport(ConcessionLayout::ConcessionForm, std::move(progress));
    });
}

// --- frmdischarge ---

frmdischarge::frmdischarge(const QString& consid, QWidget* parent) : QWidget(parent), CONSID(consid)
{
    using namespace ipd_concession_report_forms;
    setObjectName(QStringLiteral("frmdischarge"));
    setWindowTitle(QStringLiteral("Discharge Patient Consultant Wise Report"));
    resize(px(7600), 380);
    caption("Discharge Patient Report", this, 16, 8, 300);
    caption("From Date", this, 16, 44, 70);
    fdate = reportFormDateBox(this, "fdate", 110, 44);
    caption("To Date", this, 260, 44, 60);
    tdate = reportFormDateBox(this, "tdate", 330, 44);
    Label4 = place(new QLabel(QStringLiteral("Consultant From"), this), "Label4", 16, 78, 90);
    confrom = place(new QLineEdit(this), "confrom", 110, 78, 100);
    Label5 = place(new QLabel(QStringLiteral("Consultant To"), this), "Label5", 236, 78, 90);
    conto = place(new QLineEdit(this), "conto", 330, 78, 100);
    caption("Whats this :::: ", this, 16, 112, 100);
    helpText(this,
             "This report gives the details of discharged patient datewise or consutant wise (it shows net "
             "payable,paid,bill amopunt for the patient)",
             116, 112, 380, 48);
    caption("F5: Adjust Widths", this, 16, 164, 200);

    Frame1 = place(new QGroupBox(QStringLiteral("Adjust Widths"), this), "Frame1", 16, 190, 480, 70);
    reportWidthBoxes(Frame1, {
        {&tpatname, "tpatname", "Patient Name", "40"}, {&troom, "troom", "Room No.", "10"},
        {&tamt, "tamt", "Amount", "15"},               {&tsname, "tsname", "Service Name", ""}}, 4, 110, 40);
    Frame1->hide();
    PrintFrame1 = named(new ZevPrintFrame(this), "PrintFrame1");
    PrintFrame1->setGeometry(16, 300, 480, 40);

    // Both boxes share this check. The connections keep a copy of it, because the local variable
    // is gone once the constructor returns.
    const auto check = [this](QLineEdit* box) {
        checkReportCode(this, box, "code", "consmast", "select code,name from consmast ", "code", "code`name",
                        "Choose Consultant...");
    };
    connect(confrom, &QLineEdit::editingFinished, this, [this, check] { check(confrom); });
    connect(conto, &QLineEdit::editingFinished, this, [this, check] { check(conto); });

    frame = new ReportFormFrame(this, PrintFrame1, Frame1);
    // Each output choice in the print frame arrives here with its kind and goes on to admreport.
    frame->report = [this](int kind) { admreport(kind); };
    frame->restoreInputs(false);
    // A consultant fixed by the opener: that one only, in the consultant layout.
    if (!CONSID.trimmed().isEmpty()) {
        // Must follow restoreInputs, or a remembered consultant would replace the fixed one. The
        // same code at both ends makes a range of one: CONSID "C05" gives from C05 to C05. The
        // boxes are hidden but keep their text.
        confrom->setText(CONSID);
        conto->setText(CONSID);
        // The casts give the list a single element type, since line edits and labels can't be
        // mixed in it otherwise.
        for (QWidget* w : {static_cast<QWidget*>(confrom), static_cast<QWidget*>(conto),
                           static_cast<QWidget*>(Label4), static_cast<QWidget*>(Label5)})
            w->hide();
    }
}

// Uses the first kind only; an empty list gives 0.
void frmdischarge::printreport(const QList<qint16>& kinds)
{
    admreport(kinds.value(0));
}

void frmdischarge::admreport(int kind)
{
    // The definition shows its own progress window.
    frame->run(frame->request(kind), [](ReportProgress progress) {
        return dischargePatientReport(DischargePatientLayout::ConsultantForm, std::move(progress));
    });
}

// --- frmconsolbreport ---

frmconsolbreport::frmconsolbreport(QWidget* parent) : QWidget(parent)
{
    using namespace ipd_concession_report_forms;
    setObjectName(QStringLiteral("frmconsolbreport"));
    setWindowTitle(QStringLiteral("Consolidated Bill Report"));
    resize(px(7000), 260);
    caption("Consolidated  Bill Report for discharge Patient", this, 16, 8, 400);
    caption("Todays Date", this, 16, 44, 90);
    kvdate1 = reportFormDateBox(this, "kvdate1", 110, 44);
    Command1 = button(QStringLiteral("&Select Bills"), "Command1", this);
    Command1->setGeometry(260, 42, 110, 26);
    caption("Whats This:", this, 16, 84, 90);
    helpText(this, "This report gives you the consolidated output for all patients discharged on a given day.", 110,
             84, 360, 40);
    PrintFrame1 = named(new ZevPrintFrame(this), "PrintFrame1");
    PrintFrame1->setGeometry(16, 150, 480, 40);

    connect(Command1, &QPushButton::clicked, this, [this] { selectBills(); });

    // This window has no width group. It neither saves nor restores input, so it opens on today's
    // date with nothing selected.
    frame = new ReportFormFrame(this, PrintFrame1);
    frame->remember = false;
    frame->report = [this](int kind) { showdailyconsbill(kind); };
}

void frmconsolbreport::selectBills()
{
    // The registrations discharged on the day, its last minute included; the columns follow the
    // picking.
    const ReportPeriod day{kvdate1->date(), kvdate1->date()};
    CodeLookup lookup;
    lookup.code = QStringLiteral("XXXX");
    lookup.keyField = QStringLiteral("PATNO");
    lookup.table = QStringLiteral("BILLS");
    // Only discharged bills of typ 'I' are offered, each joined to its patient for the name. The
    // literal ends in "and", so the period condition must follow directly; without it the
    // statement would be incomplete.
    lookup.listQuery = SqlFragment(QStringLiteral(
                           "select bills.patno,patient.name,bills.admission from bills,patient where "
                           "bills.typ='I' and patient.code=bills.pcode and bills.discharge='Y' and")) +
                       periodCondition(QStringLiteral("bills.disdate"), day);
    lookup.orderField = QStringLiteral("PATNO");
    lookup.orderChoices = QStringLiteral("PATNO");
    lookup.listCaption = QStringLiteral("Select bills");
    // Each use replaces the whole selection and adds nothing to earlier picks. The list stays in
    // the member until the next use, so several prints can be made from one pick.
    selection = chooseReportCodes(this, std::move(lookup));
}

void frmconsolbreport::printreport(const QList<qint16>& kinds)
{
    showdailyconsbill(kinds.value(0));
}

void frmconsolbreport::showdailyconsbill(int kind)
{
    // Stops before a request is made, so the "Performing Task" run doesn't start for nothing.
    if (selection.isEmpty()) {
        msgBox(QStringLiteral("Please select the registration numbers "));
        return;
    }
    ReportRequest r = frame->request(kind);
    // The picked registrations are held in a member and not in an input box, so they are added to
    // the request by hand. The key must stay equal to the one pickedRegistrations reads, or the
    // report would find nothing selected.
    r.collections.insert(QStringLiteral("selection"), selection);
    frame->run(std::move(r), [](ReportProgress progress) { return consolidatedBillReport(std::move(progress)); },
               QStringLiteral("Performing Task"));
}

void registerIpdConcessionReportForms()
{
    registerForm(QStringLiteral("frmconcession"),
                 {[](const QVariantMap&) -> QWidget* { return new frmconcession; }, {}});
    // The opener may pass CONSID to fix the consultant. When it is absent, the lookup gives empty
    // text and the window opens with both consultant boxes visible.
    registerForm(QStringLiteral("frmdischarge"), {[](const QVariantMap& members) -> QWidget* {
                                                      return new frmdischarge(
                                                          members.value(QStringLiteral("CONSID")).toString());
                                                  },
                                                  {}});
    registerForm(QStringLiteral("frmconsolbreport"),
                 {[](const QVariantMap&) -> QWidget* { return new frmconsolbreport; }, {}});
}

}  // namespace vitalora
