// Daily OPD numbers: the format's expansion, the day's next serial per department, and the general
// OPD series drawing them while daily numbering is on.

#include "support/test_database.h"

#include "data/app_state.h"
#include "data/daily_opd_number.h"
#include "data/number_series.h"
#include "data/queries.h"

namespace vitalora::test {
namespace {

TEST(DailyOpdFormatTest, TokensExpandFromTheFormatAlone)
{
    struct Case {
        const char* format;
        QDate date;
        const char* suffix;
        const char* first;   // the number with the day's first serial
    };
    const QDate march7(2024, 3, 7);
    for (const Case& c : {
             Case{"YYMMDDXXX", march7, "", "240307001"},
             Case{"DDMMYYXXXX", march7, "", "0703240001"},
             Case{"DDXXYYMMN", march7, "G", "07012403G"},
             Case{"YYYY/MMMM/DDDD-XX", march7, "", "2024/0003/0007-01"},
             Case{"YYY.MMM.DDD.X", march7, "", "024.003.007.1"},
             Case{"YMDXXX", QDate(2024, 3, 15), "", "XCF001"},
             Case{"YMDXXX", QDate(2024, 12, 31), "", "XLV001"},
             // The month letter of April is D: it stays a month letter.
             Case{"YMDXXX", QDate(2024, 4, 15), "", "XDF001"},
             // The year letter of 2024 is X: it is not taken for the serial.
             Case{"YXXX", march7, "", "X001"},
             // A suffix of another length before the serial.
             Case{"NXXX", march7, "CARD", "CARD001"},
             // Only the longest token of each kind counts; a shorter run beside it is copied.
             Case{"YYYY-Y", march7, "", "2024-Y"},
         }) {
        const DailyOpdFormat f = expandDailyOpdFormat(QString::fromLatin1(c.format), c.date, QString::fromLatin1(c.suffix));
        EXPECT_EQ(f.number(f.hasSerial() ? f.firstSerial() : QString()), QString::fromLatin1(c.first)) << c.format;
    }
    const DailyOpdFormat carded = expandDailyOpdFormat(QStringLiteral("NXXX"), march7, QStringLiteral("CARD"));
    EXPECT_EQ(carded.serialOf(QStringLiteral("CARD041")), QStringLiteral("041"));
    EXPECT_FALSE(expandDailyOpdFormat(QStringLiteral("YYMMDD"), march7, {}).hasSerial());
}

class DailyOpdNumberTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        addService(QStringLiteral("S1"), QStringLiteral("GEN1"));
        addService(QStringLiteral("S2"), QStringLiteral("GEN2"));
    }
    void setTuning(const QString& code, const QString& value)
    {
        if (syprop* p = app().tuningCache.find(code))
            p->varval = value;
        else
            app().tuningCache.add(syprop{code, {}, value}, code);
    }
    void addService(const QString& code, const QString& grp)
    {
        executeQuery(SqlFragment(QStringLiteral("insert into SERVICE (code, name, grp) values (?, ?, ?)"), {code, code, grp}));
    }
    void addDepartment(const QString& code, const QString& suffix)
    {
        executeQuery(SqlFragment(QStringLiteral("insert into DMAST (code, name, Main, sufx) values (?, ?, 'Y', ?)"),
                                 {code, code, suffix}));
    }
    // A general OPD registration with one line of the service.
    void addVisit(const QString& patno, const QDateTime& when, const QString& service, const QString& typ = QStringLiteral("G"))
    {
        executeQuery(SqlFragment(QStringLiteral("insert into BILLS (Patno, typ, BDATE) values (?, ?, ?)"), {patno, typ, when}));
        executeQuery(SqlFragment(QStringLiteral("insert into BILLTR (Patno, sno, icode, qty) values (?, '1', ?, 1)"),
                                 {patno, service}));
    }
    QString number(const QDate& day, const QString& department)
    {
        return dailyOpdNumber(QString(), QDateTime(day, QTime(10, 30)), nullptr, department);
    }
    const QDate march7{2024, 3, 7};
};

