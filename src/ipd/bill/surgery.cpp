/*
 * Saves, loads and deletes a surgery, which is one SURGERY row plus its charge lines in BILLTR,
 * both keyed by the surgery number. A sheet of four grids and two theatre boxes is turned into
 * lines, each carrying its group in tabval, and loading sorts the lines back by that group. Saving
 * and deleting hold the registration's BILLS row first and test its state under that hold, then
 * change the row and the lines in one transaction. The remaining functions serve the form:
 * proposed numbers, service groups, typed times and totals.
 */
#include "ipd/bill/surgery.h"

#include "billing/bill_edit_mark.h"
#include "billing/money_door.h"
#include "billing/money_guards.h"
#include "billing/service_rate.h"
#include "billing/service_rules.h"
#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/formatting.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/recordset.h"
#include "data/sql_dialect_helpers.h"
#include "data/text_utils.h"
#include "data/transaction.h"
#include "ipd/bill/bill_line_rates.h"

#include <QLocale>

namespace vitalora {

namespace {

const QString kSurgeryPower = QStringLiteral("        ");   // eight blanks: a line of no room
const QString kConsultantMessage = QStringLiteral(" Requires a Consultant, First Enter Consultant Code");

QString surgeryCell(const QStringList& row, int column)
{
    // QStringList::value gives an empty string past the end of the list, so a short row reads as
    // blank cells instead of failing.
    return row.value(column);
}

// Holds the registration's bill row until the transaction ends, as the IPD bill window's mark
// update does: a window opening the bill meanwhile waits for the commit and then reads the lines
// written here; one that holds the bill already has its mark in the row, which the check reads.
void holdSurgeryBillRow(const QString& patno)
{
    // Setting the column to itself changes no data; the update is there for the row lock it takes.
    // A registration without a BILLS row has nothing to hold.
    dbConnection().execute(
        SqlFragment(QStringLiteral("update BILLS set locked = locked where patno = ?"), {patno.trimmed()}));
}

// The refusal of a surgery whose number another registration's surgery or lines hold.
QString surgeryNumberHeldBy(const QString& surgeryCode, const QString& patno)
{
    const QString code = surgeryCode.trimmed();
    Recordset rs = openRecordset(
        SqlFragment(QStringLiteral("select patno from SURGERY where surgerycode = ?"), {code}));
    QString other;
    if (!rs.eof() && nullToText(rs.value(0)).trimmed().compare(patno.trimmed(), Qt::CaseInsensitive) != 0)
        other = nullToText(rs.value(0)).trimmed();
    // The lines are asked only when the SURGERY row names no other owner, because BILLTR can hold
    // lines under a number that has no SURGERY row of its own.
    if (other.isEmpty()) {
        Recordset lines = openRecordset(SqlFragment(
            QStringLiteral("select patno from BILLTR where surgerycode = ? and patno <> ?"), {code, patno.trimmed()}));
        if (!lines.eof())
            other = nullToText(lines.value(0)).trimmed();
    }
    if (other.isEmpty())
        return {};
    return QStringLiteral("The Surgery No. ") + code + QStringLiteral(" belongs to Ref. No. ") + other +
           QStringLiteral(". Please enter another Surgery No.");
}

// focus is the name of the box or grid the message is about, and is empty when the refusal belongs
// to no single input.
SurgeryOutcome surgeryRefusal(const QString& message, const QString& focus = {})
{
    SurgeryOutcome o;
    o.message = message;
    o.focus = focus;
    return o;
}

// Refuses the first row, in grid order, whose service is flagged Y for a consultant while its
// doctor cell is blank. Rows without a code are passed over, and an empty outcome means the grid
// may be saved.
SurgeryOutcome surgeryConsultantRefusal(const QList<QStringList>& rows, const char* grid)
{
    QStringList codes;
    for (const QStringList& row : rows)
        codes.append(surgeryCell(row, doctor_col::Code));
    // The rules are built once from the codes of the whole grid, and the loop then only asks for
    // flags.
    const ConsultantRules rules(codes);
    for (const QStringList& row : rows) {
        const QString code = surgeryCell(row, doctor_col::Code).trimmed();
        if (code.isEmpty())
            continue;
        if (rules.flag(code, 0).trimmed().toUpper() == u"Y" &&
            surgeryCell(row, doctor_col::Doctor).trimmed().isEmpty())
            return surgeryRefusal(QStringLiteral("The Service ") + surgeryCell(row, doctor_col::Name).trimmed() + kConsultantMessage,
                           QString::fromLatin1(grid));
    }
    return {};
}

// The columns every line of the sheet carries, its group and number left to each line.
RecordBuffer surgeryLineStart(const SurgerySheet& sheet)
{
    // tabval and sno are put in with placeholder values because surgeryLine looks these two fields
    // up and overwrites them; they have to exist in the buffer by then.
    RecordBuffer line;
    const QDateTime day = localDateTime(sheet.kvdate1, QTime(0, 0));
    addUpdateField(line, QStringLiteral("patno"), sheet.Text1.trimmed());
    addUpdateField(line, QStringLiteral("surgerycode"), sheet.TEXT3.trimmed());
    addUpdateField(line, QStringLiteral("tabval"), 0);
    addUpdateField(line, QStringLiteral("sno"), QString());
    addUpdateField(line, QStringLiteral("bdate"), day);
    addUpdateField(line, QStringLiteral("fromdate"), day);
    addUpdateField(line, QStringLiteral("todate"), day);
    addUpdateField(line, QStringLiteral("power"), kSurgeryPower);
    addUpdateField(line, QStringLiteral("consp"), 0);
    return line;
}

RecordBuffer surgeryLine(const RecordBuffer& start, int group, const QString& sno)
{
    static const QString kGroup = QStringLiteral("TABVAL");
    static const QString kNumber = QStringLiteral("SNO");
    // Works on a copy, so the same start buffer serves each line of the sheet.
    RecordBuffer line = start;
    line.find(kGroup)->colval = group;
    line.find(kNumber)->colval = sno;
    return line;
}

// A stored surgery's own day must still be open before its lines are changed or removed.
void checkStoredSurgeryDay(const QString& code)
{
    // A number that is not stored yet has no earlier day, so a new surgery passes here.
    if (const Recordset stored =
            openRecordset(SqlFragment(QStringLiteral("select bdate from SURGERY where surgerycode = ?"), {code}));
        !stored.eof())
        checkStoredDate(toDateValue(stored.value(0)), dbConnection());
}

// A charge or rate as typed, or an amount the grid worked out in the amount style, read by the
// money rule (a refusal raised).
void addSurgeryMoney(RecordBuffer& line, const char* column, const QString& text,
                     const QString& caption = QStringLiteral("The charge"))
{
    // A refusal leaves as an exception, not as an outcome. saveSurgery builds its lines before it
    // opens the transaction, so at that point no row has been locked or changed.
    const TypedAmount read = Amount::read(text, caption);
    if (!read.refusal.isEmpty())
        throw SaveRefused(read.refusal);
    addUpdateField(line, QString::fromLatin1(column), read.value);
}

// The service TYPE of each code of the rows (the first SERVICE row of the code), read at once.
QHash<QString, QString> serviceTypes(const QList<QStringList>& rows)
{
    QStringList codes;
    for (const QStringList& row : rows)
        if (const QString code = surgeryCell(row, item_col::Code).trimmed(); !code.isEmpty() && !codes.contains(code))
            codes.append(code);
    QHash<QString, QString> types;
    // Without codes there is no list to ask for, so the query is skipped.
    if (codes.isEmpty())
        return types;
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("select CODE, TYPE from SERVICE where ")) +
                                 sqlInList(codes, false, true, QStringLiteral("CODE")));
    for (; !rs.eof(); rs.moveNext()) {
        // Trailing blanks of a stored code are cut so that the key matches the trimmed code of the
        // grid row.
        const QString code = rightTrimmed(nullToText(rs.value(QStringLiteral("CODE"))));
        if (!types.contains(code))
            types.insert(code, nullToText(rs.value(QStringLiteral("TYPE"))));
    }
    return types;
}

