// A save over two databases, the laboratory's and the hospital's: the lab's COMMIT first, then
// the hospital's, the save standing in the outcome journal in between. A lab COMMIT whose answer is
// lost writes no bill lines and is settled by the lab order's row; a hospital COMMIT that fails
// keeps the lab number on the entry and the next Ok writes the lines under it. Programs killed
// between the two COMMITs, each followed by a start: no lab number is drawn again, none carries two
// registrations' lines, no test is charged twice, no lab order carries a registration, patient
// code or receipt that another patient holds, and every lab order without bill lines is listed to
// the user (with its patient, a never saved bill's numbers void), who writes its lines or cancels
// it. An OPD bill refused or failing after its lab order's numbers were drawn gives them back,
// each series where it stood; one failing after the lab's COMMIT keeps them for its next Ok.

#include "../core/refusing_trigger.h"
#include "../opd/opd_test_data.h"
#include "core/money_acts.h"
#include "lab_fixture.h"
#include "support/child_process.h"

#include "billing/bill_edit_mark.h"
#include "billing/second_database_step.h"
#include "core/money_acts.h"
#include "data/amount.h"
#include "data/db_error.h"
#include "data/schema_upgrade.h"
#include "data/text_utils.h"
#include "data/transaction.h"
#include "lab/lab_ipd_entry.h"
#include "opd/opd_billing.h"
#include "opd/second_database_settlement.h"
#include "opd/unfinished_lab_orders_form.h"
#include "ui/form_runner.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <QHash>
#include <QSet>
#include <cstdlib>

