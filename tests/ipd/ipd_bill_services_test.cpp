// Service lines entered on the IPD bill: one or several services priced into the row and the next
// free rows, a row keeping its hand-changed rate when its own code is typed again, the locks on
// stored and room lines, ref-number warnings, the in-memory sorts, and the grid typed into on the
// entry window.

#include "ipd_test_data.h"
#include "core/money_acts.h"
#include "support/test_database.h"

#include "data/app_state.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "ipd/bill/ipd_bill_grid_model.h"
#include "ipd/bill/ipd_bill_services.h"
#include "ipd/bill/ipd_entry_form.h"

#include <QTableView>
#include <QTest>

namespace vitalora::test {
namespace {

// Checks how service lines get onto a bill and what may later be done to them, first on a bill
// held in memory, then through the entry window. The fixture seeds the masters and a registration
// number before each test, so rates such as 150 for NUR come from the database and not from the
// test. The in-memory tests fill grid cells directly, call one service function and read the cells
// back. The window tests first save an admission, then write through the grid's model or press
// keys, and read the result from the form's own bill. Prompts, messages and search lists are
// announced before the action that raises them.
class IpdBillServicesTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        app().currentUser = QStringLiteral("DESK1");
        setLoggedInRole(QStringLiteral("MANAGER"));
        prepareIpdMasters();
        executeQuery(SqlFragment(QStringLiteral("insert into COUNTER (NAME, VALUE) values ('BIL', 'B000001')")));
        bill.Text1 = QStringLiteral("IP00001");
    }

    // The number is trimmed and set before load(), which opens that registration. The caller owns
    // the window and must keep it alive while using its grid or model.
    static std::unique_ptr<ipdfrm> openEntryWindow(const QString& patno)
    {
        auto form = std::make_unique<ipdfrm>();
        form->ipdno = patno.trimmed();
        form->load();
        form->show();
        return form;
    }

    // A new admission may already have a line for the room's service, so a test cannot take row 0
    // as free. The loop checks no row count: it ends at the first row whose service cell reads as
    // empty, even if that row has a date.
    static int firstFreeRow(ipdfrm& form)
    {
        int row = 0;
        while (!form.bill().services.cell(row, service_col::Service).isEmpty())
            ++row;
        return row;
    }

    IpdBill bill;
    // Passed in as the entry time, so the expected date cell is exactly 03/Mar/2026 10:15 whatever
    // the real clock says.
    const QDateTime now{QDate(2026, 3, 3), QTime(10, 15)};
};

TEST_F(IpdBillServicesTest, SeveralServicesFillTheRowAndTheNextFreeRowsEachPricedAndDated)
{
    // Row 1 is taken and must be skipped. Row 2 gets a date but no service, so it still counts as
    // free.
    bill.services.setCell(1, service_col::Service, QStringLiteral("ADM"));
    bill.services.setCell(2, service_col::Date, QStringLiteral("01/Mar/2026 08:00"));
    // Cut to rows 0 to 2, so that the third service finds no free row and has to add one.
    bill.services.setRows(bill.services.rows().mid(0, 3));
    // NUR goes into row 0, OXY passes the occupied row 1 into row 2, and ADM lands in a new row 3.
    // ADM is already on row 1, and the duplicate is still entered as a line of its own.
    const QList<int> rows = enterServices(
        bill, 0, {pickedService("NUR", "Nursing"), pickedService("OXY", "Oxygen point"), pickedService("ADM", "Adm")},
        now);
    EXPECT_EQ(rows, (QList<int>{0, 2, 3}));
    EXPECT_EQ(bill.services.cell(0, service_col::Date), u"03/Mar/2026 10:15");
    EXPECT_EQ(bill.services.amount(0, service_col::Rate), cellAmount("150"));
    EXPECT_EQ(bill.services.cell(0, service_col::Qty), u"1");
    EXPECT_EQ(bill.services.amount(0, service_col::Amount), cellAmount("150"));
    EXPECT_EQ(bill.services.cell(0, service_col::Name), u"Nursing");
    EXPECT_EQ(bill.services.cell(2, service_col::Service), u"OXY");
    EXPECT_EQ(bill.services.cell(2, service_col::Date), u"01/Mar/2026 08:00"); // a date already there stays
    EXPECT_EQ(bill.services.rowCount(), 4);                                    // a row added at the end
    EXPECT_EQ(bill.services.cell(3, service_col::Service), u"ADM");

    // The row's own code typed again keeps a rate changed by hand.
    bill.services.setAmount(0, service_col::Rate, cellAmount("99"));
    enterServices(bill, 0, {pickedService("NUR", "Nursing")}, now);
    EXPECT_EQ(bill.services.cell(0, service_col::Rate), u"99.00");
}

