// TPA entries without widgets: the numbers proposed and drawn, the save of an entry with its
// patient and its three kinds of lines, reopening and changing it, a code on two rows, a typed
// number taken meanwhile, a failure half-way, and two processes saving at once.

#include "support/child_process.h"
#include "support/test_database.h"

#include "core/refusing_trigger.h"
#include "data/queries.h"
#include "panels/tpa_entry.h"

#include <QSet>
#include <QTextStream>

namespace vitalora::test {
namespace {

// Saves, reloads and changes entries through the functions behind the window and checks the rows
// they leave in TPAMAST, PATIENT and TPATR. This function supplies a complete entry that passes
// the checks, and the tests alter the part they are about. Its lines are two diseases (H), a
// treatment (T) and an expense (E), the expense standing last. The number may stay empty when the
// save draws one from the series; otherwise it must be given. The child processes at the end build
// their entries from the same sample.
TpaEntry sampleTpaEntry(const QString& admno = QString())
{
    TpaEntry e;
    e.admno = admno;
    e.header = {{"bdate", QDateTime(QDate(2024, 6, 3), QTime(0, 0))},
                {"pre", "Mr."},
                {"name", "Ravi Kumar"},
                {"panel", "P1"},
                {"panelid", "STAR-778"},
                {"pcode", "P00042"},
                {"sex", "M"},
                {"age", 44},
                {"relation", "Self"},
                {"claimtype", "A"},
                {"mlcno", "MLC/19"},
                {"policyamt", 300000},
                {"prcomp", "Pain in the right knee"}};
    e.patientCode = QStringLiteral("P00042");
    e.patient = {{"name", "Ravi Kumar"}, {"sex", "M"}, {"age", 44}, {"city", "Pune"}, {"nation", "Indian"}};
    e.lines = {{"H", "D1", "Y", "2 years"}, {"H", "D2", "N", ""}, {"T", "T1", "Y", "Oral"}, {"E", "E1", "", "", readTpaExpense(QStringLiteral("1500"), QStringLiteral("E1"))}};
    return e;
}

class TpaEntryTest : public DbTest {
protected:
    // A line is looked up by its kind together with its code.
    static QString tpaLineField(const char* typ, const char* icode, const char* column)
    {
        return lookupField(QStringLiteral("Typ"), QString::fromLatin1(typ), QStringLiteral("TPATR"),
                           QString::fromLatin1(column), QStringLiteral("Icode"), QString::fromLatin1(icode))
            .trimmed();
    }
    static double count(const char* table)
    {
        return countRows(QStringLiteral("*"), QString::fromLatin1(table));
    }
};

TEST_F(TpaEntryTest, TheProposedNumberStartsAtAd0000001AndRunsOnFromTheSeries)
{
    EXPECT_EQ(proposedTpaNumber(), u"AD-0000001");
    // Inserted past the save, so no series exists yet and the proposal has to come from the stored
    // numbers: 9 gives 10.
    executeQuery(SqlFragment(QStringLiteral("insert into TPAMAST (Admno) values ('AD-0000009')")));
    EXPECT_EQ(proposedTpaNumber(), u"AD-0000010") << "before the series exists: after the highest stored";
    TpaEntry e = sampleTpaEntry(proposedTpaNumber());
    // With the first flag true the save draws the number from the series. This creates the series,
    // and the next proposal is 11.
    EXPECT_EQ(saveTpaEntry(e, true, false), u"AD-0000010");
    EXPECT_EQ(proposedTpaNumber(), u"AD-0000011");
    EXPECT_EQ(proposedTpaNumber(), u"AD-0000011") << "proposing draws nothing";
}

TEST_F(TpaEntryTest, AnEntrySavedReopenedAndChangedKeepsItsNumberAndItsLinesInPlace)
{
    TpaEntry e = sampleTpaEntry(QStringLiteral("AD-0000001"));
    // The returned number is the one that was stored; on an empty table the drawn number is the
    // same as the one passed in.
    const QString admno = saveTpaEntry(e, true, false);
    ASSERT_EQ(admno, u"AD-0000001");
    EXPECT_EQ(lookupField(QStringLiteral("Admno"), admno, QStringLiteral("TPAMAST"), QStringLiteral("MLCNo")), u"MLC/19");
    EXPECT_EQ(lookupField(QStringLiteral("Code"), QStringLiteral("P00042"), QStringLiteral("PATIENT"), QStringLiteral("City")),
              u"Pune")
        << "an unknown patient code is inserted with the typed details";
    EXPECT_EQ(count("TPATR"), 4);
    EXPECT_EQ(tpaLineField("H", "D1", "Descr"), u"2 years");
    EXPECT_EQ(tpaLineField("E", "E1", "Descr"), u"1500");
    EXPECT_TRUE(tpaLineField("E", "E1", "Val").isEmpty()) << "an expense line's Val is never written";

    // Loading must bring back the header under the same small-letter keys that were saved, and
    // with its types: a number for the policy amount, a date for bdate.
    TpaEntry loaded = loadTpaEntry(admno);
    EXPECT_EQ(loaded.header.value(QStringLiteral("panelid")).toString(), u"STAR-778");
    EXPECT_DOUBLE_EQ(loaded.header.value(QStringLiteral("policyamt")).toDouble(), 300000);
    EXPECT_EQ(loaded.header.value(QStringLiteral("bdate")).toDateTime().date(), QDate(2024, 6, 3));
    EXPECT_EQ(loaded.lines.size(), 4);
    for (const TpaLine& l : loaded.lines)
        if (l.typ == u"E")
            EXPECT_EQ(l.expense.value, Amount::rounded(1500)) << "the expense line read back as its amount";
    // The patient's details are fetched separately by the code found in the entry, and have to be
    // in place before the entry is saved again.
    loaded.patient = tpaPatient(loaded.patientCode);
    EXPECT_EQ(loaded.patient.value(QStringLiteral("city")).toString(), u"Pune");

    // One change for each of the three tables: the header, the patient and the answer of D2, which
    // goes from N to Y.
    loaded.header.insert(QStringLiteral("mlcno"), QStringLiteral("MLC/20"));
    loaded.patient.insert(QStringLiteral("city"), QStringLiteral("Nashik"));
    for (TpaLine& l : loaded.lines) {
        if (l.icode == u"D2")
            l.val = QStringLiteral("Y");
    }
    // The last flag marks an entry that is already stored, so the rows are updated under the same
    // number: one header and four lines as before.
    EXPECT_EQ(saveTpaEntry(loaded, false, true), admno);
    EXPECT_EQ(count("TPAMAST"), 1);
    EXPECT_EQ(count("TPATR"), 4) << "each line updated in place";
    EXPECT_EQ(tpaLineField("H", "D2", "Val"), u"Y");
    EXPECT_EQ(lookupField(QStringLiteral("Admno"), admno, QStringLiteral("TPAMAST"), QStringLiteral("MLCNo")), u"MLC/20");
    EXPECT_EQ(lookupField(QStringLiteral("Code"), QStringLiteral("P00042"), QStringLiteral("PATIENT"), QStringLiteral("City")),
              u"Nashik")
        << "a known patient's details are overwritten";
}

TEST_F(TpaEntryTest, ACodeOnTwoRowsIsWrittenOnceFromItsFirstRow)
{
    TpaEntry e = sampleTpaEntry();
    // A fifth line repeats D1 with the answer N. Only the first D1 line, with Y, may reach the
    // table.
    e.lines.append({"H", "D1", "N", "from the opening's listing"});
    saveTpaEntry(e, true, false);
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("TPATR"), SqlFragment(QStringLiteral("Icode = 'D1'"))), 1);
    EXPECT_EQ(tpaLineField("H", "D1", "Val"), u"Y");
}