// The lines of the four grids and the two theatre boxes, in group order.
QList<RecordBuffer> surgeryLines(const SurgerySheet& sheet)
{
    QList<RecordBuffer> lines;
    const RecordBuffer start = surgeryLineStart(sheet);
    // Of the other charges, a service of type 3 names itself as the line's consultant.
    const QHash<QString, QString> otherTypes = serviceTypes(sheet.FG4);
    // The line number is the position in the grid, not a running count: if rows 1 and 3 are filled
    // and row 2 has no code, the lines get sno 1 and 3.
    const auto doctorLines = [&](const QList<QStringList>& rows, int group) {
        for (int r = 0; r < rows.size(); ++r) {
            const QStringList& row = rows[r];
            const QString code = surgeryCell(row, doctor_col::Code).trimmed();
            if (code.isEmpty())
                continue;
            RecordBuffer line = surgeryLine(start, group, QString::number(r + 1));
            addUpdateField(line, QStringLiteral("icode"), code);
            addUpdateField(line, QStringLiteral("descr"), surgeryCell(row, doctor_col::Name));
            addUpdateField(line, QStringLiteral("cons"), surgeryCell(row, doctor_col::Doctor).trimmed());
            addUpdateField(line, QStringLiteral("doctype"), surgeryCell(row, doctor_col::DocType).trimmed());
            // A doctor's row has a single charge and no quantity, so the line counts one and
            // carries the charge as both rate and amount.
            addUpdateField(line, QStringLiteral("qty"), 1);
            addSurgeryMoney(line, "rate", surgeryCell(row, doctor_col::Charges));
            addSurgeryMoney(line, "amt", surgeryCell(row, doctor_col::Charges));
            lines.append(std::move(line));
        }
    };
    const auto itemLines = [&](const QList<QStringList>& rows, int group) {
        for (int r = 0; r < rows.size(); ++r) {
            const QStringList& row = rows[r];
            const QString code = surgeryCell(row, item_col::Code).trimmed();
            if (code.isEmpty())
                continue;
            RecordBuffer line = surgeryLine(start, group, QString::number(r + 1));
            addUpdateField(line, QStringLiteral("icode"), code);
            addUpdateField(line, QStringLiteral("descr"), surgeryCell(row, item_col::Name));
            if (group == surgery_tab::Other && otherTypes.value(code).trimmed() == u"3")
                addUpdateField(line, QStringLiteral("cons"), code);
            addUpdateField(line, QStringLiteral("qty"), toNumber(surgeryCell(row, item_col::Qty)));
            addSurgeryMoney(line, "rate", surgeryCell(row, item_col::Rate));
            // The amount comes from its own cell and is not worked out again from quantity and
            // rate here; the caption lets a refusal tell the two cells apart.
            addSurgeryMoney(line, "amt", surgeryCell(row, item_col::Amount), QStringLiteral("The amount"));
            lines.append(std::move(line));
        }
    };
    // Each theatre box gives at most one line, hence the fixed number 1, and a box without a
    // service code gives none.
    const auto theatreLine = [&](const QString& code, const QString& name, const QString& amount, int group) {
        if (code.trimmed().isEmpty())
            return;
        RecordBuffer line = surgeryLine(start, group, QStringLiteral("1"));
        addUpdateField(line, QStringLiteral("icode"), code.trimmed());
        addUpdateField(line, QStringLiteral("descr"), name);
        addUpdateField(line, QStringLiteral("qty"), 1);
        addSurgeryMoney(line, "rate", amount);
        addSurgeryMoney(line, "amt", amount);
        lines.append(std::move(line));
    };
    doctorLines(sheet.fg1, surgery_tab::Surgery);
    itemLines(sheet.fg2, surgery_tab::Medicines);
    doctorLines(sheet.FG3, surgery_tab::Anaesthesia);
    itemLines(sheet.FG4, surgery_tab::Other);
    theatreLine(sheet.TOTCHARGE, sheet.Label8, sheet.totamt, surgery_tab::OtCharge);
    theatreLine(sheet.TGASCHARGE, sheet.Label9, sheet.tgasamt, surgery_tab::OtGas);
    return lines;
}

