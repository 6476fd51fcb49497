// The room page and the discharge of the IPD entry window, driven headless: two transfers and an
// undo, a discharge saved and opened again on a second workstation with its days and charges; a
// discharge whose save is refused leaves the bill, the bill number series and the room as they
// were; an undo of a stored stay is refused while records are locked; Half Day is a manager's; the
// rent cell and the admission box open exactly for whom the save takes what is typed in them.

#include "../core/refusing_trigger.h"
#include "core/money_acts.h"
#include "ipd_test_data.h"
#include "support/child_process.h"
#include "support/grid_cell_typing.h"
#include "support/logged_in_role.h"
#include "support/test_database.h"

#include "data/app_state.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/settings_catalogue.h"
#include "data/settings_store.h"
#include "ipd/bill/ipd_bill_load.h"
#include "ipd/bill/ipd_bill_rooms.h"
#include "ipd/bill/ipd_bill_save.h"
#include "ipd/bill/ipd_entry_form.h"
#include "ipd/bill/room_transfer_form.h"
#include "ui/grid_cell_editor.h"
#include "billing/payment_sums.h"
#include "ipd/money/new_payment.h"
#include "ipd/money/new_payment_form.h"
#include "opd/refund_entry.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTextStream>

namespace vitalora::test {
namespace {

QDateTime stayAt(int day, int hour)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, 0));
}

class IpdEntryRoomsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        app().currentUser = QStringLiteral("DESK1");
        setLoggedInRole(QStringLiteral("MANAGER"));
        prepareIpdMasters();
        registerRoomTransferForm();
        executeQuery(SqlFragment(QStringLiteral("insert into COUNTER (NAME, VALUE) values ('BIL', 'B000001')")));
        setting(QStringLiteral("sychkoutty"), QStringLiteral("97"));
        IpdAdmission a = newAdmission();
        ASSERT_TRUE(saveipd(a).saved);
        patno = a.tpatno.trimmed();
    }

    std::unique_ptr<ipdfrm> open()
    {
        auto form = std::make_unique<ipdfrm>();
        form->ipdno = patno;
        form->load();
        form->show();
        return form;
    }

    // The window opened on the registration, active, on the page of that index.
    std::unique_ptr<ipdfrm> openOnPage(int page)
    {
        auto form = open();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->TabStrip1->setCurrentIndex(page);
        return form;
    }

    // The patient discharged, then IPD Details as a started program opens it, its number typed in.
    void typeDischargedIntoIpdDetails(ipdfrm& details)
    {
        {
            auto form = open();
            ui().expectMessage(QStringLiteral("Are you sure you want to discharge this Patient"), MsgResult::Yes);
            form->tdisch->setChecked(true);
            form->cancbt->click();
        }
        defineSettings(); // the settings a started program has, at their defaults
        loadTuningCache();
        details.load();
        details.show();
        details.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&details));
        details.Text1->setFocus();
        QTest::keyClicks(details.Text1, patno);
    }

    void transfer(ipdfrm& form, const char* room, const QDateTime& when)
    {
        modal().expectForm(QStringLiteral("fAddRoom"), [room, when](QWidget* dialog) {
            auto* d = static_cast<fAddRoom*>(dialog);
            d->tdt->setDateTime(when);
            d->troom->setText(QString::fromLatin1(room));
            d->Command1->click();
        });
        form.TrnsRoom->click();
    }

    static QString roomCell(const ipdfrm& form, int row, int column)
    {
        return const_cast<ipdfrm&>(form).bill().rooms.cell(row, column).trimmed();
    }

    static int oxygenLines(ipdfrm& form)
    {
        const auto& rows = form.bill().services.rows();
        return int(std::count_if(rows.begin(), rows.end(), [](const BillRow& row) {
            return row.text(service_col::Service).trimmed() == u"OXY";
        }));
    }

    static QString counterValue()
    {
        return lookupField(QStringLiteral("NAME"), QStringLiteral("BIL"), QStringLiteral("COUNTER"),
                           QStringLiteral("VALUE"))
            .trimmed();
    }

    QString patno;
};