// A line's date moved to a day in another room (of another type) takes that type's rate; a day
// with no rate at all keeps the line's rate; the amount follows the quantity.
TEST_F(IpdBillServicesTest, ALinesNewDateRepricesItForTheRoomTypeOfThatDay)
{
    executeQuery(SqlFragment(QStringLiteral("insert into RTYPE (code, name) values ('PVT', 'Private')")));
    // Puts the second room in another type than R101, so that a transfer between them changes
    // which rate applies.
    executeQuery(SqlFragment(QStringLiteral("update ROOMMAST set rtype = 'PVT' where code = 'R102'")));
    // The room-type rates for NUR, 175 and 400, both differ from its own 150, so the rate found
    // shows which source was used.
    executeQuery(SqlFragment(QStringLiteral("insert into SRTWISE (icode, rcode, rate) values ('NUR', 'GW', 175)")));
    executeQuery(SqlFragment(QStringLiteral("insert into SRTWISE (icode, rcode, rate) values ('NUR', 'PVT', 400)")));
    // OXY is 0 both for the private type and in the service master. A rate of 0 counts as no rate
    // found, which is what makes the line keep its 99.
    executeQuery(SqlFragment(QStringLiteral("insert into SRTWISE (icode, rcode, rate) values ('OXY', 'PVT', 0)")));
    executeQuery(SqlFragment(QStringLiteral("update SERVICE set rate = 0 where code = 'OXY'")));
    bill.rooms.setCell(0, room_col::RoomNo, QStringLiteral("R101"));
    bill.rooms.setCell(0, room_col::Date, QStringLiteral("02/Mar/2026 09:30"));
    // The first stay ends at the moment the second begins. The second has no vacant time, so
    // 06/Mar falls in R102 and 01/Mar falls in no stay at all.
    bill.rooms.setCell(0, room_col::Vacant, QStringLiteral("05/Mar/2026 12:00"));
    bill.rooms.setCell(1, room_col::RoomNo, QStringLiteral("R102"));
    bill.rooms.setCell(1, room_col::Date, QStringLiteral("05/Mar/2026 12:00"));
    struct Case {
        const char* rule;
        const char* code;
        const char* date;
        const char* rate;
        const char* amount;
    } cases[] = {
        {"a day in the general ward", "NUR", "03/Mar/2026 10:00", "175.00", "350.00"},
        {"a day in the private room after the transfer", "NUR", "06/Mar/2026 10:00", "400.00", "800.00"},
        {"a day before the admission: the service's own rate", "NUR", "01/Mar/2026 10:00", "150.00", "300.00"},
        {"no rate found that day: the line keeps its rate", "OXY", "06/Mar/2026 10:00", "99.00", "198.00"},
        {"a date that is no date: nothing changes", "NUR", "not a date", "99.00", "198.00"},
    };
    // The cases share row 0, so code, rate, quantity and amount are all put back each time. The
    // starting 99 and 198 match none of the rates to be found, so a line left alone can be told
    // from one repriced.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        bill.services.setCell(0, service_col::Service, QString::fromLatin1(c.code));
        bill.services.setAmount(0, service_col::Rate, cellAmount("99"));
        bill.services.setCell(0, service_col::Qty, QStringLiteral("2"));
        bill.services.setAmount(0, service_col::Amount, cellAmount("198"));
        bill.services.setCell(0, service_col::Date, QString::fromLatin1(c.date));
        // Reads the date just set, finds that day's room and its type, then the rate, and
        // multiplies by the quantity: 06/Mar gives R102, PVT, 400 and 2 x 400 = 800.
        repriceServiceLine(bill, 0);
        EXPECT_EQ(bill.services.cell(0, service_col::Rate), QString::fromLatin1(c.rate));
        EXPECT_EQ(bill.services.cell(0, service_col::Amount), QString::fromLatin1(c.amount));
    }
}

