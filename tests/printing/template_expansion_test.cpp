// Template expansion and the expression function library: one table of expressions with their
// printed results (every r_ function, the template syntax and the failures), the variables, the
// bill-head rows, a BILLS/BILLTR join read by table, and a seeded fuzz run that must end quickly.

#include "support/test_database.h"

#include "data/app_state.h"
#include "data/error.h"
#include "data/connection.h"
#include "data/printer_codes.h"
#include "data/queries.h"
#include "data/transaction.h"
#include "printing/expression_functions.h"
#include "printing/template_expansion.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QRandomGenerator>

namespace vitalora::test {
namespace {

class TemplateExpansionTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Loads the codes that printerCodeForWord and the `SB` words in the templates look up.
        initPrinterCodes();
        app().thousandsGrouping = false;   // setting sycurrcomm Y: lakhs and crores
        app().currentUser = QStringLiteral("ZEV");
        // The blanks around the value are deliberate: r_gettunval must print "5" without them.
        app().tuningCache.add(syprop{QStringLiteral("sytop"), QStringLiteral(" Top margin"), QStringLiteral(" 5 ")},
                              QStringLiteral("sytop"));
        // This and the next setting hold passwords. r_gettunval must print nothing for them, also
        // when the code is given in capitals.
        app().tuningCache.add(syprop{QStringLiteral("sypwdtarget"), QStringLiteral("Password For Target Financial"),
                                     QStringLiteral("s3cret")},
                              QStringLiteral("sypwdtarget"));
        app().tuningCache.add(syprop{QStringLiteral("syftppass"), QStringLiteral("FTP password"), QStringLiteral("pw")},
                              QStringLiteral("syftppass"));
        // The only CLIENT row, which the row counts in the tests build on.
        executeQuery(SqlFragment(QStringLiteral("insert into CLIENT (code, name, opbal, CSTDATE) values (?, ?, ?, ?)"),
                                 {QStringLiteral("TAVO"), QStringLiteral("Tavo Rinel"), 1234.5, QString()}));
        client = openRecordset(SqlFragment(QStringLiteral("select code, name, opbal from CLIENT where code = 'TAVO'")));
        // hcode is the name used after the dot and amtval marks a row as an amount: AMT1 prints as
        // 1,500.00 through Billhd, while TXT prints its text as it stands. Billhdp reads amtp
        // instead, giving 12.5.
        headings = openRecordset(SqlFragment(QStringLiteral(
            "select 'AMT1' as hcode, '1500' as value, 1 as amtval, 12.5 as amtp "
            "union all select 'TXT', 'abc', 0, 0")));
        // One text and one number. Names are found whatever their case, so 'x^ totamt ^y' prints
        // 250.5.
        library.addvarcoll(QStringLiteral("abc"), QStringLiteral("123"));
        library.addvarcoll(QStringLiteral("TOTAMT"), 250.5);
    }

    // Runs with the client row, the headings and the shared library, so a variable added by one
    // call is still there for the next in the same test.
    QString expand(const QString& text) { return expandTemplate(text, &client, library, &headings); }

    Recordset client;
    Recordset headings;
    DYNFUNC library;
};