// The rate right of the four grids' charges inside the save's transaction, as their rate cells
// ask it (TypeBillRate): for whom the cells open on every rate nothing is read; for any other user
// each line's rate is the rate of the stored line of its group and code it stands for, the rate the
// rule gives its service for the registration on the surgery's day (as the grid puts it in when the
// code is entered), or one the row lets the user type over the rate the line had. The theatre
// charge and gas are amounts of their own boxes, which no rate rule opens.
void refuseSurgeryRates(const SurgerySheet& sheet, const QList<RecordBuffer>& lines)
{
    if (moneyActFree(MoneyAct::TypeBillRate))
        return;
    // Joins group and code into one key, with a control character between them so that group 1
    // with code 12 cannot meet group 11 with code 2. Codes are trimmed and upper-cased, so ab1 and
    // AB1 count as the same service.
    const auto key = [](const QVariant& group, const QVariant& code) {
        return QString::number(int(toNumber(group))) + QChar(0x1f) + nullToText(code).trimmed().toUpper();
    };
    QHash<QString, QList<double>> stored;
    // sno is text, and sorting by length first puts 2 before 10, so the rates of a repeated code
    // are listed in line order. These rows must be read before saveSurgery replaces them.
    for (Recordset rs = openRecordset(
             SqlFragment(QStringLiteral("select tabval, icode, rate from BILLTR where surgerycode = ? and tabval "
                                        "between ? and ? order by tabval, length(sno), sno"),
                         {sheet.TEXT3.trimmed(), surgery_tab::Surgery, surgery_tab::Other}));
         !rs.eof(); rs.moveNext())
        stored[key(rs.value(0), rs.value(1))].append(toNumber(rs.value(2)));
    QList<WrittenRate> written;
    for (const RecordBuffer& line : lines) {
        const auto column = [&line](const char* name) {
            const updateData* field = line.find(QString::fromLatin1(name));
            // A field the line does not carry reads as an empty variant.
            return field ? field->colval : QVariant();
        };
        const int group = int(toNumber(column("tabval")));
        if (group < surgery_tab::Surgery || group > surgery_tab::Other)
            continue;
        written.append({key(group, column("icode")), nullToText(column("icode")).trimmed(), toNumber(column("rate"))});
    }
    // The callback receives positions in written and must answer under the same positions. Only
    // the lines asked about are priced, in one batch for the registration and the surgery's day.
    refuseTypedRates(written, std::move(stored), [&](const QList<int>& asked) {
        QStringList codes;
        for (int i : asked)
            codes.append(written[i].name);
        QDateTime day = localDateTime(sheet.kvdate1, QTime(0, 0));
        bool opd = false;
        const ServiceRateBatch rates(codes, sheet.Text1.trimmed(), day, nullptr, nullptr, QString(), opd, QString());
        QHash<int, QList<double>> ruled;
        for (int i : asked)
            ruled[i] = {rates.rate(written[i].name)};
        return ruled;
    });
}