TEST_F(TpaEntryTest, ChecksRefuseInTheirOrder)
{
    const struct Case {
        const char* key;   // emptied; "admno" and "patient" mean the number and the patient code
        const char* message;
    } cases[] = {{"admno", "Admission No. Can't  Be Blank"}, {"name", "Employee Name Can't  Be Blank"},
                 {"panel", "Panel Code Can't  Be Blank"},     {"panelid", "Panel ID Can't  Be Blank"},
                 {"patient", "Patient Code Can't  Be Blank"}, {"patientname", "Patient Name Can't  Be Blank"}};
    // The untouched sample passes, so each refusal below comes from the one value that was
    // emptied.
    EXPECT_TRUE(tpaEntryRefusal(sampleTpaEntry(QStringLiteral("AD-1"))).isEmpty());
    for (const Case& c : cases) {
        TpaEntry e = sampleTpaEntry(QStringLiteral("AD-1"));
        const QString key = QString::fromLatin1(c.key);
        if (key == u"admno")
            e.admno = QStringLiteral("  ");
        else if (key == u"patient")
            e.patientCode.clear();
        else if (key == u"patientname")
            e.patient.insert(QStringLiteral("name"), QStringLiteral(" "));
        else
            e.header.insert(key, QString());
        EXPECT_EQ(tpaEntryRefusal(e), QString::fromLatin1(c.message)) << c.key;
    }
}

