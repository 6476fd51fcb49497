/*
 * Checks how variants, texts, numbers and local date-times turn into one another, and how
 * settings, padding, SQL quoting and rounding build on that. The tests are mainly tables of cases,
 * with the input and the expected result side by side, run through one function or a few related
 * ones. Expected moments are built apart from the code under test, in local time or in UTC where
 * the zone matters. The default locale and the time zone reach beyond a single call, so the tests
 * that depend on them set them before reading any text. Tests that need the database kind or the
 * settings cache write them into app() and use the fixture for it.
 */
#include "data/conversions.h"

#include "data/ado_types.h"
#include "data/db_values.h"
#include "support/fixture.h"
#include "support/time_zone.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimeZone>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace vitalora {
namespace {

// Builds a local date-time; a case that names no time means midnight.
QDateTime at(int y, int m, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, mi, s, ms));
}

// These two carry a type but no value, unlike QVariant(), which has no type at all. The functions
// under test treat the two states differently in places.
const QVariant typedNullText = QVariant(QMetaType::fromType<QString>());
const QVariant typedNullNumber = QVariant(QMetaType::fromType<double>());

// The two questions exclude each other here: a typed null is null but not empty, and a variant
// without a type is empty but not null. Code that must catch both has to ask both.
TEST(Conversions, NullAndEmptyAreToldApart)
{
    EXPECT_TRUE(isNull(typedNullText));
    EXPECT_FALSE(isEmpty(typedNullText));
    EXPECT_TRUE(isEmpty(QVariant()));
    EXPECT_FALSE(isNull(QVariant()));
    EXPECT_FALSE(isNull(QVariant(QString())));   // an empty text is a value
}

