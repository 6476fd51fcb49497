#pragma once
// Amounts as printed (decimals, grouping in lakhs and crores or in thousands, a minus sign or a
// Dr/Cr suffix, fitted to a column), amounts in English words, and the date patterns of report
// columns and bills.

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace vitalora {

// The width of one character of a list or report column, in twips.
constexpr int kTwipsPerCharacter = 125;
// Twips in one pixel on screen at 100 per cent (forms are laid out from twips).
constexpr int kTwipsPerPixel = 15;

// Amount styles.
namespace amount {
constexpr int WholeNumber = 1;
constexpr int Decimals = 2;   // with comma grouping
constexpr int Months = 4;     // a count of months shown as years.months
}  // namespace amount

// The settings of one formatAmount call. style, drCr, threeDecimals and decimals come back changed
// when the routine changes them (a dropped suffix, a fall-back to a whole number).
struct AmountFormat {
    int style = amount::Decimals;
    bool drCr = false;           // no minus sign; " Dr" or " Cr" after the number
    bool showZero = true;        // False: a zero amount gives an empty text
    int width = 0;               // > 0: fitted to this many characters, right-aligned
    bool threeDecimals = false;  // three default decimals in style 2
    int decimals = -1;           // -1: the style's default; 0: none; n: n decimals
    bool noGrouping = false;     // no commas
    bool keepStyle = false;      // decimals 0 does not switch the style to whole numbers
};

// The amount as printed. A value too wide for its width loses, in turn, its Dr/Cr suffix, its
// commas and its decimals; when it still does not fit the column is filled with "*".
QString formatAmount(const QVariant& value, AmountFormat& format);
// The same with every setting taken by value; `ignored` is accepted and not used.
QString formatAmount(const QVariant& value, int style = amount::Decimals, bool drCr = false,
                     bool showZero = true, int width = 0, bool threeDecimals = false, bool ignored = true,
                     int decimals = -1, bool noGrouping = false, bool keepStyle = false);

// The whole paise of the amount as formatAmount's common call shows it (its 15-digit value
// rounded to 7 decimals, then to 2, halves away from zero; a shown zero carries no sign): 2.68 for
// 2.675. An amount of 10^16 rupees or more is held at +-10^18 paise. Amount::asShown.
qint64 shownPaise(double amount);

// A report column's show-decimals flag as a style: 2 when True, else 1.
int numberStyleFromShowDecimal(bool showDecimals);
// A report column's amount type as a style: 1 gives 1, 3 gives 4, anything else 2.
int numberStyleFromAmtType(qint32 amountType);

// The amount in English words ("Twelve Lakh Thirty Four Thousand ..."): lakh and crore words when
// setting sycurrcomm is Y, else million and billion; more than 99 Arab (999 Billion) gives the
// count of Arab (Billion) in words ("One Hundred Arab "). The fraction (two digits, cut) follows as
// " and <words> <fraction word> ". Zero, and an amount below one paisa (0.001), give " Zero ".
// amount comes back as its absolute value, fractionWord as the word used, lakhMode as read from the
// setting. With useGivenWord the given word is used ("in Decimal" when blank); otherwise setting
// sycurrcent replaces it when not blank.
QString amountInWords(double& amount, QString& fractionWord, bool& lakhMode, bool useGivenWord);
QString amountInWords(double amount, const QString& fractionWord = QStringLiteral("Paise"),
                      bool useGivenWord = false);

// The word of one entry of a star-separated table ("*7  Seven*"); the key is "*" and the number.
QString wordFromTable(const QString& table, const QString& key);
// The number-word table of amountInWords: 1 to 20, the tens and 100, spelt as printed on bills.
const QString& numberWordTable();

// A date pattern (for QDateTime::toString, English month names) for a report column of the width:
// "dd/MMM/yyyy HH:mm" with time, else "dd/MMM/yyyy", "dd/MMM/yy", "dd/MM" or "XXXX" as it narrows.
QString dateFormatForWidth(bool withTime, int width);

// "dd/MMM/yyyy", with withMinutes "dd/MMM/yyyy HH:mm", as the C locale writes them (English
// month names), written out by hand: bills and grids format a date on every one of their lines.
QString dayMonthYearText(const QDateTime& value, bool withMinutes = false);
// The same of a day and a time of day, with no local date-time made of them.
QString dayMonthYearText(const QDate& day, const QTime& time, bool withMinutes = false);

// "dd/MMM/yyyy " + middle + "hh:mm AM" (12-hour clock; hour 0 shows as 00 AM, 12 as 12 PM).
QString formatDateTimeAmPm(const QDateTime& date, const QString& middle);
// A date in the general form: the system's short date, then the time (h:mm:ss AM) unless it is
// midnight.
QString generalDateText(const QDateTime& value);

}  // namespace vitalora
