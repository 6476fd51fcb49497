// Number series: the next number of a series, its tests against the document tables and the list
// of numbers handed out, giving numbers back, the barcode series, the next code of a column, work
// table names, and several processes drawing from one series at once.

#include "support/child_process.h"
#include "support/test_database.h"

#include "data/app_state.h"
#include "data/conversions.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "data/text_utils.h"
#include "data/transaction.h"

#include <QRegularExpression>
#include <QSet>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QThread>

namespace vitalora::test {
namespace {

// A save that keeps a number it drew names its document, as every numbered save does.
void nameReceipt(Transaction& save, const QString& number)
{
    // Call it before commit: on PostgreSQL a commit that holds a drawn number with no named
    // document is refused. No PAYMENT row is written here, as the save is taken on the name alone.
    save.setDocument({.table = QStringLiteral("PAYMENT"), .column = QStringLiteral("rectno"), .number = number,
                      .what = QStringLiteral("receipt")});
}

class NumberSeriesTest : public DbTest {
protected:
    // Deletes before it inserts, so a test can set a series again halfway through. COUNTERDETAIL
    // is left alone: numbers already recorded as handed out still block a later draw, and a test
    // that replays a series has to clear them itself.
    void setCounter(const QString& name, const QString& value)
    {
        executeQuery(SqlFragment(QStringLiteral("delete from COUNTER where NAME = ?"), {name}));
        executeQuery(SqlFragment(QStringLiteral("insert into COUNTER (NAME, VALUE) values (?, ?)"), {name, value}));
    }
    QString counterValue(const QString& name)
    {
        return lookupField(QStringLiteral("NAME"), name, QStringLiteral("COUNTER"), QStringLiteral("VALUE"));
    }
    // The numbers handed out in a series, in order.
    QStringList reserved(const QString& series)
    {
        QStringList numbers;
        // The order is by text, which equals number order while the numbers share a prefix and a
        // zero-padded width. Tests compare the list as it comes.
        for (Recordset rs = openRecordset(SqlFragment(
                 QStringLiteral("select CURRVAL from COUNTERDETAIL where CCODE = ? order by CURRVAL"), {series}));
             !rs.eof(); rs.moveNext())
            numbers.append(rs.value(0).toString());
        return numbers;
    }
    // Records a hand-out without moving the series, as if another program had drawn the number and
    // not saved it yet. TID is the series followed by the number, so RCP and R000002 give
    // RCPR000002, the same key a real draw writes.
    void reserve(const QString& series, const QString& number)
    {
        executeQuery(SqlFragment(QStringLiteral("insert into COUNTERDETAIL (TID, CCODE, CURRVAL) values (?, ?, ?)"),
                                 {series + number, series, number}));
    }
    void addBill(const QString& patno, const QString& billno = {}, const QString& linkno = {})
    {
        executeQuery(SqlFragment(QStringLiteral("insert into BILLS (Patno, typ, billno, TARGLINKNO) values (?, 'O', ?, ?)"),
                                 {patno, billno, linkno}));
    }
    // Every line goes to the one patient OP00001. The static serial goes on rising through the
    // whole process, so no two lines added here share one.
    void addBillLine(const QString& trid)
    {
        static int sno = 0;
        executeQuery(SqlFragment(
            QStringLiteral("insert into BILLTR (Patno, sno, icode, qty, TRID) values ('OP00001', ?, 'S1', 1, ?)"),
            {QString::number(++sno), trid}));
    }
    void addPayment(const QString& rectno, const QString& linkno = {})
    {
        static int sno = 0;
        executeQuery(SqlFragment(
            QStringLiteral("insert into PAYMENT (Patno, sno, paymode, rectno, Linkno) values ('OP00001', ?, 'C', ?, ?)"),
            {++sno, rectno, linkno}));
    }
    void addPatient(const QString& code)
    {
        executeQuery(SqlFragment(QStringLiteral("insert into PATIENT (code) values (?)"), {code}));
    }
    // Drops the previous value. A test that means to give the number back must call nextCounter
    // itself, since releaseCounter needs that value.
    QString draw(const QString& series)
    {
        QString previous;
        return nextCounter(series, previous);
    }
    // The error a draw raises (number 0 when it raises none).
    Error drawError(const QString& series)
    {
        // A draw that succeeds is not undone: its number stays handed out and the result is error
        // number 0, so the caller's check of the number fails plainly.
        try {
            draw(series);
        } catch (const Error& e) {
            return e;
        }
        return Error(0, {});
    }
};

TEST_F(NumberSeriesTest, DrawAdvancesTheSeriesAndRecordsTheHandOut)
{
    struct Case {
        const char* series;
        const char* stored;
        const char* next;
    };
    // The digits advance within their own width: OB0000 becomes OB0001, and P9999 wraps to P0000
    // rather than growing to P10000.
    for (const Case& c : {Case{"OPD", "OP00001", "OP00002"}, Case{"OBL", "OB0000", "OB0001"},
                          Case{"TRI", "TR00000000", "TR00000001"}, Case{"PAD", "P9999", "P0000"}}) {
        const QString series = QString::fromLatin1(c.series);
        setCounter(series, QString::fromLatin1(c.stored));
        QString previous;
        EXPECT_EQ(nextCounter(series, previous), QString::fromLatin1(c.next)) << c.series;
        EXPECT_EQ(previous, QString::fromLatin1(c.stored));
        EXPECT_EQ(counterValue(series), QString::fromLatin1(c.next));
        const Recordset rs = openRecordset(SqlFragment(
            QStringLiteral("select CCODE, CURRVAL, SESSIONID, LASTMOD from COUNTERDETAIL where TID = ?"),
            {series + QString::fromLatin1(c.next)}));
        ASSERT_FALSE(rs.eof()) << c.series;
        EXPECT_EQ(rs.value(QStringLiteral("CCODE")).toString(), series);
        EXPECT_EQ(rs.value(QStringLiteral("CURRVAL")).toString(), QString::fromLatin1(c.next));
        EXPECT_EQ(rs.value(QStringLiteral("SESSIONID")).toString(), QString());
        // The difference is taken without its sign, so the stored time may lie up to two minutes
        // before or after this process's clock.
        EXPECT_LT(std::abs(toDateValue(rs.value(QStringLiteral("LASTMOD"))).secsTo(QDateTime::currentDateTime())), 120);
    }
}

TEST_F(NumberSeriesTest, SeriesCodeIsMatchedInAnyCaseAndKeptAsPassedInTheHandOut)
{
    setCounter(QStringLiteral("OPD"), QStringLiteral("OP00001"));
    // The row stored as OPD serves a draw asked for as opd. The hand-out keeps the caller's
    // spelling in CCODE, while the counter row stays under OPD.
    EXPECT_EQ(draw(QStringLiteral("opd")), QStringLiteral("OP00002"));
    EXPECT_EQ(lookupField(QStringLiteral("TID"), QStringLiteral("OPDOP00002"), QStringLiteral("COUNTERDETAIL"),
                          QStringLiteral("CCODE")),
              QStringLiteral("opd"));
    EXPECT_EQ(counterValue(QStringLiteral("OPD")), QStringLiteral("OP00002"));
}

TEST_F(NumberSeriesTest, MissingOrBlankSeriesIsRefused)
{
    const Error missing = drawError(QStringLiteral("XYZ"));
    EXPECT_EQ(missing.number(), err::StatementFailed);
    EXPECT_EQ(missing.description(), QStringLiteral("No counter definition for (XYZ)."));

    // A single space counts as blank. The refusal comes before anything is recorded, which the
    // empty hand-out list below confirms.
    setCounter(QStringLiteral("UNA"), QStringLiteral(" "));
    const Error blank = drawError(QStringLiteral("UNA"));
    EXPECT_EQ(blank.number(), err::StatementFailed);
    EXPECT_EQ(blank.description(),
              QStringLiteral("Return Counter is blank for UNA . Please contact your system administrator immediately."));
    EXPECT_TRUE(reserved(QStringLiteral("UNA")).isEmpty());
}

TEST_F(NumberSeriesTest, NumbersAlreadyUsedInTheSeriesTableArePassedOver)
{
    struct Case {
        const char* series;
        const char* stored;
        std::function<void()> use;   // stores the next one or two numbers
        const char* expected;
    };
    // Each series has its own place to look: OPD in the patient numbers of BILLS, PAT in PATIENT,
    // RCP in the receipt numbers of PAYMENT, BIL in the bill numbers of BILLS. For RCP the stored
    // R000001 leads to R000002, which a payment holds, so R000003 is handed out.
    const std::vector<Case> cases{
        {"OPD", "OP00001", [this] { addBill(QStringLiteral("OP00002")); }, "OP00003"},
        {"PAT", "P00001",
         [this] {
             addPatient(QStringLiteral("P00002"));
             addPatient(QStringLiteral("P00003"));
         },
         "P00004"},
        {"RCP", "R000001", [this] { addPayment(QStringLiteral("R000002")); }, "R000003"},
        {"BIL", "B000001", [this] { addBill(QStringLiteral("IP1"), QStringLiteral("B000002")); },
         "B000003"},
        // Link numbers must be free in the payments and in the bills.
        {"LNO", "L00000001",
         [this] {
             // The payment blocks L00000002 and the bill blocks L00000003. A draw that looked only
             // in the payments would hand out L00000003, and one that looked only in the bills
             // L00000002.
             addPayment(QStringLiteral("R9"), QStringLiteral("L00000002"));
             addBill(QStringLiteral("IP2"), {}, QStringLiteral("L00000003"));
         },
         "L00000004"},
        // A number handed out but not saved yet is passed over alike.
        {"IPD", "IP00001", [this] { reserve(QStringLiteral("IPD"), QStringLiteral("IP00002")); },
         "IP00003"},
        // A series that wrapped round meets its own old numbers.
        {"PPN", "PPN9999", [this] { reserve(QStringLiteral("PPN"), QStringLiteral("PPN0000")); },
         "PPN0001"},
    };
    for (const Case& c : cases) {
        const QString series = QString::fromLatin1(c.series);
        setCounter(series, QString::fromLatin1(c.stored));
        c.use();
        QString previous;
        EXPECT_EQ(nextCounter(series, previous), QString::fromLatin1(c.expected)) << c.series;
        EXPECT_EQ(counterValue(series), QString::fromLatin1(c.expected)) << c.series;
        // Tests for presence, not for the whole list, because the IPD and PPN cases put a
        // reservation of their own there first.
        EXPECT_TRUE(reserved(series).contains(QString::fromLatin1(c.expected))) << c.series;
    }
}

TEST_F(NumberSeriesTest, PreviousValueIsTheValueBeforeTheNumberHandedOut)
{
    setCounter(QStringLiteral("RCP"), QStringLiteral("R000001"));
    addPayment(QStringLiteral("R000002"));
    QString previous;
    // The draw passes over R000002, so the previous value is that number and not the R000001 the
    // series started from. Put back by a release, it leaves the series already beyond the used
    // receipt.
    EXPECT_EQ(nextCounter(QStringLiteral("RCP"), previous), QStringLiteral("R000003"));
    EXPECT_EQ(previous, QStringLiteral("R000002"));   // what releaseCounter puts back
}

TEST_F(NumberSeriesTest, ElevenSkipsAreAllowedAndTheTwelfthCollisionIsRefused)
{
    setCounter(QStringLiteral("RCP"), QStringLiteral("R000001"));
    // Receipts R000002 to R000012 make eleven collisions, and the twelfth number tried, R000013,
    // is free.
    for (int n = 2; n <= 12; ++n)
        addPayment(QStringLiteral("R%1").arg(n, 6, 10, QLatin1Char('0')));
    EXPECT_EQ(draw(QStringLiteral("RCP")), QStringLiteral("R000013"));

    setCounter(QStringLiteral("RCP"), QStringLiteral("R000001"));
    // The first draw recorded R000013 as handed out. With that row gone, the payment added next is
    // the sole reason for the twelfth collision, and the error is the one for a used number rather
    // than for a reserved one.
    executeQuery(SqlFragment(QStringLiteral("delete from COUNTERDETAIL")));
    addPayment(QStringLiteral("R000013"));
    const Error used = drawError(QStringLiteral("RCP"));
    EXPECT_EQ(used.number(), err::StatementFailed);
    EXPECT_EQ(used.description(), QStringLiteral("SORRY NO NEW RECEIPT NO. CAN BE GENERATED.CURRENT RECEIPT NO IS R000013"
                                                 " AND THIS NO. IS ALREADY THERE IN TRANSACTION.   PLEASE CONSULT YOUR "
                                                 "SYSTEM ADMINISTRATOR IMMEDIATELY. "));
    // The refused draw keeps the series past what it met, so the next one goes on from there.
    EXPECT_EQ(counterValue(QStringLiteral("RCP")), QStringLiteral("R000013"));
    EXPECT_EQ(draw(QStringLiteral("RCP")), QStringLiteral("R000014"));
}

TEST_F(NumberSeriesTest, BillLineIdsReservedOnEveryAttemptEndInError111)
{
    setCounter(QStringLiteral("TRI"), QStringLiteral("TR00000000"));
    // Twelve reservations, TR00000001 to TR00000012, meet all twelve attempts. Reserved ids are
    // passed one at a time, so the message names TR00000012, and the error number differs from the
    // one raised for numbers found in a document table.
    for (int n = 1; n <= 12; ++n)
        reserve(QStringLiteral("TRI"), QStringLiteral("TR%1").arg(n, 8, 10, QLatin1Char('0')));
    const Error e = drawError(QStringLiteral("TRI"));
    EXPECT_EQ(e.number(), err::NumberStillReserved);
    EXPECT_EQ(e.description(), QStringLiteral("Unable to gerenrate unique counter for [TRI] last value tried TR00000012"));

    // With a retry count already at 11 the first collision is the last one allowed.
    setCounter(QStringLiteral("TRI"), QStringLiteral("TR00000000"));
    QString previous;
    try {
        // The last argument is the count of retries already made. The reservations of the loop
        // above still stand, since setCounter does not touch them, so TR00000001 collides at once
        // and no retry is left.
        nextCounter(QStringLiteral("TRI"), previous, 0, nullptr, {}, {}, 11);
        ADD_FAILURE() << "no error";
    } catch (const Error& again) {
        EXPECT_EQ(again.description(),
                  QStringLiteral("Unable to gerenrate unique counter for [TRI] last value tried TR00000001"));
    }
}

TEST_F(NumberSeriesTest, UsedBillLineIdJumpsAheadInStepsOfFifty)
{
    setCounter(QStringLiteral("TRI"), QStringLiteral("TR00000004"));
    addBillLine(QStringLiteral("TR00000005"));
    // The stored TR00000004 leads to TR00000005, which a bill line holds, and the draw then adds
    // fifty and takes TR00000055.
    EXPECT_EQ(draw(QStringLiteral("TRI")), QStringLiteral("TR00000055"));
    EXPECT_EQ(counterValue(QStringLiteral("TRI")), QStringLiteral("TR00000055"));
    // The id handed out is the one recorded (the used one was never handed out by this draw).
    EXPECT_EQ(reserved(QStringLiteral("TRI")), QStringList{QStringLiteral("TR00000055")});

    setCounter(QStringLiteral("TRI"), QStringLiteral("TR00000004"));
    for (const char* id : {"TR00000055", "TR00000105", "TR00000155"})
        addBillLine(QString::fromLatin1(id));
    // Removes the record of TR00000055 from the first draw. The ids must be met as used bill
    // lines, which are passed in steps of fifty, and not as reservations, which are passed in
    // steps of one. TR00000005 is still used from above, so the path is 5, 55, 105, 155 and then
    // 205.
    executeQuery(SqlFragment(QStringLiteral("delete from COUNTERDETAIL")));
    EXPECT_EQ(draw(QStringLiteral("TRI")), QStringLiteral("TR00000205"));

    setCounter(QStringLiteral("TRI"), QStringLiteral("TR00000004"));
    // Now 5, 55, 105, 155 and 205 are all used. Four jumps are allowed, and the fifth collision in
    // a row, at TR00000205, ends the draw.
    addBillLine(QStringLiteral("TR00000205"));
    const Error e = drawError(QStringLiteral("TRI"));
    EXPECT_EQ(e.number(), err::StatementFailed);
    EXPECT_TRUE(e.description().startsWith(
        QStringLiteral("SORRY NO NEW TRANSACTION NO. CAN BE GENERATED.CURRENT TRANSACTION NO. IS TR00000205 AND THIS")))
        << e.description().toStdString();
}

TEST_F(NumberSeriesTest, ValueWithoutDigitsIsHandedOutOnceThenRefused)
{
    setCounter(QStringLiteral("UNA"), QStringLiteral("ABC"));
    // With no digits to advance, the next value is ABC again. The first draw records it, and the
    // second meets that record on every retry until the retries run out, hence the error for a
    // reserved number.
    EXPECT_EQ(draw(QStringLiteral("UNA")), QStringLiteral("ABC"));
    const Error e = drawError(QStringLiteral("UNA"));
    EXPECT_EQ(e.number(), err::NumberStillReserved);
    EXPECT_EQ(reserved(QStringLiteral("UNA")), QStringList{QStringLiteral("ABC")});
}

TEST_F(NumberSeriesTest, SeriesWithoutARegisteredTableIsNotTested)
{
    // PaymentTrans belongs to modules outside this system: the draw goes ahead untested.
    setCounter(QStringLiteral("TNS"), QStringLiteral("TN001"));
    EXPECT_EQ(draw(QStringLiteral("TNS")), QStringLiteral("TN002"));
}

TEST_F(NumberSeriesTest, CallerRollbackGivesTheNumberBackAndCommitKeepsIt)
{
    setCounter(QStringLiteral("RCP"), QStringLiteral("R000001"));
    {
        // The draws join the caller's transaction, so its rollback undoes both the counter and the
        // two hand-out rows. The next save therefore draws R000002 again and no gap is left.
        // Nothing needs naming here, because the check of the document comes at commit.
        Transaction save;
        EXPECT_EQ(draw(QStringLiteral("RCP")), QStringLiteral("R000002"));
        EXPECT_EQ(draw(QStringLiteral("RCP")), QStringLiteral("R000003"));
        save.rollback();
    }
    EXPECT_EQ(counterValue(QStringLiteral("RCP")), QStringLiteral("R000001"));
    EXPECT_TRUE(reserved(QStringLiteral("RCP")).isEmpty());
    {
        Transaction save;
        EXPECT_EQ(draw(QStringLiteral("RCP")), QStringLiteral("R000002"));
        nameReceipt(save, QStringLiteral("R000002"));
        save.commit();
    }
    EXPECT_EQ(reserved(QStringLiteral("RCP")), QStringList{QStringLiteral("R000002")});
}

TEST_F(NumberSeriesTest, OnTheServerASaveThatKeepsADrawnOrConfirmedNumberWithoutNamingItsDocumentIsRefused)
{
    setCounter(QStringLiteral("RCP"), QStringLiteral("R000001"));
    // Runs one step in a save that never names a document and returns the text of the commit's
    // error, or an empty string when the commit is taken.
    const auto unnamed = [](const std::function<void()>& step) {
        Transaction save;
        step();
        try {
            save.commit();
            return QString();
        } catch (const Error& e) {
            return e.description();
        }
    };
    // The two steps build on each other. On PostgreSQL the first save is refused, so the series
    // still stands at R000001 and the release can move it to R000050. On SQLite the first save
    // keeps R000002, the release no longer finds R000001 and changes nothing, and the last draw
    // gives R000003.
    const QString drawn = unnamed([this] { draw(QStringLiteral("RCP")); });
    // Moving the series past a typed number confirms that number inside the save.
    const QString confirmed = unnamed([] { releaseCounter(QStringLiteral("RCP"), QStringLiteral("R000050"), QStringLiteral("R000001")); });
    if (testingOnPostgres()) {
        EXPECT_TRUE(drawn.contains(QStringLiteral("holds number RCP R000002 of its series but names no document")))
            << drawn.toStdString();
        EXPECT_TRUE(confirmed.contains(QStringLiteral("RCP R000050"))) << confirmed.toStdString();
        EXPECT_EQ(counterValue(QStringLiteral("RCP")), QStringLiteral("R000001")) << "nothing was saved";
    } else {
        EXPECT_TRUE(drawn.isEmpty() && confirmed.isEmpty()) << "SQLite keeps no journal of saves";
    }
    // A reservation made on its own (a window opening) commits alone and is no document.
    EXPECT_EQ(draw(QStringLiteral("RCP")), testingOnPostgres() ? QStringLiteral("R000002") : QStringLiteral("R000003"));
}

TEST_F(NumberSeriesTest, FailedDrawInsideACallersTransactionLeavesItUsable)
{
    setCounter(QStringLiteral("RCP"), QStringLiteral("R000001"));
    Transaction save;
    // The failed draw must undo no more than its own work. The draw and the commit that follow in
    // the same transaction would fail if it had spoilt the caller's.
    EXPECT_THROW(draw(QStringLiteral("NOPE")), Error);
    EXPECT_EQ(draw(QStringLiteral("RCP")), QStringLiteral("R000002"));
    nameReceipt(save, QStringLiteral("R000002"));
    save.commit();
    EXPECT_EQ(counterValue(QStringLiteral("RCP")), QStringLiteral("R000002"));
}

TEST_F(NumberSeriesTest, ReleaseGivesTheNumberBackOnlyWhileTheSeriesStillHoldsIt)
{
    setCounter(QStringLiteral("RCP"), QStringLiteral("R000010"));
    QString previous;
    const QString number = nextCounter(QStringLiteral("RCP"), previous);
    ASSERT_EQ(number, QStringLiteral("R000011"));
    // Takes the value to put back, then the number the series must still hold. On a match the
    // counter returns to R000010 and the hand-out row of R000011 goes as well.
    releaseCounter(QStringLiteral("RCP"), previous, number);
    EXPECT_EQ(counterValue(QStringLiteral("RCP")), QStringLiteral("R000010"));
    EXPECT_TRUE(reserved(QStringLiteral("RCP")).isEmpty());

    // Another workstation took a later number: the abandoned one stays a gap...
    const QString mine = nextCounter(QStringLiteral("RCP"), previous);
    // Stands in for the other workstation. The series now holds R000012, so releasing R000011
    // finds no match, and both hand-out rows stay.
    draw(QStringLiteral("RCP"));
    releaseCounter(QStringLiteral("RCP"), previous, mine);
    EXPECT_EQ(counterValue(QStringLiteral("RCP")), QStringLiteral("R000012"));
    EXPECT_EQ(reserved(QStringLiteral("RCP")).size(), 2);
    // ...unless forced.
    releaseCounter(QStringLiteral("RCP"), previous, mine, true);
    EXPECT_EQ(counterValue(QStringLiteral("RCP")), QStringLiteral("R000010"));
    // The forced release removes the row of its own number only. The record of R000012 stays,
    // although the counter now stands below it.
    EXPECT_EQ(reserved(QStringLiteral("RCP")), QStringList{QStringLiteral("R000012")});

    // The message is announced before the call that shows it. A blank value to put back is
    // reported to the user, not thrown, and the counter keeps its value.
    ui().expectMessage(QStringLiteral("Cannot reset counter to blank for Counter= RCP"));
    releaseCounter(QStringLiteral("RCP"), QStringLiteral(" "), QStringLiteral("R000010"));
    EXPECT_EQ(counterValue(QStringLiteral("RCP")), QStringLiteral("R000010"));
}

TEST_F(NumberSeriesTest, BarcodeSeriesAdvancesAndReleasesByCompareAndSet)
{
    executeQuery(SqlFragment(QStringLiteral("insert into ccounter (code, cvalue) values ('BAR', 'B0099')")));
    // The starting text shows that the argument is overwritten with the stored B0099 when the
    // series has a row. Without a row, as with Z07 below, the argument is the value that gets
    // advanced.
    QString current = QStringLiteral("kept");
    EXPECT_EQ(nextCCounter(QStringLiteral("BAR"), current), QStringLiteral("B0100"));
    EXPECT_EQ(current, QStringLiteral("B0099"));
    releaseCCounter(QStringLiteral("BAR"), current, QStringLiteral("B0555"));   // moved on: unchanged
    EXPECT_EQ(lookupField(QStringLiteral("code"), QStringLiteral("BAR"), QStringLiteral("ccounter"), QStringLiteral("cvalue")),
              QStringLiteral("B0100"));
    releaseCCounter(QStringLiteral("BAR"), current, QStringLiteral("B0100"));
    EXPECT_EQ(lookupField(QStringLiteral("code"), QStringLiteral("BAR"), QStringLiteral("ccounter"), QStringLiteral("cvalue")),
              QStringLiteral("B0099"));

    // No row: the caller's value is advanced and no row is made.
    QString none = QStringLiteral("Z07");
    EXPECT_EQ(nextCCounter(QStringLiteral("QQQ"), none), QStringLiteral("Z08"));
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("ccounter")), 1);
}