// The registration's state as the save and the delete test it, under the held bill row.
SurgeryOutcome surgeryStateRefusal(const QString& patno, const char* verb)
{
    // Wraps the refusal text as an outcome; an empty text becomes an empty outcome, which callers
    // read as permission to go on.
    const QString refusal = surgeryRegistrationRefusal(patno, verb);
    return refusal.isEmpty() ? SurgeryOutcome{} : surgeryRefusal(refusal);
}

bool surgeryStored(const QString& surgeryCode)
{
    return countRows(QStringLiteral("*"), QStringLiteral("SURGERY"),
                     SqlFragment(QStringLiteral("surgerycode = ?"), {surgeryCode.trimmed()})) > 0;
}

}  // namespace

Amount surgeryCellAmount(const QStringList& row, int column)
{
    // Takes only the value of the reading and leaves its refusal text aside; on saving,
    // addSurgeryMoney reads the cells again and raises it.
    return Amount::read(surgeryCell(row, column), QStringLiteral("The charge")).value;
}

Amount surgeryGridSum(const QList<QStringList>& rows, int column)
{
    Amount sum;
    for (const QStringList& row : rows)
        sum += surgeryCellAmount(row, column);
    return sum;
}

Amount surgeryGrandTotal(const SurgerySheet& sheet)
{
    // The doctor grids add up their charges and the item grids their amounts, then the two theatre
    // boxes follow. With 5000, 800, 1500, 200, 1000 and 300 the total is 8800, which saveSurgery
    // stores in the SURGERY row.
    return surgeryGridSum(sheet.fg1, doctor_col::Charges) + surgeryGridSum(sheet.fg2, item_col::Amount) +
           surgeryGridSum(sheet.FG3, doctor_col::Charges) + surgeryGridSum(sheet.FG4, item_col::Amount) +
           Amount::rounded(toNumber(sheet.totamt)) + Amount::rounded(toNumber(sheet.tgasamt));
}

Amount surgeryRowAmount(const QStringList& row)
{
    // For example a rate of 12.50 and a quantity of 3 give 37.50. A blank quantity cell counts as
    // whatever toNumber makes of an empty text.
    return surgeryCellAmount(row, item_col::Rate).times(toNumber(surgeryCell(row, item_col::Qty)));
}

// Folds two states into one answer: Y when the patient is discharged or the bill carries an edit
// mark in LOCKED, N when neither holds, and an empty text when the registration has no bill.
QString getDISCHARGEVAL(const QString& patno)
{
    Recordset rs = openRecordset(
        SqlFragment(QStringLiteral("SELECT DISCHARGE, LOCKED FROM BILLS WHERE PATNO = ?"), {patno.trimmed()}));
    if (rs.eof())
        return {};
    if (nullToText(rs.value(0)).toUpper() == u"Y")
        return QStringLiteral("Y");
    return nullToText(rs.value(1)).trimmed().isEmpty() ? QStringLiteral("N") : QStringLiteral("Y");
}

QString surgeryRegistrationRefusal(const QString& patno, const char* verb)
{
    // Only Y refuses, so a registration without a bill row passes this test.
    if (getDISCHARGEVAL(patno) != u"Y")
        return {};
    QString text = QStringLiteral("SORRY YOU CAN'T ") + QString::fromLatin1(verb) +
                   QStringLiteral(" THE RECORD AS PATIENT IS ALREADY DISCHARGED OR THE IPD FORM IS OPEN");
    // Y alone does not tell which of its two causes applies, so the discharge column is read
    // again. A discharged patient gets the short message; otherwise the edit mark must be the
    // cause, and its holder is named.
    const QString discharge = lookupField(QStringLiteral("patno"), patno.trimmed(), QStringLiteral("BILLS"),
                                          QStringLiteral("discharge"));
    if (discharge.trimmed().toUpper() == u"Y")
        return text + QStringLiteral("\n\nThe patient is discharged.");
    const EditMark mark = readEditMark(patno);
    text += QStringLiteral("\n\nThe IPD form of this patient is open: ") + heldMessage(mark).trimmed();
    if (mark.since.isValid())
        text += QStringLiteral(" since ") + QLocale::c().toString(mark.since, QStringLiteral("dd/MMM/yyyy H:mm"));
    // The user's own open window blocks the save too, and the added hint tells them how to release
    // it.
    if (mark.holder.trimmed().compare(app().currentUser.trimmed(), Qt::CaseInsensitive) == 0)
        text += QStringLiteral(" (your own IPD window: save and close it there, then save here)");
    return text + QLatin1Char('.');
}

