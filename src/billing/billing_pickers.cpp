/*
 * Turns what a user typed into a consultant, service or department, opening a choice list only
 * when the typed code does not settle it. The pickers share one pattern: test the typed code
 * against a condition, otherwise fill a CodeLookup and pass it to validateCode, then read the
 * chosen rows from the database. pickService goes furthest, trying the code as a service, then as
 * a panel's code, then asking for a department through pickDepartment before it lists services.
 * The conditions are SqlFragment pieces that carry their bound values along, so the order in which
 * they are joined is also the order of the values. Two small fillers load combo boxes.
 */
#include "billing/billing_pickers.h"

#include "billing/bill_checks.h"
#include "billing/referral_kinds.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/sql_dialect_helpers.h"
#include "data/text_utils.h"
#include "data/ui_ports.h"
#include "ui/code_validation.h"

#include <QComboBox>

namespace vitalora {

namespace {

// A code no row has: the list always opens.
const QString kNeverACode = QStringLiteral("~~~~~~~~~~~~");

// A null flag counts as in use. The columns carry their table's name, so a statement that takes in
// this condition must use CONSMAST without an alias.
const SqlFragment kConsultantInUse(QStringLiteral("(CONSMAST.notinuse is null or CONSMAST.notinuse = 0)"));
const SqlFragment kServiceInUse(QStringLiteral("(SERVICE.notinuse is null or SERVICE.notinuse = 0)"));

SqlFragment where(const SqlFragment& condition)
{
    // A blank condition gives no "where" at all, so the result can be appended to a select in
    // either case.
    return condition.isBlank() ? SqlFragment() : SqlFragment(QStringLiteral(" where ")) + condition;
}

SqlFragment both(const SqlFragment& a, const SqlFragment& b)
{
    // No brackets are put around the parts, so a condition with an "or" at its top level must
    // bring its own, as the in-use conditions do.
    if (a.isBlank())
        return b;
    return b.isBlank() ? a : a + QStringLiteral(" and ") + b;
}

// The department filter's codes: the text callers hand over ('D1','D2') read as a list of codes.
QStringList filterCodes(const QString& departmentFilter)
{
    QStringList codes;
    // The text 'D1', 'O''P' gives D1 and O'P: the outer quotes go and doubled ones become single.
    // Unquoted codes are taken too. The split comes first, so a code must not contain a comma.
    for (QString part : departmentFilter.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        part = part.trimmed();
        // The size test matters for a part that is a single quote mark, which both starts and ends
        // with one; it is kept as it is.
        if (part.startsWith(QLatin1Char('\'')) && part.endsWith(QLatin1Char('\'')) && part.size() >= 2)
            part = part.mid(1, part.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
        if (!part.trimmed().isEmpty())
            codes.append(part.trimmed());
    }
    return codes;
}

SqlFragment inFilter(const QString& column, const QString& departmentFilter)
{
    const QStringList codes = filterCodes(departmentFilter);
    // Only a blank text means no filter. A text that is not blank but yields no codes, such as '',
    // still produces an "in" condition, over an empty list.
    if (departmentFilter.trimmed().isEmpty())
        return {};
    return SqlFragment(column + QStringLiteral(" in ")) + sqlInList(codes, false, false, QString(), true);
}

// The speciality of the consultants in use, the tried code taken without the list when it is one.
QString chooseSpeciality(const QString& tried, const QString& caption)
{
    CodeLookup lookup;
    lookup.code = tried;
    lookup.keyField = QStringLiteral("code");
    lookup.table = QStringLiteral("SPLMAST");
    // The list holds just the specialities that some consultant in use has, so a choice from it
    // does not lead to an empty consultant list.
    lookup.listQuery = SqlFragment(QStringLiteral("select code, name from SPLMAST where code in "
                                                  "(select spl from CONSMAST where ")) +
                       kConsultantInUse + QStringLiteral(")");
    lookup.orderField = QStringLiteral("name");
    lookup.orderChoices = QStringLiteral("code`name");
    lookup.listCaption = caption;
    return validateCode(lookup);
}

std::shared_ptr<Collection<QString>> pickedCollection(bool several)
{
    // The null pointer for a single choice is what chosenCodes tests before it looks for further
    // codes.
    return several ? std::make_shared<Collection<QString>>() : nullptr;
}

QStringList chosenCodes(const QString& first, const CodeLookup& lookup)
{
    QStringList codes;
    // The code returned by the lookup leads the list, and pickService relies on that: the first
    // entry becomes its main result and the rest its further services.
    if (!first.trimmed().isEmpty())
        codes.append(first.trimmed());
    if (lookup.selectedCodes)
        for (const auto& entry : *lookup.selectedCodes)
            codes.append(entry.value.trimmed());
    return codes;
}

// The service's name as billed: a consultant's printed name for a consultant-type service.
QString billedName(const Recordset& row)
{
    const QString code = nullToText(row.value(QStringLiteral("code")));
    // A service of type 3 shares its code with a consultant, so the code is looked up there for
    // the name. When no consultant has it, the code itself is the name shown.
    return nullToText(row.value(QStringLiteral("type"))).trimmed() == u"3"
               ? getConsultantName(code)
               : nullToText(row.value(QStringLiteral("Name")));
}

Recordset serviceRows(const QStringList& codes)
{
    // The left join keeps a service whose department has no DMAST row; its depname is then null.
    // The rows come in no set order and once per service, so callers match them by code.
    return openRecordset(SqlFragment(QStringLiteral("select SERVICE.code, SERVICE.Name, SERVICE.grp, SERVICE.rate, "
                                                    "SERVICE.type, SERVICE.perc, DMAST.name as depname from SERVICE "
                                                    "left join DMAST on DMAST.code = SERVICE.grp where SERVICE.code in ")) +
                         sqlInList(codes, false, false, QString(), true));
}

ZqServiceDetails serviceOf(const Recordset& row, bool withPerc)
{
    ZqServiceDetails s;
    s.code = nullToText(row.value(QStringLiteral("code")));
    s.grpname = nullToText(row.value(QStringLiteral("depname")));
    s.grp = nullToText(row.value(QStringLiteral("grp")));
    s.rate = toNumber(row.value(QStringLiteral("rate")));
    s.typ = nullToText(row.value(QStringLiteral("type")));
    // Without withPerc the field keeps its default; pickService asks for it for the main service
    // and not for the further ones.
    if (withPerc)
        s.perc = toNumber(row.value(QStringLiteral("perc")));
    s.name = billedName(row);
    return s;
}

// Whether the service exists in use, in a department in use.
bool serviceInUse(const QString& code)
{
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("select SERVICE.notinuse, DMAST.notinuse as deptoff from "
                                                            "SERVICE left join DMAST on DMAST.code = SERVICE.grp "
                                                            "where SERVICE.code = ?"),
                                             {code.trimmed()}));
    // The test for a row comes first, so no column is read when the code is unknown.
    return !rs.eof() && toNumber(rs.value(QStringLiteral("notinuse"))) != 1 &&
           toNumber(rs.value(QStringLiteral("deptoff"))) != 1;
}

// "select SERVICE.Code, SERVICE.Name, <the rate with two decimals as OPDRate>".
SqlFragment codeNameAndRate()
{
    // The select list is left open: callers append further columns, beginning with a comma, and
    // then the "from" part.
    return SqlFragment(QStringLiteral("select SERVICE.Code, SERVICE.Name, ")) +
           sqlFormatNumber(SqlFragment(QStringLiteral("SERVICE.rate")), 2, QStringLiteral("OPDRate"), 12);
}

}  // namespace

