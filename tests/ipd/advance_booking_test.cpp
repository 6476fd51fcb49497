// Advance booking: a ward clerk books an advance for a new patient through the window (patient,
// booking "A" and payment "AD" read back), an existing patient found by code and brought up to
// date, the checks before a save, and a payment write that fails leaving no patient, booking or
// payment behind.

#include "../core/refusing_trigger.h"
#include "ipd_test_data.h"
#include "support/child_process.h"

#include "data/error.h"
#include "data/queries.h"
#include "ipd/admission/advance_booking_form.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTextStream>

namespace vitalora::test {
namespace {

// Books advances through the window and through saveAdvanceBooking, then reads the PATIENT, BILLS
// and PAYMENT rows back. The fixture seeds the booking and receipt series in COUNTER, and the
// window draws from them as the clerk moves through the fields, so fillIn has to give the fields
// focus in order. A test either clicks Command1 on the filled window or builds an AdvanceBooking
// by hand to reach cases the window would not produce. The last test runs the bookAdvances child
// in two processes against the same database and compares the numbers both printed.
class AdvanceBookingTest : public IpdTest {
protected:
    void SetUp() override
    {
        IpdTest::SetUp();
        // A series row holds the last number given out, not the next one. With AP0001 and AR00001
        // stored here, the first booking drawn is AP0002 and the first receipt AR00002, which are
        // the values the tests expect.
        for (const auto& [series, value] : {std::pair{"APT", "AP0001"}, {"ACR", "AR00001"}})
            executeQuery(SqlFragment(QStringLiteral("insert into COUNTER (NAME, VALUE) values (?, ?)"),
                                     {QString::fromLatin1(series), QString::fromLatin1(value)}));
    }

