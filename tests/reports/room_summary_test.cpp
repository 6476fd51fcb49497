// The room summary: each admission not discharged in the room it held on the chosen date (a
// transfer counted from its start, discharged and later admissions left out, unknown rooms and
// patients standing as their codes, two room lines of one moment listing the admission once),
// grouped by room type in its order, and a zero width dropping its column.

#include "ipd/ipd_test_data.h"
#include "support/child_process.h"

#include "data/error.h"
#include "data/queries.h"
#include "data/recordset.h"
#include "printing/export_form.h"
#include "printing/report_column_definitions.h"
#include "printing/report_runs.h"
#include "reportkit/report_frame.h"
#include "reports/room_summary.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QPushButton>

#include <QLocale>
#include <QTextStream>

namespace vitalora::test {
namespace {

// These tests set up admissions through saveipd, bend the stored rows with direct SQL where a case
// needs it, and then compare what the room summary gives for a day. Most read the result from
// tmprsummary through summaryOn; the others go through the report method, buildReport, the column
// list or two child processes. The summary takes rooms from the BILLTR lines and their fromdate,
// so a test moves a patient by adding such a line, not by saving the admission again.
class RoomSummaryTest : public IpdTest {
protected:
    // The values bind to the question marks in order, so their count must match the statement's.
    static void run(const char* sql, QVariantList values = {})
    {
        executeQuery(SqlFragment(QString::fromLatin1(sql), std::move(values)));
    }

    // A failed save marks the test failed but does not stop it. The number comes back trimmed
    // because summaryOn trims its cells too, and the expected rows are built from it.
    static QString admit(const QString& name, const QString& room)
    {
        IpdAdmission a = newAdmission(name, room);
        EXPECT_TRUE(saveipd(a).saved);
        return a.tpatno.trimmed();
    }