TEST_F(IpdEntryRoomsTest, TwoTransfersAnUndoAndADischargeAreSavedAndReopenWithTheirDaysAndCharges)
{
    auto form = open();
    ASSERT_EQ(roomCell(*form, 0, room_col::RoomNo), u"R101");
    transfer(*form, "R102", stayAt(3, 20));
    EXPECT_EQ(toDateValue(roomCell(*form, 0, room_col::Vacant)), stayAt(3, 20));
    EXPECT_EQ(roomCell(*form, 0, room_col::Days), u"1"); // the night of the 2nd; the 3rd goes to the later room
    EXPECT_EQ(roomCell(*form, 1, room_col::RoomNo), u"R102");
    transfer(*form, "R101", stayAt(4, 10));
    EXPECT_EQ(roomCell(*form, 2, room_col::RoomNo), u"R101");
    EXPECT_EQ(oxygenLines(*form), 2);

    form->undotrns->click();
    EXPECT_TRUE(roomCell(*form, 2, room_col::RoomNo).isEmpty());
    EXPECT_TRUE(roomCell(*form, 1, room_col::Vacant).isEmpty());
    EXPECT_TRUE(roomCell(*form, 1, room_col::Days).isEmpty());
    EXPECT_EQ(oxygenLines(*form), 1);

    ui().expectMessage(QStringLiteral("Are you sure you want to discharge this Patient"), MsgResult::Yes);
    form->tdisch->setChecked(true);
    ui().verifyDone();
    EXPECT_FALSE(form->TrnsRoom->isEnabled());
    EXPECT_EQ(form->tbillno->text(), u"B000002");
    const QDate discharged = form->tdisdttime->date();
    const double r102Days = double(QDate(2026, 3, 3).daysTo(discharged));
    EXPECT_EQ(toNumber(roomCell(*form, 1, room_col::Days)), r102Days);
    EXPECT_EQ(toNumber(roomCell(*form, 1, room_col::Charges)), r102Days * 1000);
    EXPECT_EQ(toNumber(form->troomrent->text()), 1000 + r102Days * 1000);
    form->cancbt->click();

    app().currentUser = QStringLiteral("DESK2");
    setting(QStringLiteral("syipshowdis"), QStringLiteral("Y"));
    ui().expectMessage(QStringLiteral("This patient is already discharged. Do you want to edit"), MsgResult::Yes);
    auto again = open();
    EXPECT_TRUE(again->tdisch->isChecked());
    EXPECT_FALSE(again->TrnsRoom->isEnabled());
    EXPECT_EQ(roomCell(*again, 0, room_col::Days), u"1");
    EXPECT_EQ(toNumber(roomCell(*again, 1, room_col::Days)), r102Days);
    EXPECT_EQ(roomCell(*again, 1, room_col::RoomNo), u"R102");
    EXPECT_TRUE(roomCell(*again, 2, room_col::RoomNo).isEmpty());
    again->close();
}

TEST_F(IpdEntryRoomsTest, EnterOnTheDischargeQuestionAnswersItsDefaultNoAndThePatientStaysAdmitted)
{
    auto form = open();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    ui().expectEnter(QStringLiteral("Are you sure you want to discharge this Patient"));
    QTest::mouseClick(form->tdisch, Qt::LeftButton, {}, QPoint(8, form->tdisch->height() / 2));
    ui().verifyDone();
    EXPECT_FALSE(form->tdisch->isChecked());
    EXPECT_FALSE(form->tdisdttime->isVisible()) << "the discharge fields go with the box";
    EXPECT_TRUE(form->TrnsRoom->isEnabled());
    EXPECT_NE(lookupField(QStringLiteral("patno"), patno, QStringLiteral("BILLS"), QStringLiteral("DISCHARGE")).trimmed(),
              u"Y");
    form->close();
}

TEST_F(IpdEntryRoomsTest, IpdDetailsOpensADischargedPatientTypedInAfterItsQuestionAndNoKeepsItShut)
{
    ipdfrm details;
    typeDischargedIntoIpdDetails(details);

    // Enter on the question answers No: Go opens nothing and the number stays for another try.
    ui().expectEnter(QStringLiteral("This patient is already discharged. Do you want to edit "));
    QTest::mouseClick(details.gobt, Qt::LeftButton);
    EXPECT_FALSE(details.TabStrip1->isVisible());
    EXPECT_EQ(details.Text1->text().trimmed(), patno);
    EXPECT_TRUE(details.Text1->isEnabled());

    ui().expectMessage(QStringLiteral("This patient is already discharged. Do you want to edit "), MsgResult::Yes);
    QTest::mouseClick(details.gobt, Qt::LeftButton);
    ui().verifyDone();
    EXPECT_TRUE(details.TabStrip1->isVisible()) << "the discharged patient's bill is open";
    EXPECT_TRUE(details.tdisch->isChecked());
    details.close();
}

// The question stands between the clerk's Go and the window: its Yes opens the bill, with no
// second Go.
TEST_F(IpdEntryRoomsTest, YesToEditingADischargedPatientOpensTheBillAtOnce)
{
    ipdfrm details;
    typeDischargedIntoIpdDetails(details);
    ui().expectMessage(QStringLiteral("This patient is already discharged. Do you want to edit "), MsgResult::Yes);
    QTest::keyClick(details.Text1, Qt::Key_Return);
    ui().verifyDone();
    EXPECT_TRUE(details.TabStrip1->isVisible()) << "the bill is open on the first Yes";
    EXPECT_TRUE(details.tdisch->isChecked());
    EXPECT_FALSE(details.gobt->isVisible());
    QTest::mouseClick(details.gobt, Qt::LeftButton); // a Go that still arrives opens nothing twice
    EXPECT_TRUE(details.TabStrip1->isVisible());
    details.close();
}