TEST_F(DailyOpdNumberTest, SerialFollowsTheDepartmentsHighestNumberOfTheDay)
{
    setTuning(QStringLiteral("syopnumfmt"), QStringLiteral("YYMMDDXXX"));
    EXPECT_EQ(number(march7, QStringLiteral("GEN1")), QStringLiteral("240307001"));

    addVisit(QStringLiteral("240307009"), QDateTime(march7, QTime(9, 0)), QStringLiteral("S1"));
    // Another department, and the neighbouring days (the last second of the day before, midnight
    // after), do not count; the day's last minute does.
    addVisit(QStringLiteral("240307050"), QDateTime(march7, QTime(9, 0)), QStringLiteral("S2"));
    addVisit(QStringLiteral("240306070"), QDateTime(march7.addDays(-1), QTime(23, 59, 59)), QStringLiteral("S1"));
    addVisit(QStringLiteral("240308080"), QDateTime(march7.addDays(1), QTime(0, 0)), QStringLiteral("S1"));
    EXPECT_EQ(number(march7, QStringLiteral("GEN1")), QStringLiteral("240307010"));
    addVisit(QStringLiteral("240307011"), QDateTime(march7, QTime(23, 59, 30)), QStringLiteral("S1"));
    EXPECT_EQ(number(march7, QStringLiteral("GEN1")), QStringLiteral("240307012"));
    // OPD registrations count; IPD admissions do not.
    addVisit(QStringLiteral("240307020"), QDateTime(march7, QTime(11, 0)), QStringLiteral("S1"), QStringLiteral("O"));
    addVisit(QStringLiteral("240307090"), QDateTime(march7, QTime(11, 0)), QStringLiteral("S1"), QStringLiteral("I"));
    EXPECT_EQ(number(march7, QStringLiteral("GEN1")), QStringLiteral("240307021"));
}

TEST_F(DailyOpdNumberTest, SerialWrapsWithinItsWidthAndSuffixComesFromTheDepartment)
{
    setTuning(QStringLiteral("syopnumfmt"), QStringLiteral("YYMMDDXXX"));
    addVisit(QStringLiteral("240307999"), QDateTime(march7, QTime(9, 0)), QStringLiteral("S1"));
    EXPECT_EQ(number(march7, QStringLiteral("GEN1")), QStringLiteral("240307000"));

    setTuning(QStringLiteral("syopnumfmt"), QStringLiteral("DDXXYYMMN"));
    addDepartment(QStringLiteral("GEN2"), QStringLiteral("G"));
    EXPECT_EQ(number(march7, QStringLiteral("GEN2")), QStringLiteral("07012403G"));
    addVisit(QStringLiteral("07052403G"), QDateTime(march7, QTime(9, 0)), QStringLiteral("S2"));
    EXPECT_EQ(number(march7, QStringLiteral("GEN2")), QStringLiteral("07062403G"));
    // No department row: no suffix.
    EXPECT_EQ(number(march7, QStringLiteral("NODEPT")), QStringLiteral("07012403"));
}

TEST_F(DailyOpdNumberTest, DefaultFormatWhenTheSettingIsMissing)
{
    EXPECT_EQ(number(march7, QStringLiteral("GEN1")), QStringLiteral("240307001"));
}

TEST_F(DailyOpdNumberTest, GeneralSeriesDrawsDailyNumbersAndPassesOverAbandonedOnes)
{
    setTuning(QStringLiteral("sydailrsop"), QStringLiteral("Y"));
    setTuning(QStringLiteral("syopnumfmt"), QStringLiteral("YYMMDDXXX"));
    executeQuery(SqlFragment(QStringLiteral("insert into COUNTER (NAME, VALUE) values ('GEN', 'GE00001')")));
    const QDateTime when(march7, QTime(10, 0));

    QString previous = QStringLiteral("untouched");
    EXPECT_EQ(nextCounter(QStringLiteral("GEN"), previous, 0, nullptr, when, QStringLiteral("GEN1")),
              QStringLiteral("240307001"));
    EXPECT_EQ(previous, QStringLiteral("untouched"));
    EXPECT_EQ(lookupField(QStringLiteral("NAME"), QStringLiteral("GEN"), QStringLiteral("COUNTER"), QStringLiteral("VALUE")),
              QStringLiteral("GE00001"));

    // 240307001 was shown and never saved: the department goes on rather than stopping for the day.
    EXPECT_EQ(nextCounter(QStringLiteral("GEN"), previous, 0, nullptr, when, QStringLiteral("GEN1")),
              QStringLiteral("240307002"));
    // A number already saved under another department is passed over too.
    executeQuery(SqlFragment(QStringLiteral("insert into BILLS (Patno, typ) values ('240307003', 'I')")));
    EXPECT_EQ(nextCounter(QStringLiteral("GEN"), previous, 0, nullptr, when, QStringLiteral("GEN1")),
              QStringLiteral("240307004"));
    // Each department keeps its own serials.
    EXPECT_EQ(nextCounter(QStringLiteral("GEN"), previous, 0, nullptr, when, QStringLiteral("GEN2")),
              QStringLiteral("240307005"));   // 001 to 004 are taken in BILLS or handed out
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("COUNTERDETAIL")), 4);

    // Daily numbering off: the running series.
    setTuning(QStringLiteral("sydailrsop"), QStringLiteral("N"));
    EXPECT_EQ(nextCounter(QStringLiteral("GEN"), previous, 0, nullptr, when, QStringLiteral("GEN1")),
              QStringLiteral("GE00002"));
}

