// Department-wise service lines for several admitted patients (dptbillform) and the day's
// corrections (frmeditexistingbill): lines typed by a clerk for three patients and their totals,
// a failure on the third patient that leaves all three bills as they were, bills held on another
// console or discharged (refused and reported, sno gaps kept), the edit mark taken against the IPD
// entry window in another process, and the rewrite of the day's lines that keeps unshown columns,
// leaves no stale rows after a second "&Go" and moves a line rather than copying it.

#include "bill_corrections_test_data.h"
#include "../core/refusing_trigger.h"
#include "support/child_process.h"

#include "data/transaction.h"
#include "ipd/bill/department_billing.h"
#include "ipd/bill/department_billing_form.h"
#include "ipd/bill/ipd_bill_load.h"
#include "ui/code_validation.h"
#include "ui/grid_cell_editor.h"

#include <QDateTimeEdit>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextStream>
#include <QThread>

namespace vitalora::test {
namespace {

using Col = DepartmentLinesForm::Column;

class DepartmentBillingTest : public BillCorrectionTest {
public:
    static void activate(QWidget& form)
    {
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    // Types the text into the grid's cell as a clerk does: the first key opens the editor, the
    // rest go into it, Enter ends the edit.
    static void type(DepartmentLinesForm& form, int row, int column, const QString& text)
    {
        QTableWidget* grid = form.MSHFlexGrid1;
        grid->setFocus();
        grid->setCurrentCell(row, column);
        QTest::keyClicks(grid, text.left(1));
        auto* editor = qobject_cast<QLineEdit*>(GridCellEditor::of(grid)->editor());
        ASSERT_NE(editor, nullptr) << "no editor on " << row << "," << column;
        if (editor->text() != text.left(1)) {
            // A text cell continues its text: the clerk erases it first.
            editor->selectAll();
            QTest::keyClick(editor, Qt::Key_Delete);
            QTest::keyClicks(editor, text);
        } else {
            QTest::keyClicks(editor, text.mid(1));
        }
        QTest::keyClick(editor, Qt::Key_Return);
    }
    static QStringList storedLines(const QString& patno)
    {
        QStringList lines;
        Recordset rs = openRecordset(SqlFragment(
            QStringLiteral("select sno, icode, qty, amt, descr from BILLTR where patno = ? order by icode, sno"), {patno}));
        for (; !rs.eof(); rs.moveNext())
            lines << QStringLiteral("%1 %2 %3 %4 %5")
                         .arg(nullToText(rs.value(0)).trimmed(), nullToText(rs.value(1)).trimmed(),
                              numberText(toNumber(rs.value(2))), numberText(toNumber(rs.value(3))),
                              nullToText(rs.value(4)).trimmed());
        return lines;
    }
    static double totalOf(const char* patno) { return toNumber(billField(QString::fromLatin1(patno), "totalamt")); }
};

// Three patients' lines, typed into the grid.
void typeThreePatients(dptbillform& form)
{
    const struct {
        const char* patno;
        const char* service;
        const char* qty;
    } lines[] = {{"IP1", "CBC", "2"}, {"IP2", "DRS", "3"}, {"IP3", "INJ", "1"}};
    int row = 0;
    for (const auto& l : lines) {
        DepartmentBillingTest::type(form, row, Col::Patno, QString::fromLatin1(l.patno));
        EXPECT_EQ(form.MSHFlexGrid1->currentColumn(), int(Col::Service)) << "on to the service";
        DepartmentBillingTest::type(form, row, Col::Service, QString::fromLatin1(l.service));
        DepartmentBillingTest::type(form, row, Col::Qty, QString::fromLatin1(l.qty));
        QTest::keyClick(form.MSHFlexGrid1, Qt::Key_F2);
        ++row;
        EXPECT_EQ(form.MSHFlexGrid1->currentRow(), row);
        EXPECT_EQ(form.MSHFlexGrid1->currentColumn(), 0);
    }
}

TEST_F(DepartmentBillingTest, AClerkBillsThreeAdmittedPatientsAndTheLinesAndTotalsReadBack)
{
    dptbillform form;
    form.load();
    activate(form);
    EXPECT_TRUE(form.seldpt->isEnabled()) << "a user without billing departments chooses them";
    typeThreePatients(form);
    EXPECT_EQ(form.cell(0, Col::PatientName), u"Asha Rao");
    EXPECT_EQ(form.cell(0, Col::Descr), u"Blood Count");
    EXPECT_EQ(form.cell(0, Col::Rate), u"500");
    EXPECT_EQ(form.cell(0, Col::Amount), u"1000");
    EXPECT_FALSE(form.cell(0, 12).isEmpty()) << "a transaction id from series TRI";
    EXPECT_EQ(form.Label2->text(), u"1,510.00");

    const SupportMoneyWrites::Suspended programOnly;   // the save opens the money door itself
    ui().expectMessage(QStringLiteral("Entries Saved"));
    form.okbt->click();
    EXPECT_EQ(storedLines(QStringLiteral("IP1")), QStringList{QStringLiteral("1 CBC 2 1000 Blood Count")});
    EXPECT_EQ(storedLines(QStringLiteral("IP2")), QStringList{QStringLiteral("2 DRS 3 450 Dressing")});
    EXPECT_EQ(storedLines(QStringLiteral("IP3")), QStringList{QStringLiteral("3 INJ 1 60 Injection")});
    EXPECT_EQ(totalOf("IP1"), 1000);
    EXPECT_EQ(totalOf("IP2"), 450);
    EXPECT_EQ(totalOf("IP3"), 60);
    EXPECT_EQ(form.cell(0, Col::Patno), u"") << "written rows are blanked";
    EXPECT_EQ(billField(QStringLiteral("IP1"), "locked"), u"") << "the marks taken are given back";
    ui().verifyDone();
}

TEST_F(DepartmentBillingTest, AFailureOnTheThirdPatientLeavesAllThreeBillsAsTheyWere)
{
    refuseRowsWhere(QStringLiteral("BILLTR"), QStringLiteral("patno"), QStringLiteral("IP3"));
    dptbillform form;
    form.load();
    activate(form);
    typeThreePatients(form);
    ui().expectMessage(QStringLiteral("row refused"));
    form.okbt->click();
    for (const char* patno : {"IP1", "IP2", "IP3"}) {
        EXPECT_TRUE(storedLines(QString::fromLatin1(patno)).isEmpty()) << patno;
        EXPECT_EQ(totalOf(patno), 0) << patno;
        EXPECT_EQ(billField(QString::fromLatin1(patno), "locked"), u"") << patno;
    }
    EXPECT_EQ(form.cell(0, Col::Patno), u"IP1") << "nothing counted as written: the lines stay";
    EXPECT_EQ(form.cell(2, Col::Service), u"INJ");
    ui().verifyDone();
}

// The save checks the day close itself: the clerk is told once and keeps the typed lines.
TEST_F(DepartmentBillingTest, ALineOfAClosedDayIsRefusedOnceAndTheLinesStay)
{
    dptbillform form;
    form.load();
    activate(form);
    typeThreePatients(form);
    cacheTuning(QStringLiteral("sydayclose"), QStringLiteral("Y"));
    billSql("insert into DayCloseTab (cdate) values (?)", {QDateTime(QDate(2099, 12, 31), QTime(23, 59, 59))});
    ui().expectMessage(QStringLiteral("is Less Than or Equals to The Last Day Close Date (31/12/2099 23:59)"));
    form.okbt->click();
    ui().verifyDone();
    for (const char* patno : {"IP1", "IP2", "IP3"})
        EXPECT_TRUE(storedLines(QString::fromLatin1(patno)).isEmpty()) << patno;
    EXPECT_EQ(form.cell(0, Col::Patno), u"IP1");
    EXPECT_EQ(form.cell(2, Col::Service), u"INJ");

    DeptBillLine wrong;
    wrong.patno = QStringLiteral("IP1");
    wrong.icode = QStringLiteral("CBC");
    wrong.rate = QStringLiteral("5,00");
    wrong.qty = QStringLiteral("1");
    billSql("delete from DayCloseTab");
    EXPECT_EQ(refusalOf([&] { saveDepartmentLines({wrong}, correctionDay(15), QStringLiteral("DESK1")); }),
              u"The rate of CBC \"5,00\" has a comma that is not a whole thousands grouping");
}

TEST_F(DepartmentBillingTest, HeldAndDischargedBillsAreLeftAloneReportedAndKeepTheirSerials)
{
    billSql("update BILLS set locked = 'nurse2' where patno = 'IP2'");
    const auto line = [](int row, const char* patno, const char* icode, const char* descr, const char* billno = "") {
        DeptBillLine l;
        l.row = row;
        l.patno = QString::fromLatin1(patno);
        l.icode = QString::fromLatin1(icode);
        l.descr = QString::fromLatin1(descr);
        l.rate = QStringLiteral("100");
        l.qty = QStringLiteral("1");
        l.amt = cellAmount("100");
        l.billno = QString::fromLatin1(billno);
        return l;
    };
    const DeptBillOutcome out = saveDepartmentLines(
        {line(0, "IP1", "CBC", "Blood Count"), line(1, "IP2", "DRS", "Dressing", "1234"), line(2, "IP1", "", "no service"),
         line(3, "IP1", "INJ", "Injection"), line(4, "IP9", "INJ", "Injection")},
        correctionDay(15), QStringLiteral("DESK1"));
    EXPECT_EQ(out.writtenRows, (QList<int>{0, 3}));
    EXPECT_EQ(out.report.toStdString(),
              "\r\nIP2 Dressing (1234) by NURSE2\r\nIP9 Injection since patient is discharged ");
    EXPECT_EQ(storedLines(QStringLiteral("IP1")),
              (QStringList{QStringLiteral("1 CBC 1 100 Blood Count"), QStringLiteral("3 INJ 1 100 Injection")}));
    EXPECT_EQ(toDateValue(cellOf("BILLTR", "bdate", "patno = 'IP1'", {})), correctionDay(0)) << "the day, no time";
    EXPECT_EQ(billField(QStringLiteral("IP2"), "locked"), u"nurse2") << "another console's mark is left as it was";
    EXPECT_TRUE(storedLines(QStringLiteral("IP2")).isEmpty());
}

// The marks of every bill the save writes are taken together: a blank mark (even one of blanks)
// is taken and given back, a mark the same user holds in another window refuses like any other,
// a discharge written in small letters refuses, and a registration typed in small letters is its
// bill. What another window holds is left as it stands, moment and token included.
TEST_F(DepartmentBillingTest, TheMarksOfManyBillsAreTakenTogetherAndEachRefusalKeepsItsText)
{
    billSql("update BILLS set locked = '   ' where patno = 'IP1'");
    billSql("update BILLS set locked = 'DESK1', locktoken = 'DESK1@other#1' where patno = 'IP2'");
    billSql("update BILLS set discharge = 'y' where patno = 'IP3'");
    const auto line = [](int row, const char* patno) {
        DeptBillLine l;
        l.row = row;
        l.patno = QString::fromLatin1(patno);
        l.icode = QStringLiteral("CBC");
        l.descr = QStringLiteral("Blood Count");
        l.rate = QStringLiteral("100");
        l.qty = QStringLiteral("1");
        l.amt = cellAmount("100");
        return l;
    };
    const DeptBillOutcome out = saveDepartmentLines({line(0, "ip1"), line(1, "IP2"), line(2, "IP3"), line(3, "IP1")},
                                                    correctionDay(15), QStringLiteral("DESK1"));
    EXPECT_EQ(out.writtenRows, (QList<int>{0, 3}));
    EXPECT_EQ(out.report.toStdString(),
              "\r\nIP2 Blood Count by DESK1\r\nIP3 Blood Count since patient is discharged ");
    EXPECT_EQ(storedLines(QStringLiteral("IP1")).size(), 2);
    EXPECT_EQ(totalOf("IP1"), 200);
    EXPECT_EQ(billField(QStringLiteral("IP1"), "locked"), u"") << "the mark taken is given back";
    EXPECT_EQ(rowsOf("BILLS", "patno = 'IP1' and locktoken is null and lockedat is null"), 1);
    EXPECT_EQ(billField(QStringLiteral("IP2"), "locktoken"), u"DESK1@other#1") << "the other window keeps its mark";
    EXPECT_EQ(rowsOf("BILLS", "patno = 'IP3' and locked is null and locktoken is null"), 1)
        << "a discharged bill's mark is not touched";
}

TEST_F(DepartmentBillingTest, ARegistrationOpenOnAnotherConsoleCannotBeTypedAndADischargedOneIsRefused)
{
    billSql("update BILLS set locked = 'NURSE2' where patno = 'IP2'");
    dptbillform form;
    form.load();
    activate(form);
    ui().expectMessage(QStringLiteral("This Patient is currently edited by NURSE2"));
    type(form, 0, Col::Patno, QStringLiteral("IP2"));
    EXPECT_EQ(form.cell(0, Col::Patno), u"");
    ui().expectMessage(QStringLiteral("Patient already discharged"));
    type(form, 0, Col::Patno, QStringLiteral("IP9"));
    EXPECT_EQ(form.cell(0, Col::Patno), u"");
    // Without an IPD no. only the IPD no. opens; the amount never does.
    form.MSHFlexGrid1->setCurrentCell(0, Col::Service);
    QTest::keyClicks(form.MSHFlexGrid1, QStringLiteral("C"));
    EXPECT_EQ(GridCellEditor::of(form.MSHFlexGrid1)->editor(), nullptr);
    ui().verifyDone();
}

TEST_F(DepartmentBillingTest, ServicesPickedTogetherFillTheRowsBelowAndAServiceBelowIsNeverOverwritten)
{
    app().userDeptBill = QStringLiteral("{NUR}");
    MultiSelectRequest seen;
    installMultiSelectPicker([&seen](MultiSelectRequest& request) {
        seen = request;
        for (const char* code : {"INJ", "PK1", "DRS"})
            request.retcoll->add(QString::fromLatin1(code), QString::fromLatin1(code));
    });
    dptbillform form;
    form.load();
    activate(form);
    EXPECT_FALSE(form.seldpt->isEnabled()) << "a user with billing departments bills only those";
    EXPECT_EQ(form.txtdpt->text(), u"('NUR')");
    form.setCell(2, Col::Patno, QStringLiteral("IP3"));
    form.setCell(2, Col::Service, QStringLiteral("CBC"));
    type(form, 0, Col::Patno, QStringLiteral("IP1"));
    type(form, 0, Col::Service, QStringLiteral("CBC"));   // not of the user's departments: the list opens
    installMultiSelectPicker(nullptr);
    app().userDeptBill.clear();
    EXPECT_EQ(seen.caption, u"Select services");
    // The list hands back its first choice and keeps the others; that one is added after them.
    EXPECT_EQ(form.cell(0, Col::Service), u"PK1");
    EXPECT_EQ(form.cell(1, Col::Service), u"DRS");
    EXPECT_EQ(form.cell(1, Col::Patno), u"IP1");
    EXPECT_EQ(form.cell(1, Col::PatientName), u"Asha Rao");
    EXPECT_EQ(form.cell(2, Col::Service), u"CBC") << "the third pick (INJ) is dropped";
    EXPECT_EQ(form.cell(2, Col::Patno), u"IP3");
    EXPECT_NE(form.cell(0, 12), form.cell(1, 12)) << "each filled row has its own transaction id";
}

// Opens the registration in the IPD entry window as args[1] and prints what it found; args[2]:
// a file written once the database is open.
VITALORA_CHILD(openInIpdWindow)
{
    openParentTestDatabase();
    if (!args.value(2).isEmpty()) {
        QFile ready(args.value(2));
        ready.open(QIODevice::WriteOnly);
    }
    IpdBill bill;
    bill.Text1 = args.value(0);
    const IpdOpening opening = openIpdBill(bill, args.value(1));
    QTextStream out(stdout);
    if (opening.outcome != OpenOutcome::Opened) {
        out << heldMessage(opening.mark) << '\n';
        return 0;
    }
    int lines = 0;
    for (int r = 0; r < bill.services.rowCount(); ++r)
        if (!bill.services.cell(r, service_col::Service).trimmed().isEmpty())
            ++lines;
    out << "opened " << lines << '\n';
    return 0;
}

TEST_F(DepartmentBillingTest, TheIpdWindowAndTheDepartmentBillingOnOneRegistrationOneHoldsItTheOtherIsTold)
{
    // The IPD entry window of another process holds IP1: the department billing is told.
    Child window(QStringLiteral("openInIpdWindow"), {QStringLiteral("IP1"), QStringLiteral("DESK2")});
    const ChildResult opened = window.wait();
    ASSERT_EQ(opened.exitCode, 0) << opened.output.constData();
    ASSERT_TRUE(opened.output.contains("opened 0")) << opened.output.constData();
    dptbillform form;
    form.load();
    activate(form);
    ui().expectMessage(QStringLiteral("This Patient is currently edited by DESK2"));
    type(form, 0, Col::Patno, QStringLiteral("IP1"));
    DeptBillLine l;
    l.patno = QStringLiteral("IP1");
    l.icode = QStringLiteral("CBC");
    l.descr = QStringLiteral("Blood Count");
    EXPECT_EQ(saveDepartmentLines({l}, correctionDay(), QStringLiteral("DESK1")).report.toStdString(),
              "\r\nIP1 Blood Count by DESK2");
    EXPECT_TRUE(storedLines(QStringLiteral("IP1")).isEmpty());
    ui().verifyDone();

    // The department billing holds IP2 while it saves: the IPD window of another process waits
    // and then opens the bill with the saved line on it.
    const QString ready = QDir(qEnvironmentVariable("VITALORA_HOME")).filePath(QStringLiteral("window-ready"));
    ChildResult second;
    {
        Transaction saving;
        l.patno = QStringLiteral("IP2");
        ASSERT_TRUE(saveDepartmentLines({l}, correctionDay(), QStringLiteral("DESK1")).report.isEmpty());
        Child other(QStringLiteral("openInIpdWindow"), {QStringLiteral("IP2"), QStringLiteral("DESK2"), ready});
        for (QDeadlineTimer deadline(20000); !QFile::exists(ready) && !deadline.hasExpired();)
            QThread::msleep(20);
        QThread::msleep(300);   // the window's opening now waits on the bill
        saving.commit();
        second = other.wait();
    }
    ASSERT_EQ(second.exitCode, 0) << second.output.constData();
    EXPECT_TRUE(second.output.contains("opened 1")) << second.output.constData();
}

// ---- The day's corrections ----

// The rate cell opens exactly for whom the save takes a typed rate, the rate rule's MANAGER
// exactly (SYCHIRATE N): " manager " and "Manager" neither open it nor save a line of 500 at 1.
TEST_F(DepartmentBillingTest, TheRateCellOpensExactlyForWhomTheSaveTakesATypedRate)
{
    set(QStringLiteral("SYCHIRATE"), QStringLiteral("N"));
    set(QStringLiteral("SYCHZRATE"), QStringLiteral("N"));
    const SupportMoneyWrites::Suspended programOnly;
    for (const char* role : {"USER", " manager ", "Manager", "MANAGER"}) {
        SCOPED_TRACE(role);
        setLoggedInRole(QString::fromLatin1(role));
        dptbillform form;
        form.load();
        activate(form);
        type(form, 0, Col::Patno, QStringLiteral("IP1"));
        type(form, 0, Col::Service, QStringLiteral("CBC"));
        QTableWidget* grid = form.MSHFlexGrid1;
        grid->setCurrentCell(0, Col::Rate);
        QTest::keyClicks(grid, QStringLiteral("1"));
        const bool opened = GridCellEditor::of(grid)->editor() != nullptr;
        if (opened)
            QTest::keyClick(GridCellEditor::of(grid)->editor(), Qt::Key_Escape);
        form.close();

        DeptBillLine line;
        line.patno = QStringLiteral("IP1");
        line.icode = QStringLiteral("CBC");
        line.descr = QStringLiteral("Blood Count");
        line.rate = line.qty = QStringLiteral("1");
        line.amt = cellAmount("1");
        QString refusal;
        try {
            saveDepartmentLines({line}, correctionDay(), QStringLiteral("DESK1"));
        } catch (const Error& e) {
            refusal = e.description();
        }
        const bool manager = qstrcmp(role, "MANAGER") == 0;
        EXPECT_EQ(opened, manager);
        EXPECT_EQ(refusal.isEmpty(), manager) << refusal.toStdString();
        if (!manager)
            EXPECT_EQ(refusal, u"IP1, CBC: You may not change the rate 500.00 of the line: ask a manager");
    }
    EXPECT_EQ(storedLines(QStringLiteral("IP1")), QStringList{QStringLiteral("1 CBC 1 1 Blood Count")});
}

class EditExistingTest : public DepartmentBillingTest {
protected:
    void SetUp() override
    {
        DepartmentBillingTest::SetUp();
        app().userDeptBill = QStringLiteral("{LAB}");
        const QDateTime today = serverDate().date().startOfDay().addSecs(9 * 3600);
        billSql("insert into BILLTR (patno, sno, icode, descr, qty, rate, amt, bdate, fromdate, todate, status, packcode, "
                "packstdate, dailysno, chemsno, TRID) values ('IP1', '1', 'CBC', 'Blood Count', 1, 500, 500, ?, ?, ?, "
                "'Y', 'PK1', ?, 1, 'B77', 'TR1')",
                {today, today, today, today});
        billSql("insert into BILLTR (patno, sno, icode, descr, qty, rate, amt, bdate, fromdate, status) values "
                "('IP1', '2', 'DRS', 'Dressing', 1, 150, 150, ?, ?, 'Y')",
                {today, today});
    }
    void TearDown() override
    {
        app().userDeptBill.clear();
        DepartmentBillingTest::TearDown();
    }
};

TEST_F(EditExistingTest, AnEditedLineKeepsItsStatusAndPackageAndGoTwiceLeavesNoDuplicates)
{
    frmeditexistingbill form;
    form.load();
    activate(form);
    EXPECT_FALSE(form.tbdate->isEnabled());
    form.Command1->click();
    EXPECT_EQ(form.cell(0, Col::Service), u"CBC");
    EXPECT_EQ(form.cell(1, Col::Patno), u"") << "the nursing line is not of the user's departments";
    form.setCell(5, Col::Patno, QStringLiteral("IP3"));   // a stale row typed before
    form.setCell(5, Col::Service, QStringLiteral("XRAY"));
    form.Command1->click();
    EXPECT_EQ(form.cell(5, Col::Patno), u"") << "a second Go leaves no stale rows";
    type(form, 0, Col::Qty, QStringLiteral("3"));
    EXPECT_EQ(form.cell(0, Col::Amount), u"1500");
    form.okbt->click();
    form.okbt->click();   // nothing left to write: no duplicate either
    EXPECT_EQ(storedLines(QStringLiteral("IP1")),
              (QStringList{QStringLiteral("1 CBC 3 1500 Blood Count"), QStringLiteral("2 DRS 1 150 Dressing")}));
    EXPECT_EQ(cellOf("BILLTR", "status", "patno = 'IP1' and icode = 'CBC'", {}), u"Y");
    EXPECT_EQ(cellOf("BILLTR", "packcode", "patno = 'IP1' and icode = 'CBC'", {}), u"PK1");
    EXPECT_FALSE(cellOf("BILLTR", "packstdate", "patno = 'IP1' and icode = 'CBC'", {}).isEmpty());
    EXPECT_EQ(cellOf("BILLTR", "chemsno", "patno = 'IP1' and icode = 'CBC'", {}), u"B77");
    EXPECT_EQ(totalOf("IP1"), 1650);
    EXPECT_TRUE(storedLines(QStringLiteral("IP3")).isEmpty());
    ui().verifyDone();
}

TEST_F(EditExistingTest, ALineMovedToAnotherRegistrationLeavesTheFirstAndAUserWithoutDepartmentsIsRefused)
{
    frmeditexistingbill form;
    form.load();
    activate(form);
    form.Command1->click();
    type(form, 0, Col::Patno, QStringLiteral("IP2"));
    EXPECT_EQ(form.cell(0, Col::PatientName), u"Vijay Nair");
    form.okbt->click();
    EXPECT_EQ(storedLines(QStringLiteral("IP1")), QStringList{QStringLiteral("2 DRS 1 150 Dressing")});
    EXPECT_EQ(storedLines(QStringLiteral("IP2")), QStringList{QStringLiteral("1 CBC 1 500 Blood Count")});
    EXPECT_EQ(cellOf("BILLTR", "status", "patno = 'IP2'", {}), u"Y");
    EXPECT_EQ(totalOf("IP1"), 150);
    EXPECT_EQ(totalOf("IP2"), 500);

    app().userDeptBill.clear();
    frmeditexistingbill none;
    none.load();
    ui().expectMessage(kNoDepartmentsMessage).expectMessage(kNoDepartmentsMessage);
    none.Command1->click();
    none.setCell(0, Col::Patno, QStringLiteral("IP1"));
    none.setCell(0, Col::Service, QStringLiteral("CBC"));
    none.okbt->click();
    EXPECT_EQ(storedLines(QStringLiteral("IP1")).size(), 1);
    EXPECT_NE(errorNumberOf([] { rewriteDayLines({}, QDate::currentDate(), {}, QStringLiteral("DESK1")); }), 0);
    ui().verifyDone();
}

// A correction that takes away what a credit note credits is refused naming the credit note: the
// line moved off the credited bill stays where it was.
TEST_F(EditExistingTest, ACorrectionThatLeavesABillBelowItsCreditNoteIsRefusedNamingIt)
{
    billSql("insert into PAYMENT (patno, sno, rectno, ptype, drcr, amt, bdate, paymode) values ('IP1', 1, 'CN1', "
            "'CR', 'D', 600, ?, 'C')",
            {serverDate().date().startOfDay().addSecs(10 * 3600)});
    frmeditexistingbill form;
    form.load();
    activate(form);
    form.Command1->click();
    type(form, 0, Col::Patno, QStringLiteral("IP2"));
    const SupportMoneyWrites::Suspended programOnly;   // the save opens the money door itself
    ui().expectMessage(QStringLiteral("would be credited more than its bill charges (450.00 over): cancel Credit "
                                      "Note No. CN1 first"));
    form.okbt->click();
    ui().verifyDone();
    EXPECT_EQ(storedLines(QStringLiteral("IP1")),
              (QStringList{QStringLiteral("1 CBC 1 500 Blood Count"), QStringLiteral("2 DRS 1 150 Dressing")}));
    EXPECT_TRUE(storedLines(QStringLiteral("IP2")).isEmpty());
}

}  // namespace
}  // namespace vitalora::test