TEST_F(TpaEntryTest, ATypedNumberTakenMeanwhileAndAFailedLineWriteNothing)
{
    TpaEntry first = sampleTpaEntry(QStringLiteral("AD-0000500"));
    saveTpaEntry(first, false, false);
    TpaEntry second = sampleTpaEntry(QStringLiteral("AD-0000500"));
    second.header.insert(QStringLiteral("name"), QStringLiteral("Somebody Else"));
    // A typed number is not replaced by a free one when it is already stored: the save fails with
    // error 1122 and the first entry keeps its name.
    EXPECT_EQ(errorNumberOf([&] { saveTpaEntry(second, false, false); }), 1122);
    EXPECT_EQ(lookupField(QStringLiteral("Admno"), QStringLiteral("AD-0000500"), QStringLiteral("TPAMAST"),
                          QStringLiteral("Name")),
              u"Ravi Kumar");

    // From here on the table rejects the expense line, so the save breaks off among the lines and
    // everything it wrote has to be taken back.
    refuseRowsWhere(QStringLiteral("TPATR"), QStringLiteral("Icode"), QStringLiteral("E1"));
    TpaEntry third = sampleTpaEntry();
    // A code not stored yet, so that a patient row left behind by the failed save would show.
    // P00042 is there already from the first entry.
    third.patientCode = QStringLiteral("P00043");
    EXPECT_EQ(errorNumberOf([&] { saveTpaEntry(third, true, false); }), 1122);
    EXPECT_EQ(count("TPAMAST"), 1);
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("PATIENT"), SqlFragment(QStringLiteral("code = 'P00043'"))), 0);
    // The highest stored number is still 500. Had the failed save kept its draw, the proposal
    // would be 502.
    EXPECT_EQ(proposedTpaNumber(), u"AD-0000501") << "the series made and drawn inside the failed save went back";
}

// The save checks the entry's day itself, and reads its amount lines by the money rule.
TEST_F(TpaEntryTest, AnEntryOfAClosedDayOrAWrongAmountWritesNothing)
{
    // Switches the day-close check on; the days up to 10 June are then closed, and the sample's 3
    // June falls among them.
    cacheTuning(QStringLiteral("sydayclose"), QStringLiteral("Y"));
    executeQuery(SqlFragment(QStringLiteral("insert into DayCloseTab (cdate) values (?)"),
                             {QDateTime(QDate(2024, 6, 10), QTime(23, 59, 59))}));
    TpaEntry closed = sampleTpaEntry(QStringLiteral("AD-0000600"));
    EXPECT_EQ(refusalOf([&] { saveTpaEntry(closed, false, false); }),
              u"The Date (03/06/2024) is Less Than or Equals to The Last Day Close Date (10/06/2024 23:59)");
    TpaEntry wrong = sampleTpaEntry(QStringLiteral("AD-0000601"));
    // 12 June lies after the closed day, so the date passes and the amount is what gets refused.
    wrong.header.insert(QStringLiteral("bdate"), QDateTime(QDate(2024, 6, 12), QTime(0, 0)));
    // Reading a text with three decimals does not fail here; the line carries it along, and the
    // save refuses it with the typed text in the message.
    wrong.lines.last().expense = readTpaExpense(QStringLiteral("1500.505"), QStringLiteral("E1"));
    EXPECT_EQ(refusalOf([&] { saveTpaEntry(wrong, false, false); }),
              u"The amount of E1 \"1500.505\" has more than two decimals");
    EXPECT_EQ(count("TPAMAST"), 0);
    EXPECT_EQ(count("TPATR"), 0);
}

// Three children with four saves each must give twelve different numbers.
constexpr int kTpaChildren = 3;
constexpr int kTpaSavesPerChild = 4;

// Saves args[0] new entries under the proposed number; prints each number saved.
VITALORA_CHILD(saveTpaEntries)
{
    openParentTestDatabase();
    QTextStream out(stdout);
    for (int i = 0; i < args.value(0).toInt(); ++i) {
        // Another process may take the proposed number before this save runs. The save therefore
        // draws its own, and the number it returns is printed, not the proposed one.
        TpaEntry e = sampleTpaEntry(proposedTpaNumber());
        out << "admno:" << saveTpaEntry(e, true, false) << '\n';
    }
    return 0;
}

TEST_F(TpaEntryTest, SavesAtOnceFromTwoProcessesGetTwoNumbers)
{
    std::vector<std::unique_ptr<Child>> children;
    // All children are started before the first wait, so that their saves overlap.
    for (int i = 0; i < kTpaChildren; ++i)
        children.push_back(std::make_unique<Child>(QStringLiteral("saveTpaEntries"),
                                                   QStringList{QString::number(kTpaSavesPerChild)}));
    QStringList numbers;
    for (auto& child : children) {
        const ChildResult r = child->wait(120000);
        ASSERT_EQ(r.exitCode, 0) << r.output.constData();
        // Other output of a child is skipped; on a matching line the six characters of "admno:"
        // are cut off.
        for (const QByteArray& line : r.output.split('\n')) {
            if (line.startsWith("admno:"))
                numbers.append(QString::fromLatin1(line.mid(6)));
        }
    }
    ASSERT_EQ(numbers.size(), kTpaChildren * kTpaSavesPerChild);
    // The set drops repeated numbers, so the sizes are equal only when no number was given out
    // twice.
    EXPECT_EQ(QSet<QString>(numbers.cbegin(), numbers.cend()).size(), numbers.size()) << numbers.join(u' ').toStdString();
    EXPECT_EQ(count("TPAMAST"), kTpaChildren * kTpaSavesPerChild);
}

}  // namespace
}  // namespace vitalora::test