// The separators name argument slots and do not just divide: @ is the second, # the third, $ the
// fourth and % the fifth. So 'a'%'e'@'b' joins as "abe". The result of a function becomes the
// first argument of the next: 'tavo'|r_ucase@'6'|r_padr first makes TAVO, then fills it to six
// characters on the left.
TEST_F(TemplateExpansionTest, ExpressionsPrintTheirValuesAndFailuresShowInTheLine)
{
    const QString bold = printerCodeForWord(QStringLiteral("SB"));
    const QString boldOff = printerCodeForWord(QStringLiteral("EB"));
    // With an empty code the printer word cases would pass without proving anything.
    ASSERT_FALSE(bold.isEmpty());
    struct Case {
        const char* expression;
        QString printed;
        // Set for the cases that raise a message box; the argument then stands as the result, so
        // "{'x'|r_nothere}!" prints "x!".
        bool functionNotFound = false;
    };
    // r_padl puts the text at the left, and its width rounds halves to even: 2.5 gives 2 and 3.5
    // gives 4. r_iif compares as text, so '10' is less than '9', while r_iifn compares numbers and
    // counts 'x' as 0. r_int rounds down, -2.5 to -3. r_strtok gives the last part for an index of
    // 0 or past the end. A failure ends its own expression, skipping any later call, but the text
    // after the brace still prints.
    const Case cases[] = {
        // Syntax: plain text, escapes, literals, variables, slots, captions, printer words.
        {"Plain text, no codes.", QStringLiteral("Plain text, no codes.")},
        {"a ~{b~} c~d", QStringLiteral("a {b} cd")},
        {"[x]} stray", QStringLiteral("x stray")},
        {"<{'tavo' typed but not printed}>", QStringLiteral("<tavo>")},
        {"<{nothing quoted}>", QStringLiteral("<>")},
        {"{'M^abc'}", QStringLiteral("123")},
        {"{'x^ totamt ^y'}", QStringLiteral("250.5")},
        {"<{'M^missing'}>", QStringLiteral("<>")},
        {"{'a{b}c'}", QStringLiteral("ab}c")},
        {"{'a'@'b'#'c'$'d'%'e'|r_concat}", QStringLiteral("abcde")},
        {"{'a'%'e'@'b'|r_concat}", QStringLiteral("abe")},
        {"{'tavo'|r_ucase@'6'|r_padr}", QStringLiteral("  TAVO")},
        {"{'x'{'y'|r_ucase}", QStringLiteral("Y")},
        {"`SB`Bold`EB` plain", bold + QStringLiteral("Bold") + boldOff + QStringLiteral(" plain")},
        {"{`SB`'x'}", bold + QStringLiteral("x")},
        {"{Dr. &&[NAME]}", QStringLiteral("Dr. Tavo R")},
        {"{Dr. &&[NAME]@'20'|r_padl}|", QStringLiteral("Dr. Tavo Rinel      |")},
        {"{[CLIENT.NAME]} {[client.opbal]} {[code]}", QStringLiteral("Tavo Rinel 1,234.50 TAVO")},
        {"<{[BILLS.NAME]}><{[CLIENT.NOSUCH]}>", QStringLiteral("<><>")},
        {"{[Billhd.AMT1]} {[BillHd.TXT]} {[Billhdp.AMT1]} <{[Billhd.NONE]}>", QStringLiteral("1,500.00 abc 12.5 <>")},
        {"<{[Billhd.AMT1]@'dd/MMM/yyyy'|r_mydateformat}>", QStringLiteral("<           >")},
        {"Unclosed {'x'@'2", QStringLiteral("Unclosed {'x'@'2")},
        // Failures: unknown functions, malformed calls, division by zero, overflow.
        {"{'x'|r_nothere}!", QStringLiteral("x!"), true},
        {"{'x'|}!", QStringLiteral("x!"), true},
        {"Cut {'x'|r_trim", QStringLiteral("Cut {'x'|r_trim")},
        {"{'100'@'0'|r_div} then", QStringLiteral("#ERROR r_div: Division by zero# then")},
        {"{'100'@'0'|r_div@'2'|r_myformat}", QStringLiteral("#ERROR r_div: Division by zero#")},
        {"{'tavo'@'40000'|r_padl}", QStringLiteral("#ERROR r_padl: Overflow#")},
        {"{'1e308'@'10'|r_mul}", QStringLiteral("#ERROR r_mul: Overflow#")},
        // Every function.
        {"{'10000'|r_ntoa}", QStringLiteral("Ten Thousand ")},
        {"{'1,00,000'|r_ntoa}", QStringLiteral("One Lakh ")},
        {"<{'tavo'@'6'|r_padl}><{'tavo'@'6'|r_padr}><{'tavo'@'6'|r_padc}>", QStringLiteral("<tavo  ><  tavo>< tavo >")},
        {"<{'tavo'|r_padl}><{'tavo'@'2.5'|r_padl}><{'tavo'@'3.5'|r_padl}>", QStringLiteral("<><ta><tavo>")},
        {"<{' tavo   '|r_trim}>", QStringLiteral("<tavo>")},
        {"{'tavo'|r_ucase}", QStringLiteral("TAVO")},
        {"{'tavo'@'rinel'#'ZEV'|r_concat}", QStringLiteral("tavorinelZEV")},
        {"{'ss'|r_mycdbl} {'12.50'|r_mycdbl}", QStringLiteral("0 12.5")},
        {"{'M'@'='#'M'$'Mr'%'Mrs.'|r_iif} {'m'@'='#'M'$'Mr'%'Mrs.'|r_iif}", QStringLiteral("Mr Mrs.")},
        {"{'a'@'<='#'a'$'y'%'n'|r_iif}{'a'@'<='#'b'$'y'%'n'|r_iif}{'b'@'<'#'a'$'y'%'n'|r_iif}", QStringLiteral("yyn")},
        {"<{'a'@'=<'#'a'$'y'%'n'|r_iif}{'a'@' ='#'a'$'y'%'n'|r_iif}>", QStringLiteral("<>")},
        {"{'10'@'<'#'9'$'less'%'more'|r_iif} {'10'@'<'#'9'$'less'%'more'|r_iifn}", QStringLiteral("less more")},
        {"{'10'@'>='#'10.0'$'y'%'n'|r_iifn}{'x'@'>'#'-1'$'y'%'n'|r_iifn}", QStringLiteral("yy")},
        {"{|r_user}", QStringLiteral("ZEV")},
        {"{'20'@'30'|r_add} {'1'@'2'#'3'$'4'%'5'|r_add}", QStringLiteral("50 15")},
        {"{'20'@'30'|r_mul} {'20'@'30'|r_sub} {'100'@'5'|r_div} {'1'@'4'|r_div}", QStringLiteral("600 -10 20 0.25")},
        {"{'-2.5'|r_int} {'2.9'|r_int}", QStringLiteral("-3 2")},
        {"{'210012'|r_myformat} {'210012'@'1'|r_myformat}", QStringLiteral("2,10,012.00 210012")},
        {"<{'5'@'2'#''$'8'|r_myformat}> {'1.5'@'2'#'Y'|r_myformat} {'0'|r_myformat}", QStringLiteral("<    5.00> 1.500 0.00")},
        {"{'15/Jan/2024'@'dd/MMM/yyyy'|r_mydateformat} {'15/Jan/2024'@'MMM'|r_mydateformat}",
         QStringLiteral("15/Jan/2024 Jan")},
        {"{'2024-01-15 09:05:00'@'dd/MMM/yyyy H:mm'|r_mydateformat}", QStringLiteral("15/Jan/2024 9:05")},
        {"<{''@'dd/MMM/yyyy'|r_mydateformat}><{'01/01/1900'@'dd/MMM/yyyy'|r_mydateformat}><{'abc'@'d'|r_mydateformat}>",
         QStringLiteral("<           ><           ><           >")},
        {"<{'Eleven Thousand'@'1'#'10'|r_strbreak}><{'Eleven Thousand'@'2'#'10'|r_strbreak}>",
         QStringLiteral("<Eleven    ><Thousand  >")},
        {"<{'Eleven Thousand'@'3'#'10'|r_strbreak}><{'abcdefghijkl'@'1'#'5'|r_strbreak}>",
         QStringLiteral("<          ><abcde>")},
        {"{'123'@'ab'|r_addvar}<{'ab'|r_getval}><{'zz'|r_getval}><{'M^AB'}>", QStringLiteral("<123><><123>")},
        {"<{'sytop'|r_gettunval}><{'nocode'|r_gettunval}><{'sypwdtarget'|r_gettunval}><{'SYFTPPASS'|r_gettunval}>",
         QStringLiteral("<5><><><>")},
        {"{'TAVO|Rinel'@'2'#'|'|r_strtok} {'TAVO|Rinel'@'5'#'|'|r_strtok} {'TAVO|Rinel'@'0'#'|'|r_strtok}",
         QStringLiteral("Rinel Rinel Rinel")},
        {"{'TAVO|Rinel'@'1'#'|'|r_strtok} {'TAVO|Rinel'@'1'#'||'|r_strtok}", QStringLiteral("TAVO TAVO|Rinel")},
        {"{'TAVO'|r_print} {'  ab  '|r_len} {'TAVO'|r_len}", QStringLiteral("TAVO 2 4")},
        {"{'select name from client where code=\"tavo\"'|r_query}", QStringLiteral("Tavo Rinel")},
        {"<{'select name from client where code=\"none\"'|r_query}>", QStringLiteral("<>")},
        {"{'delete from client'|r_query}", QStringLiteral("#ERROR r_query: Only one Select command is allowed in r_query#")},
        {"{'select 1; delete from client'|r_query}",
         QStringLiteral("#ERROR r_query: Only one Select command is allowed in r_query#")},
        {"<{|r_showvars}>", QStringLiteral("<>")},
    };
    for (const Case& c : cases) {
        const QString expression = QString::fromUtf8(c.expression);
        // A message has to be queued before the expansion that shows it.
        if (c.functionNotFound)
            ui().expectMessage(QStringLiteral("Function not found "));
        // The library also holds TOTAMT and what earlier cases added, so only one of the listed
        // entries is named here.
        if (expression.contains(u"r_showvars"))
            ui().expectMessage(QStringLiteral("Key [abc] Value [123]"));
        EXPECT_EQ(expand(expression).toStdString(), c.printed.toStdString()) << c.expression;
        // Checked after each case, so that a box that failed to appear is reported with its own
        // expression and not at the end of the table.
        ui().verifyDone();
    }
    // Two of the cases try to delete from CLIENT, one directly and one behind a harmless select.
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("CLIENT")), 1) << "a refused r_query wrote nothing";
}