    // pno -> "room|patient|consultant|group", in the report's order.
    static QStringList summaryOn(const QDate& date)
    {
        // The fill must come before the select, as tmprsummary holds the rows of the last date
        // filled. A test may ask for several dates in turn, each answer standing for its own date
        // alone.
        fillRoomSummary(roomSummaryMoment(date));
        QStringList rows;
        // The case expression puts rows without an orderno first, whatever place the engine gives
        // nulls. Within one type the rows go by room and then by number, so the expected lists can
        // be compared in order.
        for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select * from tmprsummary order by case when orderno is null then 0 else 1 end, orderno, grp1, room, pno")));
             !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (const char* c : {"pno", "room", "pname", "cons", "grp1"})
                cells.append(rs.value(QString::fromLatin1(c)).toString().trimmed());
            rows.append(cells.join(u'|'));
        }
        return rows;
    }
};

TEST_F(RoomSummaryTest, EachAdmissionStandsInTheRoomItHeldOnTheDate)
{
    // Private gets order 1 and the general ward order 2, the reverse of their names' order. On 5
    // March the suite's row must therefore come before the ward's, which sorting by name would not
    // give.
    run("insert into RTYPE (code, name, orderno) values ('PV', 'Private', 1)");
    run("update RTYPE set orderno = 2 where code = 'GW'");  // the type's order before its name
    // The room is "Suite 1" here and "Suite" in SERVICE, so the expected "Suite 1" shows that the
    // name comes from ROOMMAST.
    run("insert into ROOMMAST (code, name, rtype, status) values ('P1', 'Suite 1', 'PV', 'V')");
    run("insert into SERVICE (code, name, rate, type) values ('P1', 'Suite', 3000, '4')");
    const QString moved = admit(QStringLiteral("Moved"), QStringLiteral("R101"));
    const QString stays = admit(QStringLiteral("Stays"), QStringLiteral("R102"));
    const QString gone = admit(QStringLiteral("Gone"), QStringLiteral("R101"));
    // This patient held R101 just as the moved one did, so only the discharge mark keeps the
    // number out of the lists below.
    run("update BILLS set DISCHARGE = 'Y' where patno = ?", {gone});
    // Moved into the suite on 5 March at 18:00.
    run("insert into BILLTR (patno, sno, icode, power, qty, rate, amt, fromdate) values (?, 9, 'P1', 'P1', 0, 0, 0, ?)",
        {moved, QDateTime(QDate(2026, 3, 5), QTime(18, 0))});
    // A stay in a room no longer on file, of a patient no longer on file.
    const QString odd = admit(QStringLiteral("Odd"), QStringLiteral("R102"));
    // The condition icode = power picks out the room line among the patient's BILLTR lines. With
    // X9 unknown there is no type either, so the row ends in an empty group and sorts first.
    run("update BILLTR set icode = 'X9', power = 'X9' where patno = ? and icode = power", {odd});
    run("update BILLS set pcode = 'NOPAT' where patno = ?", {odd});

    // This needs newAdmission's default admission time to fall after 1 March, and the next check
    // needs it no later than 4 March.
    EXPECT_EQ(summaryOn(QDate(2026, 3, 1)), QStringList()) << "before every admission";
    EXPECT_EQ(summaryOn(QDate(2026, 3, 4)),
              (QStringList{odd + "|X9|NOPAT|Dr One|", moved + "|Bed R101|Moved|Dr One|General ward",
                           stays + "|Bed R102|Stays|Dr One|General ward"}));
    EXPECT_EQ(summaryOn(QDate(2026, 3, 5)),
              (QStringList{odd + "|X9|NOPAT|Dr One|", moved + "|Suite 1|Moved|Dr One|Private",
                           stays + "|Bed R102|Stays|Dr One|General ward"}))
        << "the transfer counts from its start the same day";
}

TEST_F(RoomSummaryTest, TwoRoomLinesOfOneMomentListTheAdmissionOnceInOneOfThem)
{
    const QString patno = admit(QStringLiteral("Twice"), QStringLiteral("R101"));
    // The start is read back from the line the admission wrote and bound unchanged to the second
    // line, so the two tie exactly.
    const QVariant since =
        openRecordset(
            SqlFragment(QStringLiteral("select fromdate from BILLTR where patno = ? and icode = power"), {patno}))
            .value(0);
    run("insert into BILLTR (patno, sno, icode, power, qty, rate, amt, fromdate) values (?, 9, 'R102', 'R102', 0, 0, "
        "0, ?)",
        {patno, since});
    const QStringList rows = summaryOn(QDate(2026, 3, 4));
    // An assertion, not an expectation, since first() below needs a row to be there.
    ASSERT_EQ(rows.size(), 1);
    // Either room is accepted because nothing in the data decides between two lines of the same
    // moment; only the single listing is fixed.
    EXPECT_TRUE(rows.first() == patno + "|Bed R101|Twice|Dr One|General ward" ||
                rows.first() == patno + "|Bed R102|Twice|Dr One|General ward")
        << rows.first().toStdString();
}

TEST_F(RoomSummaryTest, TheMenuItemsReportMethodOffersTheWidthsAndRunsTheChosenOutput)
{
    registerRoomSummaryReport();
    registerReportOutputForms();
    ASSERT_TRUE(reportMethods().has(QStringLiteral("printRoomSummary")));
    ReportRequest columnsOnly;
    // With this flag the method hands its columns back in the request itself, which is why the
    // request is a named variable read after the call.
    columnsOnly.columnsOnly = true;
    reportMethods().call(QStringLiteral("printRoomSummary"), columnsOnly);
    QStringList offered;
    for (const auto& column : columnsOnly.columns)
        if (column.value->IsAdustable)
            offered.append(column.value->varname);
    EXPECT_EQ(offered, (QStringList{"ROOM", "PNAME", "CONS"})) << "the number and the date keep their widths";

    const QString stays = admit(QStringLiteral("Stays"), QStringLiteral("R102"));
    const QString path = QDir(home()).filePath(QStringLiteral("rooms.html"));
    // The dialog's script and the message are queued before the call, because both come up while
    // the method is still running.
    modal().expectForm(QStringLiteral("frmhtmlfile"), [&](QWidget* w) {
        auto* dialog = static_cast<frmhtmlfile*>(w);
        dialog->opthtml->click();
        dialog->Text1->setText(path);
        dialog->Command1->click();
    });
    ui().expectMessage(QStringLiteral("The report was saved in ") + QDir::toNativeSeparators(path));
    ReportRequest run;
    run.kind = reportKind::Html;
    run.inputs.insert(QStringLiteral("fdate"), QDateTime(QDate(2026, 3, 4), QTime()));
    // Both widths are 0, but only ROOM is offered for width. The page must lose "Bed R102" and
    // still show the registration number.
    run.widths.insert(QStringLiteral("ROOM"), 0);
    run.widths.insert(QStringLiteral("PNO"), 0);
    reportMethods().call(QStringLiteral("printRoomSummary"), run);
    modal().verifyDone();
    QFile html(path);
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QString page = QString::fromLatin1(html.readAll());
    EXPECT_TRUE(page.contains(QStringLiteral("Stays"))) << "the patient's name looked up from the code";
    EXPECT_TRUE(page.contains(stays)) << "the registration number is not offered for width";
    EXPECT_FALSE(page.contains(QStringLiteral("Bed R102"))) << "a width of 0 leaves the room out";
    // The run can leave its viewer window open with no owner in this test, so it is deleted here
    // before the next test looks at the top-level windows.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == u"frmViewHTML")
            delete w;
}

// The report method's rows are the window's for the same day, the patient and consultant as codes
// (the report prints their names); a failing step is shown once, never run again.
TEST_F(RoomSummaryTest, TheReportMethodListsTheWindowsRowsForTheSameDay)
{
    const QString moved = admit(QStringLiteral("Moved"), QStringLiteral("R101"));
    const QString stays = admit(QStringLiteral("Stays"), QStringLiteral("R101"));
    run("insert into BILLTR (patno, sno, icode, power, qty, rate, amt, fromdate) values (?, 9, 'R102', 'R102', 0, 0, 0, ?)",
        {moved, QDateTime(QDate(2026, 3, 5), QTime(18, 0))});
    const QDate day(2026, 3, 5);
    QStringList expected;
    // Turns the window's names into the report's codes: "n|Bed R102|Moved|Dr One|General ward"
    // becomes "n|Bed R102|pcode|C1|General ward", with pcode read from the patient's BILLS row.
    // Splitting relies on no value containing the separator.
    for (const QString& row : summaryOn(day)) {
        QStringList cells = row.split(u'|');
        cells[2] = lookupField(QStringLiteral("patno"), cells[0], QStringLiteral("BILLS"), QStringLiteral("pcode")).trimmed();
        cells[3] = QStringLiteral("C1");
        expected.append(cells.join(u'|'));
    }
    // Guards the later comparison, which two empty lists would also pass.
    ASSERT_EQ(expected.size(), 2);

    ReportRequest r;
    r.inputs.insert(QStringLiteral("fdate"), QDateTime(day, QTime()));
    std::optional<ReportDefinition> report = buildReport(roomSummaryReport(), r);
    ASSERT_TRUE(report);
    QStringList got;
    // The reference walks the report's own recordset, so its rows are used up after this loop.
    for (Recordset& rs = report->rows; !rs.eof(); rs.moveNext()) {
        QStringList cells;
        for (const char* c : {"pno", "room", "pname", "cons", "grp1"})
            cells.append(rs.value(QString::fromLatin1(c)).toString().trimmed());
        got.append(cells.join(u'|'));
    }
    EXPECT_EQ(got, expected);
    // The input is midnight of the day, yet the heading names 23:59. That end of day is what lets
    // the 18:00 transfer count on its own date.
    EXPECT_EQ(report->options.headings[0],
              QStringLiteral("ROOM SUMMARY AS ON ") + QLocale().toString(QDateTime(day, QTime(23, 59)), QLocale::ShortFormat));

    // Dropping the table makes the next build fail. It stays at the end of the test, since a
    // summary needs the room types.
    run("drop table RTYPE");
    ui().expectMessage(QString());   // the statement's failure, as the engine words it
    EXPECT_THROW(buildReport(roomSummaryReport(), r), Error) << "the failure reaches the form, which shows it";
    ui().verifyDone();
}

TEST_F(RoomSummaryTest, AZeroWidthDropsItsColumn)
{
    // Only the number's width is changed; the other columns keep their defaults and must stay in
    // their order.
    RoomSummaryWidths widths;
    widths.pno = 0;
    const reportColumnList columns = roomSummaryColumns(widths);
    QStringList fields;
    for (const auto& column : columns)
        fields.append(column.value->varname);
    EXPECT_EQ(fields, (QStringList{"ROOM", "PNAME", "CONS", "FDATE"}));
    EXPECT_EQ(columns.item(1)->grpfl, u"GRP1");
}

// Runs in a process of its own on the parent test's database, with the date as its first argument.
// Thirty fills, each counted at once, give the two processes time to overlap. The line break after
// each count matters to the parent, which searches for "rows:1" with its end so that a longer
// number cannot match.
VITALORA_CHILD(summariseRooms)
{
    openParentTestDatabase();
    QTextStream out(stdout);
    const QDate date = QDate::fromString(args.value(0), Qt::ISODate);
    for (int i = 0; i < 30; ++i) {
        fillRoomSummary(roomSummaryMoment(date));
        out << "rows:" << countRows(QStringLiteral("*"), QStringLiteral("tmprsummary")) << '\n';
    }
    out.flush();
    return 0;
}

TEST_F(RoomSummaryTest, TwoSummariesRunAtOnceEachKeepItsOwnRows)
{
    admit(QStringLiteral("Early"), QStringLiteral("R101"));
    IpdAdmission later = newAdmission(QStringLiteral("Later"), QStringLiteral("R102"));
    // Admitted on 10 March, this patient is missing on the 5th and present on the 12th, so the
    // children must count 1 and 2 rows.
    later.tadmtime = QDateTime(QDate(2026, 3, 10), QTime(8, 0));
    ASSERT_TRUE(saveipd(later).saved);

    // Both children are created before the first wait; waiting for one before creating the other
    // would run them in turn and prove nothing about sharing.
    Child one(QStringLiteral("summariseRooms"), {QStringLiteral("2026-03-05")});
    Child both(QStringLiteral("summariseRooms"), {QStringLiteral("2026-03-12")});
    const ChildResult first = one.wait(120000);
    const ChildResult second = both.wait(120000);
    ASSERT_EQ(first.exitCode, 0) << first.output.constData();
    ASSERT_EQ(second.exitCode, 0) << second.output.constData();
    // Thirty matches mean that no single fill saw the other process's rows; one mixed count would
    // bring the number down to 29.
    EXPECT_EQ(first.output.count("rows:1\n"), 30) << first.output.constData();
    EXPECT_EQ(second.output.count("rows:2\n"), 30) << second.output.constData();
}

} // namespace
} // namespace vitalora::test