QString pickConsultant(const QString& code, QString& name, bool referringAllowed)
{
    SqlFragment condition = kConsultantInUse;
    // The null test keeps consultants whose flag was never set; <> 'Y' alone would drop them.
    if (!referringAllowed)
        condition += QStringLiteral(" and (CONSMAST.refference is null or CONSMAST.refference <> 'Y')");
    QString typed = code.trimmed();
    // A false answer means that the typed code does exist under the condition. The caller then
    // gets back its own text, blanks included, while the name is looked up by the trimmed code.
    if (!noRecordFound(QStringLiteral("S"), typed, QStringLiteral("code"), QStringLiteral("CONSMAST"), condition)) {
        name = lookupByCode(typed, QStringLiteral("CONSMAST"));
        return code;
    }
    // With the setting on, the typed text is first tried as a speciality: if it is the code of
    // one, that speciality narrows the consultant list at once. A blank answer leaves the list
    // unnarrowed.
    if (!referringAllowed && isYes(getTuning(QStringLiteral("SYCHCONS")))) {
        const QString speciality = chooseSpeciality(typed, QStringLiteral(" Search speciality "));
        if (!speciality.trimmed().isEmpty())
            condition += SqlFragment(QStringLiteral(" and CONSMAST.spl = ?"), {speciality.trimmed()});
    }
    CodeLookup lookup;
    lookup.code = typed;
    lookup.keyField = QStringLiteral("code");
    lookup.table = QStringLiteral("CONSMAST");
    lookup.listQuery = SqlFragment(QStringLiteral("select code, name, grp, spl, rate from CONSMAST")) + where(condition);
    lookup.orderField = QStringLiteral("Name");
    lookup.orderChoices = QStringLiteral("Code`Name`Spl");
    lookup.condition = condition;
    lookup.listCaption = QStringLiteral("Select consultant");
    lookup.fetchFields = true;
    lookup.fields = std::make_shared<Collection<QVariant>>();
    // This entry asks for the Name column, so a count above 1 means that something came back. The
    // last entry is read: its second part when it is joined by backquotes, else the whole.
    // Otherwise name stays as the caller passed it.
    lookup.fields->add(QStringLiteral("Name"));
    const QString chosen = validateCode(lookup);
    if (lookup.fields->count() > 1) {
        const QString returned = lookup.fields->item(lookup.fields->count()).toString();
        name = returned.contains(QLatin1Char('`')) ? nthToken(2, returned, QStringLiteral("`")) : returned;
    }
    return chosen;
}