TEST_F(IpdEntryRoomsTest, ADischargedPatientWhomIpdDetailsDoesNotShowIsSaidSo)
{
    {
        auto form = open();
        ui().expectMessage(QStringLiteral("Are you sure you want to discharge this Patient"), MsgResult::Yes);
        form->tdisch->setChecked(true);
        form->cancbt->click();
    }
    setting(QStringLiteral("syipshowdis"), QStringLiteral("N"));
    ipdfrm details;
    details.load();
    details.show();
    details.Text1->setText(patno);
    // No other patient is admitted: no list opens, and the box is emptied after the message.
    ui().expectMessage(QStringLiteral("Discharged patients are not opened in IPD Details while the setting syipshowdis"));
    EXPECT_FALSE(details.Text1_Validate());
    EXPECT_TRUE(details.Text1->text().isEmpty());
    details.close();
}

TEST_F(IpdEntryRoomsTest, ADischargeWhoseSaveIsRefusedLeavesTheBillTheSeriesAndTheRoomAsBefore)
{
    auto form = open();
    transfer(*form, "R102", stayAt(3, 20));
    const QList<BillRow> rooms = form->bill().rooms.rows();
    const QList<BillRow> services = form->bill().services.rows();
    const QString status = lookupField(QStringLiteral("code"), QStringLiteral("R102"), QStringLiteral("ROOMMAST"),
                                       QStringLiteral("status"));
    refuseRowsWhere(QStringLiteral("BILLS"), QStringLiteral("billno"), QStringLiteral("B000002"));
    ui().expectMessage(QStringLiteral("Are you sure you want to discharge this Patient"), MsgResult::Yes)
        .expectMessage(QStringLiteral("inside save bill err.Description "));
    form->tdisch->setChecked(true);
    ui().verifyDone();
    EXPECT_FALSE(form->tdisch->isChecked());
    EXPECT_TRUE(form->tbillno->text().trimmed().isEmpty());
    EXPECT_TRUE(form->tdisby->text().trimmed().isEmpty());
    EXPECT_TRUE(form->TrnsRoom->isEnabled());
    EXPECT_EQ(form->bill().rooms.rows(), rooms);
    EXPECT_EQ(form->bill().services.rows(), services);
    EXPECT_EQ(counterValue(), u"B000001");
    EXPECT_EQ(lookupField(QStringLiteral("code"), QStringLiteral("R102"), QStringLiteral("ROOMMAST"),
                          QStringLiteral("status")),
              status);
    EXPECT_NE(lookupField(QStringLiteral("patno"), patno, QStringLiteral("BILLS"), QStringLiteral("DISCHARGE"))
                  .trimmed(),
              u"Y");
    form->close();
}

TEST_F(IpdEntryRoomsTest, AStoredStayIsUndoneOnlyUnlockedAndMarksItsRoomVacant)
{
    auto form = open();
    transfer(*form, "R102", stayAt(3, 20));
    form->savecont->click();
    form->cancbt->click();
    executeQuery(SqlFragment(QStringLiteral("update ROOMMAST set status = 'O' where code = 'R102'")));

    auto again = open();
    again->recordsUnlocked = false;
    ui().expectMessage(QStringLiteral("Records are locked. Please unlock all records before trying this option"));
    again->undotrns->click();
    EXPECT_EQ(roomCell(*again, 1, room_col::RoomNo), u"R102");
    again->recordsUnlocked = true;
    again->undotrns->click();
    EXPECT_TRUE(roomCell(*again, 1, room_col::RoomNo).isEmpty());
    EXPECT_EQ(lookupField(QStringLiteral("code"), QStringLiteral("R102"), QStringLiteral("ROOMMAST"),
                          QStringLiteral("status"))
                  .trimmed(),
              u"V");
    again->close();
}

TEST_F(IpdEntryRoomsTest, HalfDayIsChangedOnlyByAManager)
{
    executeQuery(SqlFragment(QStringLiteral("insert into SYSTUN (code, value) values ('sychkalhalf', 'N')")));
    loadTuningCache();
    setLoggedInRole(QStringLiteral("USER"));
    auto form = open();
    const bool before = form->thalfday->isChecked();
    ui().expectMessage(QStringLiteral("You need Manager password to access this option"));
    form->thalfday->click();
    EXPECT_EQ(form->thalfday->isChecked(), before);
    EXPECT_EQ(isYes(getTuning(QStringLiteral("sychkalhalf"), QStringLiteral("N"))), before);

    setLoggedInRole(QStringLiteral("MANAGER"));
    form->thalfday->click();
    EXPECT_EQ(isYes(getTuning(QStringLiteral("sychkalhalf"), QStringLiteral("N"))), !before);
    form->close();
}

