/*
 * Turns an OPD type, an old card and the entered fields into a priced visit, and writes that visit
 * in one transaction. The expiry decision has to come before the charge code, because it tells a
 * re-registration from a plain revisit, and the code has to come before the rate. The save takes
 * the gathered entry, prices its charge code once more for comparison, locks the card, takes the
 * visit and receipt numbers and hands bill, charge line and payment over together. The text card
 * is built as a list of lines apart from its printing, so its content does not depend on where it
 * goes.
 */
#include "opd/opd_visit_type.h"

#include "billing/money_door.h"
#include "billing/money_guards.h"
#include "billing/payment_writer.h"
#include "billing/service_rate.h"
#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/recordset.h"
#include "data/settings_store.h"
#include "data/text_utils.h"
#include "data/transaction.h"
#include "opd/opd_print_common.h"

#include <algorithm>

namespace vitalora {

namespace opd_visit_type {

constexpr int kCardDays = 30;
constexpr int kReceiptWidth = 10;

// A colour component as the window takes it: capped at 256, and 256 counts as 255.
int colourComponent(double value)
{
    // 300 is first cut to 256 and then to 255, and -4 becomes 0; the cast drops decimals, so 127.9
    // gives 127. QColor takes components from 0 to 255 and is invalid outside that range.
    return static_cast<int>(std::clamp(minOf(value, 256), 0.0, 255.0));
}

// One component from 1 to 256 is enough to ask for a colour. The values 0, 0, 0, which loadOpdType
// also leaves for a type without a row, ask for none, so plain black cannot be asked for.
bool asksForColour(const double (&components)[3])
{
    for (double c : components)
        if (c >= 1 && c <= 256)
            return true;
    return false;
}

QColor colourOf(const double (&components)[3])
{
    return QColor(colourComponent(components[0]), colourComponent(components[1]), colourComponent(components[2]));
}

// The switch codes become part of the line's text, so a line carries its own bold on and off in
// front of and behind its words.
QString bold(bool on)
{
    return QString::fromLatin1(on ? app().billBoldOn : app().billBoldOff);
}

// A zero part vanishes together with its unit: 0 years and 8 months print as "8 mons " alone.
QString ageWithUnit(const QString& typed, const char* unit)
{
    return toNumber(typed) > 0 ? typed + QString::fromLatin1(unit) : QString();
}

}  // namespace opd_visit_type

OpdTypeInfo loadOpdType(const QString& code)
{
    // The code is trimmed for the query but kept as given in the result. Without a row the early
    // return hands back that code with blank texts and zero colours, so an unknown type raises no
    // error here.
    OpdTypeInfo t;
    t.code = code;
    const Recordset rs = openRecordset(SqlFragment(QStringLiteral("select * from OPDTYPE where code = ?"), {code.trimmed()}));
    if (rs.eof())
        return t;
    t.name = fieldText(rs, "name");
    t.firstVisitChargeCode = fieldText(rs, "FCHCODE");
    t.revisitChargeCode = fieldText(rs, "RECHCODE");
    t.reRegChargeCode = fieldText(rs, "REFCODE");
    // Both lists run red, green, blue, the order in which colourOf passes the components to
    // QColor. Index i has to mean the same colour in each.
    const char* back[] = {"OPRED", "OPGR", "OPBL"};
    const char* labels[] = {"FGRED", "FGGR", "FGBL"};
    for (int i = 0; i < 3; ++i) {
        t.back[i] = fieldNumber(rs, back[i]);
        t.labels[i] = fieldNumber(rs, labels[i]);
    }
    return t;
}

OpdTypeColours opdTypeColours(const OpdTypeInfo& type)
{
    using namespace opd_visit_type;
    OpdTypeColours c;
    // The frame takes the window's colour too. A colour that is not asked for stays empty, which
    // tells the caller to leave that palette alone.
    if (asksForColour(type.back)) {
        c.window = colourOf(type.back);
        c.frame = c.window;
    }
    if (asksForColour(type.labels)) {
        c.labels = colourOf(type.labels);
        c.frame = colourOf(type.back);
    }
    return c;
}

OpdCard readOpdCard(const QString& patno)
{
    OpdCard card;
    // The inner joins need the bill, its patient and its consultant; if one is missing, no row
    // comes back and found stays false.
    const Recordset rs = openRecordset(SqlFragment(
        QStringLiteral("select CONSMAST.consdays as consdays, CONSMAST.code as conscode, CONSMAST.name as consname, "
                       "PATIENT.code as code, BILLS.panel as panel, PATIENT.hsno as hsno, PATIENT.hstype as hstype, "
                       "PATIENT.name as name, PATIENT.sex as sex, PATIENT.age as age, PATIENT.mons as mons, "
                       "PATIENT.days as days, BILLS.CARDEXP as cardexp, BILLS.bdate as bdate "
                       "from BILLS join PATIENT on PATIENT.code = BILLS.pcode join CONSMAST on CONSMAST.code = BILLS.cons "
                       "where BILLS.patno = ? and BILLS.typ = 'O'"),
        {rightTrimmed(patno)}));
    if (rs.eof())
        return card;
    card.found = true;
    card.pcode = fieldText(rs, "code");
    card.name = fieldText(rs, "name");
    card.sex = fieldText(rs, "sex");
    // A null age part becomes "0" instead of blank, so the window and the save get a number for
    // it.
    const auto zeroWhenNull = [&rs](const char* column) {
        return isNull(rs.value(QString::fromLatin1(column))) ? QStringLiteral("0") : plainNumber(fieldNumber(rs, column));
    };
    card.age = zeroWhenNull("age");
    card.mons = zeroWhenNull("mons");
    card.days = zeroWhenNull("days");
    card.hsno = fieldText(rs, "hsno");
    card.hstype = fieldText(rs, "hstype");
    card.panel = fieldText(rs, "panel");
    card.cons = fieldText(rs, "conscode");
    card.consName = fieldText(rs, "consname");
    card.consDays = fieldText(rs, "consdays");
    const QDateTime stored = fieldDate(rs, "cardexp");
    const QDateTime registered = fieldDate(rs, "bdate");
    // The stored expiry counts unless it is missing or the zero date, which means no date.
    // Otherwise a card registered on 1 March gets 31 March. With neither date the expiry stays
    // empty, and cardExpiryRule then treats the card as not expired.
    if (stored.isValid() && stored != zeroDate())
        card.expiry = stored.date();
    else if (registered.isValid() && registered != zeroDate())
        card.expiry = registered.date().addDays(opd_visit_type::kCardDays);
    return card;
}

int nextOpdVisitNumber(const QString& patno, Connection* connection)
{
    const Recordset rs =
        openRecordset(SqlFragment(QStringLiteral("select max(visitno) as top from BILLTR where patno = ?"), {rightTrimmed(patno)}),
                      adOpenStatic, adLockReadOnly, connection);
    // An SQL max over no rows still returns one row, holding null, so a card without charge lines
    // gets 1. With 4 as the highest number the result is 5; gaps lower down are not filled.
    const QVariant top = rs.eof() ? QVariant() : rs.value(QStringLiteral("top"));
    return isNull(top) || !top.isValid() ? 1 : static_cast<int>(toNumber(top)) + 1;
}

// A new card made on 1 March runs to 31 March. A revisit on 31 March is still plain, because the
// visit must be later than the expiry; one on 1 April is a re-registration and moves the expiry to
// 1 May.
CardExpiryDecision cardExpiryRule(bool newEntry, const QDate& visitDate, const std::optional<QDate>& cardExpiry)
{
    CardExpiryDecision d;
    if (newEntry) {
        d.expiry = visitDate.addDays(opd_visit_type::kCardDays);
        return d;
    }
    if (cardExpiry && visitDate > *cardExpiry) {
        d.reRegistration = true;
        d.expiry = visitDate.addDays(opd_visit_type::kCardDays);
        return d;
    }
    d.expiry = cardExpiry;
    return d;
}

// newVisit is tested first and so wins over reRegistration. cardExpiryRule does not set the second
// for a new entry.
QString visitChargeCode(const OpdTypeInfo& type, bool newVisit, bool reRegistration)
{
    if (newVisit)
        return type.firstVisitChargeCode;
    return reRegistration ? type.reRegChargeCode : type.revisitChargeCode;
}

double visitChargeRate(const QString& chargeCode, const QString& pcode, const QString& patno, const QDate& visitDate,
                       const QString& panel)
{
    // A valid date is priced at midnight, so the hour of the visit plays no part; an invalid one
    // is passed as the zero date. Nothing is read back from rateDate or opdFlag after the call.
    QDateTime rateDate = visitDate.isValid() ? localDateTime(visitDate, QTime(0, 0)) : zeroDate();
    bool opdFlag = false;
    return GetServrate(chargeCode, pcode, patno, rateDate, nullptr, nullptr, panel, opdFlag, QString());
}

// The caller has to keep previousValue together with the number if it wants to give the draw back
// after a cancelled entry.
QString drawOpdNumber(QString& previousValue)
{
    return nextCounter(QStringLiteral("OPD"), previousValue).trimmed();
}

QString opdVisitReceiptNumber(const QString& patno, int visitNo)
{
    // "OP00012" with visit 10 gives "OP00012/10", exactly 10 characters, and is used; visit 100
    // makes 11 and gives an empty string. The text is not cut to fit, because "OP00012/100" cut to
    // 10 characters would equal the number of visit 10.
    const QString number = patno.trimmed() + u'/' + QString::number(visitNo);
    return number.size() > opd_visit_type::kReceiptWidth ? QString() : number;
}

// The first failing check is returned, so the clerk sees one message at a time. The second string
// is the object name of a widget, by which the window finds the field to focus; renaming the
// widget there means changing it here as well.
OpdVisitRefusal opdVisitRefusal(const OpdVisitEntry& e)
{
    if (e.name.trimmed().isEmpty())
        return {QStringLiteral("Cannot leave patient name empty"), QStringLiteral("tpatname")};
    // Panel "HS" needs a scheme number. Case and outer blanks do not matter, so " hs " counts too.
    if (trimmedUpper(e.panel) == u"HS" && e.hsno.trimmed().isEmpty())
        return {QStringLiteral("Cannot leave Health scheme number empty"), QStringLiteral("thsno")};
    if (e.pcode.trimmed().isEmpty())
        return {QStringLiteral("Cannot leave patient code empty"), QStringLiteral("tpcode")};
    if (e.cons.trimmed().isEmpty())
        return {QStringLiteral("Cannot leave CONSULTANT code empty"), QStringLiteral("Tcons")};
    if (e.sex.trimmed().isEmpty())
        return {QStringLiteral("Cannot leave sex field  empty"), QStringLiteral("TSEX")};
    return {};
}

OpdVisitSaved saveOpdTypeVisit(const OpdVisitEntry& e, UndecidedSave* undecided)
{
    const QString patno = e.patno.trimmed();
    const QString pcode = e.pcode.trimmed();
    if (patno.isEmpty())
        throw Error(err::StatementFailed, QStringLiteral("The visit has no OPD number: nothing was saved."));
    OpdVisitSaved saved;
    // A visit whose save went out while the server stopped answering is looked up first: saved,
    // it is not saved again.
    if (undecided && undecided->pending()) {
        const QString receipt = undecided->number();
        // If the earlier save is found made, its visit number is worked out as one below the next
        // free one: next 4 means visit 3. The stamp stays empty on this path. If it was not made,
        // the code goes on and saves the entry.
        if (undecided->askFirst()) {
            saved.receipt = receipt;
            saved.visitNo = nextOpdVisitNumber(patno) - 1;
            return saved;
        }
    }
    // The day comes from the entry and the time from the clock. This one stamp goes into the bill,
    // the charge line and the payment, so the three agree.
    saved.stamp = localDateTime(e.visitDate.date(), toMinute(QDateTime::currentDateTime()).time());
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime expiry = localDateTime(e.expiry, QTime(0, 0));

    Connection& connection = dbConnection();
    Transaction transaction(connection);
    // The charge as every money save takes it: paise, no sign, at most the largest amount. The
    // visit's date (its bound and day close) is the door's to check.
    const Amount amount = Amount::checked(e.amount, QStringLiteral("The visit's charge"));
    // A charge off the master's rate is a typed one: two decimals at most, and only for whom the
    // rate rule lets change it (the logged-in user and the stored setting).
    MoneyActFacts facts;
    facts.masterRate = visitChargeRate(e.chargeCode, pcode, patno, e.visitDate.date(), e.panel);
    facts.typedRate = e.amount;
    // Comparing in whole paise keeps tiny floating-point differences from passing for a typed
    // charge: 150.0 and 150.0000001 are both 15000 paise.
    if (amountInPaise(facts.masterRate) != amountInPaise(e.amount)) {
        if (const TypedAmount typed = Amount::read(plainNumber(e.amount), QStringLiteral("The visit's charge"));
            !typed.refusal.isEmpty())
            throw SaveRefused(typed.refusal);
    }
    if (const QString refusal = moneyActRefusal(MoneyAct::TypeCharge, facts); !refusal.isEmpty())
        throw SaveRefused(refusal);
    // Further visits of one card are numbered one after another: the number is read under the
    // card's lock, which holds until the commit, so two workstations never take one number.
    lockSeriesName(connection, QStringLiteral("OPDVISIT:") + patno.toUpper());
    // A new card starts at 1. For a revisit the number shown in the window is not used: it is read
    // again here, on the connection that holds the transaction and the lock.
    saved.visitNo = e.newVisit ? 1 : nextOpdVisitNumber(patno, &connection);

    RegistrationWrite money;
    money.patno = patno;
    money.newRegistration = e.newVisit;
    money.entryDate = saved.stamp;
    // A plain revisit leaves money.bill empty, and a re-registration puts just the new expiry in
    // it; the full registration row belongs to a new card.
    if (e.newVisit) {
        RecordBuffer& bill = money.bill;
        addUpdateField(bill, QStringLiteral("Typ"), QStringLiteral("O"));
        addUpdateField(bill, QStringLiteral("bdate"), saved.stamp);
        addUpdateField(bill, QStringLiteral("PCODE"), pcode);
        addUpdateField(bill, QStringLiteral("panel"), e.panel);
        addUpdateField(bill, QStringLiteral("amt"), amount);
        addUpdateField(bill, QStringLiteral("CONS"), e.cons);
        addUpdateField(bill, QStringLiteral("patno"), patno);
        addUpdateField(bill, QStringLiteral("TYPEOPD"), e.opdType);
        // The visit is entered as paid in full: amt, PAID and totalamt hold one value, and the
        // payment row below repeats it.
        addUpdateField(bill, QStringLiteral("PAID"), amount);
        addUpdateField(bill, QStringLiteral("paytyp"), QStringLiteral("C"));
        addUpdateField(bill, QStringLiteral("totalamt"), amount);
        addUpdateField(bill, QStringLiteral("username"), app().currentUser);
        addUpdateField(bill, QStringLiteral("lastmod"), now);
        addUpdateField(bill, QStringLiteral("visitno"), 1);
        addUpdateField(bill, QStringLiteral("cardexp"), expiry);
        addUpdateField(bill, QStringLiteral("cardno"), patno);
        if (!e.existingPatient) {
            RecordBuffer patient;
            addUpdateField(patient, QStringLiteral("code"), pcode);
            addUpdateField(patient, QStringLiteral("name"), e.name);
            addUpdateField(patient, QStringLiteral("panel"), e.panel);
            addUpdateField(patient, QStringLiteral("age"), toNumber(e.age));
            addUpdateField(patient, QStringLiteral("mons"), toNumber(e.mons));
            addUpdateField(patient, QStringLiteral("days"), toNumber(e.days));
            addUpdateField(patient, QStringLiteral("sex"), e.sex);
            addUpdateField(patient, QStringLiteral("hsno"), e.hsno);
            addUpdateField(patient, QStringLiteral("hstype"), e.hstype);
            QString code = pcode;
            // existingPatient comes from the window and may be out of date by now, so the table is
            // asked again. A code that already has a row is updated instead of inserted a second
            // time.
            if (noRecordFound(QStringLiteral("S"), code, QStringLiteral("CODE"), QStringLiteral("PATIENT")))
                updatedatatable(QStringLiteral("PATIENT"), QStringLiteral("I"), patient);
            else
                updatedatatable(QStringLiteral("PATIENT"), QStringLiteral("U"), patient,
                                SqlFragment(QStringLiteral("code = ?"), {pcode}));
        }
    }
    // A new card's expiry is already in the bill above. The field is not added twice, because
    // cardExpiryRule does not mark a new entry as a re-registration.
    if (e.reRegistration)
        addUpdateField(money.bill, QStringLiteral("cardexp"), expiry);

    // A save writes one charge line with quantity 1, which is why rate and amount are the same
    // value.
    RecordBuffer line;
    addUpdateField(line, QStringLiteral("patno"), patno);
    addUpdateField(line, QStringLiteral("qty"), 1);
    addUpdateField(line, QStringLiteral("sno"), QStringLiteral("1"));
    addUpdateField(line, QStringLiteral("fromDate"), saved.stamp);
    addUpdateField(line, QStringLiteral("ToDate"), saved.stamp);
    addUpdateField(line, QStringLiteral("bdate"), saved.stamp);
    addUpdateField(line, QStringLiteral("RATE"), amount);
    addUpdateField(line, QStringLiteral("amt"), amount);
    addUpdateField(line, QStringLiteral("desk"), QStringLiteral("OPD"));
    addUpdateField(line, QStringLiteral("CONS"), e.cons);
    addUpdateField(line, QStringLiteral("icode"), e.chargeCode);
    addUpdateField(line, QStringLiteral("visitno"), saved.visitNo);
    addUpdateField(line, QStringLiteral("username"), app().currentUser);
    addUpdateField(line, QStringLiteral("lastmod"), now);
    addUpdateField(line, QStringLiteral("status"), QStringLiteral(" "));
    addUpdateField(line, QStringLiteral("drcr"), QStringLiteral("C"));
    money.lines = {line};

    saved.receipt = opdVisitReceiptNumber(patno, saved.visitNo);
    // Empty means that the combined number is too long, and the receipt series supplies one
    // instead. The draw gets the transaction's own connection.
    if (saved.receipt.isEmpty()) {
        QString previous;
        saved.receipt = nextCounter(QStringLiteral("RCP"), previous, 0, &connection).trimmed();
    }
    PaymentRow& payment = money.receipt.emplace();
    payment.patno = patno;
    payment.date = saved.stamp;
    payment.billKind = QStringLiteral("O");
    payment.rectno = saved.receipt;
    payment.amt = amount;
    payment.drcr = QStringLiteral("C");
    payment.ptype = QStringLiteral("PA");
    payment.pcode = pcode;
    payment.paymode = QStringLiteral("C");
    payment.chqdt = localDateTime(QDate(1900, 1, 1), QTime(0, 0));
    // A false return becomes an exception, so the commit below is not reached and the patient row
    // written earlier does not stay alone.
    if (!MoneyDoor::writeRegistration(money, &connection))
        throw Error(err::StatementFailed, QStringLiteral("The accounts refused the payment of receipt ") + saved.receipt +
                                              QStringLiteral(": the visit was not saved."));
    // The clerk's document is the visit's receipt, a new card's registration row with it.
    transaction.setDocument({.table = QStringLiteral("PAYMENT"),
                             .column = QStringLiteral("rectno"),
                             .number = saved.receipt,
                             .what = QStringLiteral("receipt"),
                             .registration = patno,
                             .registrationColumn = QStringLiteral("patno"),
                             .amount = amount.toDouble(),
                             .amountColumn = QStringLiteral("amt"),
                             .printedFrom = QStringLiteral("the payment register")});
    UndecidedSave::commit(undecided, transaction, saved.receipt);
    return saved;
}

QString consultantDepartment(const QString& consultantCode)
{
    // The consultant's code is looked up as a service code, and that service's group leads to the
    // department. Both rows have to exist for a name to be found.
    const Recordset rs = openRecordset(
        SqlFragment(QStringLiteral("select DMAST.name as dname from SERVICE, DMAST where SERVICE.code = ? and DMAST.code = SERVICE.grp"),
                    {rightTrimmed(consultantCode)}));
    return fieldText(rs, "dname");
}

QStringList opdTypeCardLines(const OpdTypeCard& c, const QString& department)
{
    using namespace opd_visit_type;
    const PrinterCodes& codes = app().printerCodes;
    QStringList lines;
    lines << bold(true) + padLeft(QStringLiteral("Date"), 12) +
                 padLeft(dateText(c.visitDate, QStringLiteral("dd/MMM/yyyy h:mm")), 20) + spaces(20) +
                 padLeft(QStringLiteral("User id"), 8) + app().currentUser;
    lines << codes.prnEmphOn + padCentre(c.typeName + QStringLiteral(" OPD "), 39) + codes.prnEmphOff;
    // A re-registration sets the wording even if newVisit were set as well.
    const QString kind = c.reRegistration ? QStringLiteral("Re-Registration")
                         : c.newVisit     ? QStringLiteral("NEW VISIT")
                                          : QStringLiteral("Revisit ");
    lines << bold(true) + spaces(20) + padCentre(kind, 39) + spaces(10) + currencySymbol() +
                 (c.reRegistration ? QStringLiteral(" ") : QString()) + c.amount + QStringLiteral(" /-") + bold(false);
    lines << QStringLiteral("Expiry Date: ") +
                 dateText(localDateTime(c.expiry, QTime(0, 0)), QStringLiteral("dd/MMM/yyyy"));
    lines << QString();
    lines << bold(true) + padLeft(QStringLiteral("OPD no "), 12) + padLeft(c.patno, 20) + spaces(20) +
                 padLeft(QStringLiteral("PHID"), 8) + c.pcode + bold(false);
    lines << QString() << QString();
    lines << padLeft(QStringLiteral("Name"), 12) + c.name.left(30);
    lines << padLeft(QStringLiteral("Sex "), 12) + padLeft(c.sex, 1) + QStringLiteral("Age:") + ageWithUnit(c.age, " yrs ") +
                 ageWithUnit(c.mons, " mons ") + ageWithUnit(c.days, " days ");
    lines << padLeft(QStringLiteral("Consultant"), 12) + c.consName.left(30) + spaces(2) +
                 (department.trimmed().isEmpty() ? QString() : u'(' + department + u')') + c.consDays;
    // The empty line takes the place of the panel line, so the card has 14 lines with or without a
    // panel.
    if (c.panel.trimmed().isEmpty())
        lines << QString();
    else
        lines << bold(true) + QStringLiteral("Panel: ") + c.panel +
                     (c.hsno.trimmed().isEmpty() ? QString() : QStringLiteral(" Health Secheme No: ") + c.hsno) + bold(false);
    lines << QString() << QString();
    return lines;
}

void printOpdTypeCard(const OpdTypeCard& card, bool preview)
{
    // The lines are ready before the writer is made, so a failing department query leaves no
    // half-started report. The page heading is switched off before the report starts.
    const QStringList lines = opdTypeCardLines(card, consultantDepartment(card.cons));
    const std::shared_ptr<printTarget> writer = newDocumentWriter(preview);
    writer->PRINHEADER = false;
    startOwnReport(*writer);
    for (const QString& line : lines)
        writer->printline(line);
    writer->endrepo();
}

}  // namespace vitalora