std::optional<ZqServiceDetails> pickConsultantService(const QString& code, bool several,
                                                      Collection<ZqServiceDetails>* others)
{
    // Only a consultant whose code is also a service code qualifies, since the result is used as a
    // service.
    const SqlFragment condition =
        kConsultantInUse + QStringLiteral(" and exists (select 1 from SERVICE where SERVICE.code = CONSMAST.code)");
    QString typed = code.trimmed();
    QStringList codes;
    if (!noRecordFound(QStringLiteral("S"), typed, QStringLiteral("code"), QStringLiteral("CONSMAST"), condition)) {
        codes.append(typed);
    } else {
        SqlFragment listCondition = condition;
        if (isYes(getTuning(QStringLiteral("SYCHCONS")))) {
            // A code that matches nothing is passed instead of the typed one, so the speciality
            // list opens here, whereas pickConsultant first tries what was typed.
            const QString speciality = chooseSpeciality(kNeverACode, QStringLiteral("Search Speciality "));
            if (!speciality.trimmed().isEmpty())
                listCondition += SqlFragment(QStringLiteral(" and CONSMAST.spl = ?"), {speciality.trimmed()});
        }
        CodeLookup lookup;
        lookup.code = typed;
        lookup.keyField = QStringLiteral("code");
        lookup.table = QStringLiteral("ConsMast");
        lookup.listQuery = SqlFragment(QStringLiteral("select * from CONSMAST")) + where(listCondition);
        lookup.orderField = QStringLiteral("Name");
        lookup.orderChoices = QStringLiteral("Code`Name");
        // The speciality narrows the rows listed through listCondition; the condition given here
        // is the wider one without it.
        lookup.condition = condition;
        lookup.listCaption = QStringLiteral("Search Consultant");
        lookup.multiSelect = several;
        lookup.selectedCodes = pickedCollection(several);
        // The lookup is handed over by reference and validateCode has finished before chosenCodes
        // starts, so codes added during the choice are seen.
        codes = chosenCodes(validateCode(lookup), lookup);
    }
    if (codes.isEmpty())
        return std::nullopt;
    std::optional<ZqServiceDetails> result;
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("select code, name, grp, rate from CONSMAST where code in ")) +
                                 sqlInList(codes, false, false, QString(), true));
    // The first row read is the result and later ones are added to others, which is not emptied
    // first; pickService, in contrast, replaces its collection. With no collection given, the
    // further rows are dropped.
    for (; !rs.eof(); rs.moveNext()) {
        ZqServiceDetails s;
        s.code = nullToText(rs.value(QStringLiteral("code")));
        s.name = nullToText(rs.value(QStringLiteral("name")));
        s.grp = nullToText(rs.value(QStringLiteral("grp")));
        s.rate = toNumber(rs.value(QStringLiteral("rate")));
        if (!result)
            result = s;
        else if (others)
            others->add(s);
    }
    return result;
}