TEST_F(IpdBillServicesTest, StoredAndRoomLinesAreLockedAndRefNumbersWarn)
{
    bill.services.setCell(0, service_col::Service, QStringLiteral("NUR"));
    bill.services.setCell(0, service_col::OldEntry, QStringLiteral("Y"));
    // Lower case with blanks around it, so the later match with "R1" shows that neither case nor
    // padding hides a duplicate.
    bill.services.setCell(0, service_col::RefNo, QStringLiteral(" r1 "));
    bill.services.setCell(1, service_col::Service, QStringLiteral("OXY"));
    bill.services.setCell(1, service_col::InRoom, QStringLiteral("R101"));
    bill.services.setCell(2, service_col::Service, QStringLiteral("LAB"));
    bill.services.setCell(2, service_col::LabNo, QStringLiteral("L1"));
    // The last argument tells whether stored records are unlocked. It lifts the lock of a stored
    // line, but not that of a line belonging to a room or a lab entry.
    EXPECT_TRUE(serviceEditRefusal(bill, 0, false).startsWith(u"Sorry you cannot edit this service from here"));
    EXPECT_TRUE(serviceEditRefusal(bill, 0, true).isEmpty());
    EXPECT_FALSE(serviceEditRefusal(bill, 1, true).isEmpty());
    EXPECT_EQ(serviceDeleteRefusal(bill, 1, true), u"Cannot delete the entry, since this is associated with room R101");
    EXPECT_EQ(serviceDeleteRefusal(bill, 2, true), u"Cannot delete the entry, since this is associated with lab ");
    EXPECT_EQ(serviceDeleteRefusal(bill, 0, false), u"Sorry you cannot delete this entry as this is already locked ");
    EXPECT_TRUE(serviceDeleteRefusal(bill, 0, true).isEmpty());

    // The message counts rows from 1, so grid row 0 is named as row number 1.
    EXPECT_EQ(refNumberWarning(bill, 3, QStringLiteral("R1")), u"This Refno already issued at row number 1");
    // The row being edited is left out of the search, otherwise a line would clash with its own
    // number.
    EXPECT_TRUE(refNumberWarning(bill, 0, QStringLiteral("R1")).isEmpty());
    // The grid has no R7, so this warning can come only from the stored lines, where chemsno holds
    // the ref number.
    executeQuery(SqlFragment(
        QStringLiteral("insert into BILLTR (sno, patno, icode, chemsno, qty, rate) values (1, 'IP00099', 'NUR', 'R7', 1, 1)")));
    EXPECT_EQ(refNumberWarning(bill, 0, QStringLiteral("R7")), u"This Refno already issued to  IP00099");
    // Once the bill is the registration that owns the stored line, the same number no longer
    // warns.
    bill.Text1 = QStringLiteral("IP00099");
    EXPECT_TRUE(refNumberWarning(bill, 0, QStringLiteral("R7")).isEmpty());
}

TEST_F(IpdBillServicesTest, SortsByDateOrByDepartmentAndCodeWithBlankLinesLast)
{
    // The departments run against the code order: ADM sorts first by code but belongs to B, so it
    // must come after the lines of A.
    executeQuery(SqlFragment(QStringLiteral("update SERVICE set grp = 'B' where code = 'ADM'")));
    executeQuery(SqlFragment(QStringLiteral("update SERVICE set grp = 'A' where code in ('NUR', 'OXY')")));
    const auto line = [&](int row, const char* date, const char* code) {
        bill.services.setCell(row, service_col::Date, QString::fromLatin1(date));
        bill.services.setCell(row, service_col::Service, QString::fromLatin1(code));
    };
    // Row 1 is left blank between filled rows, to show that sorting moves it to the end. Rows 2
    // and 4 share one date and time.
    line(0, "05/Mar/2026 10:00", "NUR");
    line(2, "02/Mar/2026 09:00", "ADM");
    line(3, "10/Mar/2026 08:00", "OXY");
    line(4, "02/Mar/2026 09:00", "NUR");
    const auto codes = [&] {
        QStringList out;
        for (const BillRow& row : bill.services.rows())
            out.append(row.text(service_col::Service));
        return out;
    };
    sortServiceLines(bill, true);
    // The tie on 02/Mar gives ADM before NUR, which is both their row order and their code order,
    // so this does not settle which of the two decides.
    EXPECT_EQ(codes(), (QStringList{"ADM", "NUR", "NUR", "OXY", ""}));
    sortServiceLines(bill, false);
    EXPECT_EQ(codes(), (QStringList{"NUR", "NUR", "OXY", "ADM", ""}));
    // Of the two NUR lines the one of 02/Mar stays ahead of the one of 05/Mar.
    EXPECT_EQ(bill.services.cell(0, service_col::Date), u"02/Mar/2026 09:00");
}