TEST_F(TemplateExpansionTest, RQueryRunsReadOnlyAndLeavesTheConnectionAndAnOpenSaveAsTheyWere)
{
    // PostgreSQL makes a table of SELECT ... INTO; the read-only run refuses it on every engine.
    EXPECT_TRUE(expand(QStringLiteral("{'select code into xrqcopy from client'|r_query}"))
                    .startsWith(QStringLiteral("#ERROR r_query: ")));
    // The error text alone would not show that the table was not made.
    EXPECT_FALSE(dbConnection().tableExists(QStringLiteral("xrqcopy")));
    {
        // The scope object holds the read-only state, so the braces matter: the inserts below need
        // it to have ended.
        const ReadOnlyScope readOnly;
        EXPECT_THROW(executeQuery(SqlFragment(QStringLiteral("delete from CLIENT")), nullptr, true), Error);
    }
    const QString insert = QStringLiteral("insert into CLIENT (code, name) values (?, ?)");
    {
        // r_query runs here inside an open transaction and must neither end it nor leave it
        // read-only.
        Transaction save;
        executeQuery(SqlFragment(insert, {QStringLiteral("NEW1"), QStringLiteral("Asha")}));
        // Finds a row that is not yet committed, so the query has to run within the same
        // transaction. The lower-case code also matches NEW1.
        EXPECT_EQ(expand(QStringLiteral("{'select name from client where code=\"new1\"'|r_query}")), u"Asha");
        // Would fail if the read-only state of the query above were still on.
        executeQuery(SqlFragment(insert, {QStringLiteral("NEW2"), QStringLiteral("Meera")}));
        save.commit();
    }
    executeQuery(SqlFragment(insert, {QStringLiteral("NEW3"), QStringLiteral("Lata")}));
    // The fixture's row plus NEW1, NEW2 and NEW3. Had the query rolled the transaction back, NEW1
    // would be missing.
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("CLIENT")), 4) << "writes go on after a read-only run";
}