// Tests that need no lock: consultants of both doctor grids, then surgery number, registration and
// the four times. The first failure is returned with the box or grid it concerns.
SurgeryOutcome surgerySaveRefusal(const SurgerySheet& sheet)
{
    SurgeryOutcome o = surgeryConsultantRefusal(sheet.fg1, "fg1");
    if (o.message.isEmpty())
        o = surgeryConsultantRefusal(sheet.FG3, "FG3");
    if (!o.message.isEmpty())
        return o;
    // A number of blanks would key the surgery, and find its lines, by an empty code.
    if (sheet.TEXT3.trimmed().isEmpty())
        return surgeryRefusal(QStringLiteral("Plese Enter the SURGERY No."), QStringLiteral("TEXT3"));
    if (sheet.Text1.trimmed().isEmpty())
        return surgeryRefusal(QStringLiteral("Plese Enter the Ref. No."), QStringLiteral("Text1"));
    // Each text is paired with the name of its box, so the refusal can send the focus there. The
    // times are optional, as isSurgeryTime accepts a blank one.
    const std::pair<const QString*, const char*> times[] = {{&sheet.Text2, "Text2"},
                                                            {&sheet.Text4, "Text4"},
                                                            {&sheet.Text8, "Text8"},
                                                            {&sheet.Text9, "Text9"}};
    for (const auto& [text, box] : times)
        if (!isSurgeryTime(*text))
            return surgeryRefusal(QStringLiteral("\"") + text->trimmed() + QStringLiteral("\" is not a time"),
                           QString::fromLatin1(box));
    return {};
}

// Reminders only: saveSurgery does not consult them, so a surgery without theatre charge or gas
// can still be saved.
QStringList surgeryNotices(const SurgerySheet& sheet)
{
    QStringList notices;
    if (sheet.TOTCHARGE.trimmed().isEmpty())
        notices << QStringLiteral("You haven't specified any OT charges!!");
    if (sheet.TGASCHARGE.trimmed().isEmpty())
        notices << QStringLiteral("You haven't specified any OT gases");
    return notices;
}

// Replaces the surgery and its lines as a whole, whether the number is new or already stored. It
// ends in one of three ways: done is set, a message comes back with the place to correct, or an
// exception passes through.
SurgeryOutcome saveSurgery(const SurgerySheet& sheet)
{
    SurgeryOutcome checked = surgerySaveRefusal(sheet);
    if (!checked.message.isEmpty())
        return checked;
    const QString code = sheet.TEXT3.trimmed();
    const QString patno = sheet.Text1.trimmed();
    // Built outside the transaction, so a charge that cannot be read is refused before locks are
    // taken.
    QList<RecordBuffer> lines = surgeryLines(sheet);
    QString numberRefusal;
    bool takenMeanwhile = false;
    try {
        Transaction t;
        // The bill row is held before the number is locked and before the state is read, so the
        // state cannot change between the test and the commit. deleteSurgery also begins with the
        // bill row; keep that order.
        holdSurgeryBillRow(patno);
        // Two registrations' saves of one number meet here: the second reads the number's owner
        // only once the first has committed, and never deletes the first's surgery as its own.
        lockSeriesName(dbConnection(), QStringLiteral("SURGERY:") + code.toUpper());
        SurgeryOutcome state = surgeryStateRefusal(patno, "SAVE");
        if (!state.message.isEmpty())
            return state;
        // A stored surgery's own day must still be open; the surgery's day (its bound and close) is
        // the door's to check when it replaces the lines.
        checkStoredSurgeryDay(code);
        numberRefusal = surgeryNumberHeldBy(code, patno);
        // The sheet was entered as new, yet the number is now stored under the same registration.
        // Going on would delete that other surgery, so the save stops here and a fresh number is
        // proposed below.
        takenMeanwhile = numberRefusal.isEmpty() && !sheet.stored && surgeryStored(code);
        if (numberRefusal.isEmpty() && !takenMeanwhile) {
            // Compares with the stored rates in BILLTR, so it has to run before
            // replaceSurgeryLines takes those lines away.
            refuseSurgeryRates(sheet, lines);
            Connection& c = dbConnection();
            // For a new number this deletes nothing; for a stored one the row is written afresh,
            // so one insert serves both cases.
            c.execute(SqlFragment(QStringLiteral("delete from SURGERY where surgerycode = ?"), {code}));
            const auto moment = [&](const QString& text) { return surgeryMoment(sheet.kvdate1, text); };
            c.execute(SqlFragment(QStringLiteral("insert into SURGERY (surgerycode, patno, bdate, optime, outtime, "
                                                 "astime, aetime, surgtyp, total) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                  {code, patno, localDateTime(sheet.kvdate1, QTime(0, 0)), moment(sheet.Text2),
                                   moment(sheet.Text4), moment(sheet.Text8), moment(sheet.Text9),
                                   sheet.Text10.trimmed(), surgeryGrandTotal(sheet)}));
            // The same connection is passed on, so the lines and the SURGERY row are committed
            // together or not at all.
            MoneyDoor::replaceSurgeryLines(code, patno, lines, localDateTime(sheet.kvdate1, QTime(0, 0)), &c);
            t.commit();
            SurgeryOutcome saved;
            saved.done = true;
            return saved;
        }
    } catch (const Error& e) {
        // Two workstations saving one new number at once: the second's row meets the first's key.
        if (isRefusal(e) || sheet.stored || !surgeryStored(code))
            throw;
        takenMeanwhile = true;
    }
    // Reached only when the number belongs to another registration or was taken meanwhile; in the
    // second case numberRefusal is empty and the message is set next.
    SurgeryOutcome o = surgeryRefusal(numberRefusal, QStringLiteral("TEXT3"));
    if (takenMeanwhile)
        o.message = QStringLiteral("The Surgery No. ") + code +
                    QStringLiteral(" has just been saved on another workstation. Nothing of this surgery is lost: ");
    // Only a new surgery may change its number; a stored one keeps its own. The proposal reserves
    // nothing, and the next save runs the same checks on it.
    if (!sheet.stored) {
        o.nextNumber = proposeSurgeryNumber();
        if (takenMeanwhile)
            o.message += QStringLiteral("it takes No. ") + o.nextNumber + QStringLiteral("; press Save again.");
    }
    return o;
}

