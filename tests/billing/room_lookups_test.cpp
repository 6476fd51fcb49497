// The room and admitted-patient lookups: the current room, vacant rooms (with and without the
// category first) and the admitted-patient pick, with the search lists scripted.

#include "support/test_database.h"

#include "billing/room_lookups.h"
#include "billing/room_pickers.h"
#include "data/app_state.h"
#include "data/queries.h"
#include "ui/search_list_form.h"

#include <QTableView>
#include <QTest>

namespace vitalora::test {
namespace {

// The day the vacancy questions are asked for. The stays in the tests are placed around 10 May
// 2024, and the hour of 09:00 lets a case end earlier or begin later on the same day.
const QDateTime kOnDate(QDate(2024, 5, 10), QTime(9, 0));

// Each test starts from the same small hospital and scripts the search lists it expects before
// calling the lookup. The scripts are used up in the order in which they were queued, so they must
// follow the order in which the lookup opens its lists.
class RoomLookupsTest : public DbTest {
protected:
    void SetUp() override
    {
        // The base class has to prepare the database before the inserts below can run.
        DbTest::SetUp();
        executeQuery(SqlFragment(QStringLiteral("INSERT INTO RTYPE (code, name) VALUES ('GEN', 'General Ward'), "
                                                "('DLX', 'Deluxe'), ('ICU', 'Intensive Care')")));
        // Each room is written twice, as a service and in the room master. GEN has two rooms, DLX
        // only one and ICU none, so a single stay in R201 is enough to leave Deluxe without a
        // vacant room.
        for (const auto& [code, type] : {std::pair{"R101", "GEN"}, {"R102", "GEN"}, {"R201", "DLX"}}) {
            executeQuery(SqlFragment(QStringLiteral("INSERT INTO SERVICE (code, name, type) VALUES (?, ?, '4')"),
                                     {QString::fromLatin1(code), QStringLiteral("Room ") + QString::fromLatin1(code)}));
            executeQuery(SqlFragment(QStringLiteral("INSERT INTO ROOMMAST (code, name, rate, rtype) VALUES (?, ?, 500, ?)"),
                                     {QString::fromLatin1(code), QStringLiteral("Room ") + QString::fromLatin1(code),
                                      QString::fromLatin1(type)}));
        }
        executeQuery(SqlFragment(QStringLiteral("INSERT INTO PATIENT (code, Name, age, Sex) VALUES "
                                                "('P1', 'Asha Menon', 34, 'F'), ('P2', 'Ravi Kumar', 61, 'M')")));
        executeQuery(SqlFragment(QStringLiteral("INSERT INTO PANEL (code, Name) VALUES ('PN1', 'Star Health')")));
        executeQuery(SqlFragment(QStringLiteral("INSERT INTO CONSMAST (code, Name) VALUES ('C1', 'Dr Iyer')")));
        // Two admissions are open and the third is discharged. I0002 and I0003 belong to the same
        // patient, so only the number tells which of the two was picked.
        admit(QStringLiteral("I0001"), QStringLiteral("P1"), QStringLiteral("N"));
        admit(QStringLiteral("I0002"), QStringLiteral("P2"), QStringLiteral("N"));
        admit(QStringLiteral("I0003"), QStringLiteral("P2"), QStringLiteral("Y"));
    }

