// The vacant rooms and the room status sheet: only rooms of a known type, vacant ones marked "V";
// the sheet's four lines; the windows' "No record found", and the vacant list handed to the report
// viewer (named when it is not there).

#include "ipd_test_data.h"

#include "data/queries.h"
#include "ipd/room_status.h"
#include "ipd/room_status_form.h"
#include "printing/report_window.h"
#include "printing/report_window_pages.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

namespace vitalora::test {
namespace {

class RoomStatusTest : public IpdTest {
protected:
    static void run(const char* sql) { executeQuery(SqlFragment(QString::fromLatin1(sql))); }

    void SetUp() override
    {
        IpdTest::SetUp();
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
    EXPECT_EQ(sheet[0].size(), 79);
    EXPECT_EQ(sheet[1], QString(72, u'-'));
    EXPECT_EQ(sheet[2], u"Room No.  Name                          Room Type      Room Status    ");
    EXPECT_EQ(sheet[3], u"R101      Bed R101                      General ward   V              ");
    EXPECT_TRUE(roomStatusSheet(QStringLiteral("R900")).isEmpty()) << "a room of no known type";
    EXPECT_TRUE(roomStatusSheet(QString()).isEmpty());
}

TEST_F(RoomStatusTest, TheWindowsPrintTheSheetOrSayNothingWasFound)
{
    ReportWindow::install();
    const auto uninstall = qScopeGuard([] { repwin::showWindow = nullptr; });
    rstatus form;
    form.show();
    form.rid->setText(QStringLiteral("R101"));
    form.loaddata();
    ReportWindow* shown = nullptr;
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

} // namespace
} // namespace vitalora::test