TEST_F(IpdBillServicesTest, ACodeTypedIntoTheGridIsPricedAndAStoredLineIsRefusedWhileLocked)
{
    IpdAdmission a = newAdmission();
    ASSERT_TRUE(saveipd(a).saved);
    auto form = openEntryWindow(a.tpatno);
    QAbstractItemModel* model = form->MSHFlexGrid1->model();
    const int row = firstFreeRow(*form);
    // Writing through the model takes the path of a typed cell: the code is put in upper case and
    // the line is priced for a quantity of 1.
    ASSERT_TRUE(model->setData(model->index(row, service_col::Service), QStringLiteral("nur")));
    EXPECT_EQ(form->bill().services.cell(row, service_col::Service), u"NUR");
    EXPECT_EQ(toNumber(form->bill().services.cell(row, service_col::Amount)), 150);
    model->setData(model->index(row, service_col::Qty), QStringLiteral("3"));
    EXPECT_EQ(toNumber(form->bill().services.cell(row, service_col::Amount)), 450);

    // F7 colours the rows whose current column holds the text; F6 blanks a new line after asking.
    form->MSHFlexGrid1->setFocus();
    // The current cell matters here, because F7 searches its column and F6 acts on its row.
    form->MSHFlexGrid1->setCurrentIndex(model->index(row, service_col::Service));
    // The answer has to be waiting before the key press, since the prompt comes up while keyClick
    // is still running. The text " nu" finds NUR despite the blank and the lower case.
    ui().expectInput(QStringLiteral("Search for Service like "), QStringLiteral(" nu"));
    QTest::keyClick(form->MSHFlexGrid1, Qt::Key_F7);
    // The text was searched in the service column, yet column 0 is coloured too, as the mark
    // covers the row.
    EXPECT_TRUE(model->data(model->index(row, 0), Qt::BackgroundRole).isValid());
    EXPECT_FALSE(model->data(model->index(row + 1, 0), Qt::BackgroundRole).isValid());

    // Turns the line just typed into a stored one without saving it. The window must also be
    // locked, because an unlocked one lets stored lines be changed.
    form->bill().services.setCell(row, service_col::OldEntry, QStringLiteral("Y"));
    form->recordsUnlocked = false;
    ui().expectMessage(QStringLiteral("Sorry you cannot delete this entry as this is already locked "));
    QTest::keyClick(form->MSHFlexGrid1, Qt::Key_F6);
    EXPECT_EQ(form->bill().services.cell(row, service_col::Service), u"NUR");
    ui().expectMessage(QStringLiteral("Sorry you cannot edit this service from here"));
    model->setData(model->index(row, service_col::Qty), QStringLiteral("1"));
    // An accepted quantity of 1 would have made this 150, so 450 shows the edit was refused whole.
    EXPECT_EQ(toNumber(form->bill().services.cell(row, service_col::Amount)), 450);
    form->close();
}

TEST_F(IpdBillServicesTest, F4ListsEveryServiceForTheServiceCellAndTheNameIsEditedOnlyWhereAllowed)
{
    IpdAdmission a = newAdmission();
    ASSERT_TRUE(saveipd(a).saved);
    for (const char* allowed : {"N", "Y"}) {
        SCOPED_TRACE(allowed);
        // Set before the window opens, so each pass gets a window opened under its own setting.
        setting(QStringLiteral("syipchnserv"), QString::fromLatin1(allowed));
        auto form = openEntryWindow(a.tpatno);
        QAbstractItemModel* model = form->MSHFlexGrid1->model();
        const int row = firstFreeRow(*form);
        form->MSHFlexGrid1->setFocus();
        form->MSHFlexGrid1->setCurrentIndex(model->index(row, service_col::Service));
        QString caption;
        QStringList codes;
        // Announced before F4 because the list runs inside the key press. The caption and codes
        // are filled during that time, so both variables must outlive it.
        modal().expectSearchList(QStringLiteral("Nurs"), &caption, &codes);
        QTest::keyClick(form->MSHFlexGrid1, Qt::Key_F4);
        modal().verifyDone();
        EXPECT_EQ(caption, u"Search form");
        // R101 is among them because a room's rent is kept as a service under the room's code.
        for (const char* code : {"ADM", "NUR", "OXY", "R101"})
            EXPECT_TRUE(codes.contains(QString::fromLatin1(code))) << code;
        EXPECT_EQ(form->bill().services.cell(row, service_col::Service), u"NUR");
        EXPECT_EQ(toNumber(form->bill().services.cell(row, service_col::Amount)), 150);

        const bool edited = model->setData(model->index(row, service_col::Name), QStringLiteral(" Night nursing "));
        // A refused edit returns false and leaves the name that came with the service; an accepted
        // one is stored without its outer blanks.
        EXPECT_EQ(edited, *allowed == 'Y');
        EXPECT_EQ(form->bill().services.cell(row, service_col::Name), *allowed == 'Y' ? u"Night nursing" : u"Nursing");
        form->close();
    }
}

} // namespace
} // namespace vitalora::test
