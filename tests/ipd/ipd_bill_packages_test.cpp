// Packages on the IPD bill: the admission package line, the rebuild of the package lines and of
// the room marks from the package list (the admission package line kept), the end-date rule, the
// lock on removing a stored package, and the package dialog keeping a stored period.

#include "ipd_test_data.h"
#include "support/test_database.h"

#include "data/app_state.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "ipd/bill/ipd_bill_packages.h"
#include "ipd/bill/package_form.h"
#include "ipd/bill/room_charges.h"

#include <QDateEdit>
#include <QLineEdit>

namespace vitalora::test {
namespace {

// Exercises the package rules on an IpdBill held in memory, with package and service masters in
// the test database. The bill has three grids that work together: the package list is the source,
// and a rebuild derives from it the package lines among the services and the package marks on the
// room stays. The admission package is a separate service line marked "Y", which the rebuild must
// not touch. The last test runs the package dialog, which applies the same free days to its end
// date.
QDate day(int d)
{
    return QDate(2026, 3, d);
}

class IpdBillPackagesTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        app().currentUser = QStringLiteral("DESK1");
        prepareIpdMasters();
        // Each code goes into two tables: PACKMAST supplies the free days (3 and 5), and SERVICE
        // supplies the rate that becomes the amount of the bill line.
        for (const auto& [code, name, days, rate] :
             {std::tuple{"PK1", "Knee package", 3.0, 20000}, {"PK2", "Cardiac package", 5.0, 50000}}) {
            executeQuery(SqlFragment(QStringLiteral("insert into PACKMAST (code, name, freedays) values (?, ?, ?)"),
                                     {QString::fromLatin1(code), QString::fromLatin1(name), days}));
            executeQuery(SqlFragment(QStringLiteral("insert into SERVICE (code, name, rate) values (?, ?, ?)"),
                                     {QString::fromLatin1(code), QString::fromLatin1(name), rate}));
        }
        bill.Text1 = QStringLiteral("IP00001");
        bill.tpackdatefrom = QDateTime(day(2), QTime(9, 30));
    }

    // Writes a room stay from 09:00 on the first day to 20:00 on the last. An invalid end date
    // leaves Vacant empty, which stands for a room still occupied.
    void stay(int row, const char* room, const QDate& from, const QDate& to)
    {
        bill.rooms.setCell(row, room_col::RoomNo, QString::fromLatin1(room));
        bill.rooms.setCell(row, room_col::Date, stayMoment(from.startOfDay().addSecs(9 * 3600)));
        bill.rooms.setCell(row, room_col::Vacant, to.isValid() ? stayMoment(to.startOfDay().addSecs(20 * 3600)) : QString());
    }

    // Writes a line of the package list with whole days; oldEntry "Y" marks the package as already
    // stored, which the removal lock looks at.
    void package(int row, const char* code, const QDate& from, const QDate& to, const char* oldEntry = "")
    {
        bill.packages.setCell(row, package_col::Package, QString::fromLatin1(code));
        bill.packages.setCell(row, package_col::DateFrom, gridDay(from.startOfDay()));
        bill.packages.setCell(row, package_col::DateTo, gridDay(to.startOfDay()));
        bill.packages.setCell(row, package_col::OldEntry, QString::fromLatin1(oldEntry));
    }

    IpdBill bill;
};

TEST_F(IpdBillPackagesTest, TheAdmissionPackageIsOneLineReplacedInPlaceAndTakenOffWhenBlank)
{
    // Occupies row 0, so the package line has to go to the next free row, row 1.
    bill.services.setCell(0, service_col::Service, QStringLiteral("NUR"));
    addpackage(bill, QStringLiteral("PK1"));
    EXPECT_EQ(bill.services.cell(1, service_col::Service), u"PK1");
    EXPECT_EQ(bill.services.cell(1, service_col::Package), u"Y");
    EXPECT_EQ(toNumber(bill.services.cell(1, service_col::Amount)), 20000);
    EXPECT_EQ(bill.services.cell(1, service_col::Name), u"Knee package");

    bill.services.setCell(1, service_col::Discount, QStringLiteral("10"));
    // Moves the admission date first, so that the unchanged date on the line proves that "pk1" was
    // taken as the same package despite its case.
    bill.tpackdatefrom = QDateTime(day(5), QTime(8, 0));
    addpackage(bill, QStringLiteral("pk1")); // the same package: nothing changes, not even its date
    EXPECT_EQ(bill.services.cell(1, service_col::Date), u"02/Mar/2026 09:30");
    addpackage(bill, QStringLiteral("PK2"));
    EXPECT_EQ(bill.services.cell(1, service_col::Service), u"PK2");
    // The replacement works within the existing line: the discount typed for PK1 stays when PK2
    // takes over.
    EXPECT_EQ(bill.services.cell(1, service_col::Discount), u"10");
    addpackage(bill, QString());
    EXPECT_TRUE(bill.services.cell(1, service_col::Service).isEmpty());
    EXPECT_TRUE(bill.services.cell(1, service_col::Package).isEmpty());
}