TEST_F(NumberSeriesTest, NextMaxCodeFollowsTheHighestCodeOfTheColumn)
{
    EXPECT_EQ(nextMaxCode(QStringLiteral("code"), QStringLiteral("PATIENT"), QStringLiteral("LB0001")),
              QStringLiteral("LB0001"));
    // While the table was empty the start code came back unchanged. With rows present, the filter
    // leaves LB0099 as the highest and gives LB0100. Without it the highest is ZZ0500, and the
    // start code LB0001 has no say in the prefix.
    for (const char* code : {"LB0098", "LB0099", "ZZ0500"})
        addPatient(QString::fromLatin1(code));
    EXPECT_EQ(nextMaxCode(QStringLiteral("code"), QStringLiteral("PATIENT"), QStringLiteral("LB0001"),
                          SqlFragment(QStringLiteral("code like ?"), {QStringLiteral("LB%")})),
              QStringLiteral("LB0100"));
    EXPECT_EQ(nextMaxCode(QStringLiteral("code"), QStringLiteral("PATIENT"), QStringLiteral("LB0001")),
              QStringLiteral("ZZ0501"));
}

TEST_F(NumberSeriesTest, WorkTableNamesAndThePageIndexTable)
{
    const QString name = tempTableName(QStringLiteral("tmptab"), QStringLiteral(" ab12c3 "));
    // Of the second argument just the digits survive: " ab12c3 " ends the name as 123, after the
    // prefix, the base name and six more digits.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^xttmptab\\d{6}123$")).match(name).hasMatch()) << name.toStdString();

    const QString first = createPageNoTable();
    const QString second = createPageNoTable();
    EXPECT_TRUE(first.startsWith(QStringLiteral("xttmppageno")));
    EXPECT_NE(first, second);
    // The table name is joined into the text because a bound value cannot stand for a table name.
    // The row's own values are still bound.
    executeQuery(SqlFragment(QStringLiteral("insert into ") + first + QStringLiteral(" (descr, pgno) values (?, ?)"),
                             {QStringLiteral("page 1"), 1.5}));
    EXPECT_EQ(sumField(QStringLiteral("pgno"), first), 1.5);
    // A work table of this run: another workstation's connection does not see it.
    EXPECT_FALSE(openSecondConnection()->tableExists(first));
}

