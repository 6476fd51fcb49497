#pragma once
// What the IPD admission tests start from: the number series, consultants, two vacant rooms (R101
// with one attached service), two default services, a filled-in new admission, and a service as
// the pickers hand it.

#include "../opd/opd_test_data.h"

#include "billing/service_details.h"
#include "core/money_acts.h"
#include "ipd/admission/admission.h"
#include "support/test_database.h"

#include "data/amount.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/queries.h"

namespace vitalora::test {

inline void prepareIpdMasters()
{
    const auto run = [](const char* sql, QVariantList values = {}) {
        executeQuery(SqlFragment(QString::fromLatin1(sql), std::move(values)));
    };
    for (const auto& [series, value] : {std::pair{"IPD", "IP00000"}, {"PAT", "P00000"}, {"LNO", "L00000001"}})
        run("insert into COUNTER (NAME, VALUE) values (?, ?)", {QString::fromLatin1(series), QString::fromLatin1(value)});
    run("insert into CONSMAST (code, Name, spl) values (?, ?, ?)", {"C1", "Dr One", "GEN"});
    run("insert into RTYPE (code, name) values (?, ?)", {"GW", "General ward"});
    for (const char* room : {"R101", "R102"}) {
        run("insert into ROOMMAST (code, name, rtype, status) values (?, ?, ?, ?)",
            {room, QStringLiteral("Bed %1").arg(QString::fromLatin1(room)), "GW", "V"});
        run("insert into SERVICE (code, name, rate, type) values (?, ?, ?, ?)", {room, "Room", 1000, "4"});
    }
    run("insert into SERVICE (code, name, rate) values (?, ?, ?)", {"ADM", "Admission charge", 300});
    run("insert into SERVICE (code, name, rate) values (?, ?, ?)", {"NUR", "Nursing", 150});
    run("insert into SERVICE (code, name, rate) values (?, ?, ?)", {"OXY", "Oxygen point", 80});
    run("insert into ROOMTR (rcode, icode, rate) values (?, ?, ?)", {"R101", "OXY", 999});
}

// An amount as a clerk types it into a grid's cell ("2,000.00", "150"), read by the money rule; a
// text the rule refuses fails the test.
inline Amount cellAmount(const char* typed)
{
    const TypedAmount read = Amount::read(QString::fromLatin1(typed), QStringLiteral("The amount"));
    EXPECT_TRUE(read.refusal.isEmpty()) << read.refusal.toStdString();
    return read.value;
}

// A service as the pickers hand it to the bill: its code and name.
inline ZqServiceDetails pickedService(const char* code, const char* name)
{
    ZqServiceDetails s;
    s.code = QString::fromLatin1(code);
    s.name = QString::fromLatin1(name);
    return s;
}

inline IpdAdmission newAdmission(const QString& name = QStringLiteral("Ravi Kumar"),
                                 const QString& room = QStringLiteral("R101"))
{
    IpdAdmission a;
    a.settings = loadIpdSettings();
    a.mandatory = loadIpdMandatoryFields();
    a.tadmtime = QDateTime(QDate(2026, 3, 2), QTime(9, 30));
    a.pre = QStringLiteral("Mr.");
    a.tpatname = name;
    a.Cbosex = QStringLiteral("M");
    a.tage = QStringLiteral("52");
    a.taddr1 = QStringLiteral("4 Hill Street");
    a.trefby = QStringLiteral("C1");
    a.tconsin = QStringLiteral("C1");
    a.troomno = room;
    a.labroomno = QStringLiteral("Bed ") + room + QStringLiteral("  ");
    a.TxtWitness = QStringLiteral("Meena");
    return a;
}

// Who types a rate over a bill line's, as the rate row reads it: the role and the two settings.
struct RateClerk {
    const char* role;
    const char* sychirate;   // SYCHIRATE
    const char* sychzrate;   // SYCHZRATE

    // Logs the clerk in under the settings; the text names them for a trace.
    std::string logIn() const
    {
        setting(QStringLiteral("SYCHIRATE"), QString::fromLatin1(sychirate));
        setting(QStringLiteral("SYCHZRATE"), QString::fromLatin1(sychzrate));
        setLoggedInRole(QString::fromLatin1(role));
        return std::string("\"") + role + "\" SYCHIRATE " + sychirate + " SYCHZRATE " + sychzrate;
    }
};

// Who changes what a row of MANAGER or a setting guards: the role and the setting's value.
struct SettingClerk {
    const char* role;
    const char* value;

    // Logs the clerk in with the setting code at the value; the text names both for a trace.
    std::string logIn(const char* code) const
    {
        setting(QString::fromLatin1(code), QString::fromLatin1(value));
        setLoggedInRole(QString::fromLatin1(role));
        return std::string("\"") + role + "\" " + code + " " + value;
    }
};

// Who the admission time row (syipchnAdm) leaves free, and so whom the window's boxes and cells of
// times and days open for.
struct TimeRowClerk {
    SettingClerk clerk;
    bool opens;
};
inline const TimeRowClerk kTimeRowClerks[] = {
    {{"USER", "N"}, false}, {{" manager ", "N"}, false}, {{"MANAGER", "N"}, true}, {{"USER", "Y"}, true},
};

// The registration's room stays as stored, earliest first: room, start and days.
inline QStringList storedStays(const QString& patno)
{
    QStringList rows;
    for (Recordset rs = openRecordset(SqlFragment(
             QStringLiteral("select icode, fromdate, qty from BILLTR where patno = ? and icode = power order by fromdate"),
             {patno.trimmed()}));
         !rs.eof(); rs.moveNext())
        rows << nullToText(rs.value(0)).trimmed() + u' ' + toDateValue(rs.value(1)).toString(u"dd/MM/yyyy HH:mm") +
                    u' ' + numberText(toNumber(rs.value(2)));
    return rows;
}

// A rate a clerk types on a line of the kind Line, and the save's answer.
template <typename Line> struct TypedRateCase {
    RateClerk clerk;
    Line line;
    double rate;
    QString refusal;   // empty: saved
};

// The IPD tests' fixture: a desk's manager and the masters above.
class IpdTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        app().currentUser = QStringLiteral("DESK1");
        setLoggedInRole(QStringLiteral("MANAGER"));
        prepareIpdMasters();
    }
};

} // namespace vitalora::test
