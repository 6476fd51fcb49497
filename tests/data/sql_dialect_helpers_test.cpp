// The SQL dialect helpers: the kept texts of Access, SQL Server and Oracle, and the bound forms run
// on the test's engine.

#include "support/test_database.h"

#include "data/app_state.h"
#include "data/connection.h"
#include "data/dialect.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/sql_dialect_helpers.h"

namespace vitalora::test {
namespace {

// The single-digit hour and the odd seconds tell the formats apart: to the minute it is written
// 9:05, to the second 9:05:40, and a padded 09:05 would fail the comparison.
const QDateTime kMoment(QDate(2024, 1, 5), QTime(9, 5, 40));

// texts(3) gives c0, c1, c2, so the last of n values is c(n-1); the Oracle group check below
// counts on that.
QVariantList texts(qsizetype count)
{
    QVariantList out;
    for (qsizetype i = 0; i < count; ++i)
        out.append(QStringLiteral("c%1").arg(i));
    return out;
}

// Checks statement text without running it. Each check names a database kind and passes a lambda
// that builds the fragment, because the helpers read the current kind while they build.
class SqlDialectTextTest : public VitaloraTest {
protected:
    static SqlFragment as(const char* kind, const std::function<SqlFragment()>& build)
    {
        // Set before build() runs, and left set afterwards: code that calls a helper directly,
        // without as() or text(), gets the kind set last unless it sets its own.
        app().databaseType = QString::fromLatin1(kind);
        return build();
    }
    static QString text(const char* kind, const std::function<SqlFragment()>& build)
    {
        const SqlFragment f = as(kind, build);
        // For the three kept kinds the values stand in the text itself, so a fragment that carries
        // bound values fails here even if its text matches.
        EXPECT_TRUE(f.values.isEmpty()) << kind << ": " << f.text.toStdString();
        return f.text;
    }
};

TEST_F(SqlDialectTextTest, DateLiteralsFollowTheKindGivenOrTheCurrentOne)
{
    EXPECT_EQ(text("ACCESS", [] { return sqlDate(kMoment, QString()); }), QStringLiteral("#05/Jan/2024 9:05#"));
    // A kind that is given wins over the current one, whatever its letter case and surrounding
    // blanks: the current ACCESS would have put the date between # signs.
    EXPECT_EQ(text("ACCESS", [] { return sqlDate(kMoment, QStringLiteral(" oracle ")); }),
              QStringLiteral("'05/Jan/2024 9:05'"));
    EXPECT_EQ(text("SQLSERVER", [] { return sqlDate(QDateTime(QDate(2024, 11, 30), QTime(23, 7)), QString()); }),
              QStringLiteral("'30/Nov/2024 23:07'"));
    EXPECT_EQ(text("ACCESS", [] { return sqlDateTime(kMoment); }), QStringLiteral("#05/Jan/2024 9:05:40#"));
    EXPECT_EQ(text("ORACLE", [] { return sqlDateTime(kMoment); }), QStringLiteral("'05/Jan/2024 9:05:40'"));

    app().databaseType = QStringLiteral("ACCESS");
    // A named variable, since the call writes the kind it settled on back into it.
    QString kind = QStringLiteral("  ");
    EXPECT_EQ(sqlDate(kMoment, kind).text, QStringLiteral("#05/Jan/2024 9:05#"));
    EXPECT_EQ(kind, QStringLiteral("ACCESS"));   // the blank kind takes the current one

    // The last moment of a day is its last whole second, 23:59:59, and an invalid date gives
    // zeroDate() in place of an end of day.
    EXPECT_EQ(dayStart(QDateTime(QDate(2024, 3, 31), QTime(17, 45, 12))), QDateTime(QDate(2024, 3, 31), QTime(0, 0)));
    EXPECT_EQ(dayEnd(QDateTime(QDate(2024, 3, 31), QTime(0, 0))), QDateTime(QDate(2024, 3, 31), QTime(23, 59, 59)));
    EXPECT_EQ(dayEnd(QDateTime()), zeroDate());
}

TEST_F(SqlDialectTextTest, InListsAsTheOriginalKindsTakeThem)
{
    // The forms differ by their flags. The third with a column name gives a whole condition, " (
    // code in (...))"; the fifth gives the list in parentheses for a caller that writes "in"
    // itself; with neither, the values come bare and the caller adds the parentheses.
    const QVariantList ab{QStringLiteral("a"), QStringLiteral("b")};
    EXPECT_EQ(text("SQLSERVER", [&] { return sqlInList(ab, false, true, QStringLiteral("code")); }),
              QStringLiteral(" ( code in ('a','b'))"));
    EXPECT_EQ(text("ACCESS", [&] { return sqlInList(ab); }), QStringLiteral("'a','b'"));
    EXPECT_EQ(text("ACCESS", [&] { return sqlInList(ab, false, false, QString(), true); }), QStringLiteral("('a','b')"));
    // An empty list without the second flag holds one blank value, so the parentheses are never
    // left empty. With the second flag, the parenthesised form below gives no text at all, and the
    // condition form gives 1=0, which is true for no row.
    EXPECT_EQ(text("ACCESS", [] { return sqlInList(QVariantList{}, false, false, QString(), true); }),
              QStringLiteral("(' ')"));
    EXPECT_EQ(text("ACCESS", [] { return sqlInList(QVariantList{}, true, false, QString(), true); }), QString());
    EXPECT_EQ(text("ORACLE", [] { return sqlInList(QVariantList{}, true, true, QStringLiteral("code")); }),
              QStringLiteral(" ( 1=0 )"));
    // A quote inside a value is doubled, so that it doesn't end the literal early.
    EXPECT_EQ(text("SQLSERVER", [] { return sqlInList(QStringList{"O'Brien"}, false, true, QStringLiteral("name")); }),
              QStringLiteral(" ( name in ('O''Brien'))"));
    // Oracle's condition has its own spacing and an outer pair of parentheses, which keeps groups
    // joined by "or" together when the caller adds an "and" after them.
    EXPECT_EQ(text("ORACLE", [] { return sqlInList(QStringList{"a", "b", "c"}, false, true, QStringLiteral("code")); }),
              QStringLiteral("((code in ( 'a' , 'b' , 'c') ))"));
    EXPECT_EQ(text("ORACLE", [] { return sqlInList(QVariantList{}, false, true, QStringLiteral("code")); }),
              QStringLiteral(" ( code in (' '))"));

    // Oracle groups of 900: one group up to 900 values, then groups joined by " or ".
    for (const qsizetype n : {900, 901, 1800}) {
        const QString t = text("ORACLE", [&] { return sqlInList(texts(n), false, true, QStringLiteral("code")); });
        // The values hold no parentheses, so this counts those of the statement alone.
        EXPECT_EQ(t.count(u'('), t.count(u')')) << n;
        // Rounded-down division gives the joins: 899 / 900 = 0 for 900 values, 900 / 900 = 1 for
        // 901, and 1799 / 900 = 1 for 1800, so a full second group opens no empty third one.
        EXPECT_EQ(t.count(QStringLiteral(" or ")), (n - 1) / 900) << n;
        // An opening quote is followed by c and a closing one is not, so each value is counted
        // once.
        EXPECT_EQ(t.count(QStringLiteral("'c")), n) << n;
        if (n == 901) {
            // Numbering starts at 0: the 900th value, c899, closes the first group and c900 stands
            // alone in the second.
            EXPECT_TRUE(t.endsWith(QStringLiteral("'c899')) or (code in ( 'c900') ))"))) << t.right(60).toStdString();
        }
    }

    // "S" writes the values as quoted text and "N" as plain numbers. An empty collection gives
    // "()", unlike sqlInList's "(' ')".
    EXPECT_EQ(text("SQLSERVER", [] { return inListFromCollection(QVariantList{"a", "b'c"}, QStringLiteral("S")); }),
              QStringLiteral("('a','b''c')"));
    EXPECT_EQ(text("SQLSERVER", [] { return inListFromCollection(QVariantList{1, 2.5}, QStringLiteral("N")); }),
              QStringLiteral("(1,2.5)"));
    EXPECT_EQ(text("ACCESS", [] { return inListFromCollection(QVariantList{}, QStringLiteral("S")); }),
              QStringLiteral("()"));
}

TEST_F(SqlDialectTextTest, ExpressionsAsTheOriginalKindsTakeThem)
{
    // The expected texts are compared with their leading and trailing blanks. An empty or blank
    // else part drops the else, and an empty or blank alias drops the "as". The width 12 shows in
    // SQL Server's decimal(12,2) alone: Access takes a digit pattern, where 0 decimals leave out
    // the point, 1 gives ".#" and 3 gives ".##0", and Oracle leaves the number as it is.
    struct Case {
        const char* kind;
        std::function<SqlFragment()> build;
        const char* expected;
    } cases[] = {
        {"ACCESS", [] { return sqlIif(SqlFragment("c"), SqlFragment("t"), SqlFragment("e")); }, " iif(c,t,e ) "},
        {"ACCESS", [] { return sqlIif(SqlFragment("c"), SqlFragment("t"), SqlFragment(" ")); }, " iif(c,t) "},
        {"SQLSERVER", [] { return sqlIif(SqlFragment("c"), SqlFragment("t"), SqlFragment("e")); },
         " CASE WHEN c THEN t ELSE e END "},
        {"SQLSERVER", [] { return sqlIif(SqlFragment("c"), SqlFragment("t"), SqlFragment()); }, " CASE WHEN c THEN t END "},
        {"ORACLE", [] { return sqlTrimLength(SqlFragment("X")); }, " NVL(length(Trim(NVL(X,''))),0) "},
        {"SQLSERVER", [] { return sqlTrimLength(SqlFragment("X")); }, " len(rtrim(isnull(X,''))) "},
        {"ACCESS", [] { return sqlTrimLength(SqlFragment("X")); }, " iif( isnull(X) ,0, len(rtrim(X)) ) "},
        {"ACCESS", [] { return sqlFormatNumber(SqlFragment("X"), 0, QString(), 12); }, " format(X,'##################0')"},
        {"ACCESS", [] { return sqlFormatNumber(SqlFragment("X"), 1, QString(), 12); }, " format(X,'##################0.#')"},
        {"ACCESS", [] { return sqlFormatNumber(SqlFragment("X"), 3, QStringLiteral("A"), 12); },
         " format(X,'##################0.##0') as A"},
        {"SQLSERVER", [] { return sqlFormatNumber(SqlFragment("PANELSERVRATE.rate"), 2, QStringLiteral("Servrate"), 12); },
         " cast( PANELSERVRATE.rate as decimal(12,2)) as Servrate"},
        {"SQLSERVER", [] { return sqlFormatNumber(SqlFragment("X"), 2, QStringLiteral(" "), 12); },
         " cast( X as decimal(12,2)) "},
        {"ORACLE", [] { return sqlFormatNumber(SqlFragment("X"), 2, QStringLiteral("A"), 12); }, "X as A"},
        {"ORACLE", [] { return sqlFormatNumber(SqlFragment("X"), 2, QString(), 12); }, "X"},
    };
    // The kind and the expected text go into the message because every row of the table fails on
    // this same line.
    for (const Case& c : cases)
        EXPECT_EQ(text(c.kind, c.build), QString::fromLatin1(c.expected)) << c.kind << " " << c.expected;
}

// Runs the fragments on the test's engine, where values travel bound beside the text. The helpers
// below join fragments with +, which has to keep the values in the order of their "?" marks.
class SqlDialectBoundTest : public DbTest {
protected:
    // pos gives each row its place in the results, and descr is a QVariant so that a test can
    // store a Null.
    void addSetting(const QString& code, const QVariant& descr, int pos)
    {
        executeQuery(SqlFragment(QStringLiteral("INSERT INTO SYSTUN (code, descr, pos) VALUES (?, ?, ?)"), {code, descr, pos}));
    }
    // Codes come back in the order of pos, so a test can compare whole lists without sorting them.
    QStringList codesWhere(const SqlFragment& condition)
    {
        QStringList out;
        for (Recordset rs = openRecordset(SqlFragment("select code from systun where ") + condition +
                                          QStringLiteral(" order by pos"));
             !rs.eof(); rs.moveNext())
            out.append(rs.value(0).toString());
        return out;
    }
    // table and orderBy go into the statement as plain text, so a caller may put a "where" after
    // the table name or sort by an expression.
    QVariantList column(const SqlFragment& expression, const QString& table, const QString& orderBy)
    {
        QVariantList out;
        for (Recordset rs = openRecordset(SqlFragment("select ") + expression + QStringLiteral(" from ") + table +
                                          QStringLiteral(" order by ") + orderBy);
             !rs.eof(); rs.moveNext())
            out.append(rs.value(0));
        return out;
    }
};

TEST_F(SqlDialectBoundTest, DatesAreBoundToTheMinuteOrTheSecond)
{
    const SqlFragment date = sqlDate(kMoment);
    EXPECT_EQ(date.text, QStringLiteral("?"));
    ASSERT_EQ(date.values.size(), 1);
    // sqlDate drops the seconds from the bound value itself: 9:05:40 is bound as 9:05:00.
    EXPECT_EQ(date.values[0].toDateTime(), QDateTime(kMoment.date(), QTime(9, 5)));

    // Three rows on one day, at 9:05:00, 9:05:40 and 9:06:00, each with its own time written in
    // qry, so the text found says which row matched.
    for (const QTime& t : {QTime(9, 5), QTime(9, 5, 40), QTime(9, 6)})
        executeQuery(SqlFragment(QStringLiteral("INSERT INTO COMM_LONG_Query (qry, lastmod) VALUES (?, ?)"),
                                 {t.toString(), QDateTime(kMoment.date(), t)}));
    // Gives an empty text when no row matches, which then differs from the expected time.
    const auto found = [&](const SqlFragment& literal) {
        Recordset rs = openRecordset(SqlFragment("select qry from COMM_LONG_Query where lastmod = ") + literal);
        return rs.eof() ? QString() : rs.value(0).toString();
    };
    // Equality finds the row at 9:05:00 and passes over the one at 9:05:40, although kMoment
    // itself has 40 seconds; sqlDateTime keeps them and finds the other row.
    EXPECT_EQ(found(sqlDate(kMoment)), QStringLiteral("09:05:00"));
    EXPECT_EQ(found(sqlDateTime(kMoment)), QStringLiteral("09:05:40"));
}

TEST_F(SqlDialectBoundTest, InListsRunWithTheirValuesBound)
{
    addSetting(QStringLiteral("syA"), QStringLiteral("a"), 1);
    addSetting(QStringLiteral("sy'B"), QStringLiteral("b"), 2);
    addSetting(QStringLiteral("syC"), QStringLiteral("c"), 3);

    // The letter case differs from the stored codes on purpose, since a list has to match without
    // regard to case. The quote in sy'b needs no doubling here because it is bound, not written
    // into the text.
    const SqlFragment in = sqlInList(QStringList{"SYA", "sy'b"}, false, true, QStringLiteral("code"));
    EXPECT_EQ(in.text, QStringLiteral(" ( code in (?,?))"));
    EXPECT_EQ(codesWhere(in), (QStringList{"syA", "sy'B"}));
    // An empty list still has to make a statement that the engine accepts, and it selects no row,
    // in this form as in the condition form below.
    EXPECT_EQ(codesWhere(QStringLiteral("code in ") + sqlInList(QVariantList{}, false, false, QString(), true)),
              QStringList());
    EXPECT_EQ(codesWhere(sqlInList(QVariantList{}, true, true, QStringLiteral("code"))), QStringList());

    Collection<QString> chosen;
    chosen.add(QStringLiteral("syc"), QStringLiteral("syc"));
    EXPECT_EQ(codesWhere(QStringLiteral("code in ") + sqlInList(chosen, false, false, QString(), true)),
              QStringList{"syC"});
    // Under "N" the text " 3" counts as the number 3 despite its blank, so it finds the row whose
    // pos is 3.
    EXPECT_EQ(codesWhere(QStringLiteral("pos in ") + inListFromCollection(QVariantList{1, QStringLiteral(" 3")}, QStringLiteral("N"))),
              (QStringList{"syA", "syC"}));
    EXPECT_EQ(codesWhere(QStringLiteral("code in ") + inListFromCollection(QVariantList{QStringLiteral("SY'B")}, QStringLiteral("S"))),
              QStringList{"sy'B"});
    EXPECT_EQ(codesWhere(QStringLiteral("pos in ") + inListFromCollection(QVariantList{}, QStringLiteral("N"))), QStringList());
}

// A statement the engine takes only without bound values gets them written into its text as the
// driver writes them: a quote, a backslash and a "?" in a value, a "?" inside the statement's own
// quotes, a date and a Null select what the bound values select.
TEST_F(SqlDialectBoundTest, ValuesWrittenIntoTheTextSelectWhatTheBoundValuesSelect)
{
    // These codes hold a quote, a "?" and a backslash, the characters that go wrong when a value
    // is pasted into a statement unescaped or when each "?" is taken for a placeholder. The third
    // row's descr is a bare "?", so the condition on descr leaves it out.
    addSetting(QStringLiteral("sy'A?"), QStringLiteral("a"), 1);
    addSetting(QStringLiteral("sy\\B"), QStringLiteral("b?"), 2);
    addSetting(QStringLiteral("syC"), QStringLiteral("?"), 3);
    executeQuery(SqlFragment(QStringLiteral("INSERT INTO COMM_LONG_Query (qry, lastmod) VALUES ('x', ?)"), {kMoment}));
    // Four "?" are placeholders, one for each value, and two stand inside quotes, in '?' and
    // '''?'. The Null has to be written so that coalesce turns it into '', and the date has to
    // equal the stored one to the second, or no row is selected.
    const SqlFragment bound(
        QStringLiteral("code in (?, ?, 'syC') and descr <> '?' and coalesce(?, '') = '' and "
                       "exists (select 1 from COMM_LONG_Query where lastmod = ?) and \"code\" <> '''?'"),
        {QStringLiteral("sy'A?"), QStringLiteral("sy\\B"), QVariant(), kMoment});
    const QString written = withValuesWritten(bound);
    // The four placeholders are gone. What remains is the two quoted marks and the one inside the
    // value sy'A?, which must not be taken for a placeholder once it is written.
    EXPECT_EQ(written.count(u'?'), 3) << written.toStdString();
    EXPECT_EQ(codesWhere(bound), (QStringList{"sy'A?", "sy\\B"}));
    // The written statement carries no values, so equal rows show that the text alone says the
    // same.
    EXPECT_EQ(codesWhere(SqlFragment(written)), codesWhere(bound));
    // Marks and values have to match in number: two placeholders with one value throw, and so does
    // a value whose only "?" stands inside quotes, since nothing takes it.
    EXPECT_THROW(withValuesWritten(SqlFragment(QStringLiteral("code = ? or code = ?"), {QStringLiteral("syC")})), Error);
    EXPECT_THROW(withValuesWritten(SqlFragment(QStringLiteral("code = '?'"), {QStringLiteral("syC")})), Error);
}

TEST_F(SqlDialectBoundTest, ListsOfFortyThousandValuesRunAsOneBoundValue)
{
    addSetting(QStringLiteral("syA"), QStringLiteral("a"), 1);
    addSetting(QStringLiteral("sy\"B\\"), QStringLiteral("b"), 2);
    addSetting(QStringLiteral("syC"), QStringLiteral("c"), 3);

    // As a "Select All" over a long pick list hands them over: far past SQLite's parameter limit.
    QStringList codes;
    // The codes zz0 to zz39999 and the numbers 1000 to 40999 match no stored row, so the few
    // entries added after the loop decide each result.
    QVariantList numbers;
    for (int i = 0; i < 40000; ++i) {
        codes.append(QStringLiteral("zz%1").arg(i));
        numbers.append(1000 + i);
    }
    codes.append({QStringLiteral("SYA"), QStringLiteral("sy\"b\\")});   // another letter case, quote, backslash
    numbers.append(3);

    const SqlFragment in = sqlInList(codes, false, true, QStringLiteral("code"));
    // The whole list is one bound value, whatever its length.
    EXPECT_EQ(in.values.size(), 1);
    EXPECT_EQ(codesWhere(in), (QStringList{"syA", "sy\"B\\"}));
    // "not in" has to give exactly the rows left over, which also shows that no Null has slipped
    // into the list: a Null there would make the condition true for no row.
    EXPECT_EQ(codesWhere(QStringLiteral("code not in ") + sqlInList(codes, false, false, QString(), true)),
              QStringList{"syC"});
    // The bare form is placed between the caller's own parentheses, so the long list's text has to
    // be valid there too.
    EXPECT_EQ(codesWhere(QStringLiteral("code in (") + sqlInList(codes) + QStringLiteral(")")),
              (QStringList{"syA", "sy\"B\\"}));
    // Of all the numbers, the 3 added last is the one that equals a stored pos.
    EXPECT_EQ(codesWhere(QStringLiteral("pos in ") + inListFromCollection(numbers, QStringLiteral("N"))),
              QStringList{"syC"});
    EXPECT_EQ(codesWhere(QStringLiteral("code in ") + inListFromCollection(QVariantList(codes.begin(), codes.end()),
                                                                            QStringLiteral("S"))),
              (QStringList{"syA", "sy\"B\\"}));
}

TEST_F(SqlDialectBoundTest, ExpressionsRunAlikeOnTheEngine)
{
    // A QVariant that has the string type but no value is stored as Null, unlike the empty text of
    // syC; the length has to be 0 for both.
    addSetting(QStringLiteral("syA"), QVariant(QMetaType::fromType<QString>()), 1);
    addSetting(QStringLiteral("syB"), QStringLiteral("ab  "), 2);
    addSetting(QStringLiteral("syC"), QStringLiteral(""), 3);
    addSetting(QStringLiteral("syD"), QStringLiteral("  ab"), 4);

    QVariantList lengths;
    for (const QVariant& v : column(sqlTrimLength(SqlFragment("descr")), QStringLiteral("systun"), QStringLiteral("pos")))
        lengths.append(v.toInt());
    // Trailing blanks are dropped and leading ones count: "ab  " gives 2 and "  ab" gives 4.
    EXPECT_EQ(lengths, (QVariantList{0, 2, 0, 4}));

    // All three parts carry a value, and they have to be bound in the order their marks stand in
    // the text: 2, "big", "small". With pos > 2 the third and fourth rows are big.
    const SqlFragment size = sqlIif(SqlFragment(QStringLiteral("pos > ?"), {2}), SqlFragment::value(QStringLiteral("big")),
                                    SqlFragment::value(QStringLiteral("small")));
    EXPECT_EQ(column(size, QStringLiteral("systun"), QStringLiteral("pos")), (QVariantList{"small", "small", "big", "big"}));
    const QVariantList noElse =
        column(sqlIif(SqlFragment("pos > 3"), SqlFragment("'big'"), SqlFragment()), QStringLiteral("systun"), QStringLiteral("pos"));
    // Without an else part, a row that fails the condition gives Null rather than an empty text.
    EXPECT_TRUE(isNull(noElse[0]));
    EXPECT_EQ(noElse[3].toString(), QStringLiteral("big"));

    // 2.5, -2.5 and 1.125 are exact in binary, so they are true halves at the digit being rounded
    // and show the rounding rule, not an error of representation.
    for (const double amount : {2.5, -2.5, 1.125})
        executeQuery(SqlFragment(QStringLiteral("INSERT INTO COMM_LONG_Query (qry, timetaken_sec) VALUES ('x', ?)"), {amount}));
    QVariantList whole;
    for (const QVariant& v : column(sqlFormatNumber(SqlFragment("timetaken_sec"), 0, QStringLiteral("amt"), 12),
                                    QStringLiteral("COMM_LONG_Query"), QStringLiteral("timetaken_sec")))
        whole.append(v.toDouble());
    EXPECT_EQ(whole, (QVariantList{-3.0, 1.0, 3.0}));   // halves away from zero, on both engines
    // The "where" travels in the table argument and leaves -2.5 and 1.125, in that order. The
    // second has to give 1.13, where rounding to the even digit would give 1.12.
    const QVariantList cents = column(sqlFormatNumber(SqlFragment("timetaken_sec"), 2, QString(), 12),
                                      QStringLiteral("COMM_LONG_Query where timetaken_sec < 2"), QStringLiteral("timetaken_sec"));
    ASSERT_EQ(cents.size(), 2);
    EXPECT_DOUBLE_EQ(cents[1].toDouble(), 1.13);
}

// The paise rounding written into SQL gives what the program's own rounding gives: halves to the
// even paisa, a value a billionth off a half to its nearer one, whole and negative amounts, an
// integer column's value, and Null.
TEST_F(SqlDialectBoundTest, PaiseRoundedOnTheEngineAsTheProgramRoundsThem)
{
    // Neighbouring halves go opposite ways: 2.345 is 234.5 paise and goes to 234, while 2.355 is
    // 235.5 and goes to 236. Most of these amounts have no exact binary form, so both roundings
    // have to treat a value that close to a half as a half, yet take 2.3450000001 up to 2.35.
    const QList<double> amounts = {2.345, 2.355, -2.345, -2.355, 0.125, 0.135, 1.005, 10.0, -0.004, 7.4949999,
                                   1234567.895, 2.3450000001, 99.999};
    for (const double amount : amounts)
        executeQuery(SqlFragment(QStringLiteral("INSERT INTO COMM_LONG_Query (qry, timetaken_sec) VALUES ('x', ?)"), {amount}));
    // Leaves timetaken_sec out, which makes this the one Null row.
    executeQuery(SqlFragment(QStringLiteral("INSERT INTO COMM_LONG_Query (qry) VALUES ('x')")));
    int rows = 0;
    int nulls = 0;
    // The expression is given the amount times 100 and gives the rounded amount back in its own
    // unit, as 42 * 100 gives 42 below. Each row carries its input beside the result, so the rows
    // need no order.
    for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select timetaken_sec, ") +
                                                  paiseHalfEvenSql(QStringLiteral("timetaken_sec * 100.0")) +
                                                  QStringLiteral(" from COMM_LONG_Query")));
         !rs.eof(); rs.moveNext(), ++rows) {
        if (isNull(rs.value(0))) {
            EXPECT_TRUE(isNull(rs.value(1)));
            ++nulls;
            // The loop's own step still counts the row, so the total below is the number of
            // amounts plus this one.
            continue;
        }
        const double amount = rs.value(0).toDouble();
        // Compared with the program's paise() instead of fixed numbers, so a change to one of the
        // two roundings alone fails here.
        EXPECT_DOUBLE_EQ(rs.value(1).toDouble(), paise(amount)) << amount;
    }
    EXPECT_EQ(rows, amounts.size() + 1);
    EXPECT_EQ(nulls, 1);
    // An integer is its own whole number of paise.
    EXPECT_DOUBLE_EQ(
        toNumber(openRecordset(SqlFragment(QStringLiteral("select ") + paiseHalfEvenSql(QStringLiteral("42 * 100"))))
                     .value(0)),
        42.0);
}