    // The admission time is the same for each registration, 1 May 2024 11:30, and is read back by
    // the test of the open admission.
    static void admit(const QString& patno, const QString& pcode, const QString& discharge)
    {
        executeQuery(SqlFragment(QStringLiteral("INSERT INTO BILLS (Patno, typ, Pcode, Panel, consinch, discharge, admission) "
                                                "VALUES (?, 'I', ?, 'PN1', 'C1', ?, ?)"),
                                 {patno, pcode, discharge, QDateTime(QDate(2024, 5, 1), QTime(11, 30))}));
    }
    // A room line; a stay still open when to is not given.
    static void stay(const QString& patno, const QString& sno, const QString& room, const QDateTime& from,
                     const QDateTime& to = {}, const QString& closedMark = QString())
    {
        // The room goes into both icode and power, which makes the line a room line. The closed
        // mark is used only when an end is given; an open stay gets 'N' whatever was passed.
        executeQuery(SqlFragment(QStringLiteral("INSERT INTO BILLTR (Patno, sno, icode, power, qty, fromdate, todate, adate) "
                                                "VALUES (?, ?, ?, ?, 1, ?, ?, ?)"),
                                 {patno, sno, room, room, from, to.isValid() ? QVariant(to) : QVariant(QMetaType::fromType<QDateTime>()),
                                  to.isValid() ? QVariant(closedMark) : QVariant(QStringLiteral("N"))}));
    }
    // Meant for the first setting of a code in a test. Where a test changes a code it has already
    // set, it writes to the cached item instead.
    static void setSetting(const QString& code, const QString& value)
    {
        app().tuningCache.add(syprop{code, code, value}, code);
    }
    // Scripts the next search list: notes its caption and codes, types the keys and takes the row.
    void pickInList(const QString& keys, QString* caption = nullptr, QStringList* codes = nullptr,
                    const QString& keyColumn = QStringLiteral("code"))
    {
        // The script runs later, inside the lookup, so the arguments are captured by copy. The
        // caption and codes are copied as pointers only: the strings they point to must live until
        // the lookup returns.
        modal().expectForm(QStringLiteral("lISTfORM"), [=](QWidget* form) {
            auto* list = static_cast<lISTfORM*>(form);
            if (caption)
                *caption = list->windowTitle();
            // Reading the codes walks the list's own recordset to its end. It is put back on the
            // first row so that the typed keys start their search from the top.
            if (codes) {
                codes->clear();
                for (list->rs1->moveFirst(); !list->rs1->eof(); list->rs1->moveNext())
                    codes->append(list->rs1->value(keyColumn).toString());
                list->rs1->moveFirst();
            }
            // The keys move to the row that begins with them and Return takes it. With no keys,
            // Return takes the first row.
            QTest::keyClicks(list->grid(), keys);
            QTest::keyClick(list->grid(), Qt::Key_Return);
        });
    }
    // Scripts the next search list: the user moves to a row and leaves with Escape.
    void escapeList()
    {
        // Moving down first puts the user on a row, which shows that a highlighted row is not
        // taken when the list is left with Escape.
        modal().expectForm(QStringLiteral("lISTfORM"), [](QWidget* form) {
            auto* list = static_cast<lISTfORM*>(form);
            QTest::keyClick(list->grid(), Qt::Key_Down);
            QTest::keyClick(list->grid(), Qt::Key_Escape);
        });
    }
};

TEST_F(RoomLookupsTest, TheCurrentRoomIsTheNewestRoomLine)
{
    // The older stay is closed at the moment the newer one opens, as in a transfer, so the answer
    // must be R201 and not R101.
    stay(QStringLiteral("I0001"), QStringLiteral("1"), QStringLiteral("R101"), QDateTime(QDate(2024, 5, 1), QTime(11, 30)),
         QDateTime(QDate(2024, 5, 3), QTime(10, 0)), QStringLiteral(" "));
    stay(QStringLiteral("I0001"), QStringLiteral("2"), QStringLiteral("R201"), QDateTime(QDate(2024, 5, 3), QTime(10, 0)));
    // A service line is no room line, however new.
    executeQuery(SqlFragment(QStringLiteral("INSERT INTO BILLTR (Patno, sno, icode, power, qty, fromdate) "
                                            "VALUES ('I0001', '3', 'LAB1', 'R999', 1, ?)"),
                             {QDateTime(QDate(2024, 5, 4), QTime(8, 0))}));

    // Starts as null so that the check below can only pass if the lookup fills it in.
    Connection* connection = nullptr;
    // The trailing blank is part of the check: the number is found all the same.
    EXPECT_EQ(getCurrentRoom(QStringLiteral("I0001 "), connection), u"R201");
    EXPECT_EQ(connection, &dbConnection()) << "the program's connection is handed back";
    EXPECT_EQ(getCurrentRoom(QStringLiteral("I0002")), u"") << "no room line";
}

TEST_F(RoomLookupsTest, AClosedStayOccupiesTheRoomOnTheDaysItOverlaps)
{
    // Turns on the rule that only vacant rooms may be chosen.
    setSetting(QStringLiteral("syonlyvac"), QStringLiteral("Y"));
    // Occupancy goes by whole days, not by the hour asked for. A stay closed at 07:00 still holds
    // the room for a question put at 09:00, and one that begins at 18:00 holds it already; a stay
    // closed at 23:00 the day before, or begun at midnight of the next day, does not.
    struct Case {
        const char* what;
        QDateTime from;
        QDateTime to;
        const char* closedMark;
        bool occupied;
    };
    const QDate day = kOnDate.date();
    const Case cases[] = {
        {"open stay", QDateTime(day.addDays(-3), QTime(8, 0)), {}, "", true},
        {"closed the day before", QDateTime(day.addDays(-3), QTime(8, 0)), QDateTime(day.addDays(-1), QTime(23, 0)), " ", false},
        {"closed earlier that day", QDateTime(day.addDays(-3), QTime(8, 0)), QDateTime(day, QTime(7, 0)), "", true},
        {"begins later that day", QDateTime(day, QTime(18, 0)), QDateTime(day.addDays(2), QTime(9, 0)), " ", true},
        {"begins the next day", QDateTime(day.addDays(1), QTime(0, 0)), QDateTime(day.addDays(2), QTime(9, 0)), " ", false},
        {"closed mark null", QDateTime(day.addDays(-1), QTime(8, 0)), QDateTime(day.addDays(1), QTime(9, 0)), nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        executeQuery(SqlFragment(QStringLiteral("DELETE FROM BILLTR")));
        stay(QStringLiteral("I0002"), QStringLiteral("1"), QStringLiteral("R102"), c.from, c.to, QString::fromLatin1(c.closedMark));
        // A null mark is written by a statement of its own, so the column surely holds NULL and
        // not an empty text. Such a stay must still count as occupying.
        if (!c.closedMark)
            executeQuery(SqlFragment(QStringLiteral("UPDATE BILLTR SET adate = NULL")));
        // The question is put for I0001 while the stay belongs to I0002. A blank condition means
        // there is no occupied room to leave out.
        const SqlFragment condition = vacantRoomCondition(QStringLiteral("I0001"), kOnDate);
        EXPECT_EQ(!condition.isBlank(), c.occupied);
        // The registration's own stay never makes its room occupied.
        EXPECT_TRUE(vacantRoomCondition(QStringLiteral("I0002"), kOnDate).isBlank());
    }
}

TEST_F(RoomLookupsTest, AnOccupiedRoomOpensTheListWithoutIt)
{
    setSetting(QStringLiteral("syonlyvac"), QStringLiteral("Y"));
    // Switches the category list off, so each lookup in this test opens the room list at most.
    setSetting(QStringLiteral("syrmctsel"), QStringLiteral("N"));
    stay(QStringLiteral("I0002"), QStringLiteral("1"), QStringLiteral("R101"), QDateTime(QDate(2024, 5, 1), QTime(11, 30)));
    // Closed the day before: vacant again.
    stay(QStringLiteral("I0003"), QStringLiteral("1"), QStringLiteral("R102"), QDateTime(QDate(2024, 5, 2), QTime(9, 0)),
         QDateTime(QDate(2024, 5, 9), QTime(10, 0)), QStringLiteral(" "));

    // Neither this call nor the next has a list scripted: a room that may be kept is returned as
    // typed. R102 is free because its stay ended on 9 May, the day before.
    EXPECT_EQ(pickVacantRoom(QStringLiteral("R101"), QStringLiteral("I0002"), kOnDate), u"R101") << "its own occupant";
    EXPECT_EQ(pickVacantRoom(QStringLiteral("R102"), QStringLiteral("I0001"), kOnDate), u"R102");

    QString caption;
    QStringList offered;
    // R101 is held by I0002, so for I0001 the list opens with the two other rooms, and "R2" leads
    // to R201.
    pickInList(QStringLiteral("R2"), &caption, &offered);
    EXPECT_EQ(pickVacantRoom(QStringLiteral("R101"), QStringLiteral("I0001"), kOnDate), u"R201");
    EXPECT_EQ(caption, u" Search Room no for Patient");
    EXPECT_EQ(offered, (QStringList{QStringLiteral("R102"), QStringLiteral("R201")}));

    // Without the vacancy rule any room of the master is accepted.
    app().tuningCache.item(QStringLiteral("syonlyvac")).varval = QStringLiteral("N");
    EXPECT_EQ(pickVacantRoom(QStringLiteral("R101"), QStringLiteral("I0001"), kOnDate), u"R101");
}

TEST_F(RoomLookupsTest, TheCategoryComesFirstAndATypeCodeChoosesItWithoutTheList)
{
    // syrmctsel is read with default Y: no setting needed.
    QString caption;
    QStringList offered;
    // Two scripts for one call: the category list opens first, then the room list. "Gen" finds the
    // row by the category's name, while the lookup goes on with its code.
    pickInList(QStringLiteral("Gen"), &caption);
    pickInList(QStringLiteral("R102"), nullptr, &offered);
    EXPECT_EQ(pickVacantRoom(QStringLiteral("X9"), QString(), kOnDate), u"R102");
    EXPECT_EQ(caption, u"Choose Room Category ");
    EXPECT_EQ(offered, (QStringList{QStringLiteral("R101"), QStringLiteral("R102")})) << "the category's rooms";

    // A type code typed as the room: straight to that type's rooms, whose list always opens.
    pickInList(QString(), &caption, &offered);
    EXPECT_EQ(pickVacantRoom(QStringLiteral("dlx"), QString(), kOnDate), u"R201");
    EXPECT_EQ(caption, u" Search Room no for Patient");
    EXPECT_EQ(offered, QStringList{QStringLiteral("R201")});
}

TEST_F(RoomLookupsTest, ACategoryWithoutVacantRoomsIsSaidAndChosenAgainAtMostFiveTimes)
{
    setSetting(QStringLiteral("syonlyvac"), QStringLiteral("Y"));
    // Occupies the only Deluxe room, so choosing that category for I0001 finds nothing to offer.
    stay(QStringLiteral("I0002"), QStringLiteral("1"), QStringLiteral("R201"), QDateTime(QDate(2024, 5, 1), QTime(11, 30)));
    const QString message = QStringLiteral("There are no rooms under that type, Please select different room");

    // The second choice has a room.
    pickInList(QStringLiteral("Del"));
    ui().expectMessage(message);
    pickInList(QStringLiteral("Gen"));
    pickInList(QStringLiteral("R101"));
    EXPECT_EQ(pickVacantRoom(QStringLiteral("R201"), QStringLiteral("I0001"), kOnDate), u"R101");

    // Deluxe again and again: five messages, then nothing.
    pickInList(QStringLiteral("Del"));
    // The first choice is made before the loop, and each of the five rounds is a message followed
    // by another choice of Deluxe. That makes six choices in all; the sixth fails silently and the
    // lookup returns an empty code.
    for (int retry = 0; retry < 5; ++retry) {
        ui().expectMessage(message);
        pickInList(QStringLiteral("Del"));
    }
    EXPECT_EQ(pickVacantRoom(QStringLiteral("R201"), QStringLiteral("I0001"), kOnDate), u"");
    // One message from the first lookup and five from the second.
    EXPECT_EQ(ui().messages().count(message), 6);
}

TEST_F(RoomLookupsTest, AnOpenAdmissionIsTakenAsTypedWithItsPatientRoomAndPanel)
{
    stay(QStringLiteral("I0001"), QStringLiteral("1"), QStringLiteral("R201"), QDateTime(QDate(2024, 5, 1), QTime(11, 30)),
         QDateTime(QDate(2024, 5, 3), QTime(10, 0)), QStringLiteral(" "));
    stay(QStringLiteral("I0001"), QStringLiteral("2"), QStringLiteral("R102"), QDateTime(QDate(2024, 5, 3), QTime(10, 0)));

    // Blanks and lower case in the typed number do not matter, and the record carries the number
    // as it is stored. No list is scripted, because an open admission is taken directly.
    const std::optional<clsZqPatient> p = pickAdmittedPatient(QStringLiteral(" i0001 "));
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->patno, u"I0001");
    EXPECT_EQ(p->pcode, u"P1");
    EXPECT_EQ(p->patname, u"Asha Menon");
    EXPECT_EQ(p->Patage, u"34");
    EXPECT_EQ(p->Patsex, u"F");
    EXPECT_EQ(p->typ, u"I");
    EXPECT_EQ(p->admdatetime, QDateTime(QDate(2024, 5, 1), QTime(11, 30)));
    // R102 comes from the newer, open stay; R201 was left on 3 May.
    EXPECT_EQ(p->LastRoom, u"R102");
    EXPECT_EQ(p->RTYPE, u"General Ward") << "the category's name, not its code";
    EXPECT_EQ(p->panel, u"PN1");
    EXPECT_EQ(p->panelname, u"Star Health");
    EXPECT_FALSE(p->isDischarged);

    // Without any room line the room and its category stay empty.
    const std::optional<clsZqPatient> q = pickAdmittedPatient(QStringLiteral("I0002"));
    ASSERT_TRUE(q.has_value());
    EXPECT_EQ(q->LastRoom, u"");
    EXPECT_EQ(q->RTYPE, u"");
    // The age still arrives, so a registration without a room line loses only the room details and
    // not the rest of the record.
    EXPECT_EQ(q->Patage, u"61");
}

TEST_F(RoomLookupsTest, ADischargedNumberOpensTheListOfAdmittedPatients)
{
    QString caption;
    QStringList offered;
    // This list is keyed by registration number, so the codes are read from Patno instead of the
    // default column.
    pickInList(QStringLiteral("I0002"), &caption, &offered, QStringLiteral("Patno"));
    Collection<clsZqPatient> others;
    const std::optional<clsZqPatient> p = pickAdmittedPatient(QStringLiteral("I0003"), false, &others);
    EXPECT_EQ(caption, u"Search from Admitted Patients");
    EXPECT_EQ(offered, (QStringList{QStringLiteral("I0001"), QStringLiteral("I0002")})) << "the discharged one is not offered";
    ASSERT_TRUE(p.has_value());
    // The number is what proves the choice, since I0003 has the same patient name.
    EXPECT_EQ(p->patno, u"I0002");
    EXPECT_EQ(p->patname, u"Ravi Kumar");
    // One row was taken, so the collection for further patients stays empty.
    EXPECT_TRUE(others.isEmpty());

    // With every admission discharged the list has nothing to offer: no record.
    executeQuery(SqlFragment(QStringLiteral("UPDATE BILLS SET discharge = 'Y'")));
    EXPECT_FALSE(pickAdmittedPatient(QStringLiteral("I0001")).has_value());
}

TEST_F(RoomLookupsTest, EscapeInAnyListPicksNothing)
{
    // Room list alone.
    setSetting(QStringLiteral("syrmctsel"), QStringLiteral("N"));
    escapeList();
    EXPECT_EQ(pickVacantRoom(QStringLiteral("X9"), QString(), kOnDate), u"");

    // Category first: Escape in the category list, then in the room list; no retry message either time.
    app().tuningCache.item(QStringLiteral("syrmctsel")).varval = QStringLiteral("Y");
    // Leaving the category list must end the lookup at once: no room list is scripted after it.
    escapeList();
    EXPECT_EQ(pickVacantRoom(QStringLiteral("X9"), QString(), kOnDate), u"");
    // Here the category is chosen and the room list is left. The lookup must not return to the
    // categories, as it does when a category has no vacant room.
    pickInList(QStringLiteral("Gen"));
    escapeList();
    EXPECT_EQ(pickVacantRoom(QStringLiteral("X9"), QString(), kOnDate), u"");

    escapeList();
    EXPECT_FALSE(pickAdmittedPatient(QStringLiteral("I0003")).has_value());
    // Checked once for all the lookups above: leaving a list is a choice of nothing and raises no
    // message, unlike a category without rooms.
    EXPECT_TRUE(ui().messages().isEmpty());
}

}  // namespace
}  // namespace vitalora::test
