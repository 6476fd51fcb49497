/*
 * Builds the SQL of the two patient searches and formats the addresses and telephones they return.
 * Each query collects its conditions in a fragment in which every piece of SQL carries its own
 * bound values, so text and values stay in step when fragments are joined. addPatientConditions
 * adds what both searches share, visitDays turns the visit window into date bounds, and each query
 * adds its own tests and order. The functions keep no state: today's date is passed in by the
 * caller.
 */
#include "opd/patient_search.h"

#include "data/conversions.h"
#include "data/sql_dialect_helpers.h"
#include "data/text_utils.h"

namespace vitalora {

namespace {

// Text of nothing but blanks counts as not typed and adds no condition.
bool filled(const QString& text)
{
    return !text.trimmed().isEmpty();
}

// The conditions both searches share; prefix: "patient." in the card search, empty otherwise.
void addPatientConditions(SqlFragment& where, const PatientFilter& f, const QString& prefix)
{
    // Runs before any condition is built. The card number is not part of the filter, so
    // opdCardSearchQuery checks it separately.
    for (const QString* typed : {&f.code, &f.name, &f.address, &f.phone})
        checkSearchText(*typed);
    const QString sex = f.sex.trimmed().toUpper();
    // Only M or F gets through, so other text in the editable box widens the search instead of
    // emptying it. Typed "f " is bound as "F" and "f", which finds either spelling in the table.
    if (sex == u"M" || sex == u"F")
        where += SqlFragment(QStringLiteral(" and ( (%1sex = ?) or (%1sex = ?) ) ").arg(prefix), {sex, sex.toLower()});
    if (filled(f.name))
        where += SqlFragment(QStringLiteral(" and %1name like ? ").arg(prefix), {u'%' + f.name + u'%'});
    // The bands join without gap or overlap for whole years: 30 falls in band 2 and 31 in band 3.
    // arg() replaces each %1 of a band with the prefix.
    static const char* const bands[] = {"", " and %1age<=14 ", " and %1age>14 and %1age<=30 ",
                                        " and %1age>30 and %1age<=50 ", " and %1age>50 "};
    // Keeps the index inside the array. Band 0 means any age, and a combo box without a selection
    // gives -1; neither adds a condition.
    if (f.ageBand > 0 && f.ageBand < 5)
        where += QString::fromLatin1(bands[f.ageBand]).arg(prefix);
    if (filled(f.address)) {
        // One value is bound for each of the three placeholders. The outer brackets in the SQL are
        // needed because "and" binds tighter than "or"; without them a match on city alone would
        // bypass the other conditions.
        const QString like = u'%' + f.address + u'%';
        where +=
            SqlFragment(QStringLiteral(" and ( (%1addr1 like ?) or (%1addr2 like ?) or (%1city like ?) ) ").arg(prefix),
                        {like, like, like});
    }
    if (filled(f.phone)) {
        const QString like = u'%' + f.phone + u'%';
        where += SqlFragment(
            QStringLiteral(" and ( (%1phone1 like ?) or (%1phone2 like ?) or (%1mobile like ?) ) ").arg(prefix),
            {like, like, like});
    }
}

} // namespace

DayRange visitDays(VisitWindow when, const QDate& today, const QDate& from, const QDate& to, int extraDays)
{
    const auto midnight = [](const QDate& day) { return localDateTime(day, QTime(0, 0)); };
    const auto lastDays = [&](int days) {
        // The number of days includes today. With today 20 March and 8 days, the bounds are 13
        // March 00:00 and 21 March 00:00; 9 days start on 12 March.
        return DayRange{midnight(today.addDays(1 - days)), midnight(today.addDays(1))};
    };
    switch (when) {
    case VisitWindow::AnyTime:
        // Leaves both bounds invalid, which the queries test through days.from to leave the date
        // condition out.
        return {};
    case VisitWindow::Today:
        return lastDays(1);
    case VisitWindow::Week:
        return lastDays(8 + extraDays);
    case VisitWindow::Month:
        return lastDays(31 + extraDays);
    case VisitWindow::Year:
        return lastDays(367 + extraDays);
    case VisitWindow::Range:
        // The last day counts whole: 1 to 3 March ends before 4 March 00:00, so a visit at 23:59
        // on the 3rd is found.
        return {midnight(from), midnight(to.addDays(1))};
    }
    return {};
}

SqlFragment patientSearchQuery(const PatientFilter& f, const QString& visitKind, const QString& sortOn,
                               const QDate& today)
{
    // Always true, so that each later condition can start with "and", even when nothing was typed.
    SqlFragment where(QStringLiteral(" 1=1 "));
    if (filled(f.code))
        where += SqlFragment(QStringLiteral(" and code like ? "), {f.code + u'%'});
    addPatientConditions(where, f, QString());
    const DayRange days = visitDays(f.when, today, f.from, f.to, 1);
    if (days.from.isValid()) {
        where += SqlFragment(QStringLiteral(" and exists (select 1 from bills where bills.pcode = patient.code and ( "
                                            "(typ in ('O','G') and bills.bdate >= ? and bills.bdate < ?) "
                                            "or (typ in ('I') and bills.admission >= ? and bills.admission < ?) "
                                            "or (typ in ('I') and bills.disdate >= ? and bills.disdate < ?) )) "),
                             {days.from, days.until, days.from, days.until, days.from, days.until});
    }
    if (visitKind == u"O")
        where += " and exists (select 1 from bills where bills.pcode = patient.code and typ in ('O','G')) ";
    else if (visitKind == u"I")
        where += " and exists (select 1 from bills where bills.pcode = patient.code and typ in ('I')) ";
    // A column name cannot be a bound value, so sortOn only selects between two fixed names and
    // never enters the SQL itself.
    const QString order = sortOn == u"Code" ? QStringLiteral("Code") : QStringLiteral("Name");
    // The window's fillRow reads these columns by position, so a change of their order has to be
    // made there and in its headers too.
    return SqlFragment(QStringLiteral("select Code,Name,Age,sex,Addr1,addr2,city,phone1,phone2,mobile from patient "
                                      "where ")) +
           where + SqlFragment(QStringLiteral(" order by ") + order);
}

SqlFragment opdCardSearchQuery(const PatientFilter& f, const QString& cardNo, const QString& panel,
                               const QString& sortOn, const QDate& today)
{
    checkSearchText(cardNo);
    // Starts empty, because the select below already has a where clause for the "and" conditions
    // to follow.
    SqlFragment where;
    if (filled(cardNo))
        where += SqlFragment(QStringLiteral(" and Bills.Cardno like ? "), {cardNo + u'%'});
    if (filled(f.code))
        where += SqlFragment(QStringLiteral(" and Bills.patno like ? "), {f.code + u'%'});
    // The prefix is needed here because the query joins two tables. Registrations without a
    // patient record stay in the list only while none of these conditions is set.
    addPatientConditions(where, f, QStringLiteral("patient."));
    const DayRange days = visitDays(f.when, today, f.from, f.to, 0);
    if (days.from.isValid())
        where += SqlFragment(QStringLiteral(" and Bills.bdate >= ? and Bills.bdate < ? "), {days.from, days.until});
    if (panel == u"R")
        where += SqlFragment(QStringLiteral(" and ((")) + sqlTrimLength(SqlFragment(QStringLiteral("Bills.panel"))) +
                 SqlFragment(QStringLiteral(") = 0 )"));
    else if (panel == u"P")
        where += SqlFragment(QStringLiteral(" and ((")) + sqlTrimLength(SqlFragment(QStringLiteral("Bills.panel"))) +
                 SqlFragment(QStringLiteral(") > 0 )"));
    // As above, the caption only chooses a fixed column; an unknown one orders by card number.
    const QString order = sortOn == u"OPD No" ? QStringLiteral("Bills.Patno")
                          : sortOn == u"Date" ? QStringLiteral("Bills.bdate")
                                              : QStringLiteral("Bills.Cardno Asc");
    return SqlFragment(
               QStringLiteral("select Bills.Patno,Bills.cardno,Bills.Bdate,Patient.Name,Patient.Age,Patient.sex, "
                              "Patient.Addr1,Patient.addr2,Patient.city,Patient.phone1,Patient.phone2, Patient.mobile "
                              "from Bills left outer join Patient on Bills.pcode=Patient.code where bills.typ ='O' ")) +
           where + SqlFragment(QStringLiteral(" order by ") + order);
}

QString addressBlock(const QString& addr1, const QString& addr2, const QString& city)
{
    // "12 Park Road ", "" and "Pune" give "12 Park Road", CR LF, "Pune": a blank part leaves no
    // empty line between the others.
    QString block = addr1.trimmed();
    for (const QString& line : {addr2, city})
        if (filled(line))
            block += QStringLiteral("\r\n") + line.trimmed();
    return block;
}

QString phoneBlock(const QString& phone1, const QString& phone2, const QString& mobile)
{
    QString block = phone1;
    for (const QString& line : {phone2, mobile})
        if (filled(line))
            block += QStringLiteral("\r\n") + line.trimmed();
    return block;
}

} // namespace vitalora
