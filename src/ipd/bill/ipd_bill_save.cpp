/*
 * Writes an in-patient bill from the window's grids to the database in one transaction, and
 * deletes a registration in another. A save first proves that the window still holds the edit mark
 * and that newly chosen rooms are free, then builds the lines, checks the user's rights to their
 * values, copies the stored bill to the history, and only after that overwrites it. The order
 * matters, since the rights check and the history both read the rows as they stood before. The
 * bill's mark and link number change during the save and are put back if it is refused or throws.
 */
#include "ipd/bill/ipd_bill_save.h"

#include "billing/bill_checks.h"
#include "billing/money_door.h"
#include "billing/money_guards.h"
#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/formatting.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/text_utils.h"
#include "data/transaction.h"
#include "data/ui_ports.h"
#include "ipd/bill/ipd_bill_load.h"
#include "ipd/bill/ipd_bill_rights.h"

#include <QHash>

namespace vitalora {

namespace {

const QString kPlainPower = QStringLiteral("        "); // eight blanks: a line of no room

SqlFragment byPatno(const QString& patno)
{
    return SqlFragment(QStringLiteral("patno = ?"), {patno.trimmed()});
}

bool billsRowExists(const QString& patno)
{
    return countRows(QStringLiteral("*"), QStringLiteral("BILLS"), byPatno(patno)) > 0;
}

// Target ledger check of one grid: the first code whose department or its target code is blank.
void checkTargetLedgers(const BillGrid& grid, int codeColumn, QString& reasons)
{
    // Stops at the first failing code, so one grid adds at most one reason to the text. The caller
    // runs it over services and rooms with the same string, which can then hold two.
    for (int r = 0; r < grid.rowCount(); ++r) {
        const QString code = grid.cell(r, codeColumn);
        if (blank(code))
            continue;
        const QString department =
            lookupField(QStringLiteral("code"), code.trimmed(), QStringLiteral("service"), QStringLiteral("grp"));
        // Without a department there is no target to look up, and the blank result leads to the
        // same refusal.
        const QString target = blank(department) ? QString()
                                                 : lookupField(QStringLiteral("code"), department.trimmed(),
                                                               QStringLiteral("DMAST"), QStringLiteral("targetcode"));
        if (blank(department) || blank(target)) {
            reasons += QStringLiteral(" No Target Ledger code defined for service ") + code +
                       QStringLiteral(" in dept ") + department;
            return;
        }
    }
}

// The BILLS row of the bill (written with its lines through the money door) after its billsOPD
// row is written. now: the save's moment on the server.
RecordBuffer writeHeader(IpdBill& b, const QString& user, bool linkTarget, const QDateTime& now)
{
    // The BILLS values are gathered and handed back unwritten, while the billsOPD row is written
    // here, before the return. It therefore has to run inside the save's transaction.
    const QString patno = b.Text1;
    RecordBuffer bills;
    const auto add = [&](const char* column, const QVariant& value) {
        addUpdateField(bills, QString::fromLatin1(column), value);
    };
    add("patno", patno);
    add("disby", b.tdisby);
    add("typ", QStringLiteral("I"));
    add("consauth", b.consauth.trimmed());
    add("Source", b.Text2);
    add("bdate", toMinute(b.tbdttime));
    add("pcode", b.tpcode);
    add("panel", b.tpanel);
    add("disease", b.Tdisease);
    add("casetype", b.tcasetype);
    add("CONS", b.Tccode);
    add("admission", toMinute(b.tadmdttime));
    add("patstatus", b.tpatstatus);
    add("consinch", b.tconscharge);
    add("surgeon", b.tsurcharge);
    add("COMMBILL", b.tcommbill);
    add("dptcons", b.tdptcons);
    add("nodays", toNumber(b.tnodays));
    add("billdate", toMinute(b.tbilldate));
    add("DISCHARGE", b.tdisch ? QStringLiteral("Y") : QStringLiteral("N"));
    add("disdate", toMinute(b.tdisdttime));
    add("packcode", b.tpackage);
    add("freedays", b.packageFreeDays);
    add("wtadmn", b.twt);
    add("dept", b.tdept);
    add("wtdis", padLeft(b.twtdis, 3));
    add("opdate", toMinute(b.topdttime));
    add("policyno", b.tpolicyno);
    add("InsCompCode", b.txtInsCompCode);
    add("discussion", b.tdiscussion);
    add("summary", b.tdissumm);
    add("consp", b.tconsp);
    add("consa", b.tconsa);
    add("totalamt", b.ttotamt);
    // The save renews the edit mark along with the bill: user, moment and the window's own token.
    // The window thus still holds its mark afterwards and can save again. Because lockedat moves
    // to now, whatever needs the moment the mark was taken has to read it before this row is
    // written.
    add("Locked", user);
    add("lockedat", now);
    add("locktoken", b.markToken);
    add("amt", b.tnetp);
    add("username", user);
    add("lastmod", toMinute(now));
    add("billno", padLeft(b.tbillno, 10));
    // A package date that is not set is stored as the zero date, not as null.
    add("packdateto", b.tpackdateto.isValid() ? b.tpackdateto : zeroDate());
    add("packdateFROM", b.tpackdatefrom.isValid() ? b.tpackdatefrom : zeroDate());
    add("hsno", b.tpanelid);
    add("IPRoomCatg", b.Txtroomcat);
    if (linkTarget) {
        // A link number once stored is kept for good; the counter is drawn on just when the row
        // has none. The number also goes into the bill in memory, which is why billsave puts the
        // old one back when the save fails.
        b.targetLinkNo = lookupField(QStringLiteral("patno"), patno.trimmed(), QStringLiteral("BILLS"),
                                     QStringLiteral("TARGLINKNO"));
        if (blank(b.targetLinkNo)) {
            QString before;
            b.targetLinkNo = nextCounter(QStringLiteral("LNO"), before);
        }
        add("TARGLINKNO", b.targetLinkNo);
    }
    add("taxcategory", b.billTaxCategory);
    add("taxablep", b.billTaxablePercent);
    add("Servicetaxamt", b.lblservicetaxamount);
    add("Taxableamt", b.billTaxableAmount);
    // paid is not the window's figure: the door counts it from the payments, so that a payment
    // taken on another workstation while this window was open still counts.

    RecordBuffer opd;
    addUpdateField(opd, QStringLiteral("patno"), patno);
    addUpdateField(opd, QStringLiteral("typ"), QStringLiteral("I"));
    addUpdateField(opd, QStringLiteral("bdate"), toMinute(b.tbdttime));
    addUpdateField(opd, QStringLiteral("pcode"), b.tpcode);
    addUpdateField(opd, QStringLiteral("panel"), b.tpanel);
    addUpdateField(opd, QStringLiteral("CONS"), b.Tccode);
    addUpdateField(opd, QStringLiteral("admission"), toMinute(b.tadmdttime));
    addUpdateField(opd, QStringLiteral("billno"), padLeft(b.tbillno, 10));
    // The row may or may not be there, so its presence decides between update and insert, and an
    // insert goes without a condition.
    const bool opdExists = countRows(QStringLiteral("*"), QStringLiteral("billsOPD"), byPatno(patno)) > 0;
    updatedatatable(QStringLiteral("billsOPD"), opdExists ? QStringLiteral("U") : QStringLiteral("I"), opd,
                    opdExists ? byPatno(patno) : SqlFragment());
    return bills;
}

void writeBillRegister(const IpdBill& b, const QString& user)
{
    // A bill that has not been given a number yet has no place in the register.
    if (blank(b.tbillno))
        return;
    RecordBuffer reg;
    addUpdateField(reg, QStringLiteral("billno"), b.tbillno);
    // Saving a numbered bill marks its register entry as not cancelled, whatever it held before.
    addUpdateField(reg, QStringLiteral("cancel"), QStringLiteral("N"));
    addUpdateField(reg, QStringLiteral("billdate"), b.tbilldate);
    addUpdateField(reg, QStringLiteral("patno"), b.Text1);
    addUpdateField(reg, QStringLiteral("amt"), b.tnetp);
    addUpdateField(reg, QStringLiteral("Username"), user);
    // The register is keyed by bill number, unlike the other rows of the save, which go by
    // registration.
    const SqlFragment key(QStringLiteral("billno = ?"), {b.tbillno.trimmed()});
    const bool exists = countRows(QStringLiteral("*"), QStringLiteral("BillRegister"), key) > 0;
    updatedatatable(QStringLiteral("BillRegister"), exists ? QStringLiteral("U") : QStringLiteral("I"), reg,
                    exists ? key : SqlFragment());
}

// The live row's value of every column of the history table but the given ones.
void copyColumns(RecordBuffer& buffer, const QString& historyTable, const Recordset& live, const QStringList& skipped)
{
    // The history table's definition decides what is copied, so a column added to both tables is
    // carried over without a change here.
    const TableDef* def = dbConnection().findTable(historyTable);
    if (!def)
        throw Error(err::InvalidProcedureCall, QStringLiteral("No table ") + historyTable);
    for (const ColumnDef& column : def->columns) {
        // Left out are the surrogate key, the columns the caller fills itself, and those the live
        // row does not have.
        if (column.surrogate || skipped.contains(column.name, Qt::CaseInsensitive) || live.fieldIndex(column.name) < 0)
            continue;
        addUpdateField(buffer, column.name, live.value(column.name));
    }
}

// The caches of one line write: service kinds and room names, looked up once per code.
struct LineLookups {
    // Both caches live for one call of billLines. Their key is the trimmed, upper-cased code, so
    // r101 and R101 share one entry, while the lookup itself uses the code as the grid holds it.
    QHash<QString, bool> consultantService;
    QHash<QString, QString> roomName;