TEST_F(IpdEntryRoomsTest, AnEarlierDischargeTimeRecountsTheLastRoomOnlyWhenTheUserAgrees)
{
    auto form = open();
    transfer(*form, "R102", stayAt(3, 20));
    ui().expectMessage(QStringLiteral("Are you sure you want to discharge this Patient"), MsgResult::Yes);
    form->tdisch->setChecked(true);
    const QString before = roomCell(*form, 1, room_col::Days);
    ASSERT_GT(toNumber(before), 2);

    form->tdisdttime->setDateTime(stayAt(5, 14));
    ui().expectMessage(QStringLiteral("Do you want to recalculate Last room Days"), MsgResult::No);
    form->tdisdttime_LostFocus();
    EXPECT_EQ(roomCell(*form, 1, room_col::Days), before);
    EXPECT_EQ(toDateValue(roomCell(*form, 1, room_col::Vacant)), stayAt(5, 14));

    ui().expectMessage(QStringLiteral("Do you want to recalculate Last room Days"), MsgResult::Yes);
    form->tdisdttime_LostFocus();
    EXPECT_EQ(roomCell(*form, 1, room_col::Days), u"2"); // the nights of the 3rd and the 4th
    EXPECT_EQ(toNumber(roomCell(*form, 1, room_col::Charges)), 2000);
    EXPECT_EQ(form->tnodays->text(), u"3");

    form->tdisdttime_GotFocus();
    ui().expectMessage(QStringLiteral("Do you want me to recalculate Days"), MsgResult::No);
    form->tdisdttime_LostFocus();
    EXPECT_EQ(roomCell(*form, 1, room_col::Days), u"2");
    form->close();
}

TEST_F(IpdEntryRoomsTest, RoomCellsAreEditedWithTheirRightsAndTheChargesFollow)
{
    auto form = open();
    transfer(*form, "R102", stayAt(3, 20));
    QAbstractItemModel* rooms = form->MSHFlexGridRoom->model();
    form->canChangeRoomRate = false;
    ui().expectMessage(QStringLiteral("Sorry you are not authorized to change room rent"));
    rooms->setData(rooms->index(0, room_col::Rate), QStringLiteral("800"));
    EXPECT_EQ(toNumber(roomCell(*form, 0, room_col::Rate)), 1000);
    form->canChangeRoomRate = true;
    rooms->setData(rooms->index(0, room_col::Rate), QVariant(cellAmount("800")));
    EXPECT_EQ(toNumber(roomCell(*form, 0, room_col::Charges)), 800); // one day
    rooms->setData(rooms->index(0, room_col::Days), QStringLiteral("2"));
    EXPECT_EQ(toNumber(roomCell(*form, 0, room_col::Charges)), 1600);
    EXPECT_EQ(oxygenLines(*form), 1);
    const BillRow* oxygen = nullptr;
    for (const BillRow& row : form->bill().services.rows())
        if (row.text(service_col::Service).trimmed() == u"OXY")
            oxygen = &row;
    ASSERT_TRUE(oxygen);
    EXPECT_EQ(oxygen->text(service_col::Qty), u"2"); // the room's service lines follow its days

    setLoggedInRole(QStringLiteral("USER"));
    ui().expectMessage(QStringLiteral("Sorry you are not authorized to change Final Room Amount"));
    rooms->setData(rooms->index(0, room_col::Charges), QStringLiteral("5"));
    EXPECT_EQ(toNumber(roomCell(*form, 0, room_col::Charges)), 1600);
    form->close();
}

VITALORA_CHILD(moveIntoRoom)
{
    openParentTestDatabase();
    app().currentUser = args.value(0);
    setLoggedInRole(QStringLiteral("USER"));
    setting(QStringLiteral("syonlyvac"), QStringLiteral("Y"));
    setting(QStringLiteral("sychkoutty"), QStringLiteral("97"));
    IpdBill bill;
    bill.Text1 = args.value(1);
    QTextStream out(stdout);
    if (openIpdBill(bill, app().currentUser).outcome != OpenOutcome::Opened) {
        out << "not opened\n";
        return 1;
    }
    transferRoom(bill, QStringLiteral("R102"), stayAt(5, 10), false);
    try {
        const IpdBillSave result = billsave(bill, app().currentUser);
        out << (result.saved ? QStringLiteral("saved") : QStringLiteral("refused: ") + result.refusal.message);
    } catch (const Error& e) {
        out << "failed: " << e.description();
    }
    // The bill the window holds keeps the stay it was refused.
    out << (bill.rooms.cell(1, room_col::RoomNo).trimmed() == u"R102" ? " kept\n" : " lost\n");
    return 0;
}