    static std::unique_ptr<frmadvancebook> open()
    {
        auto form = std::make_unique<frmadvancebook>();
        form->load();
        form->show();
        form->activateWindow();
        // Moving the focus has an effect only in an active window, and the number draws and
        // lookups depend on it. The helper returns a value, so it uses EXPECT: an ASSERT compiles
        // only in a function returning void.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }

    // Leaves a field the way a clerk does. setText alone does not count as finished editing in Qt;
    // the Return key is what sets off the field's lookup, such as the consultant's name for C1.
    static void leaveWith(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        field->setText(text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    // Reads one column of the row whose key column equals the value. The result is trimmed, so
    // padding in a stored text does not upset the comparisons.
    static QString stored(const char* table, const char* key, const QString& value, const char* column)
    {
        return lookupField(QString::fromLatin1(key), value, QString::fromLatin1(table), QString::fromLatin1(column))
            .trimmed();
    }

    static int rows(const char* table) { return int(countRows(QStringLiteral("*"), QString::fromLatin1(table))); }

    // The window filled for a new patient: every number drawn as its field is entered.
    void fillIn(frmadvancebook& form)
    {
        // These two focus moves do the drawing: the booking number first, then the patient code.
        // Setting the texts without them would leave both numbers undrawn.
        form.tpatno->setFocus();
        form.tpcode->setFocus();
        form.tpatname->setText(QStringLiteral("Asha Nair"));
        // Row 1 of the list is Female, which the first test finds stored as F.
        form.TSEX->setCurrentRow(1);
        leaveWith(form.trefby, QStringLiteral("C1"));
        leaveWith(form.tconsin, QStringLiteral("C1"));
        // Three days after the booking date, so the check that refuses an expected date before the
        // booking date passes.
        form.tadmission->setDate(form.tbdate->date().addDays(3));
        // Entering the receipt box draws the receipt number, before the amount is typed.
        form.trcptno->setFocus();
        form.tamt->setText(QStringLiteral("5000"));
    }
};

TEST_F(AdvanceBookingTest, AClerkBooksAnAdvanceForANewPatient)
{
    auto form = open();
    fillIn(*form);
    EXPECT_EQ(form->tpatno->text(), u"AP0002");
    EXPECT_FALSE(form->tpatno->isEnabled());
    EXPECT_EQ(form->tpcode->text(), u"P00001");
    EXPECT_EQ(form->trcptno->text(), u"AR00002");
    // The name is looked up when Return leaves the consultant field with C1; the test itself never
    // types it.
    EXPECT_EQ(form->labconsinch->text().trimmed(), u"Dr One");

    // The answer is scripted before the click, because the save shows its message while click() is
    // still running.
    ui().expectMessage(QStringLiteral("Record Saved"));
    form->Command1->click();
    EXPECT_FALSE(form->isVisible());
    // The window shows Female but the table holds the one letter F.
    EXPECT_EQ(stored("PATIENT", "code", QStringLiteral("P00001"), "sex"), u"F");
    EXPECT_EQ(stored("BILLS", "patno", QStringLiteral("AP0002"), "typ"), u"A");
    EXPECT_EQ(stored("BILLS", "patno", QStringLiteral("AP0002"), "pcode"), u"P00001");
    EXPECT_EQ(stored("PAYMENT", "rectno", QStringLiteral("AR00002"), "ptype"), u"AD");
    EXPECT_EQ(toNumber(stored("PAYMENT", "rectno", QStringLiteral("AR00002"), "amt")), 5000);
    EXPECT_EQ(stored("PAYMENT", "rectno", QStringLiteral("AR00002"), "patno"), u"AP0002");
    // No cheque date was entered, and the payment then stores 01/01/1900 in its place.
    EXPECT_EQ(toDateValue(stored("PAYMENT", "rectno", QStringLiteral("AR00002"), "chqdt")).date(), QDate(1900, 1, 1));
}

TEST_F(AdvanceBookingTest, AnExistingPatientIsFoundByCodeAndBroughtUpToDate)
{
    executeQuery(SqlFragment(QStringLiteral("insert into PATIENT (code, name, sex, age, city) values "
                                            "('P00500', 'Old Name', 'F', 40, 'Kochi')")));
    auto form = open();
    // Return after a typed code loads the patient on file into the other fields, in place of
    // drawing a new code.
    leaveWith(form->tpcode, QStringLiteral("P00500"));
    EXPECT_EQ(form->tpatname->text().trimmed(), u"Old Name");
    EXPECT_EQ(form->TSEX->currentItem()->text(), u"Female");
    EXPECT_EQ(form->taddr3->text().trimmed(), u"Kochi");

    form->tpatname->setText(QStringLiteral("New Name"));
    // The booking is built by hand and not clicked through, so tpatno stays empty and the save has
    // to draw a number of its own.
    AdvanceBooking b;
    b.tpcode = form->tpcode->text();
    // Naming the same code here and in tpcode is what allows the save to rewrite this patient. The
    // next test leaves this field empty for a code on file and is refused.
    b.loadedPatient = QStringLiteral("P00500"); // as the lookup above loaded it
    b.tpatname = form->tpatname->text();
    b.TSEX = QStringLiteral("Female");
    b.trefby = b.tconsin = QStringLiteral("C1");
    b.tbdate = b.tadmission = QDate(2026, 3, 2);
    const SupportMoneyWrites::Suspended programOnly;   // the booking opens the money door itself
    saveAdvanceBooking(b);
    EXPECT_EQ(stored("PATIENT", "code", QStringLiteral("P00500"), "name"), u"New Name");
    // Still one row: the patient was updated in place, not inserted a second time.
    EXPECT_EQ(rows("PATIENT"), 1);
    EXPECT_EQ(form->tpatno->text(), u"AP0002") << "drawn as the window opened";
    // The save writes the number back into the booking it was given. The counter went from AP0001
    // to AP0002 for the window and to AP0003 for this save.
    EXPECT_EQ(b.tpatno, u"AP0003") << "a number the window did not draw is drawn by the save";
}

TEST_F(AdvanceBookingTest, ADrawnCodeSkipsPatientsOnFileAndNoPatientTheBookingDidNotLoadIsRewritten)
{
    // P00001 is the first code the series would give. With a patient already holding it, the draw
    // must move on to P00002.
    executeQuery(SqlFragment(
        QStringLiteral("insert into PATIENT (code, name, sex) values ('P00001', 'Existing Person', 'M')")));
    auto form = open();
    fillIn(*form);
    EXPECT_EQ(form->tpcode->text(), u"P00002");
    ui().expectMessage(QStringLiteral("Record Saved"));
    form->Command1->click();
    EXPECT_EQ(stored("PATIENT", "code", QStringLiteral("P00001"), "name"), u"Existing Person");
    EXPECT_EQ(stored("PATIENT", "code", QStringLiteral("P00002"), "name"), u"Asha Nair");

    // A code on file that no lookup loaded: refused before the save and by it, nothing written.
    AdvanceBooking b;
    b.tpcode = QStringLiteral("P00001");
    b.tpatname = QStringLiteral("New Person");
    b.TSEX = QStringLiteral("Male");
    b.trefby = b.tconsin = QStringLiteral("C1");
    b.tbdate = b.tadmission = QDate(2026, 3, 2);
    // loadedPatient is left empty, so a code that belongs to someone on file counts as a clash and
    // not as an update.
    const auto refusal = bookingRefusal(b);
    ASSERT_TRUE(refusal);
    EXPECT_TRUE(refusal->message.startsWith(u"Patient code P00001 belongs to Existing Person."))
        << refusal->message.toStdString();
    EXPECT_EQ(refusal->field, u"tpcode");
    // The booking saved above is already in BILLS, so the count is taken now and compared
    // afterwards, not expected to be zero.
    const int bookings = rows("BILLS");
    // The save repeats the check itself and throws, so a caller that did not ask bookingRefusal
    // first still cannot overwrite the patient.
    EXPECT_THROW(saveAdvanceBooking(b), Error);
    EXPECT_EQ(stored("PATIENT", "code", QStringLiteral("P00001"), "name"), u"Existing Person");
    EXPECT_EQ(rows("BILLS"), bookings);
}

TEST_F(AdvanceBookingTest, TheChecksRefuseInTheirOrder)
{
    // A booking that passes. Each case below copies it and spoils one field, so the refusal it
    // gets can come from that field alone.
    AdvanceBooking full;
    full.tpcode = QStringLiteral("P1");
    full.tpatname = QStringLiteral("Asha");
    full.TSEX = QStringLiteral("Male");
    full.trefby = full.tconsin = QStringLiteral("C1");
    full.tbdate = full.tadmission = QDate(2026, 3, 2);
    EXPECT_FALSE(bookingRefusal(full)) << "an expected date equal to the booking date passes";

    struct Case {
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*spoil)(AdvanceBooking&);
        const char* message;
        const char* field;
    };
    // The first case uses a single space, not an empty text: a blank patient code counts as
    // missing. The last sets the expected date one day before the booking date, next to the equal
    // dates accepted above.
    const Case cases[] = {
        {[](AdvanceBooking& b) { b.tpcode = QStringLiteral(" "); }, "Please Enter Patient Code", "tpcode"},
        {[](AdvanceBooking& b) { b.tpatname.clear(); }, "Please Enter Patient Name", "tpatname"},
        {[](AdvanceBooking& b) { b.TSEX.clear(); }, "Please Enter Sex", "TSEX"},
        {[](AdvanceBooking& b) { b.trefby.clear(); }, "Please Enter Refer By", "trefby"},
        {[](AdvanceBooking& b) { b.tconsin.clear(); }, "Please Enter Consultant Incharge", "tconsin"},
        {[](AdvanceBooking& b) { b.tadmission = b.tbdate.addDays(-1); },
         "Expected Admission Date is less than the Current Date", "tadmission"},
    };
    for (const Case& c : cases) {
        AdvanceBooking b = full;
        c.spoil(b);
        const auto refusal = bookingRefusal(b);
        // Stops the test here when there is no refusal, because the lines below read through the
        // optional.
        ASSERT_TRUE(refusal) << c.message;
        EXPECT_EQ(refusal->message, QString::fromLatin1(c.message));
        EXPECT_EQ(refusal->field, QString::fromLatin1(c.field));
    }
}

TEST_F(AdvanceBookingTest, AFailedPaymentLeavesNoPatientBookingOrPaymentAndKeepsTheWindow)
{
    // The database turns down the AD payment row, while the patient and the booking bill are
    // acceptable by themselves. Whatever was written for them has to go back with the payment.
    refuseRowsWhere(QStringLiteral("PAYMENT"), QStringLiteral("ptype"), QStringLiteral("AD"));
    auto form = open();
    fillIn(*form);
    ui().expectMessage(QStringLiteral("row refused"));
    form->Command1->click();
    // The window stays open with what was typed, so the clerk can try again without entering it
    // all once more.
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->tpatname->text(), u"Asha Nair");
    EXPECT_EQ(rows("PATIENT"), 0);
    EXPECT_EQ(rows("BILLS"), 0);
    EXPECT_EQ(rows("PAYMENT"), 0);
}

// Both child processes are given this count, so the totals expected at the end are 2 * 20 = 40.
constexpr int kBookingsEach = 20;

// One desk, run as its own process: it draws the three numbers, saves the booking and prints them
// on a line. The parent reads them by position (booking, receipt, patient), so the order printed
// here and the order read there must change together.
VITALORA_CHILD(bookAdvances)
{
    openParentTestDatabase();
    app().currentUser = QStringLiteral("DESK");
    QTextStream out(stdout);
    for (int i = 0; i < args.value(0).toInt(); ++i) {
        AdvanceBooking b;  // the numbers drawn as the window's fields are entered
        b.tpatno = drawBookingNumber("APT");
        b.tpcode = drawBookingNumber("PAT");
        b.trcptno = drawBookingNumber("ACR");
        b.tpatname = QStringLiteral("Child %1").arg(i);
        b.TSEX = QStringLiteral("Male");
        b.trefby = b.tconsin = QStringLiteral("C1");
        b.tbdate = b.tadmission = serverDate().date();  // a clerk books on the day
        b.tamt = QStringLiteral("1000");
        saveAdvanceBooking(b);
        out << "numbers:" << b.tpatno << ' ' << b.trcptno << ' ' << b.tpcode << '\n';
    }
    out.flush();
    return 0;
}

TEST_F(AdvanceBookingTest, TwoDesksBookingAtOnceGetDistinctNumbers)
{
    // A child starts when it is constructed. Both are made before either is waited for, so that
    // their bookings overlap; waiting for the first before making the second would run them one
    // after the other.
    Child first(QStringLiteral("bookAdvances"), {QString::number(kBookingsEach)});
    Child second(QStringLiteral("bookAdvances"), {QString::number(kBookingsEach)});
    QSet<QString> bookings, receipts, patients;
    for (Child* child : {&first, &second}) {
        const ChildResult result = child->wait(120000);
        ASSERT_EQ(result.exitCode, 0) << result.output.constData();
        for (const QByteArray& line : result.output.split('\n')) {
            // A child may print other lines too; the prefix marks those that carry numbers, and
            // mid(8) cuts off its eight characters.
            if (!line.startsWith("numbers:"))
                continue;
            const QStringList numbers = QString::fromUtf8(line.mid(8)).split(u' ');
            bookings.insert(numbers.value(0));
            receipts.insert(numbers.value(1));
            patients.insert(numbers.value(2));
        }
    }
    // A set keeps equal numbers once, so a single number given to both desks would leave 39 here
    // and not 40.
    EXPECT_EQ(bookings.size(), 2 * kBookingsEach);
    EXPECT_EQ(receipts.size(), 2 * kBookingsEach);
    EXPECT_EQ(patients.size(), 2 * kBookingsEach);
    // The tables are counted as well, to show that the printed numbers belong to bookings and
    // payments that were stored.
    EXPECT_EQ(rows("BILLS"), 2 * kBookingsEach);
    EXPECT_EQ(rows("PAYMENT"), 2 * kBookingsEach);
}

} // namespace
} // namespace vitalora::test