    bool isConsultant(const QString& code)
    {
        const QString key = code.trimmed().toUpper();
        auto found = consultantService.constFind(key);
        // A code that is not found is cached as well, with the answer false, so it is not looked
        // up again for the next line.
        if (found == consultantService.cend())
            found = consultantService.insert(key, lookupField(QStringLiteral("code"), code.trimmed(),
                                                              QStringLiteral("service"), QStringLiteral("type"))
                                                          .trimmed() == u"3");
        return *found;
    }
    QString roomDescription(const QString& room)
    {
        const QString key = room.trimmed().toUpper();
        auto found = roomName.constFind(key);
        if (found == roomName.cend())
            found = roomName.insert(key, lookupByCode(room.trimmed(), QStringLiteral("ROOMMAST")).trimmed());
        return *found;
    }
};

QString lineDescription(const QString& cell)
{
    return quoteToTick(padLeft(cell, 50).trimmed());
}

QString lineUser(const BillGrid& grid, int row, const QString& user)
{
    // A line that came from storage keeps the name it was entered under; a new line gets the name
    // of the user who saves.
    return blank(grid.cell(row, service_col::OldEntry)) ? user : grid.cell(row, service_col::UserName);
}

// What a stay's service lines take over from the stay. It is filled once per stay and passed for
// each of its lines, so that they agree with the stay on dates and package.
struct RoomLineDates {
    QString room;
    QDateTime from;
    QDateTime to;
    // N while the stay has no vacating moment, empty once it has one. The check for taken rooms
    // reads N as still occupied.
    QString adate;
    QString packcode;
    QDateTime packStart;
    QDateTime packEnd;
};

void writeRoomService(const IpdBill& b, int row, const RoomLineDates& room, int sno, const QString& user,
                      QList<RecordBuffer>& lines)
{
    using namespace service_col;
    const BillGrid& s = b.services;
    RecordBuffer line;
    addUpdateField(line, QStringLiteral("PATNO"), b.Text1);
    addUpdateField(line, QStringLiteral("SNO"), QString::number(sno));
    addUpdateField(line, QStringLiteral("ICODE"), s.cell(row, Service));
    addUpdateField(line, QStringLiteral("QTY"), toNumber(s.cell(row, Qty)));
    // Dates come from the stay and not from the service row's own cells, so a line follows its
    // stay when the stay's end moves.
    addUpdateField(line, QStringLiteral("FROMDATE"), room.from);
    addUpdateField(line, QStringLiteral("TODATE"), room.to);
    addUpdateField(line, QStringLiteral("BDATE"), room.from);
    addUpdateField(line, QStringLiteral("RATE"), s.amount(row, Rate));
    addUpdateField(line, QStringLiteral("AMT"), s.amount(row, service_col::Amount));
    // Service code and room code differ here, whereas the line of the stay itself has the room in
    // both ICODE and POWER. Queries tell stays from their services by that equality.
    addUpdateField(line, QStringLiteral("POWER"), room.room);
    addUpdateField(line, QStringLiteral("CONSP"), toNumber(s.cell(row, Discount)));
    addUpdateField(line, QStringLiteral("DESCR"), lineDescription(s.cell(row, Name)));
    addUpdateField(line, QStringLiteral("adate"), room.adate);
    addUpdateField(line, QStringLiteral("PACKCODE"), room.packcode);
    addUpdateField(line, QStringLiteral("PACKSTDATE"), room.packStart);
    addUpdateField(line, QStringLiteral("PACKENDATE"), room.packEnd);
    addUpdateField(line, QStringLiteral("CONS"), b.tconscharge);
    addUpdateField(line, QStringLiteral("USERNAME"), lineUser(s, row, user));
    addUpdateField(line, QStringLiteral("status"), QStringLiteral(" "));
    lines.append(std::move(line));
}

// The start of a room service's stay, to the minute; error 5 when the cell holds no date.
QDateTime roomServiceStart(const BillGrid& s, int row)
{
    // The null fallback lets a cell without a date be noticed below instead of passing as some
    // other date.
    const QDateTime start = toDateValue(s.cell(row, service_col::FromDate), QDateTime());
    if (!start.isValid())
        throw Error(err::InvalidProcedureCall, QStringLiteral("The room service ") + s.cell(row, service_col::Service) +
                                                   QStringLiteral(" has no date of its room stay"));
    // Cut to the minute because billLines compares it with the stay's start at that precision.
    return toMinute(start);
}

} // namespace

namespace {

// Whether this window may write the registration: it holds the mark by its token; a window that
// holds none takes a blank mark now (a registration it creates gets the window's new token).
// The refusal names who holds the mark; stored tells whether the registration's row is there.
Refusal markRefusal(IpdBill& bill, const QString& user, bool& stored)
{
    // Set to false on one path alone, where the registration has no row yet; the caller passes
    // that on as a new registration.
    stored = true;
    if (!bill.markToken.isEmpty()) {
        // The usual case first: the window still holds its mark, so the row is there.
        EditMark current;
        if (editMarkStillHeld(bill.Text1, bill.markToken, current)) {
            bill.markHolder = user;
            return {};
        }
        // The row is there but no longer carries this window's token, so another window has taken
        // the mark over. If the row is missing, the code goes on below as for a new registration.
        if (billsRowExists(bill.Text1))
            return {takenOverMessage(current), MsgIcon::Critical};
    }
    if (!billsRowExists(bill.Text1)) {
        stored = false;
        // A token the window already has is kept, so a repeated save of a new registration does
        // not change it.
        if (bill.markToken.isEmpty())
            bill.markToken = newEditMarkToken(user);
        bill.markHolder = user;
        return {};
    }
    // Reached by a window without a token for a registration that is stored. The mark is taken
    // inside the caller's transaction and stands or falls with the save.
    const EditMark mark = takeEditMark(bill.Text1, user);
    if (!mark.taken)
        return {heldMessage(mark), MsgIcon::Critical};
    bill.markToken = mark.token;
    bill.markHolder = user;
    return {};
}

} // namespace

IpdBillSave billsave(IpdBill& bill, const QString& user, UndecidedSave* undecided)
{
    IpdBillSave result;
    // A bill whose save went out while the server stopped answering is looked up first: saved, it
    // is not written again.
    if (undecided && undecided->pending()) {
        QString told;
        const SaveOutcome outcome = undecided->settle(told);
        // With the outcome still unknown the save is refused, since writing now could store the
        // bill a second time. If the earlier save turns out not to have gone through, the code
        // runs on and saves as usual.
        if (outcome == SaveOutcome::Unknown) {
            result.refusal = {told, MsgIcon::Critical};
            return result;
        }
        if (outcome == SaveOutcome::Saved) {
            msgBox(told, MsgButtons::Ok, MsgIcon::Information);
            result.saved = true;
            return result;
        }
    }
    if (!bill.canEditDischarged) {
        result.refusal = {QStringLiteral("Sorry you cannot edit a discharged patient")};
        return result;
    }
    // The third value of the refusal names the field it concerns.
    if (bill.tpcode.isEmpty()) {
        result.refusal = {QStringLiteral("Unable to save the record\r\nPatient Code filed can't be empty"),
                          MsgIcon::Critical, QStringLiteral("tpcode")};
        return result;
    }
    const bool linkTarget = isYes(getTuning(QStringLiteral("sylinktarget"), QStringLiteral("N")));
    // Target ledgers matter from the discharge on; a bill of a patient still in is saved without
    // them. Both grids are checked before refusing, so the user sees the reasons of both at once.
    if (linkTarget && bill.tdisch) {
        QString reasons;
        checkTargetLedgers(bill.services, service_col::Service, reasons);
        checkTargetLedgers(bill.rooms, room_col::RoomNo, reasons);
        if (!reasons.isEmpty()) {
            result.refusal = {QStringLiteral("Unable to save this record\r\n since ") + reasons, MsgIcon::Critical,
                              QStringLiteral("tpcode")};
            return result;
        }
    }
    // The totals are worked out afresh from the grids before the transaction opens, because the
    // net payable goes into the header, the register and the comparison with the history.
    updtpaystat(bill);

    // What the window holds before the save comes back whenever the save does not commit: a mark
    // taken inside the transaction is rolled back with it.
    const QString linkBefore = bill.targetLinkNo;
    const QString holderBefore = bill.markHolder;
    const QString tokenBefore = bill.markToken;
    // Runs on both ways out without a save, the refusal and the exception. A token left in the
    // bill after its mark was rolled back would make the next save look like a take-over.
    const auto restore = [&] {
        bill.targetLinkNo = linkBefore;
        bill.markHolder = holderBefore;
        bill.markToken = tokenBefore;
    };
    try {
        Transaction transaction;
        // The window saves only while it still holds its own mark: a compare-and-set on its token
        // inside the transaction, so a take-over either waits for this save or refuses it.
        bool stored = true;
        result.refusal = markRefusal(bill, user, stored);
        // The room check locks room rows, so it is not started for a window that has lost its
        // mark.
        if (!result.refusal.refused())
            result.refusal = takenRoomRefusal(bill);
        // The discharge's date (its bound, and its day open when the save changes it) is the door's
        // to check, holding the close table.
        if (result.refusal.refused()) {
            restore();
            return result;
        }
        // One moment of the server for the whole save.
        const QDateTime now = serverDate();
        // The lines are built before anything is written, because the rights check compares
        // exactly what would be stored.
        QList<RecordBuffer> lines = billLines(bill, user, now);
        refuseValuesWithoutRight(bill, lines, stored, now);
        // Has to come before the money door writes: it copies the stored header and lines, which
        // the next steps replace.
        maintainhistory(bill, user, now);
        RecordBuffer header = writeHeader(bill, user, linkTarget, now);
        // The third argument tells the door that the registration is new.
        MoneyDoor::writeIpdBill(bill.Text1, header, !stored, lines);
        writeBillRegister(bill, user);
        // A rewrite of a stored bill: its row with the amount saved is the save.
        transaction.setDocument({.table = QStringLiteral("BILLS"),
                                 .column = QStringLiteral("patno"),
                                 .number = bill.Text1,
                                 .what = QStringLiteral("IPD bill"),
                                 .amount = bill.tnetp.toDouble(),
                                 .amountColumn = QStringLiteral("amt"),
                                 .printedFrom = QStringLiteral("the IPD bill window")});
        // The commit goes through UndecidedSave so that a server that stops answering at this
        // point leaves a pending save, which the next call settles first.
        UndecidedSave::commit(undecided, transaction, bill.Text1);
    } catch (...) {
        // Covers failures of the commit as well as those of the steps before it; the error then
        // goes on to the caller unchanged.
        restore();
        throw;
    }
    result.saved = true;
    return result;
}

Refusal takenRoomRefusal(const IpdBill& bill)
{
    // The check is a setting and is off unless it has been switched on.
    if (!isYes(getTuning(QStringLiteral("syonlyvac"), QStringLiteral("N"))))
        return {};
    const QString patno = bill.Text1.trimmed();
    for (int r = 0; r < bill.rooms.rowCount(); ++r) {
        const QString room = bill.rooms.cell(r, room_col::RoomNo).trimmed();
        // Stays that are already stored are not asked about again; the check is for rooms chosen
        // since the last save.
        if (room.isEmpty() || isOldEntry(bill.rooms, r, room_col::OldEntry))
            continue;
        // The room's master row stays locked to this save until it ends: a second workstation
        // moving a patient into the same room waits here and then sees this stay.
        executeQuery(SqlFragment(QStringLiteral("update ROOMMAST set status = status where code = ?"), {room}));
        const QDateTime from = toDateValue(bill.rooms.cell(r, room_col::Date));
        // Looks for a stay line (ICODE equal to POWER) of another registration in the same room
        // that is either still open or ends after this stay begins. The end is compared strictly:
        // a stay that ended at 10:00 does not block one from 10:00, while one that ended at 10:05
        // does. Bills of type C do not count.
        Recordset rs = openRecordset(SqlFragment(
            QStringLiteral("select billtr.patno from billtr, bills where bills.patno = billtr.patno "
                           "and bills.typ <> 'C' and billtr.icode = billtr.power and billtr.icode = ? "
                           "and billtr.patno <> ? and (billtr.adate = 'N' or billtr.todate > ?)"),
            {room, patno, from}));
        if (!rs.eof())
            return {QStringLiteral("Room ") + room + QStringLiteral(" has been given to registration ") +
                        nullToText(rs.value(0)).trimmed() +
                        QStringLiteral(" since it was chosen. Please transfer the patient to another room."),
                    MsgIcon::Exclamation};
    }
    return {};
}

void maintainhistory(const IpdBill& bill, const QString& user, const QDateTime& at)
{
    // History is kept just where the setting asks for it.
    if (!isYes(getTuning(QStringLiteral("syiphistory"), QStringLiteral("N"))))
        return;
    const QString patno = bill.Text1.trimmed();
    // The stored header and the number of its newest version in one statement.
    Recordset live = openRecordset(
        SqlFragment(QStringLiteral("select BILLS.*, (select max(histsno) from billsHistory where Patno = ?) "
                                   "as zz_lasthistsno from BILLS where patno = ?"),
                    {patno, patno}));
    // A registration that is being created has no stored version to keep.
    if (live.eof())
        return;
    // The stored net payable as the window shows it, against the window's.
    const Amount stored = Amount::asShown(toNumber(live.value(QStringLiteral("amt"))));
    // A version is kept when the net payable changes on a bill that already has a number. With
    // 1200.00 stored and 1200.00 in the window nothing is copied, even if single lines differ; at
    // 1250.00 the stored bill is copied first.
    if (bill.tnetp == stored || blank(nullToText(live.value(QStringLiteral("billno")))))
        return;
    // Versions count up per registration: after version 4 comes 5.
    const int histsno = int(toNumber(live.value(QStringLiteral("zz_lasthistsno")))) + 1;
    // These columns are set by hand for the version, so the copying has to skip them or they would
    // be named twice.
    const QStringList special = {QStringLiteral("Patno"), QStringLiteral("histsno"), QStringLiteral("histuser"),
                                 QStringLiteral("HISTDATE")};
    // One moment for the whole version: its header and every line carry it.
    const QDateTime now = at.isValid() ? at : serverDate();
    RecordBuffer header;
    addUpdateField(header, QStringLiteral("Patno"), bill.Text1);
    addUpdateField(header, QStringLiteral("histsno"), histsno);
    addUpdateField(header, QStringLiteral("HISTDATE"), now);
    addUpdateField(header, QStringLiteral("histuser"), user);
    copyColumns(header, QStringLiteral("billsHistory"), live, special);
    updatedatatable(QStringLiteral("billsHistory"), QStringLiteral("I"), header);

    // The stored lines, copied in one statement: every column the history keeps beside its own.
    const TableDef* history = dbConnection().findTable(QStringLiteral("BILLTRHISTORY"));
    const TableDef* lineTable = dbConnection().findTable(QStringLiteral("BILLTR"));
    if (!history || !lineTable)
        throw Error(err::InvalidProcedureCall, QStringLiteral("No table BILLTRHISTORY or BILLTR"));
    QStringList copied;
    for (const ColumnDef& column : history->columns) {
        const ColumnDef* source = lineTable->column(column.name);
        // A column is copied if both tables have it and it is a surrogate key in neither.
        if (!column.surrogate && source && !source->surrogate && !special.contains(column.name, Qt::CaseInsensitive))
            copied.append(column.name);
    }
    // The same list serves the insert and the select, so each value lands in the column of its own
    // name. The names come from the table definitions, while the values are bound as parameters.
    const QString list = copied.join(u',');
    executeQuery(SqlFragment(QStringLiteral("insert into BILLTRHISTORY (Patno, histsno, histdate, ") + list +
                                 QStringLiteral(") select ?, ?, ?, ") + list +
                                 QStringLiteral(" from BILLTR where patno = ?"),
                             {bill.Text1.trimmed(), histsno, toMinute(now), patno}),
                 nullptr, true);
}

// Works in three passes with one running SNO: services without a room, then each stay followed by
// the services that belong to it, then room services whose stay is no longer in the grid. Nothing
// is written to the database here.
QList<RecordBuffer> billLines(const IpdBill& b, const QString& user, const QDateTime& at)
{
    constexpr int kLineColumns = 24;   // the most a stored line names
    // The lines are gathered in their order and written in a few multi-row statements.
    QList<RecordBuffer> lines;
    LineLookups lookups;
    int sno = 0;
    const BillGrid& s = b.services;
    // Marks the service rows that already have a line, so that no row is stored twice and the last
    // pass can find what is left over.
    QList<bool> written(s.rowCount(), false);

    for (int r = 0; r < s.rowCount(); ++r) {
        using namespace service_col;
        const QString code = s.cell(r, Service);
        // Lines tied to a room wait for the pass over the stays.
        if (blank(code) || !blank(s.cell(r, InRoom)))
            continue;
        bool isNumber = false;
        const double qty = s.cell(r, Qty).trimmed().toDouble(&isNumber);
        // An empty quantity fails too. Throwing is better here than storing 0, which would quietly
        // change the bill.
        if (!isNumber)
            throw Error(err::InvalidProcedureCall,
                        QStringLiteral("The quantity of service ") + code + QStringLiteral(" is not a number"));
        const QDateTime day = toDateValue(s.cell(r, Date));
        const bool package = !blank(s.cell(r, Package));
        // A package line runs over the period in its own cells; a plain one starts and ends on its
        // day. For a plain line of 3 May 14:35 both FROMDATE and TODATE become 3 May 00:00, while
        // BDATE below keeps 14:35.
        const QDateTime from = midnight(package ? toDateValue(s.cell(r, FromDate)) : day);
        const QDateTime to = midnight(package ? toDateValue(s.cell(r, ToDate)) : day);
        RecordBuffer line;
        line.reserve(kLineColumns);
        const auto add = [&](const QString& column, const QVariant& value) {
            addUpdateField(line, column, value);
        };
        add(QStringLiteral("PATNO"), b.Text1);
        add(QStringLiteral("SNO"), QString::number(++sno));
        add(QStringLiteral("ICODE"), code);
        add(QStringLiteral("QTY"), qty);
        add(QStringLiteral("FROMDATE"), from);
        add(QStringLiteral("TODATE"), to);
        add(QStringLiteral("BDATE"), toMinute(day));
        add(QStringLiteral("RATE"), s.amount(r, Rate));
        add(QStringLiteral("AMT"), s.amount(r, service_col::Amount));
        add(QStringLiteral("POWER"), kPlainPower);
        add(QStringLiteral("DESCR"), lineDescription(s.cell(r, Name)));
        add(QStringLiteral("CONSP"), toNumber(s.cell(r, Discount)));
        // The consultant typed on the line comes first. Failing that, a service that is itself a
        // consultant's stands for its own consultant, and for other services CONS is not named at
        // all.
        if (!blank(s.cell(r, ConsCode)))
            add(QStringLiteral("CONS"), s.cell(r, ConsCode));
        else if (lookups.isConsultant(code))
            add(QStringLiteral("CONS"), code);
        add(QStringLiteral("PACKCODE"), s.cell(r, Package));
        add(QStringLiteral("PACKSTDATE"), from);
        add(QStringLiteral("PACKENDATE"), to);
        add(QStringLiteral("CHEMSNO"), s.cell(r, RefNo));
        add(QStringLiteral("DAILYSNO"), toNumber(s.cell(r, DailySno)));
        add(QStringLiteral("USERNAME"), lineUser(s, r, user));
        add(QStringLiteral("SURGERYCODE"), s.cell(r, SurgeryCode));
        add(QStringLiteral("TABVAL"), s.cell(r, TabVal));
        add(QStringLiteral("DOCTYPE"), s.cell(r, DocType));
        add(QStringLiteral("LABNO"), s.cell(r, LabNo));
        add(QStringLiteral("status"), QStringLiteral(" "));
        add(QStringLiteral("TRID"), s.cell(r, TransId));
        lines.append(std::move(line));
        written[r] = true;
    }

    // The end of a stay nobody has closed: the discharge when there is one, otherwise the moment
    // of the save. Such a line's end therefore moves forward with each save until the stay is
    // closed.
    const QDateTime stillIn = b.tdisch ? b.tdisdttime : at.isValid() ? at : serverDate();
    for (int k = 0; k < b.rooms.rowCount(); ++k) {
        using namespace room_col;
        const BillGrid& g = b.rooms;
        const QString room = g.cell(k, RoomNo);
        if (blank(room))
            continue;
        RoomLineDates dates;
        dates.room = room;
        dates.from = toDateValue(g.cell(k, Date));
        const bool vacant = !blank(g.cell(k, Vacant));
        dates.to = vacant ? toDateValue(g.cell(k, Vacant)) : stillIn;
        dates.adate = vacant ? QString() : QStringLiteral("N");
        dates.packcode = g.cell(k, Package);
        dates.packStart = toDateValue(g.cell(k, PackStart));
        dates.packEnd = toDateValue(g.cell(k, PackEnd));
        const bool daysBlank = blank(g.cell(k, Days));
        // A stay whose days have not been counted is stored with quantity 0 and, further down,
        // amount 0, whatever its charges cell holds.
        const double qty = daysBlank ? 0 : toNumber(g.cell(k, Days));
        const Amount rate = g.amount(k, Rate);
        RecordBuffer line;
        line.reserve(kLineColumns);
        const auto add = [&](const QString& column, const QVariant& value) {
            addUpdateField(line, column, value);
        };
        add(QStringLiteral("PATNO"), b.Text1);
        add(QStringLiteral("SNO"), QString::number(++sno));
        add(QStringLiteral("ICODE"), room);
        add(QStringLiteral("QTY"), qty);
        add(QStringLiteral("FROMDATE"), dates.from);
        add(QStringLiteral("TODATE"), dates.to);
        add(QStringLiteral("BDATE"), dates.from);
        add(QStringLiteral("RATE"), rate);
        add(QStringLiteral("AMT"), daysBlank ? Amount::asShown(qty * rate.toDouble()) : g.amount(k, Charges));
        // The room code in ICODE and POWER alike marks this as the line of the stay itself.
        add(QStringLiteral("POWER"), room);
        add(QStringLiteral("CONSP"), toNumber(g.cell(k, Discount)));
        add(QStringLiteral("DESCR"), lookups.roomDescription(room));
        add(QStringLiteral("adate"), dates.adate);
        add(QStringLiteral("PACKCODE"), dates.packcode);
        add(QStringLiteral("PACKSTDATE"), dates.packStart);
        add(QStringLiteral("PACKENDATE"), dates.packEnd);
        add(QStringLiteral("CONS"), g.cell(k, Consultant));
        // Goes by whether the row names a user, not by whether it is an old entry as service lines
        // do.
        add(QStringLiteral("USERNAME"), blank(g.cell(k, User)) ? user : g.cell(k, User));
        add(QStringLiteral("status"), QStringLiteral(" "));
        lines.append(std::move(line));

        // Room alone is not enough to match a service to its stay: a patient who leaves room 12
        // and comes back later has two stays there. The start to the minute keeps their services
        // apart.
        const QString roomKey = room.trimmed().toUpper();
        const QDateTime fromMinute = toMinute(dates.from);
        for (int r = 0; r < s.rowCount(); ++r) {
            if (written[r] || blank(s.cell(r, service_col::Service)) ||
                s.cell(r, service_col::InRoom).trimmed().toUpper() != roomKey)
                continue;
            // A row whose start cell holds no date ends the whole save with an error here, before
            // anything has been written for the bill.
            if (roomServiceStart(s, r) != fromMinute)
                continue;
            // The number is raised before use, so the services follow directly after their stay in
            // the stored order.
            writeRoomService(b, r, dates, ++sno, user, lines);
            written[r] = true;
        }
    }

    // Room services whose stay has gone from the room grid keep their own dates rather than vanish.
    for (int r = 0; r < s.rowCount(); ++r) {
        // Rows without a room were all stored in the first pass, so what remains here has a room
        // but no matching stay.
        if (written[r] || blank(s.cell(r, service_col::Service)))
            continue;
        RoomLineDates dates;
        dates.room = s.cell(r, service_col::InRoom).trimmed();
        dates.from = roomServiceStart(s, r);
        // Without an end of its own the line ends where it starts. Its adate stays empty, so it
        // does not count as an open stay.
        dates.to = toDateValue(s.cell(r, service_col::ToDate), dates.from);
        writeRoomService(b, r, dates, ++sno, user, lines);
    }
    return lines;
}

Refusal deleteRefusal(const QString& patno)
{
    // The right to delete is asked first, so a user without it learns nothing about the bill
    // number.
    if (const QString refusal = moneyActRefusal(MoneyAct::DeleteIpdRegistration); !refusal.isEmpty())
        return {refusal};
    const QString billno =
        lookupField(QStringLiteral("patno"), patno.trimmed(), QStringLiteral("bills"), QStringLiteral("billno"));
    if (!blank(billno))
        return {QStringLiteral("Sorry you cannot delete this bill as billno ") + billno +
                    QStringLiteral(" is alloted to this IPD NO. Please first cancel bill and retry again "),
                MsgIcon::Information};
    return {};
}

Refusal deleteIpdRegistration(const QString& patno, const QString& markToken, bool withPayments)
{
    // Opened before the checks, so that they and the deletion form one unit. Every return before
    // the commit leaves the registration as it was.
    Transaction transaction;
    EditMark current;
    // Refused when the mark is not this window's and somebody is named as its holder. A mark that
    // names nobody does not stand in the way.
    if (!editMarkStillHeld(patno, markToken, current) && !current.holder.trimmed().isEmpty())
        return {heldMessage(current), MsgIcon::Critical};
    const Refusal refusal = deleteRefusal(patno);
    if (refusal.refused())
        return refusal;
    try {
        MoneyDoor::removeIpdRegistration(patno, withPayments);
    } catch (const Error& e) {
        // A refusal by the door is something to tell the user and becomes a message; other errors
        // are passed on as they are.
        if (!isRefusal(e))
            throw;
        return {e.description(), MsgIcon::Exclamation};
    }
    // This row is written outside the money door when the bill is saved, so it is removed outside
    // it too, still ahead of the commit.
    executeQuery(SqlFragment(QStringLiteral("delete from billsOPD where patno = ?"), {patno.trimmed()}));
    transaction.commit();
    return {};
}

} // namespace vitalora