// The default replaces a typed null as well as an empty variant and is itself turned into text, so
// the number 5 gives "5". Real values, zero and blank-padded texts included, never fall back to
// it.
TEST(Conversions, NullToTextGivesPlainTextOrTheDefault)
{
    // Rounding to 15 significant digits hides binary noise: 0.1 + 0.2 is 0.30000000000000004 as a
    // double and prints as "0.3". A float needs its own limit of 7, because 0.1f widened to a
    // double is about 0.10000000149 and would show those digits. Minus zero prints without its
    // sign.
    struct Case {
        QVariant value;
        QVariant defaultValue;
        QString expected;
    } cases[] = {
        {typedNullText, QString(), ""},
        {QVariant(), QStringLiteral("N"), "N"},
        {typedNullNumber, 5, "5"},
        {0, QString(), "0"},
        {0.0, QString(), "0"},
        {-0.0, QString(), "0"},
        {12.5, QString(), "12.5"},
        {0.1 + 0.2, QString(), "0.3"},
        {1234567.0, QString(), "1234567"},
        {-7.0, QString(), "-7"},
        {999999999999999.0, QString(), "999999999999999"},
        {1e15, QString(), "1000000000000000"},
        {QVariant::fromValue(0.1f), QString(), "0.1"},
        {true, QString(), "True"},
        {QStringLiteral("  Y "), QString(), "  Y "},
        {at(2024, 1, 5, 9, 5), QString(), "2024-01-05 09:05:00"},
        {QDate(2024, 1, 5), QString(), "2024-01-05"},
        // Plain decimal text whatever the size: 15 significant digits (7 for a float), no exponent.
        {1e20, QString(), "100000000000000000000"},
        {-1.5e-7, QString(), "-0.00000015"},
        {123456789012345678.0, QString(), "123456789012346000"},
        {QVariant::fromValue(1e20f), QString(), "100000000000000000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nullToText(c.value, c.defaultValue), c.expected) << c.value.typeName();
}

// A text counts only if all of it reads as a number, so "12.5abc" gives 0 and not 12.5. Grouping
// commas are passed over wherever they stand, and a trailing "Cr" turns the sign: "1,234.50 Cr" is
// -1234.5, while "Dr" leaves it as it is.
TEST(Conversions, ToNumberReadsNumbersTextsAndPrintedAmounts)
{
    // A date-time becomes days since 30 December 1899. Noon on 31 December is 1.5. Before day zero
    // the time is still counted away from zero, so 06:00 on 29 December is -1.25 and not -0.75.
    struct Case {
        QVariant value;
        double expected;
    } cases[] = {
        {typedNullNumber, 0},
        {QVariant(), 0},
        {QString(), 0},
        {QStringLiteral("abc"), 0},
        {QStringLiteral("12.5abc"), 0},
        {QStringLiteral("nan"), 0},
        {QStringLiteral("inf"), 0},
        {QStringLiteral("12.5"), 12.5},
        {QStringLiteral(" -3 "), -3},
        {QStringLiteral(".5"), 0.5},
        {QStringLiteral("12,34,567.89"), 1234567.89},
        {QStringLiteral("1,234.50 Cr"), -1234.5},
        {QStringLiteral("1,234.50 Dr"), 1234.5},
        {7, 7},
        {qint64(5000000000), 5000000000.0},
        {true, 1},
        {at(1899, 12, 31, 12), 1.5},
        {at(1899, 12, 29, 6), -1.25},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(toNumber(c.value), c.expected) << c.value.toString().toStdString();
}

// A plain decimal text reads as the nearest double, the one the full parse gives, whether its digits
// take the short road (up to 15) or not; a grid's cell text reads alike without a variant.
TEST(Conversions, PlainDecimalsReadAsTheNearestDoubleOnEitherRoad)
{
    // The list straddles the limit of 15 digits: "123456789012345" has exactly 15 and
    // "1234567890123456" one more. "-12." and "007.50" add a bare trailing point and leading
    // zeros.
    for (const char* text : {"0.1", "0.3", "150.00", "1234567.89", "-0.07", "999999999999.999", "0.000000000000001",
                             "123456789012345", "1234567890123456", "0.1234567890123456789", "-12.", "007.50"}) {
        double nearest = 0;
        // from_chars rounds to the nearest double and ignores the locale, which makes it an
        // independent measure for both functions.
        std::from_chars(text, text + std::strlen(text), nearest);
        const QString written = QString::fromLatin1(text);
        // Compared with EXPECT_EQ on purpose: EXPECT_DOUBLE_EQ accepts a few units in the last
        // place, and the claim here is the very same double.
        EXPECT_EQ(toNumber(written), nearest) << text;
        EXPECT_EQ(numberOfText(written), nearest) << text;
    }
    // Minus zero equals zero in a comparison, so only the sign bit can show that the sign was
    // kept.
    EXPECT_TRUE(std::signbit(toNumber(QStringLiteral("-0.00")))) << "minus zero keeps its sign";
    EXPECT_EQ(numberOfText(QString()), 0);
    EXPECT_EQ(numberOfText(QStringLiteral("1,234.50 Cr")), -1234.5);
}

TEST(Conversions, ToDateValueReadsTheProgramsDateTextsInEnglishWhateverTheLocale)
{
    const QLocale saved;
    // A German default makes a parser that follows the locale fail, since "January" is "Januar"
    // there.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // No readable case expects this date, so a text that wrongly falls back cannot pass by chance.
    const QDateTime fallback = at(2000, 1, 1);
    // Numeric dates are read day first, as "13/12/2023" shows. Two-digit years fall in either
    // century: 24 is 2024 and 95 is 1995. A time without a date lands on 30 December 1899, the day
    // whose number is 0. Numbers run the other way round from toNumber(): 1.25 is 06:00 on 31
    // December 1899. An impossible part, such as 31 February or hour 25, rejects the whole text
    // instead of rolling over.
    struct Case {
        QVariant value;
        QDateTime expected;
    } cases[] = {
        {QStringLiteral("05/Jan/2024 9:05"), at(2024, 1, 5, 9, 5)},
        {QStringLiteral("05/Jan/2024  9:05"), at(2024, 1, 5, 9, 5)},   // "dd/MMM/yyyy " + " H:mm"
        {QStringLiteral("05/JAN/2024 23:59:59"), at(2024, 1, 5, 23, 59, 59)},
        {QStringLiteral("05/Jan/2024 00:00:00"), at(2024, 1, 5)},
        {QStringLiteral("5-January-24"), at(2024, 1, 5)},
        {QStringLiteral("05/Jan/95"), at(1995, 1, 5)},
        {QStringLiteral("01/01/1800 00:00"), at(1800, 1, 1)},
        {QStringLiteral("13/12/2023"), at(2023, 12, 13)},
        {QStringLiteral("2024-01-05 09:05:00"), at(2024, 1, 5, 9, 5)},
        {QStringLiteral("2024-01-05T09:05:00.250"), at(2024, 1, 5, 9, 5, 0, 250)},
        {QStringLiteral("05/Jan/2024 02:05 PM"), at(2024, 1, 5, 14, 5)},
        {QStringLiteral("05/Jan/2024 12:05 AM"), at(2024, 1, 5, 0, 5)},
        {QStringLiteral("9:05"), at(1899, 12, 30, 9, 5)},
        {QDate(2024, 1, 5), at(2024, 1, 5)},
        {at(2024, 1, 5, 9, 5), at(2024, 1, 5, 9, 5)},
        {1.25, at(1899, 12, 31, 6)},
        {-1.25, at(1899, 12, 29, 6)},
        // not dates: the default
        {QStringLiteral("31/Feb/2024"), fallback},
        {QStringLiteral("05/Foo/2024"), fallback},
        {QStringLiteral("05/Jan/2024 25:00"), fallback},
        {QStringLiteral("13:00 PM"), fallback},
        {QStringLiteral("hello"), fallback},
        {QString(), fallback},
        {typedNullText, fallback},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toDateValue(c.value, fallback), c.expected) << c.value.toString().toStdString();
    // The default locale is shared by the whole process. The loop above uses EXPECT and not
    // ASSERT, so a failed case cannot return early and leave German set for later tests.
    QLocale::setDefault(saved);

    // Without a default, a null reads as the zero date and not as an invalid date-time.
    EXPECT_EQ(toDateValue(typedNullText), zeroDate());
    EXPECT_EQ(zeroDate(), at(1899, 12, 30));
    // 45296.5 is noon on 5 January 2024; the number must survive the way to a date and back.
    EXPECT_DOUBLE_EQ(toNumber(toDateValue(45296.5)), 45296.5);
}

// A time that the local clocks skip reads as a clock set forward shows it, the same wall time moved
// on by the gap's length, by every road a day and time take into a local date-time; the minutes
// around the gap and the repeated hour of the autumn change (its first, summer-time pass) read as
// they always did. Each case is checked by its instant (UTC) and by the text stored for it.
TEST(Conversions, ATimeTheLocalClocksSkipReadsAsTheClockSetForwardShowsIt)
{
    // UTC instants do not depend on the zone in force, so the table can be built before any case
    // sets its zone.
    const auto utc = [](int y, int m, int d, int h, int mi, int s = 0) {
        return QDateTime(QDate(y, m, d), QTime(h, mi, s), QTimeZone::utc());
    };
    // The day number of 8 March 2026, counted from 30 December 1899. Adding 2.5 / 24 puts the time
    // at 02:30, inside the gap, to try the road from a plain number.
    const double march8 = double(QDate(1899, 12, 30).daysTo(QDate(2026, 3, 8)));
    // One case traced: 02:30 in New York does not exist, the gap is one hour, so it reads as 03:30
    // at UTC-4, which is 07:30 UTC. Lord Howe's 02:15 moves only half an hour to 02:45 at UTC+11,
    // which is 15:45 UTC on the day before.
    struct Case {
        const char* zone;
        QVariant value;
        QDateTime instant;
        const char* stored;
    } cases[] = {
        // New York skips 02:00 to 03:00 on 8 March 2026 (EST -5 to EDT -4).
        {"America/New_York", QStringLiteral("08/Mar/2026 1:59"), utc(2026, 3, 8, 6, 59), "2026-03-08 01:59:00"},
        {"America/New_York", QStringLiteral("08/Mar/2026 01:59:59"), utc(2026, 3, 8, 6, 59, 59), "2026-03-08 01:59:59"},
        {"America/New_York", QStringLiteral("08/Mar/2026 2:00"), utc(2026, 3, 8, 7, 0), "2026-03-08 03:00:00"},
        {"America/New_York", QStringLiteral("08/Mar/2026 02:30"), utc(2026, 3, 8, 7, 30), "2026-03-08 03:30:00"},
        {"America/New_York", QStringLiteral("08/03/2026 02:30 AM"), utc(2026, 3, 8, 7, 30), "2026-03-08 03:30:00"},
        {"America/New_York", QStringLiteral("2026-03-08 02:30:00"), utc(2026, 3, 8, 7, 30), "2026-03-08 03:30:00"},
        {"America/New_York", QStringLiteral("2026-03-08T02:59:59"), utc(2026, 3, 8, 7, 59, 59), "2026-03-08 03:59:59"},
        {"America/New_York", QStringLiteral("08/Mar/2026 3:00"), utc(2026, 3, 8, 7, 0), "2026-03-08 03:00:00"},
        {"America/New_York", QStringLiteral("08/Mar/2026 3:01"), utc(2026, 3, 8, 7, 1), "2026-03-08 03:01:00"},
        {"America/New_York", march8 + 2.5 / 24, utc(2026, 3, 8, 7, 30), "2026-03-08 03:30:00"},
        // The hour repeated on 1 November 2026 reads as its first pass, in summer time, as before.
        {"America/New_York", QStringLiteral("01/Nov/2026 0:59"), utc(2026, 11, 1, 4, 59), "2026-11-01 00:59:00"},
        {"America/New_York", QStringLiteral("01/Nov/2026 1:00"), utc(2026, 11, 1, 5, 0), "2026-11-01 01:00:00"},
        {"America/New_York", QStringLiteral("2026-11-01 01:30:00"), utc(2026, 11, 1, 5, 30), "2026-11-01 01:30:00"},
        {"America/New_York", QStringLiteral("01/Nov/2026 2:00"), utc(2026, 11, 1, 7, 0), "2026-11-01 02:00:00"},
        // Lord Howe's gap is half an hour (02:00 to 02:30, +10:30 to +11).
        {"Australia/Lord_Howe", QStringLiteral("04/Oct/2026 2:15"), utc(2026, 10, 3, 15, 45), "2026-10-04 02:45:00"},
        // Santiago skips midnight (00:00 to 01:00, -4 to -3): a day alone.
        {"America/Santiago", QDate(2026, 9, 6), utc(2026, 9, 6, 4, 0), "2026-09-06 01:00:00"},
        {"America/Santiago", QStringLiteral("06/09/2026"), utc(2026, 9, 6, 4, 0), "2026-09-06 01:00:00"},
    };
    for (const auto& c : cases) {
        // The zone must be in force before toDateValue() runs, because the local offset is worked
        // out there. Declared inside the loop, the object lives for one case.
        test::ZoneForTheTest inZone(c.zone);
        const QString name = QString::fromLatin1(c.zone) + QLatin1Char(' ') + c.value.toString();
        // The default is an invalid date-time, so a text that is not understood stops at the next
        // check instead of passing as some date.
        const QDateTime read = toDateValue(c.value, QDateTime());
        ASSERT_TRUE(read.isValid()) << name.toStdString();
        EXPECT_EQ(read.timeSpec(), Qt::LocalTime) << name.toStdString();
        // The instant is compared as well as the text, because during the repeated autumn hour
        // both passes show the same wall time. 01:30 on 1 November must be 05:30 UTC, the first
        // pass, and not 06:30.
        EXPECT_EQ(read.toMSecsSinceEpoch(), c.instant.toMSecsSinceEpoch()) << name.toStdString();
        EXPECT_EQ(dbDateTimeText(read), QString::fromLatin1(c.stored)) << name.toStdString();
        EXPECT_EQ(toDbValue(QVariant(read)).toString(), QString::fromLatin1(c.stored)) << name.toStdString();
        // The stored text already names the moved time, so reading it back must not move it again.
        EXPECT_EQ(toDateValue(QString::fromLatin1(c.stored)), read) << name.toStdString();
    }

    // The roads of a stored text, read in New York.
    test::ZoneForTheTest inZone("America/New_York");
    const QString skipped = QStringLiteral("2026-03-08 02:30:00");
    // Three roads to one instant: the text parser, fromDbValue() with a text, and fromDbValue()
    // with a date-time. The last one starts at 02:30:15.500, so taking off 15 seconds matches only
    // if the half second was dropped on the way.
    for (const QDateTime& read : {parseDbDateTime(skipped), fromDbValue(skipped, ColType::DateTime).toDateTime(),
                                  fromDbValue(QDateTime(QDate(2026, 3, 8), QTime(2, 30, 15, 500)), ColType::DateTime)
                                      .toDateTime()
                                      .addSecs(-15)})
        EXPECT_EQ(read.toMSecsSinceEpoch(), utc(2026, 3, 8, 7, 30).toMSecsSinceEpoch());
    // The 40 seconds are cut, not rounded, which leaves the same moment as the skipped 02:30.
    EXPECT_EQ(toMinute(QDateTime(QDate(2026, 3, 8), QTime(2, 30, 40))), toDateValue(skipped));
    // New York's gap starts at 02:00, so midnight of that day exists and lies before it.
    EXPECT_EQ(midnight(toDateValue(skipped)), QDateTime(QDate(2026, 3, 8), QTime(0, 0)));
    // A day binds as its midnight text even where midnight is skipped.
    test::ZoneForTheTest santiago("America/Santiago");
    // The table above stores 01:00:00 for this same day once it has been read as a date-time. A
    // plain QDate must be bound without that step, or a comparison with the day's start would use
    // the wrong text.
    EXPECT_EQ(toDbValue(QVariant(QDate(2026, 9, 6))).toString(), QStringLiteral("2026-09-06 00:00:00"));
    // Only times that fall in a gap are moved. A day or time that exists on no calendar or clock,
    // such as 30 February or 24:00, stays invalid.
    EXPECT_FALSE(localDateTime(QDate(2026, 2, 30), QTime(0, 0)).isValid());
    EXPECT_FALSE(localDateTime(QDate(2026, 9, 6), QTime(24, 0)).isValid());
}

// Covers writing through dbDateTimeText() and toDbValue(), which must agree, and reading back
// through parseDbDateTime().
TEST(Conversions, DatesBindInTheStorageFormAndReadBack)
{
    // Milliseconds are cut, so 23:59:59.999 on 29 February stays on that day and does not round up
    // into 1 March. Years are padded to four digits, as in "0999", which keeps the order of the
    // texts the same as the order of the dates up to 9999.
    const struct {
        QDateTime moment;
        const char* text;
    } cases[] = {
        {QDateTime(QDate(2025, 7, 1), QTime(0, 0)), "2025-07-01 00:00:00"},
        {QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999)), "2024-02-29 23:59:59"},
        {QDateTime(QDate(1, 1, 9), QTime(9, 5, 7)), "0001-01-09 09:05:07"},
        {QDateTime(QDate(999, 12, 31), QTime(10, 10)), "0999-12-31 10:10:00"},
        {QDateTime(QDate(9999, 12, 31), QTime(12, 0)), "9999-12-31 12:00:00"},
        {QDateTime(QDate(10000, 1, 1), QTime(0, 0)), "10000-01-01 00:00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dbDateTimeText(c.moment), QString::fromLatin1(c.text)) << c.text;
        EXPECT_EQ(toDbValue(QVariant(c.moment)).toString(), QString::fromLatin1(c.text)) << c.text;
        // Reading back is checked up to 9999, the last year of four digits. The text holds no
        // milliseconds, so they are taken off the expected moment first.
        if (c.moment.date().year() <= 9999) {
            EXPECT_EQ(parseDbDateTime(QString::fromLatin1(c.text)), c.moment.addMSecs(-c.moment.time().msec())) << c.text;
        }
    }
    EXPECT_EQ(toDbValue(QVariant(QDate(2026, 3, 4))).toString(), QStringLiteral("2026-03-04 00:00:00"));
    EXPECT_TRUE(dbDateTimeText(QDateTime()).isEmpty());
}

// Case and surrounding blanks do not matter, but the text must be the single letter: "YES" counts
// as no.
TEST(Conversions, IsYes)
{
    EXPECT_TRUE(isYes(QStringLiteral("Y")));
    EXPECT_TRUE(isYes(QStringLiteral(" y ")));
    EXPECT_FALSE(isYes(QStringLiteral("N")));
    EXPECT_FALSE(isYes(QString()));
    EXPECT_FALSE(isYes(QStringLiteral("YES")));
}

// For tests that write to app(), here the database kind and the settings cache.
class ConversionsState : public test::VitaloraTest {};

TEST_F(ConversionsState, DatabaseKindsAndTheSqlServerBranch)
{
    // isSqlServer() answers for a family and not one product: it is also true for SQLite and
    // PostgreSQL. Code that must treat those apart has to ask isSqlite() or isPostgres() first.
    // Kinds are matched without surrounding blanks or regard to case, and an empty kind matches
    // none.
    struct Case {
        const char* kind;
        bool access, sqlServer, oracle, mySql, sqlite, postgres;
    } cases[] = {
        {"ACCESS", true, false, false, false, false, false},
        {"SQLSERVER", false, true, false, false, false, false},
        {" sqlite ", false, true, false, false, true, false},
        {"postgres", false, true, false, false, false, true},
        {"ORACLE", false, false, true, false, false, false},
        {" mysql ", false, false, false, true, false, false},
        {"", false, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        const QString k = QString::fromLatin1(c.kind);
        EXPECT_EQ(isAccess(k), c.access) << c.kind;
        EXPECT_EQ(isSqlServer(k), c.sqlServer) << c.kind;
        EXPECT_EQ(isOracle(k), c.oracle) << c.kind;
        EXPECT_EQ(isMySql(k), c.mySql) << c.kind;
        EXPECT_EQ(isSqlite(k), c.sqlite) << c.kind;
        EXPECT_EQ(isPostgres(k), c.postgres) << c.kind;
    }

    // Without an argument, the kind in use.
    app().databaseType = QStringLiteral("POSTGRES");
    EXPECT_TRUE(isSqlServer());
    EXPECT_TRUE(isPostgres());
    EXPECT_FALSE(isAccess());
    app().databaseType = QStringLiteral("ACCESS");
    EXPECT_TRUE(isAccess());
    EXPECT_FALSE(isSqlServer());
}

// The default serves only a code that is missing from the cache. An entry that is present with an
// empty value gives that empty value, so "D" is not used for "syblank".
TEST_F(ConversionsState, GetTuningReadsTheCacheUnchangedOrGivesTheDefault)
{
    app().tuningCache.add(syprop{QStringLiteral("sycurrcomm"), QStringLiteral("Comma Style in Lakhs"),
                                 QStringLiteral(" y ")},
                          QStringLiteral("sycurrcomm"));
    app().tuningCache.add(syprop{QStringLiteral("syblank"), {}, {}}, QStringLiteral("syblank"));
    // The key is found whatever its case, and the value keeps its blanks; callers that want a bare
    // "y" must trim it, as isYes() does.
    EXPECT_EQ(getTuning(QStringLiteral("SYCURRCOMM"), QStringLiteral("Y")), QStringLiteral(" y "));
    EXPECT_EQ(getTuning(QStringLiteral("syblank"), QStringLiteral("D")), QString());   // present, empty
    EXPECT_EQ(getTuning(QStringLiteral("nosuch"), QStringLiteral(" Paise ")), QStringLiteral(" Paise "));
    EXPECT_EQ(getTuning(QStringLiteral("nosuch")), QString());
    initHelperObject();
    resetHelperObject();   // harmless: the cache stays
    EXPECT_EQ(app().tuningCache.count(), 2);
}

TEST_F(ConversionsState, WholeNumberSettingsOutsideTheirRangeCountAsNotSet)
{
    // The entry is added once with no value; the loop then changes it in place through item(), so
    // each case is read from the same cache entry.
    app().tuningCache.add(syprop{QStringLiteral("sywidth"), {}, {}}, QStringLiteral("sywidth"));
    // With the range 1 to 100 and the default 75, a value outside the range is not pulled to the
    // nearest bound: 101 gives 75, not 100. Halves go to the even neighbour, so 40.5 gives 40 and
    // 41.5 gives 42. A value far beyond an int, such as 1e308, must be turned away before it is
    // converted.
    struct Case {
        const char* value;
        int expected;
    } cases[] = {
        {"40", 40},   {" 40 ", 40},  {"40.5", 40}, {"41.5", 42},         {"1e308", 75},  {"-1e308", 75},
        {"100", 100}, {"101", 75},   {"-1", 75},   {"-2147483648", 75},  {"abc", 75},    {"", 75},
    };
    for (const auto& c : cases) {
        app().tuningCache.item(QStringLiteral("sywidth")).varval = QString::fromLatin1(c.value);
        EXPECT_EQ(tuningNumber(QStringLiteral("sywidth"), 75, 1, 100), c.expected) << c.value;
    }
    EXPECT_EQ(tuningNumber(QStringLiteral("nosuch"), 75, 1, 100), 75);
    // NaN is neither below the lower bound nor above the upper one, so a check that only looks for
    // values outside the range would let it through.
    EXPECT_EQ(wholeNumberWithin(std::numeric_limits<double>::quiet_NaN(), 0, 10), std::nullopt);
    EXPECT_EQ(wholeNumberWithin(std::numeric_limits<double>::infinity(), 0, 10), std::nullopt);
    // The bounds themselves are allowed, down to the smallest int.
    EXPECT_EQ(wholeNumberWithin(-2147483648.0, std::numeric_limits<int>::min(), 0), std::numeric_limits<int>::min());
}

TEST(Conversions, FieldTypeCodes)
{
    using namespace ado;
    // Each decimal type is also numeric, while the whole-number types are numeric only. Date types
    // are neither, and a boolean belongs to none of the three groups.
    struct Case {
        int type;
        bool numeric, decimal, date;
    } cases[] = {
        {adSmallInt, true, false, false},  {adInteger, true, false, false}, {adTinyInt, true, false, false},
        {adUnsignedTinyInt, true, false, false}, {adBigInt, true, false, false},
        {adSingle, true, true, false},     {adDouble, true, true, false},   {adCurrency, true, true, false},
        {adDecimal, true, true, false},    {adNumeric, true, true, false},
        {adDate, false, false, true},      {adDBDate, false, false, true},  {adDBTime, false, false, true},
        {adDBTimeStamp, false, false, true},
        {adBoolean, false, false, false},  {adVarChar, false, false, false}, {adWChar, false, false, false},
        {adEmpty, false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isNumericType(c.type), c.numeric) << c.type;
        EXPECT_EQ(isDecimalType(c.type), c.decimal) << c.type;
        EXPECT_EQ(isDateType(c.type), c.date) << c.type;
    }
}

TEST(Conversions, PaddingGivesExactlyTheWidth)
{
    // The names tell where the text goes, not the blanks: padLeft() puts the text at the left and
    // fills up behind it. When padCentre() has an odd number of blanks, the extra one goes to the
    // right: "abc" in 6 gets one before and two after.
    EXPECT_EQ(padLeft(QStringLiteral("42"), 5), QStringLiteral("42   "));
    EXPECT_EQ(padRight(QStringLiteral("42"), 5), QStringLiteral("   42"));
    EXPECT_EQ(padCentre(QStringLiteral("abcd"), 6), QStringLiteral(" abcd "));
    EXPECT_EQ(padCentre(QStringLiteral("abc"), 6), QStringLiteral(" abc  "));
    // A registration number typed as a number or kept as text comes out the same.
    EXPECT_EQ(padLeft(42, 10), padLeft(QStringLiteral("42"), 10));
    // A null still fills its column with blanks, so the columns after it stay in place.
    EXPECT_EQ(padRight(typedNullText, 3), QStringLiteral("   "));

    const QString forty(40, QLatin1Char('x'));
    // All three share one signature and so can stand in one list. A text too long is cut to the
    // width, 40 characters to 30, and a width of zero or less gives an empty text.
    for (auto pad : {&padLeft, &padRight, &padCentre}) {
        EXPECT_EQ(pad(forty, 30).size(), 30);
        EXPECT_EQ(pad(QStringLiteral("abc"), 0), QString());
        EXPECT_EQ(pad(QStringLiteral("abc"), -4), QString());
        EXPECT_EQ(pad(QStringLiteral("abc"), 3), QStringLiteral("abc"));
    }
    EXPECT_EQ(spaces(0), QString());
    EXPECT_EQ(spaces(-1), QString());
    EXPECT_EQ(spaces(3), QStringLiteral("   "));
}

TEST(Conversions, QuotesInSqlText)
{
    // quoteToTick() changes the text for good, as the apostrophe becomes a backtick. copyText()
    // leaves the apostrophe in, so its result is not ready to stand between apostrophes in SQL.
    EXPECT_EQ(quoteToTick(QStringLiteral("O'Brien")), QStringLiteral("O`Brien"));
    EXPECT_EQ(quoteToTick(QStringLiteral("plain")), QStringLiteral("plain"));
    EXPECT_EQ(copyText(QStringLiteral("pw'd")), QStringLiteral("pw'd"));

    // The escaped text between apostrophes stores the original text.
    const QString original = QStringLiteral("O'Brien's ''x'' '");
    {
        // The connection has a name of its own and so does not replace the default one. The handle
        // and the query live in this inner block because Qt wants both gone before
        // removeDatabase() is called.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("escape_test"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("create table t (v text)")));
        // The original holds single, doubled and trailing apostrophes. The doubled pair must come
        // back as two, which shows that the escaping treats each apostrophe by itself.
        ASSERT_TRUE(q.exec(QStringLiteral("insert into t values ('") + escapeQuotes(original) + QStringLiteral("')")));
        ASSERT_TRUE(q.exec(QStringLiteral("select v from t")));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), original);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("escape_test"));
}

// Both lookups ignore case, and an empty key is simply not found.
TEST(Conversions, HasKeyAndKeyExists)
{
    Collection<int> items;
    items.add(1, QStringLiteral("OPD"));
    EXPECT_TRUE(hasKey(items, QStringLiteral("opd")));
    EXPECT_FALSE(hasKey(items, QStringLiteral("IPD")));
    EXPECT_FALSE(hasKey(items, QString()));
    EXPECT_TRUE(keyExists(items, QStringLiteral("Opd")));
    EXPECT_FALSE(keyExists(items, QStringLiteral("IPD")));

    // Has an item() that fails for a reason other than a missing key. hasKey() must not answer
    // false then; it raises the error CollectionLookup instead.
    struct Failing {
        int item(const QString&) const { throw Error(err::ObjectNotSet, QStringLiteral("Object variable not set")); }
    };
    EXPECT_EQ(test::errorNumberOf([] { hasKey(Failing{}, QStringLiteral("x")); }), err::CollectionLookup);
}

TEST(Conversions, MaxMinFixAndRoundUp)
{
    // Arguments pass as numbers, so an empty text and a null count as 0: the larger of "" and 5 is
    // 5, the smaller of null and 5 is 0.
    EXPECT_EQ(maxOf(QString(), 5), 5);
    EXPECT_EQ(minOf(typedNullNumber, 5), 0);
    EXPECT_EQ(maxOf(QStringLiteral("7"), QStringLiteral("12")), 12);   // as numbers, not texts
    EXPECT_EQ(minOf(QStringLiteral("7"), QStringLiteral("12")), 7);

    // fixToLong() cuts towards zero. roundUp() goes to the next whole number for any fraction,
    // however small, so 2.01 gives 3. For negative values up means towards zero, and both give -2
    // for -2.9.
    struct Case {
        double value;
        qint32 fixed, up;
    } cases[] = {
        {2.0, 2, 2}, {2.01, 2, 3}, {2.5, 2, 3}, {-2.5, -2, -2}, {2.9, 2, 3}, {-2.9, -2, -2}, {0.0, 0, 0},
        {2147483647.0, 2147483647, 2147483647}, {-2147483648.0, -2147483648, -2147483648},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fixToLong(c.value), c.fixed) << c.value;
        EXPECT_EQ(roundUp(c.value), c.up) << c.value;
    }
    // The value itself cuts to 2147483647, which fits, but rounding up makes it 2147483648, one
    // more than a qint32 holds. The range must therefore be checked on the rounded result.
    EXPECT_EQ(test::errorNumberOf([] { roundUp(2147483647.01); }), err::Overflow);
    EXPECT_EQ(test::errorNumberOf([] { fixToLong(2147483648.0); }), err::Overflow);
    EXPECT_EQ(test::errorNumberOf([] { fixToLong(-2147483649.0); }), err::Overflow);
    // NaN has no whole-number value, and converting it in C++ is undefined, so it has to be
    // reported as an overflow before the conversion.
    EXPECT_EQ(test::errorNumberOf([] { fixToLong(std::nan("")); }), err::Overflow);
}

}  // namespace
}  // namespace vitalora
