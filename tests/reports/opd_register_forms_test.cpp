// The OPD register and missing numbers forms driven as a clerk drives them: OPDREGISTER's type and
// panel checks, its choices over the standard OPD register's rows (fractions of an amount kept,
// null cancel marks live, the whole last day), the preview and the text print of March (golden
// bytes); FRMMISSBILL's starting number checked in the chosen series, one table of walks (a gap of
// one, a long gap as one range line, a repeated number, the receipt series, a starting number not
// stored, a change of prefix, an empty series), the preview, the print, the forms opened by name
// and two workstations walking at once, each with its own list.

#include "reports/standard_report_runs.h"

#include "support/child_process.h"
#include "support/golden.h"
#include "support/scripted_ui.h"

#include "data/queries.h"
#include "data/transaction.h"
#include "printing/report_viewer_form.h"
#include "reportkit/report_form_frame.h"
#include "reports/opd_register_forms.h"
#include "ui/form_runner.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextStream>

namespace vitalora::test {
namespace {

// Runs one statement; each value is bound to the question mark at the same position, so the number
// and order of values must match the SQL. Text that has no values is run as it stands.
void opdRegisterSql(const char* sql, QVariantList values = {})
{
    executeQuery(SqlFragment(QString::fromLatin1(sql), std::move(values)));
}

// Gives a moment in March 2026, the month the register tests ask for: marchAt(31, 23, 59, 30) is
// half a minute before the month ends.
QDateTime marchAt(int day, int hour, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute, second));
}