TEST_F(DailyOpdNumberTest, DrawReadsOnlySavedNumbersOfTheDaysShapeAboveItsHandOuts)
{
    setTuning(QStringLiteral("sydailrsop"), QStringLiteral("Y"));
    setTuning(QStringLiteral("syopnumfmt"), QStringLiteral("DDXXYYMMN"));
    addDepartment(QStringLiteral("GEN1"), QStringLiteral("A"));
    addDepartment(QStringLiteral("GEN2"), QStringLiteral("B"));
    const QDateTime when(march7, QTime(10, 0));
    QString previous;
    const auto draw = [&](const char* department) {
        return nextCounter(QStringLiteral("GEN"), previous, 0, nullptr, when, QString::fromLatin1(department));
    };
    EXPECT_EQ(draw("GEN1"), QStringLiteral("07012403A"));
    // Saved without a hand-out (typed in), above the day's hand-outs: the draw goes past it.
    addVisit(QStringLiteral("07062403A"), QDateTime(march7, QTime(9, 0)), QStringLiteral("S1"));
    EXPECT_EQ(draw("GEN1"), QStringLiteral("07072403A"));
    // Another department's higher numbers of the day do not move this one's serial.
    addVisit(QStringLiteral("07402403B"), QDateTime(march7, QTime(9, 5)), QStringLiteral("S2"));
    EXPECT_EQ(draw("GEN1"), QStringLiteral("07082403A"));
    EXPECT_EQ(draw("GEN2"), QStringLiteral("07412403B"));
    // A number of another shape billed to the department that day (before the format changed)
    // gives no serial: its characters at the serial's place are not a serial of this format.
    addVisit(QStringLiteral("240307950"), QDateTime(march7, QTime(9, 10)), QStringLiteral("S1"));
    EXPECT_EQ(draw("GEN1"), QStringLiteral("07092403A"));
    EXPECT_EQ(number(march7, QStringLiteral("GEN1")), QStringLiteral("07072403A"));
}

TEST_F(DailyOpdNumberTest, LongNumbersOfOneDayKeepReservationsOfTheirOwn)
{
    // Fifteen characters: with the series code in front, two numbers of the day differ only past
    // the fifteenth character of their reservation key.
    setTuning(QStringLiteral("sydailrsop"), QStringLiteral("Y"));
    setTuning(QStringLiteral("syopnumfmt"), QStringLiteral("YYYYMMMMDDDDXXX"));
    const QDateTime when(march7, QTime(10, 0));
    QString previous;
    EXPECT_EQ(nextCounter(QStringLiteral("GEN"), previous, 0, nullptr, when, QStringLiteral("GEN1")),
              QStringLiteral("202400030007001"));
    EXPECT_EQ(nextCounter(QStringLiteral("GEN"), previous, 0, nullptr, when, QStringLiteral("GEN1")),
              QStringLiteral("202400030007002"));
    EXPECT_TRUE(isNumberReserved(dbConnection(), QStringLiteral("GEN"), QStringLiteral("202400030007001")));
    EXPECT_TRUE(isNumberReserved(dbConnection(), QStringLiteral("GEN"), QStringLiteral("202400030007002")));
    EXPECT_FALSE(isNumberReserved(dbConnection(), QStringLiteral("GEN"), QStringLiteral("202400030007003")));
    EXPECT_EQ(countRows(QStringLiteral("distinct TID"), QStringLiteral("COUNTERDETAIL")), 2);
}

TEST_F(DailyOpdNumberTest, FormatWithoutSerialIsRefusedOnceTheNumberIsTaken)
{
    setTuning(QStringLiteral("sydailrsop"), QStringLiteral("Y"));
    setTuning(QStringLiteral("syopnumfmt"), QStringLiteral("YYMMDD"));
    const QDateTime when(march7, QTime(10, 0));
    QString previous;
    EXPECT_EQ(nextCounter(QStringLiteral("GEN"), previous, 0, nullptr, when, QStringLiteral("GEN1")),
              QStringLiteral("240307"));
    try {
        nextCounter(QStringLiteral("GEN"), previous, 0, nullptr, when, QStringLiteral("GEN1"));
        ADD_FAILURE() << "a second number of a format without serial";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::NumberStillReserved);
    }
}

}  // namespace
}  // namespace vitalora::test