TEST_F(TemplateExpansionTest, ClockUserAndDatabaseFunctionsReadTheProgram)
{
    // The C locale gives English month names whatever the machine is set to.
    const QString today = QLocale::c().toString(QDate::currentDate(), QStringLiteral("dd/MMM/yyyy"));
    EXPECT_EQ(expand(QStringLiteral("{|r_date}")), today);
    // r_time prints the date as well, then a blank and the time. Only the part that does not
    // change from second to second is compared.
    EXPECT_TRUE(expand(QStringLiteral("{|r_time}")).startsWith(today + u' '));
    // r_date takes no notice of its argument, and its result is handed on as the first argument of
    // r_mydateformat.
    EXPECT_EQ(expand(QStringLiteral("{'ignored'|r_date@'MMM'|r_mydateformat}")),
              QLocale::c().toString(QDate::currentDate(), QStringLiteral("MMM")));
    const QString database = expand(QStringLiteral("{|r_database}"));
    EXPECT_FALSE(database.isEmpty());
    // With a file database the name is printed without its extension.
    EXPECT_FALSE(database.endsWith(QStringLiteral(".db"))) << qPrintable(database);
}

TEST_F(TemplateExpansionTest, AFailingQueryIsPrintedAsItsErrorAndNoBoxIsShown)
{
    const QString printed = expand(QStringLiteral("{'select nosuch from client'|r_query}"));
    // The words after the prefix come from the database engine, so they are not compared.
    EXPECT_TRUE(printed.startsWith(QStringLiteral("#ERROR r_query: "))) << qPrintable(printed);
}