// Several programs drawing from one series at once.

constexpr int kChildren = 8;
constexpr int kDrawsPerChild = 500;

// Draws args[1] numbers from series args[0]: most alone, some inside a save that commits, and some
// inside one that rolls back. Prints each number it kept as "kept:<number>".
VITALORA_CHILD(drawFromSeries)
{
    openParentTestDatabase();
    const QString series = args.value(0);
    const int draws = args.value(1).toInt();
    QTextStream out(stdout);
    QString previous;
    for (int i = 0; i < draws; ++i) {
        // Six steps of the loop make six draws, of which five are kept: one alone, two in a
        // committed save, one rolled back and two more alone. With 500 as the limit, the last step
        // is a pair, so each child makes 501 draws and keeps 418.
        switch (i % 6) {
        case 1: {
            Transaction save;
            const QString a = nextCounter(series, previous);
            const QString b = nextCounter(series, previous);
            nameReceipt(save, b);
            save.commit();
            // Printed after the commit, so a number is reported as kept only once its save stands.
            // The rolled-back draw below prints nothing.
            out << "kept:" << a << "\nkept:" << b << '\n';
            // The pair counts as two draws, so the step after it is skipped.
            ++i;
            break;
        }
        case 4: {
            Transaction save;
            nextCounter(series, previous);
            save.rollback();
            break;
        }
        default:
            out << "kept:" << nextCounter(series, previous) << '\n';
        }
    }
    out.flush();
    return 0;
}