// A code held in another table finds its master's row in any case and with blanks about it, in a
// select as lookupByCode finds it one code at a time; a code not on file gives itself, trimmed.
TEST_F(SqlDialectBoundTest, ACodeColumnLooksUpItsNameAsTheOneAtATimeLookUpDoes)
{
    executeQuery(SqlFragment(QStringLiteral("INSERT INTO CONSMAST (code, name) VALUES ('C15', 'Dr Rao')")));
    const QStringList held{QStringLiteral("C15"), QStringLiteral("c15  "), QStringLiteral(" C15"), QStringLiteral(" c99 ")};
    // The index is also the pos, so the names come back in the order of held.
    for (int i = 0; i < held.size(); ++i)
        addSetting(QStringLiteral("sy%1").arg(i), held[i], i);
    const QVariantList names =
        column(SqlFragment(lookupByCodeColumn(QStringLiteral("CONSMAST"), QStringLiteral("descr"), QStringLiteral("n"))),
               QStringLiteral("systun"), QStringLiteral("pos"));
    ASSERT_EQ(names.size(), held.size());
    // The single look-up is handed a trimmed code, while the column expression gets the blanks as
    // stored and has to trim them itself.
    for (int i = 0; i < held.size(); ++i)
        EXPECT_EQ(names[i].toString(), lookupByCode(held[i].trimmed(), QStringLiteral("CONSMAST"))) << held[i].toStdString();
    // The fixed values guard against both look-ups going wrong alike. The unknown code comes back
    // trimmed and in its own letter case.
    EXPECT_EQ(names, (QVariantList{"Dr Rao", "Dr Rao", "Dr Rao", "c99"}));
}