ZqServiceDetails pickService(QString& code, bool several, Collection<ZqServiceDetails>* others,
                             const QString& departmentFilter, const QString& panel)
{
    QString typed = code.trimmed();
    // This stays true until a code is found that names a service in use in a department in use;
    // while it is true the user has to choose.
    bool mustPick = true;
    // The department filter is part of the test, so an existing service outside the filter is
    // treated like an unknown code.
    if (!noRecordFound(QStringLiteral("S"), typed, QStringLiteral("code"), QStringLiteral("SERVICE"),
                       inFilter(QStringLiteral("grp"), departmentFilter)))
        mustPick = !serviceInUse(typed);

    if (!panel.trimmed().isEmpty() && mustPick) {
        // A panel's own code that stands for one service.
        Recordset rs = openRecordset(SqlFragment(QStringLiteral("select min(icode) as first, max(icode) as last from "
                                                                "PANELSERVRATE where pcode = ? and panel = ? group by pcode"),
                                                 {typed, panel.trimmed()}));
        if (!rs.eof() && nullToText(rs.value(QStringLiteral("first"))) == nullToText(rs.value(QStringLiteral("last")))) {
            // The caller's code is replaced by the service's own, even when that service turns out
            // not to be in use. This is the one place that changes it; a service chosen from a
            // list is told through the result.
            code = nullToText(rs.value(QStringLiteral("first"))).trimmed();
            typed = code;
            mustPick = !serviceInUse(typed);
        }
    }

    QStringList chosen;
    if (!mustPick) {
        chosen.append(typed);
    } else {
        // The typed text is offered as a department code as well, so it can serve as the
        // department to choose from.
        const QString department = pickDepartment(typed, departmentFilter).trimmed();
        const SqlFragment ofDepartment = SqlFragment(QStringLiteral("SERVICE.grp = ?"), {department}) +
                                         QStringLiteral(" and ") + kServiceInUse;
        // With no department the count is taken as 0 without a query, which leads to the list of
        // all services. pickDepartment lists just departments with a service in use, so a chosen
        // one normally counts at least 1.
        const double inUse =
            department.isEmpty() ? 0 : countRows(QStringLiteral("*"), QStringLiteral("SERVICE"), ofDepartment);
        CodeLookup lookup;
        lookup.keyField = QStringLiteral("code");
        lookup.table = QStringLiteral("service");
        lookup.multiSelect = several;
        lookup.selectedCodes = pickedCollection(several);
        // A department with a single service in use needs no list; that service is taken at once.
        if (inUse == 1) {
            Recordset only =
                openRecordset(SqlFragment(QStringLiteral("select code from SERVICE where ")) + ofDepartment);
            chosen.append(nullToText(only.value(QStringLiteral("code"))).trimmed());
        } else if (inUse == 0) {
            msgBox(QStringLiteral("There are no services Defined under the Department you have selected. Hence Showing "
                                  "you all the Services across all Departments"));
            lookup.code = typed;
            lookup.listQuery = codeNameAndRate() +
                               QStringLiteral(", SERVICE.rmks from SERVICE left join DMAST on DMAST.code = SERVICE.grp "
                                              "where ") +
                               kServiceInUse + QStringLiteral(" and (DMAST.notinuse is null or DMAST.notinuse = 0)");
            lookup.orderField = QStringLiteral("Service.Name");
            lookup.orderChoices = QStringLiteral("Service.Code`Service.Name");
            lookup.listCaption = QStringLiteral("Choose Services ");
            chosen = chosenCodes(validateCode(lookup), lookup);
        } else {
            SqlFragment list = codeNameAndRate();
            // The inner select uses max so that it gives one value per service even when the panel
            // has several codes for it; a service without one shows null. Its panel value is bound
            // ahead of the department's because it stands earlier in the statement.
            if (!panel.trimmed().isEmpty())
                list += SqlFragment(QStringLiteral(", (select max(pcode) from PANELSERVRATE where PANELSERVRATE.panel = ? "
                                                   "and PANELSERVRATE.icode = SERVICE.code) as PanelCode"),
                                    {panel.trimmed()});
            lookup.code = typed;
            lookup.listQuery =
                list + QStringLiteral(", SERVICE.rmks as Remarks from SERVICE where ") + ofDepartment;
            lookup.orderField = QStringLiteral("Name");
            lookup.orderChoices = QStringLiteral("Code`Name");
            lookup.condition = ofDepartment;
            lookup.listCaption = QStringLiteral("Choose Service from ") +
                                 lookupByCode(department, QStringLiteral("DMAST")).trimmed();
            chosen = chosenCodes(validateCode(lookup), lookup);
        }
    }

    ZqServiceDetails result;
    QList<ZqServiceDetails> further;
    if (!chosen.isEmpty()) {
        Recordset rows = serviceRows(chosen);
        // The rows may come in any order, so the main service is found by its code, in any case of
        // letters: a typed s10 matches the stored S10, and the result carries the stored form.
        for (; !rows.eof(); rows.moveNext()) {
            const QString rowCode = nullToText(rows.value(QStringLiteral("code"))).trimmed();
            if (rowCode.compare(chosen.first(), Qt::CaseInsensitive) == 0 && result.code.isEmpty())
                result = serviceOf(rows, true);
        }
        if (several) {
            // The rows are run through again for each pick, which keeps the order of choosing.
            // Picks S3, S2, S1 give S3 as the result and S2, S1 as the further ones, however the
            // rows arrived.
            for (const QString& picked : chosen.mid(1))
                for (rows.moveFirst(); !rows.eof(); rows.moveNext())
                    if (nullToText(rows.value(QStringLiteral("code"))).trimmed().toUpper() == picked.toUpper())
                        further.append(serviceOf(rows, false));
        }
    }
    // The caller's collection is replaced even when nothing further was chosen, so services from
    // an earlier call do not linger. When nothing was chosen at all, the result has an empty code.
    if (others) {
        Collection<ZqServiceDetails> replaced;
        for (const ZqServiceDetails& s : further)
            replaced.add(s);
        *others = replaced;
    }
    return result;
}

