// The vacant rooms and the room status sheet: only rooms of a known type, vacant ones marked "V";
// the sheet's four lines; the windows' "No record found", and the vacant list handed to the report
// viewer (named when it is not there).

#include "ipd_test_data.h"

#include "data/queries.h"
#include "ipd/admission/room_status.h"
#include "ipd/admission/room_status_form.h"
#include "printing/report_window.h"
#include "printing/report_window_pages.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

namespace vitalora::test {
namespace {

// Follows room data from ROOMMAST and the saved admissions through the queries and text sheets to
// the windows that print them. SetUp leaves R101 as the one vacant room of a known type, and the
// tests rely on that. The window tests install the report window hook, load or search, and then
// look for the result among the application's top-level widgets. Expected messages are announced
// before the call that raises them.
class RoomStatusTest : public IpdTest {
protected:
    static void run(const char* sql) { executeQuery(SqlFragment(QString::fromLatin1(sql))); }

    void SetUp() override
    {
        IpdTest::SetUp();
        // Each row fails one condition: R900 is vacant but its type ZZ is unknown, R901 has a
        // known type but an empty status, and R102 is occupied.
        run("insert into ROOMMAST (code, name, rtype, status) values ('R900', 'No type', 'ZZ', 'V')");
        run("insert into ROOMMAST (code, name, rtype, status) values ('R901', 'Blank', 'GW', '')");
        run("update ROOMMAST set status = 'O' where code = 'R102'");
    }
};

TEST_F(RoomStatusTest, OnlyVacantRoomsOfAKnownTypeAreListed)
{
    QStringList codes;
    for (Recordset rs = vacantRooms(); !rs.eof(); rs.moveNext())
        codes.append(rs.value(QStringLiteral("rcode")).toString().trimmed() + u'/' +
                     rs.value(QStringLiteral("trname")).toString().trimmed());
    EXPECT_EQ(codes, QStringList{"R101/General ward"});
}

TEST_F(RoomStatusTest, TheSheetShowsTheRoomAndItsStatus)
{
    const QStringList sheet = roomStatusSheet(QStringLiteral("R101"));
    ASSERT_EQ(sheet.size(), 4);
    EXPECT_EQ(sheet[0].trimmed(), u"Room Information");
    // The title is compared trimmed, so its padding is checked by the full width alone.
    EXPECT_EQ(sheet[0].size(), 79);
    EXPECT_EQ(sheet[1], QString(72, u'-'));
    // The columns are 10, 30, 15 and 15 characters wide, 70 in all, and the trailing blanks count
    // in the comparison.
    EXPECT_EQ(sheet[2], u"Room No.  Name                          Room Type      Room Status    ");
    EXPECT_EQ(sheet[3], u"R101      Bed R101                      General ward   V              ");
    EXPECT_TRUE(roomStatusSheet(QStringLiteral("R900")).isEmpty()) << "a room of no known type";
    EXPECT_TRUE(roomStatusSheet(QString()).isEmpty());
}

TEST_F(RoomStatusTest, TheWindowsPrintTheSheetOrSayNothingWasFound)
{
    ReportWindow::install();
    // The hook is global; the guard clears it even when a failed ASSERT leaves the test early, so
    // it can't reach into later tests.
    const auto uninstall = qScopeGuard([] { repwin::showWindow = nullptr; });
    rstatus form;
    form.show();
    form.rid->setText(QStringLiteral("R101"));
    form.loaddata();
    ReportWindow* shown = nullptr;
    // The form keeps no handle on the report window that the test could use, so it is found by
    // type and visibility.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<ReportWindow*>(w); window && window->isVisible())
            shown = window;
    ASSERT_TRUE(shown) << "the sheet goes to the report window";
    shown->close();

    ui().expectMessage(QStringLiteral("No record found"));
    form.rid->setText(QStringLiteral("NONE"));
    form.loaddata();

    vacant list;
    ui().expectMessage(QStringLiteral("report viewer (testform)"));
    list.loaddata();
}

TEST_F(RoomStatusTest, APatientsRoomStaysInsideThePeriodAreListed)
{
    IpdAdmission first = newAdmission(QStringLiteral("Ravi Kumar"), QStringLiteral("R101"));
    ASSERT_TRUE(saveipd(first).saved);
    IpdAdmission second = newAdmission(QStringLiteral("Meena Das"), QStringLiteral("R102"));
    // SetUp marked R102 as occupied, yet this admission is expected to save.
    ASSERT_TRUE(saveipd(second).saved);
    const QDate day(2026, 3, 2);

    // From and To are the same day, so both ends of the period count as inside it.
    Recordset one = patientStays(first.tpcode, day, day);
    const QStringList sheet = patientStaySheet(one);
    ASSERT_EQ(sheet.size(), 12);
    EXPECT_EQ(sheet[2], QStringLiteral("Patient No.         ") + first.tpatno.trimmed().leftJustified(40));
    EXPECT_EQ(sheet[3].trimmed(), u"Name                Ravi Kumar");
    EXPECT_EQ(sheet[6].trimmed(), u"Date Of Addimmision 02/Mar/2026");
    EXPECT_EQ(sheet[10].trimmed(), u"R101");

    Recordset everyone = patientStays(QString(), day, day);
    EXPECT_EQ(everyone.recordCount(), 2) << "an empty code lists every patient";

    // The stay now ends on 10 March, after the period of 2 to 5 March asked for below, so it drops
    // out although it starts inside.
    executeQuery(SqlFragment(QStringLiteral("update BILLTR set todate = ? where patno = ?"),
                             {QDateTime(QDate(2026, 3, 10), QTime(8, 0)), first.tpatno.trimmed()}));
    EXPECT_TRUE(patientStays(first.tpcode, day, day.addDays(3)).eof()) << "a stay still open at the To date";

    ReportWindow::install();
    const auto uninstall = qScopeGuard([] { repwin::showWindow = nullptr; });
    psearch form;
    form.show();
    form.fdate->setDate(day);
    // A period from 2 March back to 1 March must be refused with the message; the same window is
    // then corrected and searched again.
    form.ToDate->setDate(day.addDays(-1));
    ui().expectMessage(QStringLiteral("The value in the From field cannot be bigger than the value in the To field"));
    form.search->click();
    // The first patient's stay now ends later, so the second patient's is the one left to fill the
    // report for 2 March.
    form.ToDate->setDate(day);
    form.search->click();
    bool shown = false;
    // topLevelWidgets returns its own list, so closing a window inside the loop doesn't disturb
    // the iteration.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<ReportWindow*>(w); window && window->isVisible()) {
            shown = true;
            window->close();
        }
    EXPECT_TRUE(shown);
    EXPECT_TRUE(form.isVisible()) << "the search window stays for the next search";
}

} // namespace
} // namespace vitalora::test