// Common ground of the register and missing numbers tests: it registers the forms, opens them as
// active windows, types and clicks as a user would, and catches printed output in a file. The two
// derived fixtures add only their own rows and openers.
class OpdRegisterFormsTest : public StandardReportRunTest {
protected:
    void SetUp() override
    {
        StandardReportRunTest::SetUp();
        registerOpdRegisterForms();
        registerReportViewerForm();
    }
    // Forms held by a unique_ptr are gone when the test body ends; this removes those nobody owns,
    // such as report viewers and forms opened by name. It runs before the base class tears down,
    // so no form outlives what it was opened on.
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<testform*>(w) || qobject_cast<OPDREGISTER*>(w) || qobject_cast<FRMMISSBILL*>(w))
                delete w;
        StandardReportRunTest::TearDown();
    }

    // Opens a form and waits until its window is active, because focus changes and key presses
    // only reach their boxes in an active window. The caller owns the form.
    template <typename Form> static std::unique_ptr<Form> opened()
    {
        auto form = std::make_unique<Form>();
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }

    // Types text into a box as the clerk does (the box emptied first) and leaves it with Enter.
    static void typeInto(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        // Delete clears the selected text by a key press, so an empty text still leaves an empty
        // box when Return arrives. Several tests use this to clear a box and have it checked.
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    // The clerk's click on an option button, on its round mark.
    static void choose(QRadioButton* option)
    {
        // The click goes 8 pixels from the left edge at half height. A click in the middle of a
        // wide option button could land beyond its label and choose nothing.
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
        EXPECT_TRUE(option->isChecked()) << option->objectName().toStdString();
    }

    // What the button prints through the text writer, saved to a file.
    QByteArray printedBy(QPushButton* print)
    {
        // Printer codes and head lines are part of the bytes written, so they are set to fixed
        // values before each print; otherwise the golden bytes would depend on what ran before.
        initPrinterCodes();
        app().headLines = {QStringLiteral("City Hospital"), QStringLiteral("MG Road"), QString(), QString()};
        registerTextPrintForms();
        const QString out = QDir(home()).filePath(QStringLiteral("register.txt"));
        // An output left by an earlier print is removed, so the bytes read below can only come
        // from this click.
        QFile::remove(out);
        // The dialog's answer, the file name and the closing message are queued first, because the
        // click returns only when the print is over.
        modal().expectForm(QStringLiteral("fileName"), [](QWidget* f) { static_cast<fileName*>(f)->cmdSave->click(); });
        ui().expectSaveFile(out).expectMessage(QStringLiteral("The report was saved in "));
        QTest::mouseClick(print, Qt::LeftButton);
        modal().verifyDone();
        ui().verifyDone();
        QFile f(out);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
};

// ---- OPDREGISTER ----

class OpdRegisterFormTest : public OpdRegisterFormsTest {
protected:
    // Sets up registrations and charge lines in which each row tests one rule: panel blank, given
    // or null, patient on file or not, consultant on file or not, line live or cancelled, inside
    // or outside March.
    void SetUp() override
    {
        OpdRegisterFormsTest::SetUp();
        opdRegisterSql("insert into PATIENT (code, Name, age, mons, Sex) values ('P1', 'Asha Rao', 25, 3, 'F'), "
                       "('P2', 'Baby Shah', 0, 6, 'M'), ('P3', 'Ravi Kumar', 35, 0, 'M')");
        opdRegisterSql("insert into CONSMAST (code, Name) values ('DR1', 'Dr Mehta'), ('DR2', 'Dr Iyer')");
        // Type N has three charge codes and type R only the first, with nulls for the other two,
        // so a type's choice of lines can be tested with full and with partly empty codes.
        opdRegisterSql("insert into OPDTYPE (code, name, FCHCODE, RECHCODE, REFCODE) values "
                       "('N', 'New', 'CONS1', 'CONS2', 'CONS3'), ('R', 'Review', 'CONS4', null, null)");
        opdRegisterSql("insert into PANEL (code, Name) values ('CGHS', 'Central Govt')");
        // O1 has no panel (blank), O2 the panel, O3 a null panel; O4's patient is not on file.
        opdRegisterSql("insert into BILLS (Patno, typ, Pcode, Panel, TYPEOPD) values ('O1', 'O', 'P1', '', 'N'), "
                       "('O2', 'O', 'P2', 'CGHS', 'N'), ('O3', 'G', 'P3', null, 'R'), ('O4', 'O', 'P9', '', 'N')");
        // The dates test both ends of the range: 1 March at 00:00 and 31 March at 23:59:30 belong
        // to it, 1 April at 09:00 doesn't. The rows of 2 March aren't entered in time order.
        line("O2", 1, "CONS1", 200, marchAt(1, 0), nullptr, "DR1", "RAVI");
        line("O1", 1, "CONS1", 150.5, marchAt(2, 10, 15), "", "DR1", "RAVI");
        line("O1", 2, "LAB", 80, marchAt(2, 18, 40), nullptr, "DR2", "ZEV");
        line("O1", 3, "CONS2", 150, marchAt(2, 11), "C", "DR1", "RAVI");      // cancelled
        line("O1", 4, "CONS3", 120, marchAt(3, 9), nullptr, "NODR", "RAVI");   // consultant not on file
        line("O3", 1, "CONS4", 90, marchAt(15, 12), nullptr, "DR1", "ZEV");
        line("O3", 2, "CONS4", 300, marchAt(31, 23, 59, 30), nullptr, "DR2", "ZEV");
        line("O4", 1, "CONS1", 100, marchAt(5, 9), nullptr, "DR1", "RAVI");
        line("O1", 5, "CONS1", 175, QDateTime(QDate(2026, 4, 1), QTime(9, 0)), nullptr, "DR1", "RAVI");
    }
    // Adds one charge line. A nullptr status is stored as a null and "" as a blank text, two
    // values the register must both read as live; "C" marks a cancelled line. sno also serves as
    // the visit number.
    static void line(const char* patno, int sno, const char* icode, double amt, const QDateTime& when,
                     const char* status, const char* cons, const char* user)
    {
        opdRegisterSql("insert into BILLTR (Patno, sno, icode, qty, amt, visitno, username, status, cons, Bdate) "
                       "values (?, ?, ?, 1, ?, ?, ?, ?, ?, ?)",
                       {QString::fromLatin1(patno), QString::number(sno), QString::fromLatin1(icode), amt, sno,
                        QString::fromLatin1(user),
                        status ? QVariant(QString::fromLatin1(status)) : QVariant(QMetaType(QMetaType::QString)),
                        QString::fromLatin1(cons), when});
    }

    // Opens the register with March 2026 as its range, so a test only sets the choices it is
    // about.
    std::unique_ptr<OPDREGISTER> openRegister()
    {
        auto form = opened<OPDREGISTER>();
        form->tdatefrom->setDate(QDate(2026, 3, 1));
        form->tdateto->setDate(QDate(2026, 3, 31));
        return form;
    }
    // Runs the report with the request the form's own frame builds, so the boxes and ticks on
    // screen are what is tested. Each row comes back as the six columns joined by a bar; BDATE
    // carries the day only, so 10:15 on 2 March reads 00:00.
    static QStringList registerRows(const OPDREGISTER& form)
    {
        return reportRowTexts(opdRegisterFormReport(), form.frame->request(reportKind::Viewer),
                              {"sno", "PATNO", "BDATE", "AMT", "AGE", "CONS"});
    }
};

// Walks one open form through the choices, then checks the heading and columns of the last one.
TEST_F(OpdRegisterFormTest, TypePanelAndShowAllChooseTheLinesNumberedInDateOrder)
{
    auto form = openRegister();
    EXPECT_EQ(form->windowTitle(), u"OPD REGISTER");
    EXPECT_FALSE(form->Check1->isChecked());
    struct Case {
        const char* name;
        // Changes the form for this case; it works on the form the earlier cases have already
        // changed.
        std::function<void()> set;
        QStringList rows;   // sno|patno|bdate|amt|age|consultant
    };
    // The order of cases matters, as settings carry over: Show All stays ticked from the second
    // case on. O3, whose panel is null and not blank, is missing from the first list and comes in
    // with Show All. O4 appears in no list, because its patient isn't on file.
    const Case cases[] = {
        {"no type, no panel, Show All not ticked: the registrations without a panel; 150.50 keeps its paise, "
         "a blank and a null status are live, an unknown consultant and a cancelled line are out",
         [] {},
         {"1|O1|2026-03-02 00:00|150.5|25 YR 3 MONS|Dr Mehta", "2|O1|2026-03-02 00:00|80|25 YR 3 MONS|Dr Iyer"}},
        {"Show All ticked: every registration, 00:00 on the first day and 23:59:30 on the last day in",
         [&] { QTest::mouseClick(form->Check1, Qt::LeftButton); },
         {"1|O2|2026-03-01 00:00|200|6 MONS|Dr Mehta", "2|O1|2026-03-02 00:00|150.5|25 YR 3 MONS|Dr Mehta",
          "3|O1|2026-03-02 00:00|80|25 YR 3 MONS|Dr Iyer", "4|O3|2026-03-15 00:00|90|35 YR|Dr Mehta",
          "5|O3|2026-03-31 00:00|300|35 YR|Dr Iyer"}},
        {"a panel typed: its registrations whatever Show All says",
         [&] { typeInto(form->tpanel, QStringLiteral("CGHS")); }, {"1|O2|2026-03-01 00:00|200|6 MONS|Dr Mehta"}},
        {"type N: its registrations' three charge codes only",
         [&] {
             // The panel has to be emptied before the type is typed; with CGHS still in force only
             // O2 would remain. For type N the LAB line of 80 drops out, since LAB isn't one of
             // the type's codes.
             typeInto(form->tpanel, QString());
             typeInto(form->topdtype, QStringLiteral("N"));
         },
         {"1|O2|2026-03-01 00:00|200|6 MONS|Dr Mehta", "2|O1|2026-03-02 00:00|150.5|25 YR 3 MONS|Dr Mehta"}},
        {"type R, whose revisit and referral codes are empty: only its first-visit code",
         [&] { typeInto(form->topdtype, QStringLiteral("R")); },
         {"1|O3|2026-03-15 00:00|90|35 YR|Dr Mehta", "2|O3|2026-03-31 00:00|300|35 YR|Dr Iyer"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        EXPECT_EQ(registerRows(*form), c.rows);
    }
    // The form still holds type R from the last case, so the heading carries that type's name,
    // Review, and the range as typed.
    std::optional<ReportDefinition> run = buildReport(opdRegisterFormReport(), form->frame->request(reportKind::Viewer));
    ASSERT_TRUE(run);
    EXPECT_EQ(run->options.headings[0], QStringLiteral(" OPD  Register of Review from 01/Mar/2026 to 31/Mar/2026"));
    EXPECT_EQ(columnSpecs(run->columns),
              QStringLiteral("Sno:(sno):3:fixed:bdate Regno:Patno:10:fixed:bdate PHID:Pcode:10:fixed:bdate "
                             "Vst:visitno:3:fixed:bdate Name:PName:30:fixed:bdate Sex:Sex:3:fixed:bdate "
                             "Age:Age:8:fixed:bdate Consultant:cons:20:fixed:bdate Amt:amt:8:fixed:bdate "
                             "UserName:username:12:fixed:bdate"))
        << "the standard register's columns, grouped by day";
}

// Covers both ways a type gets checked: on leaving the box, and by Preview when the box was never
// left.
TEST_F(OpdRegisterFormTest, ATypeNotOnFileOpensTheListAndEscapeThereDropsTheType)
{
    auto form = openRegister();
    QTest::mouseClick(form->Check1, Qt::LeftButton);
    // An empty choice stands for Escape in the list. The expectation must be in place before the
    // typing, because Enter opens the list at once.
    modal().expectSearchList(QString());
    // The quotes are simply part of the code looked for. No type has such a code, so the list
    // opens instead of the text changing which rows are found.
    typeInto(form->topdtype, QStringLiteral("N' or '1'='1"));
    modal().verifyDone();
    EXPECT_TRUE(form->topdtype->text().isEmpty());
    // Five is the full Show All list, so dropping the type leaves no trace of it in the next
    // request.
    EXPECT_EQ(registerRows(*form).size(), 5) << "an emptied type box asks for every type";

    // Typed but never left: Preview checks it first, and the list's choice is the type.
    form->topdtype->setText(QStringLiteral("Z"));
    // setText sends no key or focus event, so the unknown Z is still unchecked when Preview is
    // clicked. The list must come first and its choice R must reach the report; the heading below,
    // with Review in it, shows that it did.
    modal().expectSearchList(QStringLiteral("R"));
    ui().expectMessage(QStringLiteral("Some fields in this report will not be Printed in this paper size."));
    QTest::mouseClick(form->prev, Qt::LeftButton);
    modal().verifyDone();
    ui().verifyDone();
    EXPECT_EQ(form->topdtype->text(), u"R");
    testform* viewer = shownReportViewer();
    ASSERT_TRUE(viewer) << "Preview shows the viewer";
    EXPECT_EQ(viewer->definition.headings[0], QStringLiteral(" OPD  Register of Review from 01/Mar/2026 to 31/Mar/2026"));

    modal().expectSearchList(QString());
    typeInto(form->tpanel, QStringLiteral("XX"));
    modal().verifyDone();
    EXPECT_TRUE(form->tpanel->text().isEmpty()) << "an unknown panel opens the list; Escape empties the box";
}

// Covers an empty result and the two keys that move through and close the form.
TEST_F(OpdRegisterFormTest, NoLineSaysSoAndEnterMovesOnAndEscapeCloses)
{
    auto form = openRegister();
    // The range runs backwards, from 1 May to 30 April, so no line can fall in it. The answer is a
    // message, and no viewer opens.
    form->tdatefrom->setDate(QDate(2026, 5, 1));
    form->tdateto->setDate(QDate(2026, 4, 30));
    ui().expectMessage(QStringLiteral("Sorry no data found "));
    QTest::mouseClick(form->prev, Qt::LeftButton);
    ui().verifyDone();
    EXPECT_FALSE(shownReportViewer()) << "a start after the end gives no report";

    form->topdtype->setFocus();
    // An empty type means every type, so Enter here opens no list and just moves on to the panel
    // box.
    QTest::keyClick(form->topdtype, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form->tpanel) << "Enter moves to the next input";
    QTest::keyClick(form->tpanel, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

// Ticks Show All so that the five live lines of March go through the text writer, and compares the
// bytes, printer codes included. The line with an unknown consultant must not leave its code in
// the print.
TEST_F(OpdRegisterFormTest, MarchPrintsDayByDayAsGoldenTextWriterBytes)
{
    auto form = openRegister();
    QTest::mouseClick(form->Check1, Qt::LeftButton);
    const QByteArray text = printedBy(form->Command2);
    EXPECT_TRUE(matchesGoldenBytes(text, QStringLiteral("opd_register_form_march.txt")));
    EXPECT_FALSE(text.contains("NODR")) << text.constData();
}

// ---- FRMMISSBILL ----

class MissingNumbersFormTest : public OpdRegisterFormsTest {
protected:
    // Fills each number series with its own kinds of gap. The same IPD rows serve two series, by
    // patno for registrations and by billno for discharged bills.
    void SetUp() override
    {
        OpdRegisterFormsTest::SetUp();
        // IPD registrations with a gap of one (IP00003) and one of 500 (IP00006..IP00505); their
        // discharged bills carry B0002 twice and skip B0004; IP00507 is not discharged.
        const char* ipd[][3] = {{"IP00001", "B0001", "Y"}, {"IP00002", "B0002", "Y"}, {"IP00004", "B0002", "Y"},
                                {"IP00005", "B0003", "Y"}, {"IP00506", "B0005", "Y"}, {"IP00507", "B0004", "N"}};
        // The three texts are registration number, bill number and discharge mark. B0004 exists,
        // but on the undischarged IP00507, so the bill series must still report it missing.
        for (const auto& b : ipd)
            opdRegisterSql("insert into BILLS (Patno, typ, billno, discharge, bdate) values (?, 'I', ?, ?, ?)",
                           {QString::fromLatin1(b[0]), QString::fromLatin1(b[1]), QString::fromLatin1(b[2]),
                            marchAt(1, 9)});
        // OPD registrations: the prefix changes and one number has no digits.
        for (const char* patno : {"OP0098", "OP0099", "OPX", "OQ0001", "OQ0003"})
            opdRegisterSql("insert into BILLS (Patno, typ, bdate) values (?, 'O', ?)",
                           {QString::fromLatin1(patno), marchAt(1, 9)});
        // Receipts of every kind in one series: R0002 is a credit note, R0003 a refund.
        const char* receipts[][2] = {{"R0001", "PA"}, {"R0002", "CR"}, {"R0003", "RF"}, {"R0004", "AD"},
                                     {"R0006", "FS"}, {"R0009", "BK"}};
        // The pair is receipt number and payment kind. The kinds share one run of numbers, so a
        // receipt of another kind counts as missing in a series that leaves its kind out.
        for (const auto& p : receipts)
            opdRegisterSql("insert into PAYMENT (Patno, sno, paymode, rectno, ptype, amt, bdate) "
                           "values ('IP00001', 1, 'C', ?, ?, 100, ?)",
                           {QString::fromLatin1(p[0]), QString::fromLatin1(p[1]), marchAt(2, 9)});
    }

    std::unique_ptr<FRMMISSBILL> openMissing() { return opened<FRMMISSBILL>(); }
};

// Runs the report once for each option and starting number and compares the PNO column with the
// expected gaps.
TEST_F(MissingNumbersFormTest, TheWalkListsEachSeriesGaps)
{
    // An empty list and "(none)" are different results: the first is a report without rows, the
    // second means no number was read, so no report was built and a message was shown.
    struct Case {
        const char* name;
        const char* option;
        const char* start;
        QStringList missing;     // "(none)": no report
        const char* message;     // the message the run shows, if any
    };
    // From IP00005 to IP00506 there are 506 - 5 - 1 = 500 missing numbers, enough for one range
    // line. Option5 reads R0001, R0004 and R0006, so 2, 3 and 5 are missing; Option6 reads only
    // R0002 and R0009, so 3 to 8 are. IP9 finds nothing because numbers compare as text, and "IP9"
    // sorts after "IP00507".
    const Case cases[] = {
        {"a gap of one, and a gap of 500 as one range line", "Option1", "",
         {"IP00003", "IP00006 to IP00505 (500 Nos.)"}, nullptr},
        {"a starting number not stored: the walk starts at the next stored one", "Option1", "IP00003",
         {"IP00006 to IP00505 (500 Nos.)"}, nullptr},
        {"a repeated bill number lists nothing; undischarged bills are not of the series", "Option4", "B0001",
         {"B0004"}, nullptr},
        {"the receipt series: payments of every kind of the group, mixed in one order", "Option5", "",
         {"R0002", "R0003", "R0005"}, nullptr},
        {"credit notes (CR, BK)", "Option6", "", {"R0003", "R0004", "R0005", "R0006", "R0007", "R0008"}, nullptr},
        {"one refund: nothing missing", "Option7", "", {}, nullptr},
        {"a new prefix and a number without digits start afresh", "Option2", "", {"OQ0002"}, nullptr},
        {"no number at or above the start", "Option1", "IP9", {"(none)"}, "Sorry,No data Found"},
        {"an empty series", "Option3", "", {"(none)"}, "Sorry,No data Found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportRequest r;
        r.kind = reportKind::Viewer;
        // The request is put together by hand from the names of the form's controls, so the walk
        // is tested without opening the form.
        r.inputs = {{QString::fromLatin1(c.option), true}, {QStringLiteral("Text1"), QString::fromLatin1(c.start)}};
        // A message is expected only where the case names one; the other cases must run without
        // any.
        if (c.message)
            ui().expectMessage(QString::fromLatin1(c.message));
        EXPECT_EQ(reportRowTexts(missingNumbersReport(), r, {"PNO"}), c.missing);
        ui().verifyDone();
    }
}

// Tests the comparison of two neighbouring numbers by itself, without a database.
TEST_F(MissingNumbersFormTest, MissingNumbersBetweenKeepPrefixWidthAndCountLongGapsOnce)
{
    struct Case {
        const char* previous;
        const char* current;
        QStringList missing;
    };
    // Only numbers with the same prefix, the same digit width and a rising value have a gap
    // between them. OP99 to OP100 changes the width, ABC has no digits, and B0010 to B0009 falls,
    // so each gives an empty list. X0000 to X0103 leaves 102 numbers, one more than are listed
    // singly, and becomes a range line.
    const Case cases[] = {
        {"OP00099", "OP00101", {"OP00100"}},
        {"A-9", "A-9", {}},
        {"7", "9", {"8"}},
        {"OP99", "OP100", {}},
        {"X0000", "X0103", {"X0001 to X0102 (102 Nos.)"}},
        {"ABC", "ABD", {}},
        {"B0010", "B0009", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(missingNumbersBetween(QString::fromLatin1(c.previous), QString::fromLatin1(c.current)), c.missing)
            << c.previous << " .. " << c.current;
    // The other side of that limit: X0001 to X0101 are 101 numbers, and each still gets its own
    // line.
    const QStringList full = missingNumbersBetween(QStringLiteral("X0000"), QStringLiteral("X0102"));
    EXPECT_EQ(full.size(), kListedGapNumbers) << "a gap of 101 is still listed number by number";
    EXPECT_EQ(full.last(), u"X0101");
}

// The walk over every pair of numbers read back in the engine's order, to hold the report (which
// passes over a number that simply follows the one before) equal to it; "(none)" when no number is
// read.
QStringList everyNumberWalked(const QString& start)
{
    // The discharged bills' series, the one Option4 chooses on the form. Column, table and
    // condition come from the same source description, so both walks read the same rows.
    const NumberSeriesSource source = numberSeriesSource(NumberSeries::Bills);
    SqlFragment sql = SqlFragment(QStringLiteral("select ") + source.column + QStringLiteral(" from ") + source.table +
                                  QStringLiteral(" where ")) +
                      source.condition;
    // The starting number is compared as text and need not be stored; the walk then begins at the
    // next number after it.
    if (!start.isEmpty())
        sql += SqlFragment(QStringLiteral(" and ") + source.column + QStringLiteral(" >= ?"), {start});
    QStringList missing;
    QString previous;
    bool first = true;
    // Sorting is left to the database, so letter case and mixed widths fall in whatever order that
    // engine gives, and the expected list follows it.
    for (Recordset rs = openRecordset(sql + (QStringLiteral(" order by ") + source.column)); !rs.eof(); rs.moveNext()) {
        // Numbers are trimmed and put in capitals before they are compared, so s0011 after S0011
        // is a repeat and not a new prefix.
        const QString current = nullToText(rs.value(0)).trimmed().toUpper();
        // The first number has no neighbour before it and so can't open a gap. The same flag tells
        // at the end whether anything was read at all.
        if (!first)
            missing += missingNumbersBetween(previous, current);
        first = false;
        previous = current;
    }
    return first ? QStringList{QStringLiteral("(none)")} : missing;
}

// Holds the report's list equal to the plain walk above for several starting numbers, over a
// series made to hit the places where skipping numbers could go wrong.
TEST_F(MissingNumbersFormTest, NumbersPassedOverInSequenceChangeNothing)
{
    // Gaps right after the first and before the last number, a run of gaps, repeats (one in small
    // letters), a carry into the tens and hundreds with and without a gap, a last digit counted on
    // under another prefix digit, a change of digit width and of prefix (one at a carry), a carry
    // after a prefix with a digit of its own, among the fixture's discharged bills.
    int patno = 0;
    // Each bill gets a registration number of its own, IPZ0001 onwards, so a repeated bill number
    // is a second row and not a second entry for the same patient.
    for (const char* billno : {"S0001", "S0003", "S0004", "S0004", "S0005", "S0009", "S0010", "S0011", "s0011", "S0019",
                               "S0020", "S0029", "S0031", "s0032", "S0099", "S0100", "S0199", "S0201", "S0302", "S0999",
                               "S1000", "S9", "S10", "S11", "S13", "T0005", "T0007", "T0009", "V1-09", "V1-10", "V1-12",
                               "W19", "X20"})
        opdRegisterSql("insert into BILLS (Patno, typ, billno, discharge, bdate) values (?, 'I', ?, 'Y', ?)",
                       {QStringLiteral("IPZ%1").arg(++patno, 4, 10, QLatin1Char('0')), QString::fromLatin1(billno),
                        marchAt(3, 9)});
    // The starts include stored numbers, numbers between two stored ones such as S0030, and bare
    // prefixes such as U, so the first number read differs each time.
    for (const char* start : {"", "S0004", "S0030", "S1", "T0007", "T0009", "U"}) {
        SCOPED_TRACE(start);
        ReportRequest r;
        r.kind = reportKind::Viewer;
        r.inputs = {{QStringLiteral("Option4"), true}, {QStringLiteral("Text1"), QString::fromLatin1(start)}};
        const QStringList walked = everyNumberWalked(QString::fromLatin1(start));
        // The message is expected only if the plain walk read nothing, so both sides must agree on
        // an empty series too.
        if (walked == QStringList{QStringLiteral("(none)")})
            ui().expectMessage(QStringLiteral("Sorry,No data Found"));
        EXPECT_EQ(reportRowTexts(missingNumbersReport(), r, {"PNO"}), walked);
        ui().verifyDone();
        // With no starting number the whole series is read, and known gaps are looked up by name,
        // so two lists that both lost a gap can't pass as equal. S0250 lies between S0201 and
        // S0302, where 302 - 201 - 1 = 100 numbers are missing, few enough to be listed one by
        // one.
        if (*start == 0) {
            for (const char* gap : {"B0004", "S0002", "S0006", "S0008", "S0030", "S0200", "S0250", "S12", "T0006", "T0008", "V1-11"})
                EXPECT_TRUE(walked.contains(QString::fromLatin1(gap))) << gap;
        }
    }
}

// Covers the callback that the report calls during a long walk: what it is told, how often, and
// what its answer does.
TEST_F(MissingNumbersFormTest, TheWalkTellsItsProgressAndAStopEndsItWithoutAList)
{
    {
        // The rows go in under one transaction, which spares a commit for each of them, and are
        // committed before the report reads them. V1234 is the one number left out.
        Transaction transaction;
        for (int n = 1; n <= 1300; ++n)
            if (n != 1234)
                opdRegisterSql("insert into PAYMENT (Patno, sno, paymode, rectno, ptype, amt, bdate) "
                               "values ('IP00001', 3, 'C', ?, 'PA', 100, ?)",
                               {QStringLiteral("V%1").arg(n, 4, 10, QLatin1Char('0')), marchAt(3, 9)});
        transaction.commit();
    }
    ReportRequest r;
    r.kind = reportKind::Viewer;
    // "V" sorts after every R number and before V0001, so the fixture's own receipts stay out of
    // the walk.
    r.inputs = {{QStringLiteral("Option5"), true}, {QStringLiteral("Text1"), QStringLiteral("V")}};
    QList<qsizetype> told;
    // Returning true lets the walk go on to its end, where the single gap is reported.
    EXPECT_EQ(reportRowTexts(missingNumbersReport([&](qsizetype row, const QString& message) {
                                 told.append(row);
                                 EXPECT_TRUE(message.startsWith(u"Checking  V")) << message.toStdString();
                                 return true;
                             }),
                             r, {"PNO"}),
              QStringList{QStringLiteral("V1234")});
    // 1299 numbers are stored, so the marks at 500 and 1000 are passed and 1500 isn't reached. The
    // row told may lie somewhat past its mark, so the checks give a range and not an exact row.
    ASSERT_EQ(told.size(), 2) << "once past each 500 numbers walked";
    EXPECT_GE(told[0], 500);
    EXPECT_LT(told[0], 1000);
    EXPECT_GE(told[1], 1000);
    // The first call makes asked 1, and 1 < 1 is false, so the walk is stopped at once. A stopped
    // walk gives no report rather than a partial list, and the callback isn't asked again.
    int asked = 0;
    EXPECT_EQ(reportRowTexts(missingNumbersReport([&](qsizetype, const QString&) { return ++asked < 1; }), r, {"PNO"}),
              QStringList{QStringLiteral("(none)")});
    EXPECT_EQ(asked, 1);
}

// The same number may be right in one series and unknown in another, so each option is tried with
// a number that fits it or belongs elsewhere.
TEST_F(MissingNumbersFormTest, TheStartingNumberIsCheckedInTheChosenSeries)
{
    auto form = openMissing();
    EXPECT_EQ(form->windowTitle(), u"Missing Bill Numbers");
    EXPECT_TRUE(form->Option1->isChecked());
    typeInto(form->Text1, QStringLiteral("IP00004"));
    EXPECT_EQ(form->Text1->text(), u"IP00004") << "an IPD registration stays under IPD";

    choose(form->Option5);
    QStringList offered;
    // Also takes down what the list offers and expects it to be the list with the rectno column.
    // Only PA, AD and FS receipts may be in it, so R0002, R0003 and R0009 must be absent.
    modal().expectSearchList(QString(), nullptr, &offered, QStringLiteral("rectno"));
    typeInto(form->Text1, QStringLiteral("IP00004"));
    modal().verifyDone();
    EXPECT_TRUE(form->Text1->text().isEmpty()) << "a registration is no receipt: the list opens, Escape empties";
    EXPECT_EQ(offered, (QStringList{"R0001", "R0004", "R0006"})) << "the list holds the series' receipts";

    typeInto(form->Text1, QStringLiteral("R0006"));
    EXPECT_EQ(form->Text1->text(), u"R0006");
    // An empty starting number is legal in a request, but Enter in the emptied box still opens the
    // list. Here a choice is made, and it must land in the box.
    modal().expectSearchList(QStringLiteral("R0004"), nullptr, nullptr, QStringLiteral("rectno"));
    typeInto(form->Text1, QString());
    modal().verifyDone();
    EXPECT_EQ(form->Text1->text(), u"R0004") << "a box emptied opens the list too";

    choose(form->Option4);
    typeInto(form->Text1, QStringLiteral("B0002"));
    EXPECT_EQ(form->Text1->text(), u"B0002") << "a discharged bill's number stays under Billno";
    choose(form->Option2);
    // Under OPD the list is the one with the patno column. B0003 is a stored bill number, so its
    // refusal shows that the check follows the chosen option.
    modal().expectSearchList(QString(), nullptr, nullptr, QStringLiteral("patno"));
    typeInto(form->Text1, QStringLiteral("B0003"));
    modal().verifyDone();
    EXPECT_TRUE(form->Text1->text().isEmpty()) << "a bill number is no OPD registration";
}

// Follows one form from opening by name through preview, print and an empty result to Escape.
TEST_F(MissingNumbersFormTest, PreviewAndPrintGiveTheListUnderTheirHeadings)
{
    openForm(QStringLiteral("FRMMISSBILL"), {}, false);
    // openForm hands back no pointer, so the form is found among the top-level windows. The
    // QPointer turns null if the form is deleted on closing, which the last check allows for.
    QPointer<FRMMISSBILL> form;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<FRMMISSBILL*>(w))
            form = f;
    ASSERT_TRUE(form) << "opened by name, as the missing bill numbers item opens it";
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    typeInto(form->Text1, QStringLiteral("IP00001"));
    QTest::mouseClick(form->Command1, Qt::LeftButton);
    testform* viewer = shownReportViewer();
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->definition.headings[0], QStringLiteral("Missing  Nos. after IP00001"));
    // The preview has a single column, the missing numbers.
    EXPECT_EQ(viewer->definition.COLL->count(), 1);
    delete viewer;

    form->activateWindow();
    // The form must be the active window again after the viewer before the next clicks and keys
    // are sent to it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    const QString text = QString::fromLatin1(printedBy(form->Command2));
    // The print names the kind of number, REGN., in its heading, while the preview's heading has
    // nothing there but the second blank.
    EXPECT_TRUE(text.contains(QStringLiteral("Missing REGN. Nos. after IP00001"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("IP00006 to IP00505 (500 Nos.)"))) << text.toStdString();

    // Nothing missing: the writers say there is no data.
    choose(form->Option7);
    // The refund series holds one number, so a report exists but has no rows. The message
    // therefore comes from the print step and is worded differently from the one for a series
    // without numbers.
    form->Text1->clear();
    ui().expectMessage(QStringLiteral("Sorry No data found"));
    form->printpending(QString(), -1);
    ui().verifyDone();

    QTest::keyClick(form->Text1, Qt::Key_Escape);
    EXPECT_FALSE(form && form->isVisible());
}

// Body of a child process that plays one workstation. It opens the parent test's database, takes
// the option's name as its argument and writes one line for each of its 20 walks, for the parent
// to count.
VITALORA_CHILD(walkMissingNumbers)
{
    openParentTestDatabase();
    QTextStream out(stdout);
    ReportRequest r;
    r.kind = reportKind::Viewer;
    r.inputs = {{args.value(0), true}, {QStringLiteral("Text1"), QString()}};
    for (int i = 0; i < 20; ++i) {
        std::optional<ReportDefinition> report = buildReport(missingNumbersReport(), r);
        QStringList missing;
        // Reads the rows in place through a reference, so report has to live until the loop is
        // done.
        for (Recordset& rs = report->rows; !rs.eof(); rs.moveNext())
            missing.append(nullToText(rs.value(QStringLiteral("PNO"))).trimmed());
        out << "missing:" << missing.join(u',') << '\n';
    }
    out.flush();
    return 0;
}

// Two processes walk different series in the same database at the same time; numbers from one must
// not turn up in the other's list.
TEST_F(MissingNumbersFormTest, TwoWorkstationsWalkingAtOnceEachKeepTheirOwnList)
{
    // Both children are started before either is waited for, so that their walks can overlap.
    // Waiting for the first straight away would run them one after the other.
    Child ipd(QStringLiteral("walkMissingNumbers"), {QStringLiteral("Option1")});
    Child receipts(QStringLiteral("walkMissingNumbers"), {QStringLiteral("Option5")});
    const ChildResult one = ipd.wait(120000);
    const ChildResult two = receipts.wait(120000);
    ASSERT_EQ(one.exitCode, 0) << one.output.constData();
    ASSERT_EQ(two.exitCode, 0) << two.output.constData();
    // The text searched for ends with the line break, so a line with extra numbers doesn't count.
    // All 20 walks must give exactly this list.
    EXPECT_EQ(one.output.count("missing:IP00003,IP00006 to IP00505 (500 Nos.)\n"), 20) << one.output.constData();
    EXPECT_EQ(two.output.count("missing:R0002,R0003,R0005\n"), 20) << two.output.constData();
}

// A year's register fills a work table past 16 MB; emptying it again in the next run's
// transaction keeps a journal of that size, which SQLite writes to its temporary folder.
TEST_F(OpdRegisterFormsTest, AYearsRegisterRunsTwiceInOneProgram)
{
    // The rows are made with SQLite's datetime(), and the journal being tested is SQLite's too, so
    // the test is skipped on Postgres.
    if (testingOnPostgres())
        GTEST_SKIP() << "SQLite's journal of the work table";
    constexpr int kLines = 150000;
    opdRegisterSql("insert into CONSMAST (code, Name) values ('DR1', 'Dr Mehta of the Medicines')");
    // The recursive query counts i from 0 to 999 and makes 1000 patients in one statement,
    // P1000000 to P1000999.
    dbConnection().execute(SqlFragment(QStringLiteral(
        "insert into PATIENT (code, Name, age, mons, Sex) with recursive n(i) as (select 0 union all select i + 1 from "
        "n where i < 999) select 'P' || (1000000 + i), 'PATIENT OF THE DESK ' || (10000 + i), 30 + i % 40, 11, 'F' from n")));
    // One registration for each patient, with the same i in both codes, so every registration
    // finds its patient.
    dbConnection().execute(SqlFragment(QStringLiteral(
        "insert into BILLS (Patno, typ, Pcode, Panel) with recursive n(i) as (select 0 union all select i + 1 from n "
        "where i < 999) select 'GE' || (10000000 + i), 'G', 'P' || (1000000 + i), '' from n")));
    // i runs from 0 to kLines - 1, giving exactly kLines rows. i % 1000 shares them out at 150 to
    // a registration, and i % 365 puts them on every day of 2025 at 10:00.
    dbConnection().execute(SqlFragment(
        QStringLiteral("insert into BILLTR (Patno, sno, icode, qty, amt, visitno, username, status, cons, Bdate) with "
                       "recursive n(i) as (select 0 union all select i + 1 from n where i < ?) select 'GE' || (10000000 "
                       "+ i % 1000), i, 'CONS1', 1, 100 + i % 50, 1, 'CASHIER01', 'Y', 'DR1', datetime('2025-01-01', "
                       "'+' || (i % 365) || ' days', '+10 hours') from n"),
        {kLines - 1}));
    // Both dates are given as the start of their day; the lines at 10:00 on 31 December still
    // belong to the year, and the full count below depends on it.
    ReportRequest year;
    year.inputs = {{QStringLiteral("tdatefrom"), QDate(2025, 1, 1).startOfDay()},
                   {QStringLiteral("tdateto"), QDate(2025, 12, 31).startOfDay()},
                   {QStringLiteral("Check1"), true}};
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        std::optional<ReportDefinition> report = buildReport(opdRegisterFormReport(), year);
        ASSERT_TRUE(report);
        // The second run must again count 150000. Rows left from the first run would make it more.
        EXPECT_EQ(report->rows.recordCount(), kLines);
        // Without a type the heading keeps two blanks where a type's name would stand.
        EXPECT_EQ(report->options.headings[0], QStringLiteral(" OPD  Register  from 01/Jan/2025 to 31/Dec/2025"));
    }
}

// SetUp registers the forms; this checks that both can be found under the names used to open them.
TEST_F(OpdRegisterFormsTest, TheRegisterFormOpensByName)
{
    EXPECT_TRUE(isFormRegistered(QStringLiteral("OPDREGISTER")));
    EXPECT_TRUE(isFormRegistered(QStringLiteral("FRMMISSBILL")));
}

}  // namespace
}  // namespace vitalora::test
