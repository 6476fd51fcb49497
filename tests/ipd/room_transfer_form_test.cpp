// The room-transfer dialog: a valid room and a moment not before the current stay hand back quit
// false; an earlier moment is refused and keeps the dialog; "&Cancel" leaves quit true; without
// the right to change the time the moment is fixed.

#include "ipd_test_data.h"
#include "support/test_database.h"

#include "data/app_state.h"
#include "data/queries.h"
#include "ipd/bill/room_transfer_form.h"

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace vitalora::test {
namespace {

class RoomTransferTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        prepareIpdMasters();
    }

    static std::unique_ptr<fAddRoom> open(const QDateTime& from, bool mayChangeTime = true)
    {
        auto form = std::make_unique<fAddRoom>();
        form->patno = QStringLiteral("IP00001");
        form->fromdt = from;
        form->syipchnAdm = mayChangeTime;
        form->load();
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }
};

TEST_F(RoomTransferTest, ARoomAndAMomentNotBeforeTheStayAreHandedBack)
{
    const QDateTime from(QDate(2026, 3, 2), QTime(9, 30));
    auto form = open(from);
    form->tdt->setDateTime(from.addSecs(-60));
    form->troom->setText(QStringLiteral("R102"));
    ui().expectMessage(QStringLiteral("New date cannot be smaller than earlier room's date"));
    form->Command1->click();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->quit);

    form->tdt->setDateTime(from);
    form->Command1->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->quit);
    EXPECT_EQ(form->troom->text(), u"R102");
}

TEST_F(RoomTransferTest, CancelLeavesQuitAndAFixedTimeCannotBeEntered)
{
    auto form = open(QDateTime(QDate(2020, 1, 1), QTime(0, 0)), false);
    EXPECT_FALSE(form->tdt->isEnabled());
    form->troom->setText(QStringLiteral("R101"));
    form->Command2->click();
    EXPECT_TRUE(form->quit);
    EXPECT_FALSE(form->isVisible());
}

} // namespace
} // namespace vitalora::test