// A rate or the charges typed into a room row are read whole by the money rule when Enter ends the
// edit: more than two decimals, a comma out of place or a sign is refused with its reason, Escape
// leaves the editor and the stay keeps its figures; a grouped amount is taken, shown as its plain
// number, and the charges follow a typed rate.
TEST_F(IpdEntryRoomsTest, ARoomRateOrChargesTypedAreReadWholeByTheMoneyRule)
{
    auto form = openOnPage(2);
    QTableView* grid = form->MSHFlexGridRoom;
    const QString days = roomCell(*form, 0, room_col::Days);
    ASSERT_GT(toNumber(days), 0);
    const QString charges = roomCell(*form, 0, room_col::Charges);
    ASSERT_EQ(roomCell(*form, 0, room_col::Rate), u"1000");
    const struct {
        int column;
        const char* typed;
        const char* refusal;
    } refused[] = {
        {room_col::Rate, "800.005", "The rate of R101 \"800.005\" has more than two decimals"},
        {room_col::Rate, "8,00", "The rate of R101 \"8,00\" has a comma that is not a whole thousands grouping"},
        {room_col::Charges, "-5", "The charges of R101 cannot be negative"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.typed);
        ui().expectMessage(QString::fromLatin1(c.refusal));
        enterIntoCell(grid, 0, c.column, QString::fromLatin1(c.typed));
        ui().verifyDone();
        QWidget* editor = GridCellEditor::of(grid)->editor();
        ASSERT_NE(editor, nullptr) << "the refused text stays in its editor";
        QTest::keyClick(editor, Qt::Key_Escape);
        EXPECT_EQ(roomCell(*form, 0, room_col::Rate), u"1000");
        EXPECT_EQ(roomCell(*form, 0, room_col::Charges), charges);
    }
    enterIntoCell(grid, 0, room_col::Rate, QStringLiteral("1,200"));
    EXPECT_EQ(roomCell(*form, 0, room_col::Rate), u"1200");
    EXPECT_EQ(form->bill().rooms.amount(0, room_col::Charges), Amount::rounded(toNumber(days) * 1200));
    form->close();
}

TEST_F(IpdEntryRoomsTest, TheAdmissionRoomReplacesRowOneAndRebuildsItsServiceLines)
{
    auto form = open();
    ASSERT_EQ(oxygenLines(*form), 1);
    form->troomno->setText(QStringLiteral("R102"));
    form->troomno_Validate();
    EXPECT_EQ(roomCell(*form, 0, room_col::RoomNo), u"R102");
    EXPECT_EQ(toNumber(form->troomcharges->text()), 1000);
    EXPECT_EQ(oxygenLines(*form), 0); // R101's oxygen point went with the room

    for (int pass = 0; pass < 2; ++pass) { // the same room again rebuilds its lines, never twice
        form->troomno->setText(QStringLiteral("R101"));
        form->troomno_Validate();
        EXPECT_EQ(roomCell(*form, 0, room_col::RoomNo), u"R101");
        EXPECT_EQ(toDateValue(roomCell(*form, 0, room_col::Date)), form->bill().tadmdttime);
        EXPECT_EQ(toNumber(roomCell(*form, 0, room_col::Rate)), 1000);
        EXPECT_EQ(oxygenLines(*form), 1);
    }

    form->tsurcharge->setText(QStringLiteral("C1"));
    form->tsurcharge_Validate();
    EXPECT_EQ(form->lblsurname->text().trimmed(), u"Dr One");
    form->Twrelation_LostFocus();
    EXPECT_EQ(form->TabStrip1->currentIndex(), 2);
}

TEST_F(IpdEntryRoomsTest, TwoWorkstationsMovingPatientsIntoTheLastVacantRoomOneIsSavedTheOtherTold)
{
    executeQuery(SqlFragment(QStringLiteral("insert into ROOMMAST (code, name, rtype, status) values ('R103', 'Bed R103', 'GW', 'V')")));
    executeQuery(SqlFragment(QStringLiteral("insert into SERVICE (code, name, rate, type) values ('R103', 'Room', 1000, '4')")));
    IpdAdmission b = newAdmission(QStringLiteral("Asha Rao"), QStringLiteral("R103"));
    ASSERT_TRUE(saveipd(b).saved);
    Child first(QStringLiteral("moveIntoRoom"), {QStringLiteral("DESK1"), patno});
    Child second(QStringLiteral("moveIntoRoom"), {QStringLiteral("DESK2"), b.tpatno.trimmed()});
    const ChildResult one = first.wait();
    const ChildResult two = second.wait();
    const QByteArray output = one.output + two.output;
    EXPECT_EQ(output.count("saved kept"), 1) << output.constData();
    EXPECT_EQ(output.count("refused: Room R102 has been given to registration") + output.count("failed: "), 1)
        << output.constData();
    EXPECT_EQ(output.count(" kept"), 2) << output.constData();
    EXPECT_EQ(int(countRows(QStringLiteral("*"), QStringLiteral("BILLTR"),
                            SqlFragment(QStringLiteral("icode = 'R102' and power = 'R102'")))),
              1);
}