namespace vitalora::test {
namespace {

void addOpdBillingRows()
{
    addOpdSeries();
    executeQuery(SqlFragment(QStringLiteral("insert into COUNTER (NAME, VALUE) values ('GEN', 'G000000')")));
}

LabIpdEntry ipdEntry()
{
    LabIpdEntry e;
    e.regno = QStringLiteral("IP001");
    e.date = QDateTime(QDate(2024, 3, 16), QTime(0, 0));
    loadLabRegistration(e);
    fillLabTestRow(e, 0, QStringLiteral("CBC01"));
    return e;
}

// A walk-in's cash OPD bill of a blood count, booked with the lab.
OpdBill opdBill(const QString& patient = QStringLiteral("Ravi Kumar"))
{
    OpdBill b;
    b.patientKind = QStringLiteral("G");
    b.tpcodeEnabled = false;
    b.tdate = QDateTime(QDate(2024, 3, 16), QTime(10, 30));
    b.tname = patient;
    b.tpatname = b.tname;
    b.tage = QStringLiteral("40");
    OpdRow row;
    row.cells[opd_col::Service] = QStringLiteral("CBC01");
    row.cells[opd_col::Name] = QStringLiteral("BLOOD COUNT");
    row.rate = Amount::fromPaise(25000);
    row.cells[opd_col::Qty] = QStringLiteral("1");
    row.cells[opd_col::LabCode] = QStringLiteral("CBC");
    b.rows = {row, OpdRow()};
    updtamt(b);
    return b;
}

// Saves one entry of the kind, ending the program between the two COMMITs when asked (args: kind,
// "kill" or "whole", and an OPD bill's patient).
VITALORA_CHILD(saveOverTwoDatabases)
{
    openParentTestDatabase();
    app().currentUser = QStringLiteral("CLERK");
    setLoggedInRole(QStringLiteral("USER"));
    app().labLinkOn = true;
    if (args.value(1) == u"kill")
        setBetweenCommits([] { std::_Exit(9); });
    if (args.value(0) == u"ipd") {
        LabIpdEntry e = ipdEntry();
        const LabIpdSaveResult saved = saveLabIpdEntry(e);
        std::printf("%s\n", qPrintable(saved.message));
        return saved.saved ? 0 : 3;
    }
    OpdBill b = args.value(2).isEmpty() ? opdBill() : opdBill(args.value(2));
    OtherHospitalLink link;
    const OpdSaveResult saved = savebill(b, link);
    std::printf("%s %s\n", qPrintable(saved.refusal.earlier), qPrintable(saved.refusal.message));
    return saved.saved ? 0 : 3;
}

class TwoDatabaseSaveTest : public LabTest {
protected:
    void SetUp() override
    {
        LabTest::SetUp();
        addOpdBillingRows();
        app().labLinkOn = true;
        registerSecondDatabaseSettler();
    }
    void TearDown() override
    {
        setBetweenCommits({});
        LabTest::TearDown();
    }
    QStringList labNumbers()
    {
        auto one = openLab(labOne);
        return column(*one, QStringLiteral("select LABNO from RAZU order by LABNO"));
    }
    static QStringList linesOf(const QString& labNo)
    {
        QStringList out;
        for (Recordset rs = openRecordset(SqlFragment(
                 QStringLiteral("select patno, icode from BILLTR where labno = ? order by patno, icode"), {labNo}));
             !rs.eof(); rs.moveNext())
            out.append(nullToText(rs.value(0)).trimmed() + QLatin1Char('/') + nullToText(rs.value(1)).trimmed());
        return out;
    }
    // The edit mark a killed program's window left: taken over and let go, as a manager does.
    static void releaseLeftMark()
    {
        EditMark shown = readEditMark(QStringLiteral("IP001"));
        if (shown.holder.isEmpty())
            return;
        ASSERT_TRUE(takeOverEditMark(QStringLiteral("IP001"), shown, QStringLiteral("ADMIN")));
        releaseEditMark(QStringLiteral("IP001"), shown.token);
    }
    static RecordBuffer billLine(const QString& labNo)
    {
        RecordBuffer line;
        addUpdateField(line, QStringLiteral("patno"), QStringLiteral("IP001"));
        addUpdateField(line, QStringLiteral("labno"), labNo);
        addUpdateField(line, QStringLiteral("icode"), QStringLiteral("CBC01"));
        for (const char* date : {"bdate", "fromdate", "todate"})
            addUpdateField(line, QString::fromLatin1(date), QDateTime(QDate(2024, 3, 16), QTime(0, 0)));
        addUpdateField(line, QStringLiteral("descr"), QStringLiteral("BLOOD COUNT"));
        addUpdateField(line, QStringLiteral("qty"), 1);
        addUpdateField(line, QStringLiteral("rate"), Amount::rounded(250));
        addUpdateField(line, QStringLiteral("amt"), Amount::rounded(250));
        addUpdateField(line, QStringLiteral("sno"), QStringLiteral("1"));
        addUpdateField(line, QStringLiteral("status"), QStringLiteral("Y"));
        addUpdateField(line, QStringLiteral("drcr"), QStringLiteral("C"));
        return line;
    }
    // The numbers a lab order carries (registration, patient code, receipt) that more than one
    // patient holds, by name: in the laboratory's orders and in the hospital's bills, patients and
    // receipts together.
    QStringList numbersOfTwoPatients()
    {
        QHash<QString, QSet<QString>> holders;
        QSet<QString> carried;
        auto one = openLab(labOne);
        for (Recordset rs = one->select(SqlFragment(QStringLiteral("select PATNO, PCODE, rctno, patname from RAZU")));
             !rs.eof(); rs.moveNext()) {
            const QString name = nullToText(rs.value(3)).trimmed();
            for (const auto& [kind, column] : {std::pair{"registration ", 0}, {"patient code ", 1}, {"receipt ", 2}}) {
                const QString number = nullToText(rs.value(column)).trimmed();
                if (number.isEmpty())
                    continue;
                carried.insert(QLatin1String(kind) + number);
                holders[QLatin1String(kind) + number].insert(name);
            }
        }
        for (Recordset rs = openRecordset(SqlFragment(QStringLiteral(
                 "select BILLS.patno, BILLS.pcode, PATIENT.name from BILLS join PATIENT on PATIENT.code = BILLS.pcode")));
             !rs.eof(); rs.moveNext()) {
            const QString name = nullToText(rs.value(2)).trimmed();
            holders[QStringLiteral("registration ") + nullToText(rs.value(0)).trimmed()].insert(name);
            holders[QStringLiteral("patient code ") + nullToText(rs.value(1)).trimmed()].insert(name);
        }
        for (Recordset rs = openRecordset(SqlFragment(QStringLiteral(
                 "select PAYMENT.rectno, PATIENT.name from PAYMENT join BILLS on BILLS.patno = PAYMENT.patno join "
                 "PATIENT on PATIENT.code = BILLS.pcode")));
             !rs.eof(); rs.moveNext())
            holders[QStringLiteral("receipt ") + nullToText(rs.value(0)).trimmed()].insert(
                nullToText(rs.value(1)).trimmed());
        QStringList shared;
        for (const QString& number : std::as_const(carried))
            if (holders.value(number).size() > 1) {
                QStringList names(holders.value(number).begin(), holders.value(number).end());
                names.sort();
                shared.append(number + QStringLiteral(": ") + names.join(QStringLiteral(", ")));
            }
        shared.sort();
        return shared;
    }
    static QString counter(const char* series)
    {
        return lookupField(QStringLiteral("NAME"), QString::fromLatin1(series), QStringLiteral("COUNTER"),
                           QStringLiteral("VALUE"))
            .trimmed();
    }
    static int handOuts(const QString& series)
    {
        return int(countRows(QStringLiteral("*"), QStringLiteral("COUNTERDETAIL"),
                             SqlFragment(QStringLiteral("CCODE = ?"), {series})));
    }
    static QStringList listedLabNumbers()
    {
        QStringList out;
        for (const JournalEntry& e : unfinishedLabOrders())
            out.append(e.values.value(QStringLiteral("labNo")).toString());
        out.sort();
        return out;
    }
};

TEST_F(TwoDatabaseSaveTest, ALabCommitWhoseAnswerIsLostWritesNoBillLinesAndItsRowDecidesAtTheNextConnect)
{
    for (const bool reachedTheLab : {false, true}) {
        SCOPED_TRACE(reachedTheLab ? "the lab committed" : "the lab did not");
        SecondDatabaseSave save;
        save.what = QStringLiteral("IPD lab entry");
        save.labSource = QStringLiteral("LABONE");
        save.labNo = reachedTheLab ? QStringLiteral("LB-0000001") : QStringLiteral("LB-0000002");
        save.registration = QStringLiteral("IP001");
        save.date = QDateTime(QDate(2024, 3, 16), QTime(0, 0));
        save.lines = {billLine(save.labNo)};
        SecondDatabaseStep step(save);
        {
            Transaction hospital;
            QList<RecordBuffer> lines = save.lines;
            replaceLabOrderLines(save.registration, save.labNo, lines);
            const auto lost = [&] {
                if (reachedTheLab) {
                    auto one = openLab(labOne);
                    one->execute(SqlFragment(QStringLiteral("INSERT INTO RAZU (LABNO, PATNO) VALUES (?, ?)"),
                                             {save.labNo, save.registration}));
                }
                throw DbError(DbErrorKind::OutcomeUnknown, QStringLiteral("the lab did not answer"));
            };
            EXPECT_THROW(step.commit(lost, hospital), DbError);
        }
        EXPECT_EQ(linesOf(save.labNo), QStringList()) << "no bill lines after a lab COMMIT with no answer";
        ASSERT_EQ(readJournal().size(), 1);
        EXPECT_EQ(readJournal().first().values.value(QStringLiteral("stage")).toString(), second_stage::Lab);

        dbConnection().settleJournal(true);
        if (reachedTheLab) {
            EXPECT_EQ(listedLabNumbers(), QStringList{save.labNo}) << "a lab order with no bill lines is listed";
            EXPECT_EQ(writeLabOrderLines(unfinishedLabOrders().first()), QString());
            EXPECT_EQ(linesOf(save.labNo), QStringList{"IP001/CBC01"});
        }
        EXPECT_TRUE(journalIsEmpty());
    }
}

TEST_F(TwoDatabaseSaveTest, AHospitalCommitFailingAfterTheLabsKeepsTheNumberAndTheNextOkWritesTheLinesUnderIt)
{
    LabIpdEntry e = ipdEntry();
    setBetweenCommits([] { throw DbError(DbErrorKind::ConnectionLost, QStringLiteral("the server went away")); });
    EXPECT_THROW(saveLabIpdEntry(e), DbError);
    EXPECT_EQ(e.labNo, QStringLiteral("LB-0000001")) << "the number the lab committed stays on the entry";
    EXPECT_EQ(linesOf(e.labNo), QStringList());
    EXPECT_EQ(readJournal().size(), 1);

    setBetweenCommits({});
    ASSERT_TRUE(saveLabIpdEntry(e).saved);
    EXPECT_EQ(labNumbers(), QStringList{"LB-0000001"}) << "booked again under the committed number";
    EXPECT_EQ(linesOf(e.labNo), QStringList{"IP001/CBC01"});
    EXPECT_TRUE(journalIsEmpty()) << "the retry finished the earlier entry too";

    // The same for an OPD bill: its retry books under the lab number already committed, and under
    // the registration, patient code and receipt that order carries; a window closed instead
    // leaves them as holes.
    OpdBill b = opdBill();
    OtherHospitalLink link;
    setBetweenCommits([] { throw DbError(DbErrorKind::ConnectionLost, QStringLiteral("the server went away")); });
    EXPECT_THROW(savebill(b, link), DbError);
    EXPECT_EQ(b.rows[0].cells[opd_col::LabNo], QStringLiteral("LB-0000002"));
    const QStringList held{b.billPatno, b.tpcode, b.trcptno};
    EXPECT_EQ(held, (QStringList{"G000001", "P00002", "R000002"})) << "the numbers stay on the window";
    EXPECT_TRUE(b.numbersHeldByLab);
    {
        OpdBill closed = b;
        closed.keepNumbers = false;
        EXPECT_EQ(releaseReservedNumbers(closed, true), QString());
        EXPECT_EQ((QStringList{counter("GEN"), counter("PAT"), counter("RCP")}), held)
            << "never given back once the lab's COMMIT went out";
    }
    setBetweenCommits({});
    ASSERT_TRUE(savebill(b, link).saved);
    EXPECT_EQ((QStringList{b.billPatno, b.tpcode, b.trcptno}), held) << "saved under the numbers the order carries";
    EXPECT_EQ(labNumbers(), (QStringList{"LB-0000001", "LB-0000002"}));
    EXPECT_EQ(linesOf(QStringLiteral("LB-0000002")), QStringList{b.billPatno + QStringLiteral("/CBC01")});
    EXPECT_TRUE(journalIsEmpty());
}

TEST_F(TwoDatabaseSaveTest, AnOpdBillRefusedOrFailingAfterItsLabOrdersNumbersWereDrawnGivesThemBack)
{
    struct Case {
        const char* name;
        std::function<void(OpdBill&)> spoil;   // what makes the save stop after the draw
        std::function<void(OpdBill&)> mend;
        bool daily = false;                     // registrations numbered by the day
    };
    const auto rate = [](const char* amount) {
        return [amount](OpdBill& b) {
            b.rows[0].rate = Amount::read(QString::fromLatin1(amount), QStringLiteral("The rate")).value;
            updtamt(b);
        };
    };
    const Case cases[] = {
        {"refused: a rate typed above the service's", rate("300.00"), rate("250.00")},
        {"failed: the hospital's database refuses a line, the lab order booked",
         [](OpdBill&) { app().currentUser = QStringLiteral("REFUSED"); },
         [](OpdBill&) { app().currentUser = QStringLiteral("CLERK"); }},
        {"refused, the registration a daily number: its hand-out goes", rate("300.00"), rate("250.00"), true},
    };
    refuseRowsOfUser(QStringLiteral("BILLTR"), QStringLiteral("REFUSED"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setting(QStringLiteral("sydailrsop"), c.daily ? QStringLiteral("Y") : QStringLiteral("N"));
        const QStringList before{counter("PAT"), counter("GEN"), counter("RCP")};
        const QStringList ordersBefore = labNumbers();
        const int handedOutGen = handOuts(QStringLiteral("GEN"));
        const int handedOut = handOuts(QStringLiteral("PAT")) + handedOutGen + handOuts(QStringLiteral("RCP"));
        OpdBill b = opdBill();
        OtherHospitalLink link;
        c.spoil(b);
        try {
            EXPECT_FALSE(savebill(b, link).saved);
        } catch (const Error&) {
            // the failure reaches the window, which says it
        }
        EXPECT_EQ((QStringList{counter("PAT"), counter("GEN"), counter("RCP")}), before) << "each series where it stood";
        EXPECT_EQ(handOuts(QStringLiteral("PAT")) + handOuts(QStringLiteral("GEN")) + handOuts(QStringLiteral("RCP")),
                  handedOut)
            << "their hand-outs gone";
        EXPECT_EQ((QStringList{b.tpcode, b.billPatno, b.trcptno}), (QStringList{"", "", ""}));
        EXPECT_FALSE(b.numbersHeldByLab);
        EXPECT_EQ(labNumbers(), ordersBefore) << "the lab order went back with the lab's transaction";

        c.mend(b);
        ASSERT_TRUE(savebill(b, link).saved);
        EXPECT_EQ(b.tpcode, incrementCode(before[0])) << "the next bill takes the numbers given back";
        EXPECT_EQ(b.trcptno, incrementCode(before[2]));
        if (c.daily)
            EXPECT_EQ(handOuts(QStringLiteral("GEN")), handedOutGen + 1) << b.billPatno.toStdString();
        else
            EXPECT_EQ(b.billPatno, incrementCode(before[1]));
    }
}

TEST_F(TwoDatabaseSaveTest, ProgramsKilledBetweenTheLabsCommitAndTheHospitalsLeaveEveryOrderListedNoneDoubledAndNoneWithAnotherPatientsNumbers)
{
    for (const char* kind : {"ipd", "opd"}) {
        SCOPED_TRACE(kind);
        const QString what = QString::fromLatin1(kind);
        int saves = 0;
        for (int round = 0; round < 30; ++round) {
            Child killed(QStringLiteral("saveOverTwoDatabases"),
                         {what, QStringLiteral("kill"), QStringLiteral("Patient %1").arg(round)});
            const ChildResult r = killed.wait();
            ASSERT_EQ(r.exitCode, 9) << r.output.constData();
            ++saves;
            releaseLeftMark();
            // The next start settles what the killed program left.
            dbConnection().settleJournal(true);
            if (round % 3 == 2) {
                Child whole(QStringLiteral("saveOverTwoDatabases"),
                            {what, QStringLiteral("whole"), QStringLiteral("Patient %1 again").arg(round)});
                const ChildResult w = whole.wait();
                ASSERT_EQ(w.exitCode, 0) << w.output.constData();
                ++saves;
            }
        }
        const QStringList numbers = labNumbers();
        EXPECT_EQ(numbers.size(), saves) << "no lab number drawn twice";
        QStringList withoutLines;
        for (const QString& labNo : numbers) {
            const QStringList lines = linesOf(labNo);
            QSet<QString> registrations;
            for (const QString& l : lines)
                registrations.insert(l.section(QLatin1Char('/'), 0, 0));
            EXPECT_LE(registrations.size(), 1) << labNo.toStdString() << " carries two registrations' lines";
            EXPECT_EQ(QSet<QString>(lines.begin(), lines.end()).size(), lines.size())
                << labNo.toStdString() << " charges a test twice";
            if (lines.isEmpty())
                withoutLines.append(labNo);
        }
        EXPECT_EQ(withoutLines.size(), 30);
        EXPECT_EQ(listedLabNumbers(), withoutLines) << "every lab order without bill lines is listed";
        if (what == u"opd") {
            const QStringList shared = numbersOfTwoPatients();
            EXPECT_TRUE(shared.isEmpty()) << "lab orders carry other patients' numbers:\n"
                                          << shared.join(u'\n').toStdString();
        }

        // The user finishes them: the IPD entries' lines are written, the OPD bills' orders cancelled
        // (their bills were never saved).
        if (what == u"opd") {
            // A bill never saved has no registration for the lines: the door refuses, the order stays.
            const JournalEntry first = unfinishedLabOrders().first();
            EXPECT_NE(writeLabOrderLines(first), QString());
            EXPECT_EQ(listedLabNumbers(), withoutLines);
        }
        for (const JournalEntry& e : unfinishedLabOrders()) {
            if (what == u"ipd")
                EXPECT_EQ(writeLabOrderLines(e), QString());
            else
                cancelLabOrder(e);
        }
        EXPECT_TRUE(unfinishedLabOrders().isEmpty());
        auto one = openLab(labOne);
        for (const QString& labNo : withoutLines) {
            if (what == u"ipd")
                EXPECT_EQ(linesOf(labNo), QStringList{"IP001/CBC01"}) << labNo.toStdString();
            else
                EXPECT_EQ(column(*one, QStringLiteral("select count(*) from LABTEST where LABNO = ?"), {labNo}),
                          QStringList{"0"});
        }
        EXPECT_EQ(labNumbers().size(), saves) << "a cancelled order keeps its number";
        // The next kind starts on an empty lab.
        one->execute(SqlFragment(QStringLiteral("DELETE FROM LABTEST")));
        one->execute(SqlFragment(QStringLiteral("DELETE FROM RAZU")));
        executeQuery(SqlFragment(QStringLiteral("DELETE FROM BILLTR")));
    }
}

TEST_F(TwoDatabaseSaveTest, TheListedOrdersAreFinishedInTheirWindowAndARefusalKeepsTheOrderListed)
{
    // Two lab orders committed by a program that ended before the hospital's COMMIT: an IPD entry's
    // and a new OPD bill's.
    auto one = openLab(labOne);
    for (const auto& [labNo, registration, fresh] : {std::tuple{"LB-0000001", "IP001", false},
                                                     std::tuple{"LB-0000002", "G000001", true}}) {
        one->execute(SqlFragment(
            QStringLiteral("INSERT INTO RAZU (LABNO, PATNO, PCODE, rctno, patname) VALUES (?, ?, ?, ?, ?)"),
            {QString::fromLatin1(labNo), QString::fromLatin1(registration),
             fresh ? QStringLiteral("P00007") : QStringLiteral("P1"), fresh ? QStringLiteral("R000009") : QString(),
             fresh ? QStringLiteral("RAVI KUMAR") : QStringLiteral("ASHA RAO")}));
        one->execute(SqlFragment(QStringLiteral("INSERT INTO LABTEST (LABNO, TCODE) VALUES (?, 'CBC')"),
                                 {QString::fromLatin1(labNo)}));
        SecondDatabaseSave save;
        save.what = fresh ? QStringLiteral("OPD bill") : QStringLiteral("IPD lab entry");
        save.labSource = QStringLiteral("LABONE");
        save.labNo = QString::fromLatin1(labNo);
        save.registration = QString::fromLatin1(registration);
        save.newRegistration = fresh;
        save.date = QDateTime(QDate(2024, 3, 16), QTime(0, 0));
        save.lines = {billLine(save.labNo)};
        JournalEntry e;
        e.kind = kSecondDatabaseEntry;
        e.program = QStringLiteral("ended-") + save.labNo;   // a program no longer running
        e.database = dbConnection().journalDatabase();
        e.databaseName = dbConnection().databaseName();
        e.values = secondDatabaseValues(save);
        e.values.insert(QStringLiteral("stage"), second_stage::Hospital);
        addJournalEntry(e);
    }
    dbConnection().settleJournal(true);
    registerUnfinishedLabOrdersForm();
    openForm(QStringLiteral("frmlaborders"), {}, false);
    frmlaborders* form = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = dynamic_cast<frmlaborders*>(w))
            form = f;
    ASSERT_TRUE(form) << "the window opens on the orders left";
    const auto listed = [&] {
        QStringList out;
        for (int r = 0; r < form->fg1->rowCount(); ++r)
            out.append(form->fg1->item(r, 0)->text());
        return out;
    };
    ASSERT_EQ(listed(), (QStringList{"LB-0000001", "LB-0000002"}));
    // Each with its patient as the laboratory names it; the bill never saved has its numbers void.
    for (const auto& [row, patient, numbers] :
         {std::tuple{0, "ASHA RAO", ""},
          std::tuple{1, "RAVI KUMAR", "void: regn. G000001, patient code P00007, receipt R000009 (never saved)"}}) {
        EXPECT_EQ(form->fg1->item(row, 2)->text(), QString::fromLatin1(patient));
        EXPECT_EQ(form->fg1->item(row, 6)->text(), QString::fromLatin1(numbers));
    }

    // The new OPD bill's: its lines are refused, it stays; then cancelled.
    form->fg1->selectRow(1);
    ui().expectMessage(QStringLiteral("The OPD bill was never saved: its registration G000001 is void"));
    QTest::mouseClick(form->cmdWrite, Qt::LeftButton);
    EXPECT_EQ(listed(), (QStringList{"LB-0000001", "LB-0000002"}));
    form->fg1->selectRow(1);
    ui().expectMessage(QStringLiteral("Cancel lab order LB-0000002"), MsgResult::Yes);
    QTest::mouseClick(form->cmdCancel, Qt::LeftButton);
    EXPECT_EQ(listed(), QStringList{"LB-0000001"});
    EXPECT_EQ(column(*one, QStringLiteral("select count(*) from LABTEST where LABNO = 'LB-0000002'")), QStringList{"0"});
    EXPECT_EQ(column(*one, QStringLiteral("select CASHVAL from RAZU where LABNO = 'LB-0000002'")),
              QStringList{"CANCELLED"})
        << "its number stays used";

    // The IPD entry's lines are written, dated as its save.
    form->fg1->selectRow(0);
    QTest::mouseClick(form->cmdWrite, Qt::LeftButton);
    EXPECT_EQ(listed(), QStringList());
    EXPECT_EQ(linesOf(QStringLiteral("LB-0000001")), QStringList{"IP001/CBC01"});
    EXPECT_EQ(toDateValue(openRecordset(SqlFragment(QStringLiteral("select bdate from BILLTR where labno = 'LB-0000001'")))
                             .value(0)),
              QDateTime(QDate(2024, 3, 16), QTime(0, 0)));
    EXPECT_TRUE(journalIsEmpty());
    delete form;
}

// The other hospital's line of an OPD bill stands in the journal until it is made: a line the
// other database could not take at the save is made at the next connect, looked up there by our
// registration, and never made twice.
TEST_F(TwoDatabaseSaveTest, TheOtherHospitalsLineIsMadeAtTheNextConnectWhenMissingAndNeverTwice)
{
    app().labLinkOn = false;
    const QString file = programFile(QStringLiteral("KESDB.db"));
    QFile(file).open(QIODevice::WriteOnly);   // no tables yet: the line is refused at the save
    executeQuery(SqlFragment(QStringLiteral("insert into keslink (kesdsn, kesusr, kespwd) values ('KESDB', 'kes', 'x')")));
    OpdBill b = opdBill();
    b.tpanel = QStringLiteral("HOSP");
    b.tpanelid = QStringLiteral("KI0007");
    {
        OtherHospitalLink link;
        ASSERT_TRUE(link.connect());
        const OpdSaveResult saved = savebill(b, link);
        ASSERT_TRUE(saved.saved);
        EXPECT_TRUE(saved.afterCommitMessage.endsWith(u"It is written when this workstation next connects."));
    }
    const QList<JournalEntry> left = readJournal();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.first().values.value(QStringLiteral("stage")).toString(), second_stage::Line);