TEST_F(NumberSeriesTest, ProcessesDrawingAtOnceNeverShareANumber)
{
    setCounter(QStringLiteral("RCP"), QStringLiteral("R000001"));
    // Every child is started before the first is waited for, so that their draws overlap.
    std::vector<std::unique_ptr<Child>> children;
    for (int i = 0; i < kChildren; ++i)
        children.push_back(std::make_unique<Child>(QStringLiteral("drawFromSeries"),
                                                   QStringList{QStringLiteral("RCP"), QString::number(kDrawsPerChild)}));
    QStringList kept;
    for (auto& child : children) {
        const ChildResult r = child->wait(240000);
        ASSERT_EQ(r.exitCode, 0) << r.output.constData();
        for (const QByteArray& line : r.output.split('\n'))
            if (line.startsWith("kept:"))
                kept.append(QString::fromLatin1(line.mid(5)));
    }
    const QSet<QString> distinct(kept.cbegin(), kept.cend());
    EXPECT_EQ(distinct.size(), kept.size()) << "a number was handed out twice";
    // Rolled-back draws gave their numbers back, so the kept ones run without a gap, each recorded
    // once, and the series stands at the last of them.
    kept.sort();
    const QStringList recorded = reserved(QStringLiteral("RCP"));
    EXPECT_EQ(recorded, kept);
    ASSERT_FALSE(kept.isEmpty());
    EXPECT_EQ(kept.first(), QStringLiteral("R000002"));
    // The series starts at R000001, so the number of kept draws plus one is the last number. Eight
    // children keeping 418 each make 3344, which ends at R003345.
    EXPECT_EQ(kept.last(), QStringLiteral("R%1").arg(kept.size() + 1, 6, 10, QLatin1Char('0')));
    EXPECT_EQ(counterValue(QStringLiteral("RCP")), kept.last());
    EXPECT_EQ(draw(QStringLiteral("RCP")), incrementCode(kept.last()));
}