// Tests the registration, then its state, then whether the surgery exists. The middle test is only
// firm while the caller holds the bill row, as deleteSurgery does.
SurgeryOutcome surgeryDeleteRefusal(const QString& surgeryCode, const QString& patno)
{
    if (patno.trimmed().isEmpty())
        return surgeryRefusal(QStringLiteral("Plese Enter the Ref. No."), QStringLiteral("Text1"));
    SurgeryOutcome state = surgeryStateRefusal(patno, "DELETE");
    if (!state.message.isEmpty())
        return state;
    if (!surgeryStored(surgeryCode))
        return surgeryRefusal(QStringLiteral("THIS RECORD IS NOT YET SAVED"));
    return {};
}

SurgeryOutcome deleteSurgery(const QString& surgeryCode, const QString& patno)
{
    const QString code = surgeryCode.trimmed();
    Transaction t;
    // A blank registration has no row to hold and is refused by the next check.
    if (!patno.trimmed().isEmpty())
        holdSurgeryBillRow(patno);
    SurgeryOutcome checked = surgeryDeleteRefusal(code, patno);
    if (!checked.message.isEmpty())
        return checked;
    // Lines of a closed day stay.
    checkStoredSurgeryDay(code);
    Connection& c = dbConnection();
    // Lines and SURGERY row go in one transaction, so a failure in between does not leave one
    // without the other.
    MoneyDoor::removeSurgeryLines(code, &c);
    c.execute(SqlFragment(QStringLiteral("delete from SURGERY where surgerycode = ?"), {code}));
    t.commit();
    SurgeryOutcome o;
    o.done = true;
    return o;
}

QString surgeryPatientBlock(const QString& patno)
{
    Recordset rs = openRecordset(SqlFragment(
        QStringLiteral("select patient.name, patient.addr1, patient.addr2, patient.city, patient.state from patient, "
                       "bills where bills.patno = ? and patient.code = bills.pcode"),
        {patno.trimmed()}));
    if (rs.eof())
        return {};
    QStringList lines{nullToText(rs.value(0)).toUpper()};
    // Blank address fields keep their place, so a found patient gives five lines, the name in
    // capitals first. Without a bill or patient row the block is empty.
    for (int i = 1; i < 5; ++i)
        lines << nullToText(rs.value(i));
    return lines.join(QStringLiteral("\r\n"));
}