// After a transfer made in the window, the stay in the second room still running: the window's
// Discharge Status, the payment window opened from it, the refund window's statement and the one
// balance charge the running stay alike, up to the server's moment. R101 the nights of the 2nd and
// 3rd (2 x 1,000 with its oxygen point 2 x 80), R102 those of the 4th and 5th (2 x 1,000).
TEST_F(IpdEntryRoomsTest, AfterATransferEveryWindowChargesTheRunningStayAlike)
{
    registerNewPaymentForm();
    executeQuery(SqlFragment(QStringLiteral("insert into COUNTER (NAME, VALUE) values ('RCP', 'R000001')")));
    fixServerDate(stayAt(6, 15));
    const double owed = 2000 + 160 + 2000;
    const auto dischargeStatus = [](ipdfrm& form) {
        QTest::mouseClick(form.TabStrip1, Qt::LeftButton, {}, form.TabStrip1->tabRect(5).center());
        EXPECT_TRUE(form.Frmdis->isVisible());
        return std::pair{toNumber(form.ttotamt->text()), toNumber(form.tbal->text())};
    };
    auto form = open();
    transfer(*form, "R102", stayAt(4, 10));
    EXPECT_EQ(roomCell(*form, 1, room_col::Days), u"2") << "the running stay is charged as soon as it opens";
    form->savecont->click();
    EXPECT_EQ(dischargeStatus(*form), (std::pair{owed, owed})) << "the window, as saved";

    QString summary, proposed;
    modal().expectForm(QStringLiteral("frmNewpay"), [&](QWidget* w) {
        auto* payment = static_cast<frmNewpay*>(w);
        summary = payment->balrep->text();
        proposed = payment->tamt->text();
        QTest::keyClick(payment, Qt::Key_Escape);
    });
    QTest::mouseClick(form->cmdaddpay, Qt::LeftButton);
    EXPECT_TRUE(summary.contains(QStringLiteral("Total Amount:")) && summary.contains(QStringLiteral("4160.00")))
        << summary.toStdString();
    EXPECT_TRUE(summary.endsWith(QStringLiteral("4160.00"))) << "the payment window's balance: " << summary.toStdString();
    EXPECT_EQ(toNumber(proposed), owed) << "the settlement it proposes";
    EXPECT_EQ(moneyStatement(patno).balance, owed) << "the refund window";
    QDateTime asOf = serverDate();
    QString kind = QStringLiteral("PROV");
    EXPECT_EQ(patientBalance(patno, asOf, kind, kComputeBillAmount, openUpperBound()), owed) << "the one balance";
    form->cancbt->click();

    auto again = open();
    EXPECT_EQ(dischargeStatus(*again), (std::pair{owed, owed})) << "the window opened again";
    again->close();
}

// A payment from the IPD window asks no menu right (several ways reach the act): a USER whom
// "Payment on Discharged Bill" is hidden from saves one there.
TEST_F(IpdEntryRoomsTest, AUserWhomThePaymentItemIsHiddenFromSavesAPaymentFromTheIpdWindow)
{
    registerNewPaymentForm();
    executeQuery(SqlFragment(QStringLiteral("insert into COUNTER (NAME, VALUE) values ('RCP', 'R000001')")));
    executeQuery(SqlFragment(QStringLiteral("insert into menuitem (code, name) values ('DESK1', 'mnupaydisch')")));
    setLoggedInRole(QStringLiteral("USER"));
    readMenuRightsAsStartUp();
    auto form = open();
    modal().expectForm(QStringLiteral("frmNewpay"), [&](QWidget* w) {
        auto* payment = static_cast<frmNewpay*>(w);
        payment->tamt->setFocus();
        payment->tamt->selectAll();
        QTest::keyClicks(payment->tamt, QStringLiteral("500"));
        QTest::mouseClick(payment->Command1, Qt::LeftButton);
        EXPECT_FALSE(payment->isVisible()) << "saved: the window hides";
    });
    QTest::mouseClick(form->cmdaddpay, Qt::LeftButton);
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("PAYMENT"),
                        SqlFragment(QStringLiteral("patno = ? and amt = 500"), {patno})),
              1);
    form->cancbt->click();
}