// A text column's sort key puts the rows in the order the column itself puts them, punctuation
// between the letters' cases included.
TEST_F(SqlDialectBoundTest, ACaseBlindSortKeySortsAsItsColumnSorts)
{
    // "[" and "_" lie between Z and a in ASCII, so the way case is folded moves them: as "a_"
    // against "ab" the underscore sorts before the letter, as "A_" against "AB" after it. No two
    // texts are equal apart from case, so no tie can change the order.
    const QStringList held{QStringLiteral("ab"), QStringLiteral("A_"), QStringLiteral("a["), QStringLiteral("Zz"),
                           QStringLiteral("b"), QStringLiteral("_x"), QStringLiteral("Ma"), QStringLiteral("a")};
    for (int i = 0; i < held.size(); ++i)
        addSetting(QStringLiteral("sy%1").arg(i), held[i], i);
    // The column's own order is the yardstick, whatever collation the engine gives it.
    const QVariantList byColumn = column(SqlFragment("descr"), QStringLiteral("systun"), QStringLiteral("descr"));
    ASSERT_EQ(byColumn.size(), held.size());
    EXPECT_EQ(column(SqlFragment("descr"), QStringLiteral("systun"),
                     dbConnection().dialect().caseBlindSortKey(QStringLiteral("descr"))),
              byColumn);
}