// Rebuilds the sheet from the SURGERY row and its lines; nothing is returned for an unknown
// number. The names of patient, surgery type and consultants are looked up in their own tables.
std::optional<LoadedSurgery> loadSurgery(const QString& surgeryCode)
{
    const QString code = surgeryCode.trimmed();
    Recordset rs = openRecordset(SqlFragment(
        QStringLiteral("select patno, bdate, optime, outtime, astime, aetime, surgtyp, total from SURGERY "
                       "where surgerycode = ?"),
        {code}));
    if (rs.eof())
        return std::nullopt;
    LoadedSurgery loaded;
    SurgerySheet& s = loaded.sheet;
    // Tells saveSurgery that this number is the sheet's own, so finding it stored is no collision.
    s.stored = true;
    s.TEXT3 = code;
    s.Text1 = fieldText(rs, "patno").trimmed();
    s.kvdate1 = toDateValue(rs.value(QStringLiteral("bdate"))).date();
    // A stored moment shows as its time alone, with a blank after it: five past nine becomes 9:05
    // and a blank. A null column gives an empty box.
    const auto time = [&](const char* column) {
        const QVariant v = rs.value(QString::fromLatin1(column));
        return isNull(v) || nullToText(v).isEmpty()
                   ? QString()
                   : QLocale::c().toString(toDateValue(v).time(), QStringLiteral("H:mm "));
    };
    s.Text2 = time("optime");
    s.Text4 = time("outtime");
    s.Text8 = time("astime");
    s.Text9 = time("aetime");
    s.Text10 = fieldText(rs, "surgtyp").trimmed();
    // The total is the stored one, not a new sum of the lines read below.
    loaded.total = numberText(fieldNumber(rs, "total"));
    loaded.patientBlock = surgeryPatientBlock(s.Text1);
    if (!s.Text10.isEmpty())
        loaded.surgeryTypeName =
            lookupByCode(s.Text10, QStringLiteral("SURGERYTYP"), nullptr, nullptr, QStringLiteral("Name"));

    // The left join keeps lines whose consultant is not in CONSMAST; an inner join would drop
    // their charges from the sheet.
    Recordset lines = openRecordset(SqlFragment(
        QStringLiteral("select billtr.tabval, billtr.icode, billtr.descr, billtr.doctype, billtr.cons, billtr.qty, "
                       "billtr.rate, billtr.amt, consmast.name as consname from billtr left join consmast on "
                       "consmast.code = billtr.cons where billtr.surgerycode = ? "
                       "order by billtr.tabval, length(billtr.sno), billtr.sno"),
        {code}));
    for (; !lines.eof(); lines.moveNext()) {
        const int group = int(fieldNumber(lines, "tabval"));
        const QString icode = fieldText(lines, "icode").trimmed();
        const QString descr = fieldText(lines, "descr");
        const QString amt = formatAmount(fieldNumber(lines, "amt"));
        if (group == surgery_tab::Surgery || group == surgery_tab::Anaesthesia) {
            const QString cons = fieldText(lines, "cons").trimmed();
            const QString consName = fieldText(lines, "consname");
            // The cells must stand in the order of the doctor_col columns, by which the save reads
            // them back. A consultant without a name shows the code instead, so the doctor cell is
            // not blank when the consultant check runs again.
            QStringList row{icode, descr, fieldText(lines, "doctype").trimmed(), cons,
                            cons.isEmpty() ? QString() : (consName.trimmed().isEmpty() ? cons : consName), amt};
            (group == surgery_tab::Surgery ? s.fg1 : s.FG3).append(row);
        } else if (group == surgery_tab::Medicines || group == surgery_tab::Other) {
            // Same rule as above for the item_col columns. Rate and amount are put in the amount
            // style, which addSurgeryMoney reads on the next save.
            QStringList row{icode, descr, numberText(fieldNumber(lines, "qty")),
                            formatAmount(fieldNumber(lines, "rate")), amt};
            (group == surgery_tab::Medicines ? s.fg2 : s.FG4).append(row);
        } else if (group == surgery_tab::OtCharge) {
            s.TOTCHARGE = icode;
            s.Label8 = descr;
            s.totamt = amt;
        } else if (group == surgery_tab::OtGas) {
            s.TGASCHARGE = icode;
            s.Label9 = descr;
            s.tgasamt = amt;
        }
    }
    return loaded;
}

QString proposeSurgeryNumber()
{
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("select max(surgerycode) from SURGERY")));
    QString code = rs.eof() ? QString() : nullToText(rs.value(0)).trimmed();
    // With no surgery stored there is nothing to count on from, and the first number is left to
    // the user.
    if (code.isEmpty())
        return {};
    // Numbers of other widths, or a trailing number at its width, can lead back to a used one.
    for (int tries = 0; tries < 1000; ++tries) {
        const QString next = incrementCode(code);
        // A code that incrementCode leaves unchanged ends the search, since further rounds would
        // repeat it. Otherwise the first number without a SURGERY row is returned.
        if (next == code || !surgeryStored(next))
            return next;
        code = next;
    }
    // After a thousand used numbers the search gives up and proposes none.
    return {};
}