TEST_F(IpdBillPackagesTest, ARebuildRenewsPackageLinesAndRoomMarksAndKeepsTheAdmissionPackage)
{
    addpackage(bill, QStringLiteral("PK1"));                                    // row 0, "Y"
    bill.services.setCell(1, service_col::Service, QStringLiteral("PK2"));      // an old package-list line
    bill.services.setCell(1, service_col::Package, QStringLiteral("PK2"));
    bill.services.setCell(2, service_col::Service, QStringLiteral("NUR"));
    // The stays touch: one ends on the 12th and the next begins that day, and likewise on the
    // 14th. The last has no end.
    stay(0, "R101", day(10), day(12));
    stay(1, "R102", day(12), day(14));
    stay(2, "R101", day(14), QDate());
    package(0, "PK2", day(12), day(20));
    package(1, "PK1", day(1), day(30));
    // Row 0 stays because its mark is "Y"; row 1 goes because its mark is a package code; NUR in
    // row 2 has no mark and stays. The new lines follow in list order.
    loadpackagesinroom(bill);

    EXPECT_EQ(bill.services.cell(0, service_col::Package), u"Y");
    EXPECT_TRUE(bill.services.cell(1, service_col::Service).isEmpty()); // cleared where it stood
    // The new lines go below the last used row, not into the gap left in row 1.
    EXPECT_EQ(bill.services.cell(3, service_col::Service), u"PK2");
    EXPECT_EQ(bill.services.cell(3, service_col::Package), u"PK2");
    EXPECT_EQ(bill.services.cell(3, service_col::Date), u"12/Mar/2026 00:00");
    // PK1 now stands on the bill twice, as admission package in row 0 and as list package here;
    // the rebuild does not merge them.
    EXPECT_EQ(bill.services.cell(4, service_col::Service), u"PK1");

    // The stay sharing the 12th with PK2 is PK2's (listed first); every stay is marked by one.
    EXPECT_EQ(bill.rooms.cell(0, room_col::Package), u"PK2");
    EXPECT_EQ(bill.rooms.cell(1, room_col::Package), u"PK2");
    EXPECT_EQ(bill.rooms.cell(2, room_col::Package), u"PK2");
    // A marked stay carries the end of its package, not the end of the stay.
    EXPECT_EQ(toDateValue(bill.rooms.cell(0, room_col::PackEnd)).date(), day(20));

    package(0, "PK2", day(13), day(20));
    package(1, "PK1", day(25), day(30));
    // The second run must also take away marks set by the first. The open stay from the 14th meets
    // both PK2 (13th to 20th) and PK1 (25th to 30th), and the one listed first wins.
    loadpackagesinroom(bill);
    EXPECT_TRUE(bill.rooms.cell(0, room_col::Package).isEmpty()); // 10th–12th shares no day with 13th–20th
    EXPECT_EQ(bill.rooms.cell(1, room_col::Package), u"PK2");
    EXPECT_EQ(bill.rooms.cell(2, room_col::Package), u"PK2");
}

TEST_F(IpdBillPackagesTest, EndDatesAndTheLockOnRemovingAStoredPackage)
{
    const QDateTime start(day(1), QTime(9, 0));
    // Halves round to the even number: 2.5 days count as 2 and end on the 3rd, while 3.5 count as
    // 4 and end on the 5th. The time of day is kept.
    for (const auto& [days, end] : {std::pair{0.0, day(1)}, {2.5, day(3)}, {3.5, day(5)}, {3.0, day(4)}})
        EXPECT_EQ(packageEndDate(start, days), QDateTime(end, QTime(9, 0))) << days;

    package(0, "PK1", day(1), day(4), "Y");
    EXPECT_EQ(removePackageRefusal(bill, false), u"Sorry the package is locked. Please unlock records ");
    EXPECT_TRUE(removePackageRefusal(bill, true).isEmpty());
    // The removal itself does not ask about the lock, so a caller has to check
    // removePackageRefusal first. It returns false once the list is empty.
    EXPECT_TRUE(removeLastPackage(bill));
    EXPECT_TRUE(bill.packages.cell(0, package_col::Package).isEmpty());
    EXPECT_FALSE(removeLastPackage(bill));
}

TEST_F(IpdBillPackagesTest, TheDialogKeepsAStoredPeriodUntilAnotherPackageIsChosen)
{
    formPAckage dialog;
    dialog.newpack = false;
    dialog.packcode = QStringLiteral("PK1");
    dialog.datefrom = day(2);
    dialog.dateto = day(6);
    dialog.loadoldpack();
    // Validating the code that was loaded must not work out the dates again: PK1 from the 2nd
    // would end on the 5th, but the stored end is the 6th.
    dialog.tpackcode_Validate();
    EXPECT_EQ(dialog.tdatefrom->date(), day(2));
    EXPECT_EQ(dialog.tdateto->date(), day(6));
    // Leaving the start date does work out the end again, even though the date was not changed,
    // and so replaces the stored 6th.
    dialog.tdatefrom_LostFocus();
    EXPECT_EQ(dialog.tdateto->date(), day(5)); // three free days after the 2nd

    dialog.tpackcode->setText(QStringLiteral("PK2"));
    dialog.tpackcode_Validate();
    const QDate today = serverDate().date();
    // Another package drops the old period completely: it starts on the server's date and runs for
    // PK2's five free days.
    EXPECT_EQ(dialog.tdatefrom->date(), today);
    EXPECT_EQ(dialog.tdateto->date(), today.addDays(5));
}

} // namespace
} // namespace vitalora::test
