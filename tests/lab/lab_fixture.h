#pragma once
// Two real lab databases beside the test's hospital database (a second and third SQLite file, or
// databases of the throw-away PostgreSQL cluster), each with the lab system's tables, a ZQINFO
// login, a small test library with a group inside a group, and the workstation's connection file
// naming them LABONE and LABTWO. The hospital holds two lab departments (HAEM on LABONE, BIOC on
// LABTWO), their services and mappings, and one admitted patient, IP001.

#include "support/test_database.h"

#include "core/connection_file.h"
#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/connection_string.h"
#include "data/queries.h"
#include "data/table_creation.h"
#include "lab/lab_link.h"

namespace vitalora::test {

// Gives a new lab database the lab system's tables and a ZQINFO login that opens it.
inline void setUpLabDatabase(Connection& c, const QString& text)
{
    for (const TableDef& def : labSystemTables())
        ensureTable(def, &c);
    const QString user = ConnectionString::parse(text).value({"uid", "User", "User Id", "Username"});
    const QString password = ConnectionString::parse(text).value({"pwd", "Password"});
    c.execute(SqlFragment(QStringLiteral("INSERT INTO ZQINFO (dbtype, luser, lpass) VALUES (?, ?, ?)"),
                          {app().databaseType, user.isEmpty() ? QStringLiteral("vitalora") : user,
                           password.isEmpty() ? QStringLiteral("-") : password}));
}

// Writes the workstation's connection file naming the lab links (data source, connection string).
inline void nameLabLinks(const QList<QPair<QString, QString>>& links)
{
    ConnectionFile file;
    file.connectionString = app().connectString;
    file.databaseType = app().databaseType;
    for (const auto& [name, text] : links)
        file.labLinks.insert(name, app().databaseType + QLatin1Char('|') + text);
    writeConnectionFile(connectionFileLine(file));
}

class LabTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        app().currentUser = QStringLiteral("CLERK");
        setLoggedInRole(QStringLiteral("USER"));
        labOne = createLab();
        labTwo = createLab();
        nameLabLinks({{QStringLiteral("LABONE"), labOne}, {QStringLiteral("LABTWO"), labTwo}});

        sql("INSERT INTO DMAST (code, name, Main) VALUES ('HAEM', 'HAEMATOLOGY', 'N')");
        sql("INSERT INTO DMAST (code, name, Main) VALUES ('BIOC', 'BIOCHEMISTRY', 'N')");
        sql("INSERT INTO LabDept (code, DSNNAME, LABDCODE) VALUES ('HAEM', 'LABONE', 'HM')");
        sql("INSERT INTO LabDept (code, DSNNAME, LABDCODE) VALUES ('BIOC', 'LABTWO', 'BC')");
        for (const auto& [code, name, grp, rate] : std::initializer_list<std::tuple<const char*, const char*, const char*, int>>{
                 {"CBC01", "BLOOD COUNT", "HAEM", 250},
                 {"LIP01", "LIPID PROFILE", "HAEM", 600},
                 {"ESR01", "ESR", "HAEM", 100},
                 {"SUG01", "BLOOD SUGAR", "BIOC", 80}})
            executeQuery(SqlFragment(QStringLiteral("INSERT INTO SERVICE (code, name, grp, type, Rate) VALUES (?, ?, ?, '1', ?)"),
                                     {QString::fromLatin1(code), QString::fromLatin1(name), QString::fromLatin1(grp), rate}));
        sql("INSERT INTO MAPLAB (ACODE, LCODE) VALUES ('CBC01', 'CBC')");
        sql("INSERT INTO MAPLAB (ACODE, LCODE) VALUES ('LIP01', 'LIPID')");
        sql("INSERT INTO MAPLAB (ACODE, LCODE) VALUES ('SUG01', 'GLU')");
        sql("INSERT INTO PATIENT (code, Name) VALUES ('P1', 'ASHA RAO')");
        sql("INSERT INTO CONSMAST (code, Name) VALUES ('C1', 'DR MEHTA')");
        executeQuery(SqlFragment(QStringLiteral("INSERT INTO BILLS (Patno, typ, Pcode, consinch, discharge, admission) "
                                                "VALUES ('IP001', 'I', 'P1', 'C1', 'N', ?)"),
                                 {QDateTime(QDate(2024, 3, 15), QTime(9, 0))}));
    }

    void TearDown() override
    {
        closeLabConnection();
        DbTest::TearDown();
    }

    static void sql(const char* text) { executeQuery(SqlFragment(QString::fromLatin1(text))); }

    // A lab database with its tables, the link login and the test library.
    QString createLab()
    {
        const QString text = createEmptyDatabase();
        Connection c;
        c.open(text, app().databaseType);
        setUpLabDatabase(c, text);
        for (const auto& [code, name, main, dept] : std::initializer_list<std::tuple<const char*, const char*, const char*, const char*>>{
                 {"CBC", "COMPLETE BLOOD COUNT", "Y", "HM"}, {"LIPID", "LIPID PROFILE", "Y", "BC"},
                 {"CHOL", "CHOLESTEROL", "N", "BC"},        {"TG", "TRIGLYCERIDES", "N", "BC"},
                 {"LIPX", "LIPOPROTEINS", "Y", "BC"},       {"HDL", "HDL", "N", "BC"},
                 {"GLU", "GLUCOSE", "Y", "BC"}})
            c.execute(SqlFragment(QStringLiteral("INSERT INTO TESTLIB (code, Name, ISMAIN, dcode) VALUES (?, ?, ?, ?)"),
                                  {QString::fromLatin1(code), QString::fromLatin1(name), QString::fromLatin1(main),
                                   QString::fromLatin1(dept)}));
        for (const auto& [m, s] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"CBC", "CBC"}, {"LIPID", "CHOL"}, {"LIPID", "TG"}, {"LIPID", "LIPX"}, {"LIPX", "HDL"}, {"GLU", "GLU"}})
            c.execute(SqlFragment(QStringLiteral("INSERT INTO testlibtr (mcode, scode) VALUES (?, ?)"),
                                  {QString::fromLatin1(m), QString::fromLatin1(s)}));
        return text;
    }

    // A connection of the test's own to a lab database, to set it up and read it back.
    std::unique_ptr<Connection> openLab(const QString& text) const
    {
        auto c = std::make_unique<Connection>();
        c->open(text, app().databaseType);
        return c;
    }

    static QStringList column(Connection& c, const QString& select, const QVariantList& values = {})
    {
        QStringList out;
        for (Recordset rs = c.select(SqlFragment(select, values)); !rs.eof(); rs.moveNext())
            out.append(nullToText(rs.value(0)).trimmed());
        return out;
    }

    QString labOne, labTwo;
};

}  // namespace vitalora::test