QString pickDepartment(const QString& code, const QString& departmentFilter)
{
    // A department qualifies only with at least one service in use, and the caller's filter
    // narrows this further. The same condition goes to both the list and the lookup, so a typed
    // code and a listed one meet one rule.
    const SqlFragment condition = both(
        SqlFragment(QStringLiteral("(DMAST.notinuse is null or DMAST.notinuse <> 1) and exists (select 1 from SERVICE "
                                   "where SERVICE.grp = DMAST.code and ")) +
            kServiceInUse + QStringLiteral(")"),
        inFilter(QStringLiteral("DMAST.code"), departmentFilter));
    CodeLookup lookup;
    lookup.code = code.trimmed();
    lookup.keyField = QStringLiteral("code");
    lookup.table = QStringLiteral("DMAST");
    lookup.listQuery = SqlFragment(QStringLiteral("select * from DMAST")) + where(condition);
    lookup.orderField = QStringLiteral("Name");
    lookup.orderChoices = QStringLiteral("Code`Name");
    lookup.condition = condition;
    lookup.listCaption = QStringLiteral("Choose Department...");
    return validateCode(lookup);
}

void fillReferralKinds(QComboBox* box)
{
    // Emptying the box first lets it be filled again without doubled entries; the positions then
    // follow the order of referralCaptions.
    box->clear();
    box->addItems(referralCaptions());
}

void fillCodeList(QComboBox* box, const QString& table)
{
    // A table name cannot be a bound value, so it is joined into the statement as text. The table
    // must have a code column, the only one used here.
    box->clear();
    // Every column, so that the rows are read as stored and not along the code's index.
    for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select * from ") + table)); !rs.eof(); rs.moveNext())
        box->addItem(nullToText(rs.value(QStringLiteral("code"))));
}

}  // namespace vitalora
