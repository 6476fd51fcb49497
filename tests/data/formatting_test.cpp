/*
 * Checks how amounts, month counts, amounts in words and dates become text, and that printed
 * amounts and times read back as the values they came from. Most tests walk a table of values with
 * their exact expected text, blanks included. The fixture tests share state through app(): its
 * grouping flag and tuning cache decide between lakhs and thousands and supply the fraction word,
 * and a test sets them before the calls they affect. Formatters also answer through reference
 * arguments, which several checks read after the call. The date tests replace the process-wide
 * default locale while they run.
 */
#include "data/formatting.h"

#include "data/app_state.h"
#include "data/conversions.h"
#include "support/fixture.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <limits>

namespace vitalora {
namespace {

class Formatting : public test::VitaloraTest {
protected:
    // Changes the setting in the in-memory cache that amountInWords goes by. A found entry is
    // overwritten through the pointer and only a missing code is added, so setting one code twice,
    // as FractionWord does, leaves the later value in force.
    void setSetting(const QString& code, const QString& value)
    {
        if (syprop* p = app().tuningCache.find(code))
            p->varval = value;
        else
            app().tuningCache.add(syprop{code, {}, value}, code);
    }
};

// The call made almost everywhere: two decimals, grouping, zero printed.
QString common(const QVariant& value, int width = 0)
{
    return formatAmount(value, 2, false, true, width, false, true, -1, false, false);
}

TEST_F(Formatting, CommonCallGroupsInLakhsOrThousands)
{
    // 2.675 is stored in binary as slightly less than that, so rounding the raw double would give
    // 2.67; the expected 2.68 holds the rounding to the decimal value. In lakhs the last three
    // digits form one group and the digits before them go in pairs.
    struct Case {
        double value;
        const char* lakhs;
        const char* thousands;
    } cases[] = {
        {1234567.891, "12,34,567.89", "1,234,567.89"},
        {-1234.5, "-1,234.50", "-1,234.50"},
        {0, "0.00", "0.00"},
        {2.675, "2.68", "2.68"},
        {999.995, "1,000.00", "1,000.00"},
        {10000000, "1,00,00,000.00", "10,000,000.00"},
        {1000000000, "1,00,00,00,000.00", "1,000,000,000.00"},
        {-0.001, "0.00", "0.00"},   // prints as zero: no minus sign
        // Whole numbers either side of eight digits, and a zero with its sign.
        {-0.0, "0.00", "0.00"},
        {99999999, "9,99,99,999.00", "99,999,999.00"},
        {-12345678, "-1,23,45,678.00", "-12,345,678.00"},
        {100000000, "10,00,00,000.00", "100,000,000.00"},
        {-100000001, "-10,00,00,001.00", "-100,000,001.00"},
        // Whole paise, written out without rounding, either side of thirteen digits of rupees.
        {0.29, "0.29", "0.29"},
        {-150.07, "-150.07", "-150.07"},
        {12345678901.23, "12,34,56,78,901.23", "12,345,678,901.23"},
        {9999999999999.99, "99,99,99,99,99,999.99", "9,999,999,999,999.99"},
        {0.285, "0.29", "0.29"},   // no whole paise: rounded, half away from zero
    };
    for (const auto& c : cases) {
        app().thousandsGrouping = false;
        EXPECT_EQ(common(c.value), QString::fromLatin1(c.lakhs)) << c.value;
        app().thousandsGrouping = true;
        EXPECT_EQ(common(c.value), QString::fromLatin1(c.thousands)) << c.value;
    }
    EXPECT_EQ(common(QStringLiteral("1,234.5")), QStringLiteral("1,234.50"));   // text through toNumber
    EXPECT_EQ(common(QStringLiteral("abc")), QStringLiteral("0.00"));
}

TEST_F(Formatting, StylesSignsAndDecimals)
{
    app().thousandsGrouping = true;
    EXPECT_EQ(formatAmount(-1234.5, 2, true), QStringLiteral("1,234.50 Cr"));
    EXPECT_EQ(formatAmount(1234.5, 2, true), QStringLiteral("1,234.50 Dr"));
    EXPECT_EQ(formatAmount(0, 2, false, false), QString());
    // A zero that is not printed still fills its column, here with six blanks, so that what
    // follows stays lined up.
    EXPECT_EQ(formatAmount(0, 2, false, false, 6), QStringLiteral("      "));
    EXPECT_EQ(formatAmount(1234.5678, 2, false, true, 0, true), QStringLiteral("1,234.568"));
    // Whole numbers carry no commas and round a half away from zero: 1234.5 gives 1235, where
    // rounding to even would give 1234.
    EXPECT_EQ(formatAmount(1234.5, 1), QStringLiteral("1235"));
    EXPECT_EQ(formatAmount(0.3, 1), QStringLiteral("0"));
    EXPECT_EQ(formatAmount(-0.3, 1), QStringLiteral("0"));
    EXPECT_EQ(formatAmount(0, 1, false, false), QString());
    EXPECT_EQ(formatAmount(-1234.5, 7), QStringLiteral("-1235"));   // any other style: whole number
    EXPECT_EQ(formatAmount(1234.56, 2, false, true, 0, false, true, 1), QStringLiteral("1,234.6"));
    EXPECT_EQ(formatAmount(1234.5, 2, false, true, 0, false, true, -1, true), QStringLiteral("1234.50"));
}

TEST_F(Formatting, WidthFittingDropsSuffixCommasDecimalsThenFillsWithStars)
{
    app().thousandsGrouping = false;
    // The fit is judged by an estimate that runs above the finished length: 99,999.99 has nine
    // characters, yet a width of nine already drops the comma. At eight the decimals go too, which
    // rounds the amount up to 100000, and at five those six digits no longer fit, so stars fill
    // the column.
    EXPECT_EQ(common(99999.99, 9), QStringLiteral(" 99999.99"));
    EXPECT_EQ(common(99999.99, 8), QStringLiteral("  100000"));
    EXPECT_EQ(common(99999.99, 5), QStringLiteral("*****"));
    EXPECT_EQ(common(123456789, 6), QStringLiteral("******"));
    EXPECT_EQ(common(1234.5, 12), QStringLiteral("    1,234.50"));
    // Without grouping the counted comma stays in the estimate.
    EXPECT_EQ(formatAmount(12345.67, 2, false, true, 8, false, true, -1, true), QStringLiteral("   12346"));
    EXPECT_EQ(formatAmount(1234, 1, true, true, 7), QStringLiteral("   1234"));

    // The changed settings come back to the caller.
    AmountFormat f;
    // This overload takes its settings by reference and writes back what the fitting settled on. A
    // caller that formats a next amount with the same object starts from the reduced form unless
    // it sets the fields again.
    f.drCr = true;
    f.width = 8;
    EXPECT_EQ(formatAmount(99999.99, f), QStringLiteral("  100000"));
    EXPECT_EQ(f.style, amount::WholeNumber);
    EXPECT_FALSE(f.drCr);
    EXPECT_EQ(f.decimals, 0);

    AmountFormat none;
    none.decimals = 0;
    none.threeDecimals = true;
    EXPECT_EQ(formatAmount(1234.5, none), QStringLiteral("1235"));
    EXPECT_EQ(none.style, amount::WholeNumber);
    EXPECT_FALSE(none.threeDecimals);

    // Kept style with no decimals writes one decimal; a text longer than its column is never cut.
    AmountFormat kept;
    kept.decimals = 0;
    kept.keepStyle = true;
    EXPECT_EQ(formatAmount(1234.56, kept), QStringLiteral("1,234.6"));
    // 1,234.6 takes seven characters, one more than the column. With the style kept, the fitting
    // does not fall back to 1235, which would fit.
    kept.width = 6;
    EXPECT_EQ(formatAmount(1234.56, kept), QStringLiteral("******"));
}

TEST_F(Formatting, MonthsAsYearsAndMonths)
{
    // The point parts years from months: 29 is 2 * 12 + 5, so 2.5 means two years and five months,
    // not two and a half. A single digit of months gets a blank after it, which keeps the points
    // of 2.5 and 2.11 lined up in a column.
    EXPECT_EQ(formatAmount(29, 4), QStringLiteral("2.5 "));
    EXPECT_EQ(formatAmount(35, 4), QStringLiteral("2.11"));
    EXPECT_EQ(formatAmount(0, 4), QStringLiteral("0.0 "));
    EXPECT_EQ(formatAmount(29, 4, false, true, 6), QStringLiteral("  2.5 "));
    EXPECT_EQ(formatAmount(-29, 4, false, true, 6), QStringLiteral(" -2.5 "));
    EXPECT_EQ(formatAmount(35, 4, false, true, 3), QStringLiteral("***"));
}

TEST_F(Formatting, AmountsNearTheLargestDouble)
{
    app().thousandsGrouping = true;
    // The largest double has 309 digits against the 19 of a 64-bit integer, and C++ leaves
    // converting such a double to an integer undefined. These cases hold the formatter to handling
    // that size with and without a width.
    const double largest = std::numeric_limits<double>::max();
    struct Case {
        double value;
        int style;
        int width;
        const char* text;
    };
    const Case cases[] = {
        {largest, amount::Decimals, 10, "**********"},
        {-largest, amount::Decimals, 10, "**********"},
        {largest, amount::WholeNumber, 20, "********************"},
        {largest, amount::Months, 5, "*****"},
        {1e300, amount::Decimals, 12, "************"},
        {1e15, amount::Decimals, 0, "1,000,000,000,000,000.00"},
        {-1e15, amount::WholeNumber, 0, "-1000000000000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatAmount(c.value, c.style, false, true, c.width), QString::fromLatin1(c.text)) << c.value;
    // Without a width every digit is printed: the 15 significant ones, then zeros.
    EXPECT_EQ(common(largest), QStringLiteral("179,769,313,486,232") + QStringLiteral(",000").repeated(98) +
                                   QStringLiteral(".00"));
    EXPECT_TRUE(formatAmount(largest, amount::Months).startsWith(QStringLiteral("14980776123852")));
}

TEST_F(Formatting, PrintedAmountsReadBack)
{
    // toNumber has to drop the commas of either grouping and turn a Cr suffix back into a minus,
    // as in 98,765.40 Cr for -98765.4. The amounts have at most two decimals, because a third
    // would be rounded away in the text.
    for (bool thousands : {false, true}) {
        app().thousandsGrouping = thousands;
        for (double v : {1234567.89, -98765.4, 0.05, 123456789012.0}) {
            EXPECT_DOUBLE_EQ(toNumber(common(v)), v) << v;
            EXPECT_DOUBLE_EQ(toNumber(formatAmount(v, 2, true)), v) << v;
        }
    }
}

TEST_F(Formatting, AmountInWordsInLakhs)
{
    // 12345678901 is split into 12 Arab, 34 Crore, 56 Lakh, 78 Thousand and 901. An Arab is
    // 1000000000, so 123456789012345 holds 123456 of them, and that count is itself put into words
    // first.
    struct Case {
        double amount;
        const char* words;
    } cases[] = {
        {125000.5, "One Lakh Twenty Five Thousand  and Fifty Paise "},
        {1234567, "Twelve Lakh Thirty Four Thousand Five Hundred Sixty Seven"},
        {12345678.09, "One Crore Twenty Three Lakh Forty Five Thousand Six Hundred Seventy Eight and Nine Paise "},
        {12345678901.0, "Twelve Arab Thirty Four Crore Fifty Six Lakh Seventy Eight Thousand Nine Hundred One"},
        {-40.75, "Neg. Forty and Seventy Five Paise "},
        {0.5, " and Fifty Paise "},
        {10.999, "Ten and Ninety Nine Paise "},   // the fraction is cut, not rounded
        {14, "Forteen"},
        {0, " Zero "},
        {0.001, " Zero "},   // less than one paisa
        {-0.001, " Zero "},
        // More Arab than two digits hold: the count of Arab in words.
        {1e11, "One Hundred Arab "},
        {123456789012345.0,
         "One Lakh Twenty Three Thousand Four Hundred Fifty Six Arab Seventy Eight Crore Ninety Lakh Twelve Thousand "
         "Three Hundred Forty Five"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(amountInWords(c.amount), QString::fromLatin1(c.words)) << c.amount;

    // This overload works on the caller's variables. The amount comes back without its sign, so a
    // caller that still needs -40.75 must keep a copy. lakhMode starts as false so that the true
    // below can only come from the call.
    double amount = -40.75;
    QString word = QStringLiteral("Paise");
    bool lakhMode = false;
    amountInWords(amount, word, lakhMode, false);
    EXPECT_EQ(amount, 40.75);
    EXPECT_TRUE(lakhMode);
}

TEST_F(Formatting, AmountInWordsInMillions)
{
    setSetting(QStringLiteral("sycurrcomm"), QStringLiteral("N"));
    // Exactly one hundred before a scale word loses its One: 100000 gives Hundred Thousand, while
    // 100 alone gives One Hundred. Billion is the highest scale used, so 1e12 is a thousand of
    // them.
    struct Case {
        double amount;
        const char* words;
    } cases[] = {
        {100000, "Hundred Thousand "},
        {115000, "One Hundred Fifteen Thousand "},
        {200000, "Two Hundred  Thousand "},
        {2000000, "Two Million "},
        {100, "One Hundred "},
        {1234567891, "One Billion Two Hundred Thirty Four Million Five Hundred Sixty Seven Thousand Eight Hundred Ninety One"},
        {1e11, "Hundred Billion "},
        {1e12, "One Thousand Billion "},
        {0.001, " Zero "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(amountInWords(c.amount), QString::fromLatin1(c.words)) << c.amount;

    double amount = 1;
    QString word = QStringLiteral("Paise");
    bool lakhMode = true;
    amountInWords(amount, word, lakhMode, false);
    EXPECT_FALSE(lakhMode);
}

TEST_F(Formatting, FractionWord)
{
    double amount = 1.5;
    bool lakhMode = false;

    QString word = QStringLiteral("Paise");
    setSetting(QStringLiteral("sycurrcent"), QStringLiteral("  "));
    EXPECT_EQ(amountInWords(amount, word, lakhMode, false), QStringLiteral("One and Fifty Paise "));
    EXPECT_EQ(word, QStringLiteral("Paise"));

    setSetting(QStringLiteral("sycurrcent"), QStringLiteral("Cents"));
    EXPECT_EQ(amountInWords(amount, word, lakhMode, false), QStringLiteral("One and Fifty Cents "));
    EXPECT_EQ(word, QStringLiteral("Cents"));

    // With the last argument true the caller's word is used although the setting still says Cents.
    // A blank word is replaced, and a given one is trimmed before it is joined.
    word = QStringLiteral("  ");
    EXPECT_EQ(amountInWords(amount, word, lakhMode, true), QStringLiteral("One and Fifty in Decimal "));
    EXPECT_EQ(word, QStringLiteral("in Decimal"));
    word = QStringLiteral(" Fils ");
    EXPECT_EQ(amountInWords(amount, word, lakhMode, true), QStringLiteral("One and Fifty Fils "));

    // No fraction: the word is not settled.
    amount = 2;
    word = QStringLiteral("Paise");
    amountInWords(amount, word, lakhMode, false);
    EXPECT_EQ(word, QStringLiteral("Paise"));
}

TEST(FormattingPure, WordFromTableAndStyles)
{
    EXPECT_EQ(numberWordTable().size(), 271);
    EXPECT_EQ(wordFromTable(numberWordTable(), QStringLiteral("*7")), QStringLiteral("Seven"));
    // *1 is also how the key *100 begins, so the lookup must not take the longer entry for the
    // shorter key.
    EXPECT_EQ(wordFromTable(numberWordTable(), QStringLiteral("*1")), QStringLiteral("One"));
    EXPECT_EQ(wordFromTable(numberWordTable(), QStringLiteral("*40")), QStringLiteral("Forty"));
    EXPECT_EQ(wordFromTable(numberWordTable(), QStringLiteral("*100")), QStringLiteral("Hundred"));
    EXPECT_EQ(wordFromTable(numberWordTable(), QStringLiteral("*99")), QStringLiteral(" One"));
    EXPECT_EQ(wordFromTable(QStringLiteral("*1"), QStringLiteral("*2")), QString());

    EXPECT_EQ(numberStyleFromShowDecimal(true), 2);
    EXPECT_EQ(numberStyleFromShowDecimal(false), 1);
    EXPECT_EQ(numberStyleFromAmtType(1), 1);
    EXPECT_EQ(numberStyleFromAmtType(3), 4);
    EXPECT_EQ(numberStyleFromAmtType(2), 2);
    EXPECT_EQ(numberStyleFromAmtType(0), 2);
}

TEST(FormattingPure, DatePatternsUseEnglishMonthsWhateverTheLocale)
{
    // From 11 characters the year has four digits, from 8 it has two, and from 5 only day and
    // month are left. Below that the pattern is XXXX, which comes out unchanged because X is no
    // format letter in Qt. With the time asked for, even a width of 3 gives the full text.
    struct Case {
        bool withTime;
        int width;
        const char* text;
    } cases[] = {
        {true, 3, "05/Mar/2024 14:05"}, {false, 11, "05/Mar/2024"}, {false, 10, "05/Mar/24"},
        {false, 8, "05/Mar/24"},        {false, 7, "05/03"},        {false, 5, "05/03"},
        {false, 4, "XXXX"},             {false, 0, "XXXX"},
    };
    // The default locale belongs to the whole process, so it is kept here and put back at the end.
    // The checks in between are EXPECTs, which carry on after a failure, so a failing case still
    // reaches that last line.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QDateTime d(QDate(2024, 3, 5), QTime(14, 5));
    for (const auto& c : cases)
        EXPECT_EQ(d.toString(dateFormatForWidth(c.withTime, c.width)), QString::fromLatin1(c.text)) << c.width;

    // Only hours above 12 have 12 taken off: 14:05 becomes 02:05 PM, 12:00 keeps its 12, and half
    // past midnight is written 00:30 AM.
    struct AmPm {
        QTime time;
        const char* middle;
        const char* text;
    } times[] = {
        {QTime(14, 5), "", "05/Mar/2024 02:05 PM"},
        {QTime(0, 30), "at ", "05/Mar/2024 at 00:30 AM"},
        {QTime(12, 0), "", "05/Mar/2024 12:00 PM"},
        {QTime(11, 59), "", "05/Mar/2024 11:59 AM"},
        {QTime(23, 59), "", "05/Mar/2024 11:59 PM"},
    };
    for (const auto& t : times) {
        const QString text = formatDateTimeAmPm(QDateTime(d.date(), t.time), QString::fromLatin1(t.middle));
        EXPECT_EQ(text, QString::fromLatin1(t.text));
        if (!*t.middle) {
            EXPECT_EQ(toDateValue(text), QDateTime(d.date(), t.time)) << t.text;   // reads back
        }
    }
    QLocale::setDefault(saved);
}

// The day-month-year text the bills and grids write by hand for every line: the C locale's text
// for each month, day and century, and its own for what has no such text.
TEST(FormattingPure, DayMonthYearTextIsTheLocalesTextWrittenByHand)
{
    // Seconds are cut, not rounded, so 14:05:59 gives 14:05. A short year is filled to four
    // digits, and an invalid value gives empty text.
    struct Case {
        QDateTime value;
        const char* text;
        const char* withMinutes;
    } cases[] = {
        {QDateTime(QDate(2024, 3, 5), QTime(14, 5, 59)), "05/Mar/2024", "05/Mar/2024 14:05"},
        {QDateTime(QDate(1999, 12, 31), QTime(23, 59)), "31/Dec/1999", "31/Dec/1999 23:59"},
        {QDateTime(QDate(2026, 1, 1), QTime(0, 0)), "01/Jan/2026", "01/Jan/2026 00:00"},
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), "30/Dec/1899", "30/Dec/1899 00:00"},
        {QDateTime(QDate(45, 7, 9), QTime(9, 1)), "09/Jul/0045", "09/Jul/0045 09:01"},
        {QDateTime(), "", ""},
    };
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    for (const auto& c : cases) {
        EXPECT_EQ(dayMonthYearText(c.value), QString::fromLatin1(c.text)) << c.text;
        EXPECT_EQ(dayMonthYearText(c.value, true), QString::fromLatin1(c.withMinutes)) << c.withMinutes;
    }
    // The 28th exists in every month, so one day serves for the twelve names.
    for (int month = 1; month <= 12; ++month) {
        const QDateTime first(QDate(2025, month, 28), QTime(8, 30));
        EXPECT_EQ(dayMonthYearText(first), QLocale::c().toString(first, QStringLiteral("dd/MMM/yyyy"))) << month;
    }
    QLocale::setDefault(saved);
}

}  // namespace
}  // namespace vitalora