// Draws one number of series args[0] in a save of its own and prints it.
VITALORA_CHILD(drawOneNumber)
{
    openParentTestDatabase();
    QString previous;
    Transaction save;
    const QString number = nextCounter(args.value(0), previous);
    nameReceipt(save, number);
    save.commit();
    // Printed after the commit. The temporary stream writes out its buffer when it is destroyed at
    // the end of the statement.
    QTextStream(stdout) << "drew:" << number << '\n';
    return 0;
}

// SQLite: programs that find the database held wait their turn in the order they came, however
// long each has waited, rather than by who happens to look first when it is let go. (PostgreSQL
// wakes the waiters of a row together; none of them sleeps through a free turn there.)
TEST_F(NumberSeriesTest, ProgramsWaitingForTheSeriesDrawInTheOrderTheyCame)
{
    if (testingOnPostgres())
        GTEST_SKIP() << "the order of waiters is the server's";
    setCounter(QStringLiteral("RCP"), QStringLiteral("R000001"));
    // The open transaction has written to the database, so the programs started below cannot draw
    // until it commits. Its own R000002 is kept, and they continue from R000003.
    Transaction hold;
    EXPECT_EQ(draw(QStringLiteral("RCP")), QStringLiteral("R000002"));
    // The queue's ticket counter (bytes 8 to 15 of the file beside the database) tells when a
    // program has joined it.
    QFile queue(QFileInfo(dbConnection().driverDatabaseName()).absoluteFilePath() + QStringLiteral("-queue"));
    ASSERT_TRUE(queue.open(QIODevice::ReadOnly));
    auto tickets = [&] {
        queue.seek(8);
        qint64 n = 0;
        queue.read(reinterpret_cast<char*>(&n), sizeof n);
        return n;
    };
    // Read after this process's own draw, so any ticket it took itself is already in the count.
    const qint64 before = tickets();
    std::vector<std::unique_ptr<Child>> waiting;
    for (int i = 0; i < 4; ++i) {
        waiting.push_back(std::make_unique<Child>(QStringLiteral("drawOneNumber"), QStringList{QStringLiteral("RCP")}));
        // The next program starts once this one has taken its ticket, which fixes the order of
        // arrival. After twenty seconds the loop goes on regardless, and the numbers drawn decide
        // the result.
        QDeadlineTimer joined(20000);
        while (tickets() < before + i + 1 && !joined.hasExpired())
            QThread::msleep(5);
    }
    hold.commit();
    for (int i = 0; i < 4; ++i) {
        const ChildResult r = waiting[i]->wait();
        ASSERT_EQ(r.exitCode, 0) << r.output.constData();
        // Program 0 must draw R000003, and program 3 R000006. A program that got in ahead of its
        // turn would show a number belonging to another.
        EXPECT_TRUE(r.output.contains(QStringLiteral("drew:R%1").arg(i + 3, 6, 10, QLatin1Char('0')).toLatin1()))
            << "program " << i << ": " << r.output.constData();
    }
}

}  // namespace
}  // namespace vitalora::test