// The rent cell opens exactly for whom the save takes a rent typed over the stay's: the clerk types
// a digit on the stay's rent; where the cell opens the rent typed is saved, and where it stays shut
// (with the row's message) the same rent put into the window's bill behind the cell, as another
// window or a script would, is refused by the save in the same words and the stored rent stays.
TEST_F(IpdEntryRoomsTest, TheRentCellOpensExactlyWhenTheSaveTakesTheRentTyped)
{
    const QString refusal = QStringLiteral("Sorry you are not authorized to change room rent");
    const auto storedRent = [&] {
        return sumField(QStringLiteral("rate"), QStringLiteral("BILLTR"),
                        SqlFragment(QStringLiteral("patno = ? and icode = power and icode = 'R101'"), {patno}));
    };
    {
        auto form = open();
        form->savecont->click();
        form->cancbt->click();
    }
    ASSERT_EQ(storedRent(), 1000);
    const struct Case {
        SettingClerk clerk;
        bool opens;
    } cases[] = {
        {{"USER", "N"}, false}, {{"ADMIN", "N"}, false}, {{" manager ", "N"}, false},
        {{"MANAGER", "N"}, true}, {{"USER", "Y"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clerk.logIn("syipchnrmrt"));
        auto form = openOnPage(2);
        QTableView* grid = form->MSHFlexGridRoom;
        ASSERT_TRUE(grid->isVisible());
        GridCellEditor* editing = GridCellEditor::of(grid);
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, room_col::Rate));
        if (!c.opens)
            ui().expectMessage(refusal);
        QTest::keyClick(grid, Qt::Key_9);
        ui().verifyDone();
        EXPECT_EQ(editing->editor() != nullptr, c.opens);
        if (editing->editor()) {
            QTest::keyClicks(editing->editor(), QStringLiteral("00"));
            QTest::keyClick(editing->editor(), Qt::Key_Return);
        } else {
            form->bill().rooms.setAmount(0, room_col::Rate, cellAmount("900"));
            form->refreshFromBill();
            ui().expectMessage(QStringLiteral("Room R101: ") + refusal);
        }
        ASSERT_EQ(toNumber(roomCell(*form, 0, room_col::Rate)), 900);
        form->savecont->click();
        ui().verifyDone();
        EXPECT_EQ(storedRent(), c.opens ? 900 : 1000);
        form->close();

        // The stored rent as it was, for the next clerk.
        setLoggedInRole(QStringLiteral("MANAGER"));
        IpdBill again;
        again.Text1 = patno;
        ASSERT_EQ(openIpdBill(again, QStringLiteral("DESK1")).outcome, OpenOutcome::Opened);
        again.rooms.setAmount(0, room_col::Rate, cellAmount("1000"));
        ASSERT_TRUE(billsave(again, QStringLiteral("DESK1")).saved);
        releaseEditMark(patno, again.markToken);
        ASSERT_EQ(storedRent(), 1000);
    }
}

// The admission box opens exactly for whom the save takes an admission time typed: the clerk
// presses the down arrow on the box's day; where the box opens the day before is saved, and where
// it stays shut the same time put into the box behind the clerk's back is refused by the save with
// the time row's message and the stored admission stays. A discharge the window stamps now is no
// time typed: a clerk whose boxes stay shut discharges the patient.
TEST_F(IpdEntryRoomsTest, TheAdmissionBoxOpensExactlyWhenTheSaveTakesTheTimeTypedAndADischargeNowIsAnyones)
{
    const auto storedAdmission = [&] {
        return toDateValue(lookupField(QStringLiteral("patno"), patno, QStringLiteral("BILLS"),
                                       QStringLiteral("admission")));
    };
    const QDateTime admitted = storedAdmission();
    for (const TimeRowClerk& c : kTimeRowClerks) {
        SCOPED_TRACE(c.clerk.logIn("syipchnAdm"));
        auto form = openOnPage(1);
        QDateTimeEdit* box = form->tadmdttime;
        ASSERT_TRUE(box->isVisible());
        EXPECT_EQ(box->isEnabled(), c.opens);
        EXPECT_EQ(form->tdisdttime->isEnabled(), c.opens);
        box->setFocus();
        box->setCurrentSection(QDateTimeEdit::DaySection);
        QTest::keyClick(box, Qt::Key_Down);
        EXPECT_EQ(box->dateTime() == admitted.addDays(-1), c.opens);
        if (!c.opens) {
            box->setDateTime(admitted.addDays(-1));
            ui().expectMessage(QStringLiteral("The admission time: Sorry this option can only be run by Manager"));
        }
        form->savecont->click();
        ui().verifyDone();
        EXPECT_EQ(storedAdmission(), c.opens ? admitted.addDays(-1) : admitted);
        form->close();

        setLoggedInRole(QStringLiteral("MANAGER"));
        IpdBill again;
        again.Text1 = patno;
        ASSERT_EQ(openIpdBill(again, QStringLiteral("DESK1")).outcome, OpenOutcome::Opened);
        again.tadmdttime = admitted;
        ASSERT_TRUE(billsave(again, QStringLiteral("DESK1")).saved);
        releaseEditMark(patno, again.markToken);
        ASSERT_EQ(storedAdmission(), admitted);
    }

    const SettingClerk clerk{"USER", "N"};
    SCOPED_TRACE(clerk.logIn("syipchnAdm"));
    auto form = open();
    ASSERT_FALSE(form->tdisdttime->isEnabled());
    ui().expectMessage(QStringLiteral("Are you sure you want to discharge this Patient"), MsgResult::Yes);
    form->tdisch->setChecked(true);
    ui().verifyDone();
    EXPECT_EQ(lookupField(QStringLiteral("patno"), patno, QStringLiteral("BILLS"), QStringLiteral("DISCHARGE")).trimmed(),
              u"Y");
    EXPECT_EQ(toDateValue(lookupField(QStringLiteral("patno"), patno, QStringLiteral("BILLS"),
                                      QStringLiteral("disdate"))),
              toMinute(form->tdisdttime->dateTime()));
    form->cancbt->click();
}