TEST_F(TemplateExpansionTest, VariablesKeepOneValueListNamesAsAddedAndShowvarsWritesTheProgramFolder)
{
    DYNFUNC d;
    // Two spellings of one name share a value but are listed separately, so the second call
    // changes what both print: each shows 20.
    d.addvarcoll(QStringLiteral("TOTAMT"), 10);
    d.addvarcoll(QStringLiteral("totamt"), 20);
    // Sets a value without listing its name, which is why the count below is 2 and the r_showvars
    // text does not mention it.
    d.setVariable(QStringLiteral("quiet"), QStringLiteral("q"));
    // getval looks up what follows the caret, whatever its case; a text without a caret comes back
    // as it is.
    EXPECT_EQ(d.getval(QStringLiteral("M^TotAmt")), u"20");
    EXPECT_EQ(d.getval(QStringLiteral("no caret")), u"no caret");
    EXPECT_EQ(d.varcoll->count(), 2);

    const QString listed = QStringLiteral(" Key [TOTAMT] Value [20] \r\n Key [totamt] Value [20] \r\n");
    ui().expectMessage(listed);
    // The listing goes to the message box and to key.txt, while the template itself prints
    // nothing.
    EXPECT_EQ(expandTemplate(QStringLiteral("{|r_showvars}"), nullptr, d), QString());
    QFile file(QDir(home()).filePath(QStringLiteral("key.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is opened without text mode, so the \r\n ends are compared as stored. It has one
    // more line end than the box.
    EXPECT_EQ(QString::fromUtf8(file.readAll()), listed + QStringLiteral("\r\n"));

    // A writer's own collection outlives the object.
    auto kept = std::make_shared<Collection<QString>>();
    {
        DYNFUNC first;
        first.varcoll = kept;
        // r_addvar takes the value first and the name second: this stores 7 under RUN.
        expandTemplate(QStringLiteral("{'7'@'RUN'|r_addvar}"), nullptr, first);
    }
    DYNFUNC second;
    second.varcoll = kept;
    // The second object never had the variable added to it; it finds the value through the shared
    // collection alone.
    EXPECT_EQ(expandTemplate(QStringLiteral("{'M^run'}"), nullptr, second), u"7");
}

TEST_F(TemplateExpansionTest, AFieldOrHeadingWithoutItsRecordsetShowsTheFailure)
{
    DYNFUNC d;
    // The error takes the place of the expression only, so "a" and "b" still print on both sides
    // of it.
    EXPECT_EQ(expandTemplate(QStringLiteral("a{[CLIENT.NAME]}b"), nullptr, d),
              QStringLiteral("a#ERROR [CLIENT.NAME]: No record to read CLIENT.NAME from#b"));
    // A client recordset is given here but no headings, and Billhd does not fall back on the
    // client.
    EXPECT_EQ(expandTemplate(QStringLiteral("{[Billhd.X]}"), &client, d),
              QStringLiteral("#ERROR [Billhd.X]: No record to read Billhd.X from#"));
    // Steps past the last row: the recordset is there but has no current record, which must also
    // end as an error in the line.
    client.moveLast();
    client.moveNext();
    EXPECT_TRUE(expandTemplate(QStringLiteral("{[NAME]}"), &client, d).startsWith(QStringLiteral("#ERROR [NAME]: ")));
}

TEST_F(TemplateExpansionTest, AJoinOfBillsAndLinesReadsEachAmountFromItsOwnTable)
{
    // BILLS and BILLTR both have a column amt. The bill's 900 differs from either line amount, so
    // a value taken from the wrong table shows at once.
    executeQuery(SqlFragment(QStringLiteral("insert into BILLS (Patno, typ, amt, bdate) values (?, 'O', ?, ?)"),
                             {QStringLiteral("OP001"), 900.0, QDateTime(QDate(2024, 1, 15), QTime(0, 0))}));
    for (const auto& [sno, amount] : {std::pair{"1", 100.0}, std::pair{"2", 250.75}})
        executeQuery(SqlFragment(QStringLiteral("insert into BILLTR (Patno, sno, icode, qty, amt) values (?, ?, ?, 2, ?)"),
                                 {QStringLiteral("OP001"), QString::fromLatin1(sno), QStringLiteral("C01"), amount}));
    // The mixed spelling, BILLTR and billtr, checks that table names are matched without regard to
    // case.
    const QString line = QStringLiteral("{[BILLS.AMT]}|{[BILLTR.AMT]}|{[billtr.qty]}|{[BILLS.bdate]}");
    // The first two queries return the tables in opposite order, so taking simply the first or the
    // last column called amt would fail in one of them. The third reaches the tables through the
    // aliases b and t, which must be traced back to BILLS and BILLTR.
    for (const char* sql : {"select * from bills, billtr where billtr.patno = bills.patno order by billtr.sno",
                            "select billtr.*, bills.* from bills inner join billtr on billtr.patno = bills.patno "
                            "order by billtr.sno",
                            "select b.amt, t.amt, t.qty, b.bdate from bills b, billtr as t where t.patno = b.patno "
                            "order by t.sno"}) {
        Recordset rs = openRecordset(SqlFragment(QString::fromLatin1(sql)));
        ASSERT_EQ(rs.recordCount(), 2) << sql;
        DYNFUNC d;
        EXPECT_EQ(expandTemplate(line, &rs, d), QStringLiteral("900.00|100.00|2.00|15/Jan/2024 0:00")) << sql;
        // On the second row the line amount changes to 250.75 while the bill amount stays 900.
        rs.moveNext();
        EXPECT_EQ(expandTemplate(line, &rs, d), QStringLiteral("900.00|250.75|2.00|15/Jan/2024 0:00")) << sql;
    }
}

TEST_F(TemplateExpansionTest, RandomTemplatesEndQuicklyWithoutACrash)
{
    // r_query and r_showvars are left out: the first runs whatever text it is given as SQL, the
    // second shows a message box and writes a file.
    QStringList functions;
    for (const char* name : {"r_ntoa", "r_padl", "r_padr", "r_padc", "r_trim", "r_ucase", "r_concat", "r_mycdbl",
                             "r_iif", "r_iifn", "r_date", "r_time", "r_user", "r_add", "r_mul", "r_sub", "r_div",
                             "r_int", "r_myformat", "r_mydateformat", "r_strbreak", "r_addvar", "r_getval",
                             "r_gettunval", "r_database", "r_strtok", "r_print", "r_len"})
        functions.append(QString::fromLatin1(name));
    // Mostly single syntax characters, so that quotes, brackets and braces are often left open.
    // The bar is not among them, as a bare one would begin a call without a known name and raise a
    // message box.
    const QStringList pieces{QStringLiteral("{"), QStringLiteral("}"), QStringLiteral("~"), QStringLiteral("'"),
                             QStringLiteral("["), QStringLiteral("]"), QStringLiteral("@"), QStringLiteral("#"),
                             QStringLiteral("$"), QStringLiteral("%"), QStringLiteral("^"), QStringLiteral("`"),
                             QStringLiteral("&&"), QStringLiteral(" "), QStringLiteral("'2'"), QStringLiteral("'-7.5'"),
                             QStringLiteral("'40000'"), QStringLiteral("'M^abc'"), QStringLiteral("[CLIENT.NAME]"),
                             QStringLiteral("[Billhd.AMT1]"), QStringLiteral("[opbal]"), QStringLiteral("`SB`"),
                             QStringLiteral("x"), QStringLiteral("\r\n"), QStringLiteral("\x01"), QStringLiteral("é")};
    const QString terminators = QStringLiteral("}@#$' |");
    // A fixed seed gives the same sequence of templates on each run, though how many are tried
    // depends on the speed of the machine. Variables set by r_addvar stay in the library, so a
    // failing template may need the ones before it to fail again.
    QRandomGenerator random(19);
    QElapsedTimer clock;
    clock.start();
    int runs = 0;
    while (clock.elapsed() < 1500) {
        QString text;
        // The upper bound is exclusive: 1 to 39 pieces.
        const int length = random.bounded(1, 40);
        for (int i = 0; i < length; ++i) {
            // About one piece in five is a function call.
            if (random.bounded(5) == 0) {
                // A function name always ends at once, so that every call names a known function.
                text += QLatin1Char('|') + functions[random.bounded(functions.size())] +
                        terminators[random.bounded(terminators.size() - 1)];
            } else {
                text += pieces[random.bounded(pieces.size())];
            }
        }
        QElapsedTimer one;
        one.start();
        const QString printed = expand(text);
        // Timed for each template, so a single slow one is reported with its text even when the
        // whole run is quick.
        EXPECT_LT(one.elapsed(), 500) << qPrintable(text);
        // At most 8000 characters. The piece '40000' can end up as a width, and without a limit on
        // widths one call would go far past this.
        EXPECT_LT(printed.size(), 40 * 200) << qPrintable(text);
        ++runs;
    }
    // Shows that the loop did real work within its time, and did not spend it on a few slow
    // templates.
    EXPECT_GT(runs, 100);
}

}  // namespace
}  // namespace vitalora::test