// The bounds of a range of document numbers take every number of the range whatever the width of
// its digits, and none of another prefix or of other values; a long range is a text range per width.
TEST_F(SqlDialectBoundTest, NumberRangesOfOnePrefixAreBoundedPerWidthOfTheirDigits)
{
    // One prefix with digits of several widths, zeros in front and a lower-case b, beside another
    // prefix, a letter where a digit should be, and bare numbers.
    for (const char* patno : {"B1", "B2", "b7", "B9", "B10", "B010", "B0002", "B100", "B11", "C5", "BX3", "7", "10"})
        executeQuery(SqlFragment(QStringLiteral("insert into BILLS (Patno, typ) values (?, 'G')"),
                                 {QString::fromLatin1(patno)}));
    struct Case {
        const char* from;
        const char* to;
        QStringList taken;   // in text order
    };
    // B2 to B10 means the numbers 2 to 10, so B0002, B010 and b7 belong and B1, B11 and B100 do
    // not; a plain text comparison would find nothing, as "B10" sorts before "B2". Ends in reverse
    // order, B11 to B10, take no row, and bare numbers form a range of their own.
    const Case cases[] = {
        {"B2", "B10", {"B0002", "B010", "B10", "B2", "b7", "B9"}},
        {"b0002", "B2", {"B0002", "B2"}},
        {"B100", "B100", {"B100"}},
        {"B11", "B10", {}},
        {"B1", "B999", {"B0002", "B010", "B1", "B10", "B100", "B11", "B2", "b7", "B9"}},   // text ranges
        {"7", "10", {"10", "7"}},
    };
    for (const Case& c : cases) {
        const SqlFragment bounds = numberRangeCondition(QStringLiteral("BILLS"), QStringLiteral("Patno"),
                                                        QString::fromLatin1(c.from), QString::fromLatin1(c.to));
        QStringList taken;
        // += appends the condition together with its bound values.
        for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select Patno from BILLS where ")) += bounds);
             !rs.eof(); rs.moveNext())
            taken << rs.value(0).toString();
        // The statement sets no order, so the rows are sorted here, ignoring case so that b7 falls
        // between B2 and B9 as in the table.
        taken.sort(Qt::CaseInsensitive);
        EXPECT_EQ(taken, c.taken) << c.from << ".." << c.to << ": " << bounds.text.toStdString();
    }
    // A blank fragment can't stand after a "where"; isBlank() is how a caller tells that there is
    // no condition to add.
    EXPECT_TRUE(numberRangeCondition(QStringLiteral("BILLS"), QStringLiteral("Patno"), QStringLiteral("B1"),
                                     QStringLiteral("C9"))
                    .isBlank())
        << "ends of two prefixes give no bounds";
}

}  // namespace
}  // namespace vitalora::test
