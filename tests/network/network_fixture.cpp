/*
 * Seeds the rows that a payment and a cash OPD bill need, builds both as entries not yet saved,
 * and puts the program's main connection behind a proxy that a test can cut. The rows and the
 * entries share keys such as IP1, CBC and ESR, so a change to one side has to be made on the
 * other. ProxiedTest does its seeding while the main connection still goes straight to the server,
 * and turns to the proxy last.
 */
#include "network_fixture.h"

#include "../opd/opd_test_data.h"

#include "billing/bill_checks.h"
#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/connection_string.h"
#include "data/queries.h"
#include "ui/form_runner.h"

#include <QLineEdit>
#include <QTest>

namespace vitalora::test {

namespace {

void sql(const char* text, QVariantList values = {})
{
    executeQuery(SqlFragment(QString::fromLatin1(text), std::move(values)));
}

// The rate is kept as an amount in row.rate while the other values are cell text. The quantity is
// 1, so a line comes to its rate.
OpdRow line(const char* code, const char* name, const char* rate)
{
    OpdRow row;
    row.cells[opd_col::Service] = QString::fromLatin1(code);
    row.cells[opd_col::Name] = QString::fromLatin1(name);
    row.rate = Amount::read(QString::fromLatin1(rate), QStringLiteral("The rate")).value;
    row.cells[opd_col::Qty] = QStringLiteral("1");
    return row;
}

// The day after IP1's discharge on 9 March 2026 in the fixture, and fixed so that no test depends
// on today's date.
const QDateTime kPaidAt(QDate(2026, 3, 10), QTime(11, 30));

}  // namespace

void writeSaveFixture()
{
    app().currentUser = QStringLiteral("DESK1");
    setLoggedInRole(QStringLiteral("MANAGER"));
    sql("insert into PATIENT (code, Name) values ('P1', 'Asha Rao')");
    sql("insert into BILLS (Patno, typ, Pcode, discharge, amt, totalamt, admission, disdate, bdate) values "
        "('IP1', 'I', 'P1', 'Y', 100000, 100000, ?, ?, ?)",
        {QDateTime(QDate(2026, 3, 1), QTime(9, 0)), QDateTime(QDate(2026, 3, 9), QTime(12, 0)),
         QDateTime(QDate(2026, 3, 1), QTime(9, 0))});
    addOpdSeries();
    // Starting at G000000 makes the first number drawn from this series G000001.
    sql("insert into COUNTER (NAME, VALUE) values ('GEN', 'G000000')");
    sql("insert into PAYTYPE (code, name) values ('C', 'Cash')");
    sql("insert into DMAST (code, name, Main, TargetCode) values ('LAB', 'Laboratory', 'Y', 'SALELAB')");
    // These codes and rates are repeated in newCashBill's lines; change them together.
    sql("insert into SERVICE (code, name, grp, rate, type) values ('CBC', 'Blood Count', 'LAB', 150, '1')");
    sql("insert into SERVICE (code, name, grp, rate, type) values ('ESR', 'Sedimentation', 'LAB', 90, '1')");
}

PaymentEntry newPayment(const QString& amount)
{
    PaymentEntry e;
    e.newentry = true;
    e.patno = QStringLiteral("IP1");
    e.paymode = QStringLiteral("C");
    e.amount = readPaidAmount(amount);
    e.date = kPaidAt;
    e.orgdate = kPaidAt;
    e.drawAtSave = true;
    return e;
}

OpdBill newCashBill()
{
    OpdBill b;
    b.patientKind = QStringLiteral("G");
    b.tpcodeEnabled = false;
    b.tdate = QDateTime(QDate(2026, 12, 17), QTime(10, 30));
    b.cmbpre = QStringLiteral("Mr.");
    b.tname = QStringLiteral("Ravi Kumar");
    b.tpatname = b.tname;
    b.tage = QStringLiteral("40");
    b.taddr1 = QStringLiteral("12 Hill Road");
    // Two lines of 150.00 and 90.00, 240 together, and an empty row after them. The rows must be
    // in place before updtamt is given the bill.
    b.rows = {line("CBC", "Blood Count", "150.00"), line("ESR", "Sedimentation", "90.00"), OpdRow()};
    updtamt(b);
    return b;
}

// Only the host, the port and the TLS mode are replaced; the database and the login stay those of
// the given string.
QString proxiedString(const QString& connectString, int proxyPort)
{
    ConnectionString cs = ConnectionString::parse(connectString);
    cs.set(QStringLiteral("Host"), QStringLiteral("127.0.0.1"));
    cs.set(QStringLiteral("Port"), QString::number(proxyPort));
    cs.set(QStringLiteral("sslmode"), QStringLiteral("disable"));
    return cs.toString();
}

std::unique_ptr<frmNewpay> openPaymentWindow()
{
    // Made and loaded by the opener, as the clerk's windows are (what the outcome journal's
    // settlement found meanwhile is told as it opens).
    std::unique_ptr<frmNewpay> form(static_cast<frmNewpay*>(makeLoadedForm(QStringLiteral("frmNewpay"))));
    if (!form) {
        // ADD_FAILURE records the failure and goes on, since the ASSERT macros cannot be used in a
        // function that returns a value; the caller gets a null pointer.
        ADD_FAILURE() << "the payment window did not open";
        return form;
    }
    form->show();
    form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    return form;
}

void typeInto(QWidget* box, const QString& text)
{
    box->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

int portOf(const QString& connectString)
{
    return ConnectionString::parse(connectString).value({"Port"}).toInt();
}

int rowsOn(Connection& c, const char* table)
{
    // The table name is put into the text because a name cannot be bound as a parameter.
    return c.select(SqlFragment(QStringLiteral("SELECT count(*) FROM %1").arg(QString::fromLatin1(table))))
        .value(0)
        .toInt();
}

void ProxiedTest::SetUp()
{
    // The skip returns from this function only, so a derived SetUp has to ask IsSkipped() before
    // it goes on.
    if (!testingOnPostgres())
        GTEST_SKIP() << "a network and its server: PostgreSQL only";
    DbTest::SetUp();
    kept_ = sessionDefaults();
    sessionDefaults().reopenIntervalMs = 0;
    writeSaveFixture();
    direct_ = openSecondConnection();
    // The connect string must still name the real server here. It is replaced only at the end, or
    // the proxy would be pointed at its own port.
    proxy_ = std::make_unique<PgProxy>(portOf(app().connectString));
    const QString proxied = proxiedString(app().connectString, proxy_->port());
    dbConnection().open(proxied, QStringLiteral("POSTGRES"));
    app().connectString = proxied;
}

void ProxiedTest::TearDown()
{
    // GoogleTest calls TearDown after a skipped SetUp too, when there is no proxy or kept setting
    // to undo.
    if (!testingOnPostgres())
        return;
    sessionDefaults() = kept_;
    dbConnection().close();
    proxy_.reset();
    direct_.reset();
    DbTest::TearDown();
}

void ProxiedTest::freshSession()
{
    // The cut ends the session, and the release lets the next connection through.
    proxy_->cutNow(PgProxy::Cut::ServerAway);
    proxy_->release();
    // The next statement finds the session gone and opens a new one.
    dbConnection().select(SqlFragment(QStringLiteral("SELECT 1")));
    ASSERT_FALSE(dbConnection().sessionLost());
}

}  // namespace vitalora::test
