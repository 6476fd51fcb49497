// The Cancel Receipt window (a receipt found and described, an unknown number, a closed day that
// stops the cancellation, a confirmed cancellation with its reason) and the narration dialog
// (OK, Cancel, an emptied box, a blank narration not allowed).

#include "opd_test_data.h"
#include "support/test_database.h"

#include "data/app_state.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "opd/narration_form.h"
#include "opd/receipt_cancel_form.h"
#include "ui/form_runner.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vitalora::test {
namespace {

// One patient, one bill and one uncancelled receipt, R000007, are the starting point of each test.
// The tests call the window's handlers directly and read the outcome back from the database.
class ReceiptCancelTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        app().currentUser = QStringLiteral("CASH1");
        // The blank after the name is deliberate: the label compared in the first test has a
        // single space before "Amt:", so it shows that the name is trimmed.
        run("insert into PATIENT (code, Name) values ('P00009', 'Meena Rao ')");
        cacheTuning(QStringLiteral("SYUSRCANRCT"),
                    QStringLiteral("Y")); // the cancellations' guard lets the clerk through
        // The bill is for 500 and the receipt below for 250.5. The differing amounts show that the
        // window describes the receipt and not the bill it belongs to.
        run("insert into BILLS (patno, typ, pcode, amt) values ('OP00011', 'G', 'P00009', 500)");
        run("insert into PAYMENT (rectno, patno, sno, amt, ptype, bdate, paymode, cancel) "
            "values ('R000007', 'OP00011', 1, 250.5, 'PA', ?, 'C', 'N')",
            {QDateTime(QDate(2026, 3, 5), QTime(10, 0))});
    }
    static void run(const char* sql, QVariantList values = {})
    {
        executeQuery(SqlFragment(QString::fromLatin1(sql), std::move(values)));
    }
    // Reads the stored mark afresh on each call instead of trusting the window: "N" is a standing
    // receipt, "Y" a cancelled one.
    static QString cancelMark()
    {
        return lookupField(QStringLiteral("rectno"), QStringLiteral("R000007"), QStringLiteral("PAYMENT"),
                           QStringLiteral("cancel"))
            .trimmed();
    }
};

TEST_F(ReceiptCancelTest, AFoundReceiptIsDescribedAndCancelledWithItsReasonAfterTheQuestion)
{
    frmCancelReceipt form;
    form.trcptno->setText(QStringLiteral("R000007"));
    EXPECT_TRUE(form.trcptno_Validate());
    EXPECT_EQ(form.Label2->text(), QStringLiteral("Regn No. OP00011 Name: Meena Rao Amt: 250.5"));

    form.Treason->setText(QStringLiteral("Entered twice"));
    // The same question is answered No first. The mark must still be "N" afterwards, which shows
    // that nothing is written before the answer is known.
    ui().expectMessage(QStringLiteral("Are You sure You want to cancel the Recipt No. R000007"), MsgResult::No);
    form.cmdCancel_Click();
    EXPECT_EQ(cancelMark(), QStringLiteral("N"));

    ui().expectMessage(QStringLiteral("Are You sure You want to cancel the Recipt No. R000007"), MsgResult::Yes);
    ui().expectMessage(QStringLiteral("Recipt No. has been Canceled"));
    form.cmdCancel_Click();
    EXPECT_EQ(cancelMark(), QStringLiteral("Y"));
    EXPECT_EQ(lookupField(QStringLiteral("rectno"), QStringLiteral("R000007"), QStringLiteral("PAYMENT"),
                          QStringLiteral("cancreason"))
                  .trimmed(),
              QStringLiteral("Entered twice"));
}

TEST_F(ReceiptCancelTest, AnEmptyNumberOrAClosedDayCancelsNothing)
{
    frmCancelReceipt form;
    ui().expectMessage(QStringLiteral("Please enter a valid Recipt No."));
    form.cmdCancel_Click();

    // The close of 31 March 2026 covers the receipt, which is dated 5 March. The row goes in
    // together with the setting sydayclose, and both are in place before the number is entered, so
    // that validation already meets a closed day.
    run("insert into DayCloseTab (cdate) values (?)", {QDateTime(QDate(2026, 3, 31), QTime(0, 0))});
    setting(QStringLiteral("sydayclose"), QStringLiteral("Y"));
    form.trcptno->setText(QStringLiteral("R000007"));
    ui().expectMessage(QStringLiteral("Last Day Close Date"));
    // Validation warns but still returns true, so its result does not say that the receipt may be
    // cancelled. The cancel step repeats the check by itself, which is why the same message is
    // expected a second time.
    EXPECT_TRUE(form.trcptno_Validate());
    ui().expectMessage(QStringLiteral("Last Day Close Date"));
    form.cmdCancel_Click();
    EXPECT_EQ(cancelMark(), QStringLiteral("N"));
}

TEST_F(ReceiptCancelTest, TheNarrationComesBackAsTheDialogWasLeft)
{
    struct Case {
        const char* name;
        const char* typed; // nullptr: the box left as it opened
        const char* pressed;
        const char* result;
    };
    // OK returns the text trimmed, even if nothing was edited. Cancel and the close box return the
    // caller's own text untouched, with its blanks: "  Paid by son ". An emptied box with OK gives
    // an empty text, so a cleared narration differs from a cancelled one.
    const Case cases[] = {
        {"OK unedited, trimmed", nullptr, "cmdOK", "Paid by son"},
        {"OK with an edit", "Paid by daughter", "cmdOK", "Paid by daughter"},
        {"OK with the box emptied", "", "cmdOK", ""},
        {"Cancel after an edit", "Changed", "cmdCancel", "  Paid by son "},
        {"the close box", "Changed", nullptr, "  Paid by son "},
    };
    for (const Case& c : cases) {
        // Filled inside the handler and compared after the dialog has gone, because the label can
        // be read only while the dialog exists.
        QString prompt;
        modal().expectForm(QStringLiteral("FrmGetNarration"), [&](QWidget* w) {
            auto* dialog = static_cast<FrmGetNarration*>(w);
            prompt = dialog->lblCaption->text();
            // A null pointer leaves the box as it opened, while "" empties it. Testing the pointer
            // and not the text keeps those two cases apart.
            if (c.typed)
                dialog->TxtNarration->setText(QString::fromLatin1(c.typed));
            if (c.pressed)
                dialog->findChild<QPushButton*>(QString::fromLatin1(c.pressed))->click();
            else
                dialog->close();
        });
        EXPECT_EQ(askNarration(QStringLiteral("Consolidate Report"), QStringLiteral("  Paid by son "), false),
                  QString::fromLatin1(c.result))
            << c.name;
        EXPECT_EQ(prompt, QStringLiteral("Narration For Consolidate Report")) << c.name;
    }

    // With a blank narration not allowed only OK shows, and it does nothing while the box is blank.
    FrmGetNarration dialog;
    // Set before the dialog is run, as it decides which buttons are shown. The first OK in the
    // handler must leave the dialog open; only the second, with "x" in the box, lets runModal
    // return.
    dialog.isblankNOtAllowed = true;
    modal().expectForm(QStringLiteral("FrmGetNarration"), [&](QWidget*) {
        EXPECT_FALSE(dialog.cmdCancel->isVisible());
        dialog.cmdOK->click();
        EXPECT_TRUE(dialog.isVisible());
        dialog.TxtNarration->setText(QStringLiteral("x"));
        dialog.cmdOK->click();
    });
    runModal(&dialog);
    EXPECT_FALSE(dialog.quit);
}

} // namespace
} // namespace vitalora::test