    QFile::remove(file);
    {
        Connection there;
        there.open(QStringLiteral("Database=") + file + QStringLiteral(";"), QStringLiteral("SQLITE"));
        upgradeSchema(there);
        executeQuery(SqlFragment(QStringLiteral("insert into BILLS (patno, typ, discharge) values ('KI0007', 'I', 'N')")),
                     &there);
    }
    const auto linesThere = [&] {
        Connection there;
        there.open(QStringLiteral("Database=") + file + QStringLiteral(";"), QStringLiteral("SQLITE"));
        return column(there, QStringLiteral("select CHEMSNO from BILLTR where PATNO = 'KI0007'"));
    };
    dbConnection().settleJournal(true);
    EXPECT_EQ(linesThere(), QStringList{b.billPatno});
    EXPECT_TRUE(journalIsEmpty());

    // A program that made the line and ended before it dropped its entry: the line is found, not made again.
    JournalEntry again = left.first();
    again.id.clear();
    again.program = QStringLiteral("ended-after-the-line");
    again.outcome = journal_outcome::Asked;
    addJournalEntry(again);
    dbConnection().settleJournal(true);
    EXPECT_EQ(linesThere(), QStringList{b.billPatno});
    EXPECT_TRUE(journalIsEmpty());
}

}  // namespace
}  // namespace vitalora::test