std::optional<QStringList> surgeryGroupCodes(const QString& group)
{
    QStringList codes = storeGroupCodes(kSurgeryFormName, group);
    // A group with no codes is reported as missing rather than as an empty list, so callers need
    // only one test.
    if (codes.isEmpty())
        return std::nullopt;
    return codes;
}

QString quotedCodeList(const QStringList& codes)
{
    QStringList quoted;
    for (const QString& c : codes)
        quoted << QLatin1Char('\'') + c + QLatin1Char('\'');
    // For example the codes AB1 and C2 become 'AB1','C2', and an empty list becomes an empty text.
    return quoted.join(QLatin1Char(','));
}

QString missingGroupMessage()
{
    return QStringLiteral("IT IS NOT POSSIBLE TO DO ENTRIES IN THIS FORM AS GROUPS ARE NOT DEFINED DO SO BY PRESSING "
                          "F5 OR CONTACT VENDOR");
}

QStringList storeGroupCodes(const QString& formName, const QString& group)
{
    Recordset rs = openRecordset(SqlFragment(
        QStringLiteral("select codeval from STOREGROUPS where formname = ? and code = ?"), {formName, group}));
    QStringList codes;
    // Codes are handed out as stored, without trimming; groupService trims the one it uses before
    // it looks up the service.
    for (; !rs.eof(); rs.moveNext())
        codes << nullToText(rs.value(0));
    return codes;
}

void replaceStoreGroup(const QString& formName, const QString& group, const QStringList& codes)
{
    // The group's rows go and come back together: a failed insert leaves the earlier group.
    Transaction t;
    dbConnection().execute(
        SqlFragment(QStringLiteral("delete from STOREGROUPS where formname = ? and code = ?"), {formName, group}));
    // With an empty list only the delete takes effect, and surgeryGroupCodes then reports a
    // surgery group as undefined.
    for (const QString& c : codes) {
        RecordBuffer row;
        addUpdateField(row, QStringLiteral("formname"), formName);
        addUpdateField(row, QStringLiteral("code"), group);
        addUpdateField(row, QStringLiteral("codeval"), c);
        updatedatatable(QStringLiteral("STOREGROUPS"), QStringLiteral("I"), row);
    }
    t.commit();
}

// A group stands here for one service, the first of its codes. Nothing comes back when the group
// has no codes or the code has no SERVICE row.
std::optional<GroupService> groupService(const QString& group)
{
    const std::optional<QStringList> codes = surgeryGroupCodes(group);
    if (!codes || codes->isEmpty())
        return std::nullopt;
    Recordset rs = openRecordset(
        SqlFragment(QStringLiteral("select code, name, perc from SERVICE where code = ?"), {codes->first().trimmed()}));
    if (rs.eof())
        return std::nullopt;
    return GroupService{fieldText(rs, "code").trimmed(), fieldText(rs, "name").trimmed(), fieldNumber(rs, "perc")};
}

Amount otAmountOf(double percent, Amount surgeryTotal)
{
    // A theatre amount as a share of the surgery total: 12.5 percent of 8000 is 1000. The product
    // is a floating-point number, so it is rounded back to an amount.
    return Amount::rounded(percent / 100 * surgeryTotal.toDouble());
}

namespace {

// The one reading of a typed time, shared by the display, the test and the stored moment, so the
// three agree on what counts as a time. Blank and unreadable texts both give nothing; callers that
// must tell them apart look at the text.
std::optional<QTime> surgeryTypedTime(const QString& typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // The invalid default marks a text that could not be read, which the next test turns into no
    // time.
    const QDateTime read = toDateValue(text, QDateTime());
    if (!read.isValid())
        return std::nullopt;
    return read.time();
}

}  // namespace

QString surgeryTimeText(const QString& typed)
{
    const std::optional<QTime> time = surgeryTypedTime(typed);
    // An unreadable text goes back as typed, so the user sees what to correct; a readable one such
    // as 14:30 becomes 02:30 PM.
    if (!time)
        return typed.trimmed().isEmpty() ? QString() : typed;
    return QLocale::c().toString(*time, QStringLiteral("hh:mm AP"));
}

bool isSurgeryTime(const QString& typed)
{
    return typed.trimmed().isEmpty() || surgeryTypedTime(typed).has_value();
}

QVariant surgeryMoment(const QDate& day, const QString& typed)
{
    const std::optional<QTime> time = surgeryTypedTime(typed);
    // A blank time becomes a null that still has the date-time type, so the column is stored
    // empty. Unreadable texts would end here too, but surgerySaveRefusal stops them before a save.
    if (!time)
        return QVariant(QMetaType(QMetaType::QDateTime));
    // The surgery's day supplies the date, and seconds are dropped: 14:30:45 is stored as 14:30 of
    // that day.
    return localDateTime(day, QTime(time->hour(), time->minute()));
}

}  // namespace vitalora
