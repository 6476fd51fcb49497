// The reports and settings of the bill corrections: the cancelled-bills register from its window
// (the standard report's definition, by date up to the day's last second and by bill range), the
// package break-up of a registration and of one package (golden texts), and the letter settings
// (one row per code, margins, the editor's placeholders).

#include "ipd/bill_corrections_test_data.h"
#include "../reports/standard_report_runs.h"
#include "support/golden.h"

#include "masters/opened_forms.h"
#include "reports/bill_correction_report_forms.h"
#include "reports/package_breakup.h"
#include "ui/form_runner.h"
#include "ui/zev_num.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>

namespace vitalora::test {
namespace {

// Each test stores its rows by SQL, builds a form, works its widgets and checks what is printed,
// shown or stored. Printing goes through printedBy, which clicks the button it is given and
// returns the bytes of the saved file, for comparison with a golden text or a search for single
// words. Dialogs and messages are scripted: modal() and ui() are told what will come before the
// click that causes it, and verifyDone closes the account. A new expectation therefore belongs
// above its click.
class BillCorrectionReportsTest : public BillCorrectionTest {
protected:
    // What the text writer prints to a file when the window's print button is pressed.
    QByteArray printedBy(QPushButton* button)
    {
        initPrinterCodes();
        app().headLines = {QStringLiteral("City Hospital"), QStringLiteral("MG Road"), QString(), QString()};
        registerTextPrintForms();
        const QString out = QDir(home()).filePath(QStringLiteral("report.txt"));
        // A test may print twice to this same path. With the old file left in place, a click that
        // printed nothing would hand back the earlier report's bytes.
        QFile::remove(out);
        // click() returns only after its handler has run, so the file-name form, the save dialog
        // and the message all come up inside it. Their answers have to be queued first.
        modal().expectForm(QStringLiteral("fileName"),
                           [](QWidget* form) { static_cast<fileName*>(form)->cmdSave->click(); });
        ui().expectSaveFile(out).expectMessage(QStringLiteral("The report was saved in "));
        button->click();
        modal().verifyDone();
        QFile f(out);
        // An ASSERT cannot stand here, because it needs a function returning void. If the file
        // does not open, the failure is noted and an empty array goes back to the caller.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    static void cancelled(const char* billno, const char* patno, double amt, const QDateTime& when, const char* user,
                          const char* reason)
    {
        // The columns take reason before username while the parameters come as user, then reason,
        // so the value list swaps the last two.
        billSql("insert into BillRegister (billno, patno, amt, billdate, cancel, reason, username) values "
                "(?, ?, ?, ?, 'Y', ?, ?)",
                {billno, patno, amt, when, reason, user});
    }
};

TEST_F(BillCorrectionReportsTest, TheCancelledBillsRegisterListsTheDaysToTheirLastSecondAndBillRangesAsText)
{
    cancelled("100", "IP1", 4500, QDateTime(QDate(2026, 3, 4), QTime(10, 15)), "DESK1", "Wrong patient");
    // Thirty seconds before the end of the To day: a range that stopped at 5 March 00:00 would
    // lose this bill. The next one, at 00:00 on the 6th, is the first moment outside.
    cancelled("1500", "IP2", 1200.5, QDateTime(QDate(2026, 3, 5), QTime(23, 59, 30)), "NURSE2", "Duplicate bill");
    cancelled("99", "IP3", 700, QDateTime(QDate(2026, 3, 6), QTime(0, 0)), "DESK1", "Next day");
    // A live bill whose number lies between 100 and 200 both as text and as a number; it has no
    // date, reason or user.
    billSql("insert into BillRegister (billno, patno, amt, cancel) values ('150', 'IP9', 300, 'N')");

    frmcancelbills form;
    // The date range is the starting choice, and the first print relies on it: it sets the two
    // dates without clicking Option1.
    EXPECT_TRUE(form.Option1->isChecked());
    EXPECT_TRUE(form.Text2->isHidden());
    form.kvDate1->setDate(QDate(2026, 3, 4));
    form.kvDate2->setDate(QDate(2026, 3, 5));
    EXPECT_TRUE(matchesGoldenBytes(printedBy(form.Command2), QStringLiteral("cancelled_bills_register.txt")));

    // Bill-wise, compared as text: 100 to 200 takes 1500 but not 99; one user's gives five columns.
    form.Option2->click();
    EXPECT_TRUE(form.kvDate1->isHidden());
    // Text is compared character by character: "1500" passes "100" at its second character (5 over
    // 0) and stays below "200" at its first (1 under 2), while "99" is already above "200" at its
    // first.
    form.Text2->setText(QStringLiteral("100"));
    form.TEXT3->setText(QStringLiteral("200"));
    form.Text1->setText(QStringLiteral("NURSE2"));
    const QByteArray byBill = printedBy(form.Command2);
    EXPECT_TRUE(byBill.contains("Bill Canceled  By NURSE2 from 100 To 200")) << byBill.constData();
    EXPECT_TRUE(byBill.contains("1500")) << byBill.constData();
    // This is the reason on bill 100, which is inside the range but belongs to DESK1, so the user
    // filter has to drop it.
    EXPECT_FALSE(byBill.contains("Wrong patient")) << byBill.constData();
    EXPECT_FALSE(byBill.contains("User")) << byBill.constData();

    form.TEXT3->clear();
    // Only the upper bill number is empty now. No file name or save dialog is scripted, as the
    // click should end at this message.
    ui().expectMessage(QStringLiteral("Please Enter a Valid Billno"));
    form.Command2->click();

    // "E&xit" closes the window.
    form.show();
    // The form was shown first because a form never shown is not visible either, and the check
    // below would then pass without the click.
    form.Command3->click();
    EXPECT_FALSE(form.isVisible());
    ui().verifyDone();
}

TEST_F(BillCorrectionReportsTest, APackageBreakUpSplitsWhatWasBilledAndOnePackageSplitsItsRate)
{
    billSql("insert into BILLTR (patno, sno, icode, packcode, descr, qty, rate, amt, consp) values "
            "('IP1', '1', 'PK1', 'PK1', 'Hernia Package', 1, 10000, 10000, 10)");
    // The package's content is tied to it by packcode and carries no money of its own; the whole
    // 10000 stands on the package's line.
    billSql("insert into BILLTR (patno, sno, icode, packcode, descr, qty, rate, amt, consp) values "
            "('IP1', '2', 'CBC', 'PK1', 'Blood Count', 1, 0, 0, 0)");
    frmPackPrint form;
    // Set ahead of load(), after which Frame2 is expected to be hidden.
    form.ASKIPNO = true;
    form.load();
    EXPECT_TRUE(form.Frame2->isHidden());
    form.TIPNO->setText(QStringLiteral("IP1"));
    // A footer prints as typed: its first letter is no print code.
    form.foot1->setText(QStringLiteral("Checked by accounts"));
    const QByteArray printed = printedBy(form.Command2);
    EXPECT_TRUE(matchesGoldenBytes(printed, QStringLiteral("package_breakup_of_registration.txt")));
    EXPECT_TRUE(printed.contains("Checked by accounts"));

    // One package over the rate typed: 40 % of 12000 is 4800, the fixed 500 stays, and the content
    // that no service has prints its code.
    fillPackageBreakup(QStringLiteral("PK1"), 12000);
    // The fill call above leaves the shares to be read back here.
    Recordset rows = packageBreakupRows(false);
    QStringList shares;
    for (; !rows.eof(); rows.moveNext())
        shares << nullToText(rows.value(QStringLiteral("name2"))).trimmed() + u'=' +
                      numberText(toNumber(rows.value(QStringLiteral("rate"))));
    // Sorting makes the comparison independent of the order in which the rows come.
    shares.sort();
    // The shares come to 6500, not 12000: the remainder of the rate is not spread over the
    // contents.
    EXPECT_EQ(shares.join(u' ').toStdString(), "Blood Count=4800 Dressing=500 NUR=1200");

    // Neither box filled: the form asks for the package.
    form.TIPNO->clear();
    ui().expectMessage(QStringLiteral("Please enter PAckage name"));
    form.Command1->click();
    ui().verifyDone();
}

TEST_F(BillCorrectionReportsTest, LetterSettingsKeepOneRowPerCodeAndTheDetailEditorOffersThePlaceholders)
{
    registerBillCorrectionForms();
    // Captured by reference and overwritten at each opening, so the checks on one editor must come
    // before the next is opened.
    QVariantMap opened;
    // A stand-in for the rich-text editor: what it was opened with, then OK with a new text.
    registerForm(QStringLiteral("frmRichtxt"), {[&opened](const QVariantMap& m) -> QWidget* {
                                                    opened = m;
                                                    auto* w = new QWidget;
                                                    w->setObjectName(QStringLiteral("frmRichtxt"));
                                                    return w;
                                                },
                                                [](QWidget*) -> QVariantMap {
                                                    // This text comes back although the scripts below
                                                    // merely close the widget.
                                                    return {{QStringLiteral("txtrtf"),
                                                             QStringLiteral("{\\rtf1 Dear [xpatname]}")}};
                                                }});
    Form1 form;
    form.code = QStringLiteral("L1");
    form.helpString = QStringLiteral("Letter to the panel");
    form.load();
    EXPECT_EQ(toNumber(form.kvTmargin->text()), 0);
    form.kvTmargin->setText(QStringLiteral("0.5"));
    ui().expectMessage(QStringLiteral("Saved successfully"));
    form.CmdSave->click();
    EXPECT_FALSE(form.kvTmargin->isEnabled()) << "margins wait for the detail part's editor";
    ui().expectMessage(QStringLiteral("Saved successfully"));
    // Called directly while the margins are disabled; the 0.5 typed before the first save must
    // survive this one.
    form.save();
    EXPECT_EQ(rowsOf("ZqCustReportSet", "code = 'L1'"), 1) << "saved twice, one row";
    EXPECT_EQ(toNumber(cellOf("ZqCustReportSet", "Tmargin", "code = 'L1'", {})), 0.5);
    EXPECT_EQ(toNumber(cellOf("ZqCustReportSet", "Bmargin", "code = 'L1'", {})), 0);

    // A second form on the same code has to take its values from the table, not from the first
    // form's boxes.
    Form1 again;
    again.code = QStringLiteral("L1");
    again.load();
    EXPECT_EQ(again.kvTmargin->text().toStdString(), "0.500") << "three decimal places";
    EXPECT_EQ(toNumber(again.kvBMargin->text()), 0);
    ui().expectMessage(QStringLiteral("Letter to the panel"));
    again.helpString = QStringLiteral("Letter to the panel");
    QTest::keyClick(&again, Qt::Key_F1);

    // The header editor has no details panel; the detail editor lists the sixteen placeholders.
    modal().expectForm(QStringLiteral("frmRichtxt"), [](QWidget* w) { w->close(); });
    again.CmdHeaderEdit->click();
    EXPECT_FALSE(opened.value(QStringLiteral("showdetails")).toBool());
    // A missing showdetails would also read as false, so the caption shows that the editor really
    // was opened for the header.
    EXPECT_EQ(opened.value(QStringLiteral("caption")).toString(), u"Please type header");
    modal().expectForm(QStringLiteral("frmRichtxt"), [](QWidget* w) { w->close(); });
    again.CmdDetailedit->click();
    EXPECT_TRUE(opened.value(QStringLiteral("showdetails")).toBool());
    const QVariantList offered = opened.value(QStringLiteral("colldetcap")).toList();
    // An ASSERT, because the lines below index up to 15 and a shorter list must stop the test
    // first.
    ASSERT_EQ(offered.size(), 16);
    EXPECT_EQ(offered[0].toMap().value(QStringLiteral("Det")).toString(), u"[xpatname]");
    EXPECT_EQ(offered[6].toMap().value(QStringLiteral("Detcap")).toString(), u"Refund Amount ");
    EXPECT_EQ(offered[15].toMap().value(QStringLiteral("Det")).toString(), u"[xintimation]");
    EXPECT_TRUE(again.DRTB1->toPlainText().contains(u"Dear [xpatname]"));
    EXPECT_TRUE(again.kvTmargin->isEnabled());
    ui().expectMessage(QStringLiteral("Saved successfully"));
    again.CmdSave->click();
    EXPECT_TRUE(cellOf("ZqCustReportSet", "Dtl", "code = 'L1'", {}).contains(u"Dear [xpatname]"));
    modal().verifyDone();
    ui().verifyDone();
}

}  // namespace
}  // namespace vitalora::test