// The room grid's Days cell and the room transfer's date box open exactly for whom the save takes
// what the clerk types in them: the clerk types days into the cell and presses the down arrow on
// the transfer box's day. Where they open, the days typed and the transfer a day earlier are
// saved; where they stay shut the cell is refused, the box keeps the moment it was stamped with,
// and the same days or moment put in behind the clerk's back are refused by the save with the time
// row's message, the stored stays as they were.
TEST_F(IpdEntryRoomsTest, TheDaysCellAndTheTransferBoxOpenExactlyWhenTheSaveTakesWhatIsTypedInThem)
{
    const QDateTime now = stayAt(6, 10);
    fixServerDate(now);
    {
        auto form = open();
        form->savecont->click();
        form->cancbt->click();
    }
    const QStringList counted{QStringLiteral("R101 02/03/2026 09:30 4")};   // the nights of the 2nd to the 5th
    ASSERT_EQ(storedStays(patno), counted);
    const QString refusal = QStringLiteral(": Sorry this option can only be run by Manager");
    for (const TimeRowClerk& c : kTimeRowClerks) {
        SCOPED_TRACE(c.clerk.logIn("syipchnAdm"));
        // The stored stays as the fixture saved them, for each clerk.
        const auto putBack = [&] {
            setLoggedInRole(QStringLiteral("MANAGER"));
            IpdBill again;
            again.Text1 = patno;
            ASSERT_EQ(openIpdBill(again, QStringLiteral("DESK1")).outcome, OpenOutcome::Opened);
            if (lastStayRow(again) > 0)
                undoTransfer(again, true);
            again.rooms.setCell(0, room_col::Days, QStringLiteral("4"));
            ASSERT_TRUE(billsave(again, QStringLiteral("DESK1")).saved);
            releaseEditMark(patno, again.markToken);
            ASSERT_EQ(storedStays(patno), counted);
        };

        auto form = openOnPage(2);
        QTableView* grid = form->MSHFlexGridRoom;
        GridCellEditor* editing = GridCellEditor::of(grid);
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, room_col::Days));
        if (!c.opens)
            ui().expectMessage(QStringLiteral("Sorry you are not authorized to change Days"));
        QTest::keyClick(grid, Qt::Key_9);
        ui().verifyDone();
        EXPECT_EQ(editing->editor() != nullptr, c.opens);
        if (editing->editor()) {
            QTest::keyClick(editing->editor(), Qt::Key_Return);
        } else {
            form->bill().rooms.setCell(0, room_col::Days, QStringLiteral("9"));
            form->refreshFromBill();
            ui().expectMessage(QStringLiteral("The days of room R101") + refusal);
        }
        ASSERT_EQ(roomCell(*form, 0, room_col::Days), u"9");
        form->savecont->click();
        ui().verifyDone();
        EXPECT_EQ(storedStays(patno), c.opens ? QStringList{QStringLiteral("R101 02/03/2026 09:30 9")} : counted);
        form->close();
        putBack();

        c.clerk.logIn("syipchnAdm");
        form = openOnPage(2);
        modal().expectForm(QStringLiteral("fAddRoom"), [&](QWidget* dialog) {
            auto* d = static_cast<fAddRoom*>(dialog);
            EXPECT_EQ(d->tdt->dateTime(), now);
            EXPECT_EQ(d->tdt->isEnabled(), c.opens);
            d->tdt->setFocus();
            d->tdt->setCurrentSection(QDateTimeEdit::DaySection);
            QTest::keyClick(d->tdt, Qt::Key_Down);
            EXPECT_EQ(d->tdt->dateTime() == now.addDays(-1), c.opens);
            if (!c.opens)
                d->tdt->setDateTime(now.addDays(-1));
            d->troom->setText(QStringLiteral("R102"));
            d->Command1->click();
        });
        form->TrnsRoom->click();
        modal().verifyDone();
        ASSERT_EQ(toDateValue(roomCell(*form, 1, room_col::Date)), now.addDays(-1));
        if (!c.opens)
            ui().expectMessage(QStringLiteral("The start of room R102") + refusal);
        form->savecont->click();
        ui().verifyDone();
        const QStringList transferred{QStringLiteral("R101 02/03/2026 09:30 3"), QStringLiteral("R102 05/03/2026 10:00 1")};
        EXPECT_EQ(storedStays(patno), c.opens ? transferred : counted);
        form->close();
        putBack();
    }
}

} // namespace
} // namespace vitalora::test
