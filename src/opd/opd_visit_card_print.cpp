/*
 * Prints two documents for an OPD visit: the visit card and the slip for a cancelled visit. Both
 * first gather the visit's data with readVisit(), then open a document writer for preview or
 * print, switch its header off and send the text line by line until endrepo(). Small helpers build
 * the lines the two have in common, so a change there shows in both. The card also has its own
 * margins and page length, taken from settings, and changes the shared left margin while it
 * prints.
 */
#include "opd/opd_visit_card_print.h"

#include "data/app_state.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/queries.h"
#include "data/settings_store.h"
#include "data/text_utils.h"
#include "opd/opd_print_common.h"

namespace vitalora {

namespace {

// What a card or slip reads of the visit; empty values where a lookup finds no row.
struct VisitFacts {
    QString pcode, panel, typeOpd;
    QDateTime cardExpiry = zeroDate();
    QString name, sex, hsno;
    double age = 0, mons = 0, days = 0;
    QString firstCode, revisitCode, reregistrationCode, typeName;
    QString consultant, itemCode;
    double amount = 0;
    // Stays at the zero date when the visit has no matching charge line.
    QDateTime lineDate = zeroDate();
    QString consultantName, consultantDays;
};

// Follows a chain of lookups whose order matters: the bill gives the patient and OPD type, the
// type gives the three charge codes, these pick the visit's charge line, and that line gives the
// consultant. Keys are trimmed on the right before they are compared.
VisitFacts readVisit(const QString& patno, qint16 visitNo)
{
    VisitFacts f;
    const Recordset bill = openRecordset(SqlFragment(
        QStringLiteral("select pcode, panel, TYPEOPD, cardexp from BILLS where PATNO = ?"), {rightTrimmed(patno)}));
    f.pcode = fieldText(bill, "pcode");
    f.panel = fieldText(bill, "panel");
    f.typeOpd = fieldText(bill, "TYPEOPD");
    f.cardExpiry = fieldDate(bill, "cardexp");
    const Recordset patient = openRecordset(SqlFragment(
        QStringLiteral("select name, age, mons, days, sex, HSNO from PATIENT where code = ?"), {rightTrimmed(f.pcode)}));
    f.name = fieldText(patient, "name");
    f.age = fieldNumber(patient, "age");
    f.mons = fieldNumber(patient, "mons");
    f.days = fieldNumber(patient, "days");
    f.sex = fieldText(patient, "sex");
    f.hsno = fieldText(patient, "HSNO");
    const Recordset type = openRecordset(SqlFragment(
        QStringLiteral("select fchcode, RECHCODE, refcode, name from OPDTYPE where code = ?"), {rightTrimmed(f.typeOpd)}));
    f.firstCode = fieldText(type, "fchcode");
    f.revisitCode = fieldText(type, "RECHCODE");
    f.reregistrationCode = fieldText(type, "refcode");
    f.typeName = fieldText(type, "name");
    // Only lines charged with one of the type's three codes count as the visit's charge; other
    // items billed on the same visit are passed over.
    const Recordset line = openRecordset(SqlFragment(
        QStringLiteral("select CONS, amt, bdate, icode from BILLTR where patno = ? and visitno = ? and icode in (?, ?, ?)"),
        {rightTrimmed(patno), static_cast<int>(visitNo), rightTrimmed(f.firstCode), rightTrimmed(f.reregistrationCode),
         rightTrimmed(f.revisitCode)}));
    // No charge line is accepted and leaves date and item code at their defaults, but a line
    // lacking either one raises an error. Both documents call this before they open a writer, so
    // nothing has been printed by then.
    if (!line.eof()) {
        if (isNull(line.value(QStringLiteral("bdate"))) || isNull(line.value(QStringLiteral("icode"))))
            throw Error(94, QStringLiteral("The charge line of visit %1 of %2 has no date or item code")
                                .arg(visitNo)
                                .arg(patno));
        f.lineDate = fieldDate(line, "bdate");
        f.itemCode = fieldText(line, "icode");
    }
    f.consultant = fieldText(line, "CONS");
    f.amount = fieldNumber(line, "amt");
    const Recordset consultant = openRecordset(SqlFragment(
        QStringLiteral("select name, consdays from CONSMAST where code = ?"), {rightTrimmed(f.consultant)}));
    f.consultantName = fieldText(consultant, "name");
    f.consultantDays = fieldText(consultant, "consdays");
    return f;
}

// Gives the bold switch as text, so that it can be joined into a line. A helper that turns bold on
// must also turn it off, or the following lines would stay bold.
QString billBold(bool on)
{
    return QString::fromLatin1(on ? app().billBoldOn : app().billBoldOff);
}

// Removes blanks inside the text too, so a value made only of blanks counts as empty.
QString withoutBlanks(const QString& s)
{
    QString out = s;
    return out.remove(u' ');
}

// The lines both documents share: the OPD type, the number line, sex and age, consultant, panel.
QString typeLine(const VisitFacts& f)
{
    return app().printerCodes.prnWideOn + padCentre(f.typeName, 20) + app().printerCodes.prnCondensedOff;
}

QString chargeLine(const QString& kind, const VisitFacts& f)
{
    return billBold(true) + spaces(5) + padLeft(kind, 18) + spaces(5) + currencySymbol() + u' ' + plainNumber(f.amount) +
           QStringLiteral("/-") + billBold(false);
}

QString numberLine(const QString& patno, const VisitFacts& f)
{
    return billBold(true) + padLeft(QStringLiteral("OPD no "), 12) + padLeft(patno, 10) + u' ' +
           padLeft(QStringLiteral("PHID:"), 5) + f.pcode + billBold(false);
}

// Parts that are zero or less are left out: age 2, mons 6 and days 0 give "2 yrs 6 mons ", and a
// child of ten days gets only "10 days ".
QString sexAgeLine(const VisitFacts& f)
{
    QString line = padLeft(QStringLiteral("Sex "), 4) + padLeft(f.sex, 1) + QStringLiteral("   Age:");
    if (f.age > 0)
        line += plainNumber(f.age) + QStringLiteral(" yrs ");
    if (f.mons > 0)
        line += plainNumber(f.mons) + QStringLiteral(" mons ");
    if (f.days > 0)
        line += plainNumber(f.days) + QStringLiteral(" days ");
    return line;
}

QString consultantLine(const VisitFacts& f)
{
    return padLeft(QStringLiteral("Consultant :"), 12) + f.consultantName.left(25);
}

// Gives an empty line when there is no panel. The callers print it all the same, so what follows
// keeps its place on the paper.
QString panelLine(const VisitFacts& f)
{
    if (withoutBlanks(f.panel).isEmpty())
        return {};
    QString line = billBold(true) + QStringLiteral("Panel: ") + f.panel;
    if (!withoutBlanks(f.hsno).isEmpty())
        line += QStringLiteral(" Health Secheme No: ") + f.hsno;
    return line + billBold(false);
}

// Names the visit by the item code of its charge. Re-registration is tested first and so wins if
// the type uses one code for both; a code that matches neither is a new visit. Visit 3 charged
// with the revisit code gives "Revisit (3)".
QString visitKind(const VisitFacts& f, qint16 visitNo)
{
    const QString n = QString::number(visitNo);
    if (f.itemCode.trimmed().toUpper() == f.reregistrationCode.trimmed().toUpper())
        return QStringLiteral("Re-Registration (") + n + u')';
    if (f.itemCode == f.revisitCode)
        return QStringLiteral("Revisit (") + n + u')';
    return QStringLiteral("NEW VISIT (") + n + u')';
}

// Reads a setting as a whole number, with halves going to the even neighbour: 2.5 becomes 2 and
// 3.5 becomes 4. The default is text because it takes the same path as a stored value.
int wholeSetting(const char* code, const char* defaultValue)
{
    return static_cast<int>(
        roundHalfEven(toNumber(getTuning(QString::fromLatin1(code), QString::fromLatin1(defaultValue)))));
}

// Puts the shared left margin back when the card is done, also when it fails.
class PageLeftKeeper {
public:
    // The old margin is saved in the initialiser, before the body overwrites it.
    explicit PageLeftKeeper(int left) : kept_(app().pageLeft) { app().pageLeft = left; }
    ~PageLeftKeeper() { app().pageLeft = kept_; }
    // Not copyable, since a copy would put the margin back a second time, possibly too early.
    PageLeftKeeper(const PageLeftKeeper&) = delete;
    PageLeftKeeper& operator=(const PageLeftKeeper&) = delete;

private:
    int kept_;
};

}  // namespace

void printOpdVisitCard(const QString& patno, qint16 visitNo, bool preview)
{
    const VisitFacts f = readVisit(patno, visitNo);
    // The consultant's code is also looked up as a SERVICE code, whose group leads to the
    // department name. Without a match the name is empty.
    const Recordset department = openRecordset(
        SqlFragment(QStringLiteral("select DMAST.name as deptname from SERVICE, DMAST where DMAST.code = SERVICE.grp "
                                   "and SERVICE.code = ?"),
                    {rightTrimmed(f.consultant)}));
    const QString deptName = fieldText(department, "deptname");

    const std::shared_ptr<printTarget> w = newDocumentWriter(preview);
    w->PRINHEADER = false;
    const int left = wholeSetting("syopdcleft", "0");
    const int top = wholeSetting("syopdctop", "0");
    const int pageLength = wholeSetting("syopdcpgln", "0");
    const int skip = wholeSetting("syopdcskft", "35");
    // Has to be a named local: it then lasts until the function ends, and the margin returns after
    // endrepo() or when an exception leaves the function.
    const PageLeftKeeper keeper(left);
    w->syleft = left;
    // A preview takes the application's top margin and leaves the page length alone. Printing uses
    // the card's own top setting, and sets a page length only when it is above zero.
    if (preview) {
        w->sytop = app().pageTop;
    } else {
        w->sytop = top;
        if (pageLength > 0)
            w->setpagelen(pageLength);
    }
    startOwnReport(*w);
    w->printline(typeLine(f));
    // The date field fits a full value exactly: "05/Mar/2024 14:30" is 17 characters.
    w->printline(billBold(true) + padLeft(QStringLiteral("Date:"), 5) +
                 padLeft(dateText(f.lineDate, QStringLiteral("dd/MMM/yyyy H:mm")), 17) + u' ' +
                 padLeft(QStringLiteral("User id"), 8) + padLeft(app().currentUser, 8));
    w->printline(chargeLine(visitKind(f, visitNo), f));
    w->printline(numberLine(patno, f));
    w->printline(QString());
    w->printline(padLeft(QStringLiteral("Name       :"), 12) + billBold(true) + f.name.left(25) + billBold(false));
    w->printline(sexAgeLine(f));
    w->printline(consultantLine(f));
    // The department goes in brackets before the consulting days; without one the brackets are
    // dropped too.
    w->printline(padLeft((deptName.isEmpty() ? QString() : u'(' + deptName + u')') + f.consultantDays, 38));
    w->printline(panelLine(f));
    // Sends the filler line as often as syopdcskft says, 35 times by default; zero or a negative
    // value sends none.
    for (int n = 0; n < skip; ++n)
        w->printline(QStringLiteral("@#"));
    // Cards of OPD type 5 carry no expiry date.
    if (f.typeOpd != u"5")
        w->printline(billBold(true) + padLeft(QStringLiteral("Expiry Date:"), 12) +
                     dateText(f.cardExpiry, QStringLiteral("dd/MMM/yyyy")) + billBold(false));
    w->endrepo();
}

// Uses the same visit data and line helpers as the card, but with a fixed "Cancel OPD" in place of
// the visit kind, and without the department, filler lines and expiry date. It sets no margins or
// page length of its own. The charge line is still read, so one without date or item code stops
// the slip as well.
void printCancelOpdSlip(const QString& patno, qint16 visitNo, bool preview)
{
    const VisitFacts f = readVisit(patno, visitNo);
    const std::shared_ptr<printTarget> w = newDocumentWriter(preview);
    w->PRINHEADER = false;
    startOwnReport(*w);
    w->printline(typeLine(f));
    w->printline(billBold(true) + padLeft(QStringLiteral("Date:"), 5) +
                 padLeft(dateText(f.lineDate, QStringLiteral("dd/MMM/yyyy h:mm")), 16) + spaces(2) +
                 padLeft(QStringLiteral("User id"), 8) + padLeft(app().currentUser, 8));
    w->printline(chargeLine(QStringLiteral("Cancel OPD"), f));
    w->printline(numberLine(patno, f));
    w->printline(QString());
    w->printline(padLeft(QStringLiteral("Name       :"), 12) + f.name.left(25));
    w->printline(sexAgeLine(f));
    w->printline(consultantLine(f));
    w->printline(panelLine(f));
    w->endrepo();
}

}  // namespace vitalora
