// Registrations and bills, bill lines, payments, and what hangs on them: the history of IPD bills,
// concession lines, package break-ups, OPD tokens, the bill-number register, a panel's payment
// adjustments. The money tables (PAYMENT, BILLTR, CONSDETL, PAYADJUST, BILLS) declare beside their
// definitions what each column is to the rules of money (schema_registry.h, MoneyRole): every
// column not declared a label is money. Each money table's definition and declaration stand
// between a "money-table" line and a "money-table-end" line, which the build's money check reads.

#include "data/schema/column_list.h"
#include "data/schema/schema_tables.h"
#include "data/schema_registry.h"

namespace vitalora {

namespace {

// The columns of a bill line, shared by the live lines, the cancelled lines and their history. sno
// holds the line number as text, wide enough for a long stay of more than 999 lines.
// money-table BILLTR
std::initializer_list<const char*> const billLineColumns{
    "VISITNO int null", "sno char(6) not null", "icode char(8) not null", "descr varchar(50) null",
    "qty float not null", "rate float null", "amt float null", "power char(8) null", "cons char(8) null",
    "username varchar(10) null", "consp float null", "consa float null", "patname varchar(50) null",
    "billno char(10) null", "status char(1) null", "desk char(3) null", "drcr char(1) null", "CANCEL char(1) null",
    "rectno char(10) null", "adate char(1) null", "packcode char(8) null", "chemsno char(10) null",
    "dailysno float null", "doctype char(10) null", "surgerycode char(10) null", "tabval int null",
    "consdetl varchar(100) null", "consby varchar(10) null", "ramt float null", "LABNO char(10) null",
    "rmks varchar(40) null", "PSNO float null", "fromdate datetime null", "todate datetime null",
    "Bdate datetime null", "lastmod datetime null", "packstdate datetime null", "packendate datetime null",
    "TRID char(10) null"};
// money-table-end

QStringList withColumns(const QStringList& first, std::initializer_list<const char*> more)
{
    // Builds a new list and leaves first as it was. The columns of first keep their place at the
    // front and those of more follow in the order written, so BILLTR begins with Patno, goes on
    // with the shared line columns and ends with its stock columns. Nothing here looks for
    // repeats: a name that stands in both parts would come out twice, so check billLineColumns
    // before adding a column to one of the callers.
    return first + columnList(more);
}

using R = MoneyRole;

// money-table BILLS
const MoneyDeclaration& billsMoney()
{
    // Each entry gives a column, its roles joined with |, and where needed a reason and a display
    // name; nullptr holds the reason's place when only the display name is given, as for
    // admission. A column without an entry is not a label and so counts as money: cons and dept
    // stand in the BILLS definition but not here. A new descriptive column therefore needs its own
    // Label entry. Among the amounts only Paid and orgbillamt carry Signed. The kinds O and G at
    // the end are values of typ, the column declared Kind.
    static const MoneyDeclaration declaration(
        "BILLS",
        {{"Patno", R::Key | R::Registration},
         {"bdate", R::EntryDate},
         {"typ", R::Kind},
         {"paytyp", R::Mode},
         {"status", R::Status},
         {"cancel", R::Cancel},
         {"discharge", R::Discharge},
         {"disdate", R::DischargeDate | R::Placeholder},
         {"admission", R::NotYetSet, nullptr, "admission date"},
         {"chqdt", R::Placeholder},
         {"PACKDATEFROM", R::Placeholder},
         {"PACKDATETO", R::Placeholder},
         // The bill's amounts, worked out by its own save from its lines and concession and again
         // by every change of its lines and payments: such a recount moves the bounds only.
         {"amt", R::Amount | R::Recount | R::Total, "the net of the live lines less the bill's concession"},
         {"totalamt", R::Amount | R::Recount | R::Total, "the sum of the live lines"},
         {"dptcons", R::Amount | R::Recount | R::Total, "the lines' concessions"},
         {"Paid", R::Amount | R::Signed | R::Recount | R::Total,
          "the live payments; the refunds and the claims on its receipts count apart"},
         {"consa", R::Amount | R::Recount, "the bill's own concession, as its save works it out"},
         {"consp", R::Recount, "the bill's concession percentage, as its save works it out"},
         {"orgbillamt", R::Amount | R::Signed | R::Recount, "the bill's amount before its cancellation"},
         {"taxablep", R::Recount, "the taxable share, as the bill's save works it out"},
         {"Servicetaxamt", R::Amount | R::Recount, "the service tax, as the bill's save works it out"},
         {"Taxableamt", R::Amount | R::Recount, "the taxable amount, as the bill's save works it out"},
         {"Panel", R::BoundsOnly, "decides who pays the bill, not what a day collected: the bounds read"},
         {"username", R::Stamp, "who saved the bill last"},
         {"lastmod", R::Stamp, "when the bill was saved last"},
         {"nodays", R::Stamp, "the days of the stay, counted again at every save"},
         // The labels.
         {"diabetes", R::Label, "a clinical detail of the patient"},
         {"allergies", R::Label, "a clinical detail of the patient"},
         {"htension", R::Label, "a clinical detail of the patient"},
         {"Disease", R::Label, "the diagnosis, a clinical detail"},
         {"prcdure", R::Label, "the procedure, a clinical detail"},
         {"discussion", R::Label, "the clinical discussion"},
         {"wtadmn", R::Label, "the weight at admission, a clinical detail"},
         {"wtdis", R::Label, "the weight at discharge, a clinical detail"},
         {"mlcno", R::Label, "the medico-legal case number, a clinical detail"},
         {"opdate", R::Label, "the day of the operation, a clinical detail"},
         {"patstatus", R::Label, "the patient's outcome, a clinical detail"},
         {"wname", R::Label, "the attendant's name"},
         {"waddress", R::Label, "the attendant's address"},
         {"wrelation", R::Label, "the attendant's relation"},
         {"summary", R::Label, "the discharge summary's text"},
         {"disby", R::Label, "who discharged the patient, printed on the bill and the summary"},
         {"locked", R::Label, "who holds the bill open: the hold of its window"},
         {"lockedat", R::Label, "since when the bill is held open"},
         {"locktoken", R::Label, "which window holds the bill open"},
         {"finalize", R::Label, "the bill's finalise mark, which only stops its window's edits"},
         {"finaldate", R::Label, "when the bill was finalised"},
         {"billno", R::Label, "the bill's printed number"},
         {"billdate", R::Label, "the bill's printed date"},
         {"CARDNO", R::Label, "the OPD card's number"},
         {"CARDEXP", R::Label, "the OPD card's expiry"},
         // What the windows and papers only show beside the money.
         {"surgeon", R::Label, "the surgeon, shown on the IPD window and printed on the admission papers"},
         {"InsCompCode", R::Label, "the insurer, shown on the IPD window and printed on the bill"},
         {"policyno", R::Label, "the policy number, shown on the IPD window and printed in the admission register"},
         {"refertype", R::Label, "the referral kind, by which the standard bill prints the referrer or not"},
         {"vcodebill", R::Label, "a voucher code that nothing reads"},
         {"VISITNO", R::Label, "a visit number that nothing reads: a visit's number is its lines'"},
         {"ROOMNO", R::Label, "the room number, shown on the windows and printed on the OPD bill and receipt"},
         {"rmks", R::Label, "the remarks, shown in the OPD card list and printed in the daily collection"},
         {"COMMBILL", R::Label, "the bill comment, printed on the bill and in the discharge register"},
         {"CONSNAME", R::Label, "the referrer's name as typed on an OPD bill, shown on it and sent with its lab order"},
         {"entrytype", R::Label, "whether the OPD card list offers the registration"},
         {"chqno", R::Label, "a cheque number that nothing reads: a payment's cheque is its PAYMENT row's"},
         {"bank", R::Label, "a bank that nothing reads: a payment's bank is its PAYMENT row's"},
         {"cancreason", R::Label, "why the admission was cancelled, printed in the admission register"}},
        PlaceholderRows{.dischargeNotSet = true, .kindsNotDated = {QStringLiteral("O"), QStringLiteral("G")}});
    // The reference stays good for the whole run because the declaration is a function-local
    // static, built on the first call. Both withMoney and moneyDeclaration hand on its address, so
    // it must not become an ordinary local or be returned by value.
    return declaration;
}
// money-table-end

// money-table BILLTR
const MoneyDeclaration& billLinesMoney()
{
    // BILLTR is defined without a key of its own, so the Key role goes to kSurrogateKey. icode,
    // power and packcode carry two roles each: Label lets a code change rename them, while Item,
    // RoomCode and Package still tell the money rules what they are. The tc, manfdate, expdt,
    // efpubillno and efsabillno entries name columns that only BILLTR adds to the shared line
    // columns. IO is a value of tc, the kind of a stock item's opening line, which belongs to no
    // registration.
    static const MoneyDeclaration declaration(
        "BILLTR",
        {{kSurrogateKey, R::Key},
         {"Bdate", R::EntryDate | R::Placeholder},
         {"Patno", R::Registration},
         {"rate", R::Amount | R::Rate},
         {"amt", R::Amount},
         {"qty", R::Quantity},
         {"status", R::Status},
         {"CANCEL", R::Cancel},
         {"tc", R::Kind},
         {"adate", R::RunningStay},
         {"packstdate", R::Placeholder},
         {"packendate", R::Placeholder},
         {"fromdate", R::NotYetSet, nullptr, "from date"},
         {"todate", R::NotYetSet, nullptr, "to date"},
         // A stock line's batch dates, which no posting knows.
         {"manfdate", R::Placeholder},
         {"expdt", R::Placeholder},
         {"username", R::Stamp, "who saved the line last"},
         {"lastmod", R::Stamp, "when the line was saved last"},
         {"sno", R::Stamp | R::LineNumber, "the line's number on its bill"},
         {"dailysno", R::Stamp, "the line's number of the day"},
         // The labels: rewritten over many lines by the code changes and the old-entry fixes, with
         // no test of the close; a line's money is matched without them (its item and room aside).
         {"icode", R::Item | R::Label, "the item's code, renamed with its master by a code change"},
         {"power", R::RoomCode | R::Label, "the room's code, renamed with its master by a code change"},
         {"packcode", R::Package | R::Label, "the package's code, renamed with its master by a code change"},
         {"cons", R::Label, "the line's consultant, set again by the old-entry fixes"},
         {"descr", R::Label, "the line's description, filled again from the services' names"},
         {"efpubillno", R::Label, "the purchase bill the stock line was posted from"},
         {"efsabillno", R::Label, "the sale bill the stock line was posted from"}},
        PlaceholderRows{
            .kindOfNoRegistration = QStringLiteral("IO"), .noRegistrationNotDated = true, .packageNotDated = true});
    // One object serves the table definition and the lookup by name, so both see the same roles. A
    // change to an entry above reaches them together, with nothing else to update.
    return declaration;
}
// money-table-end

// money-table CONSDETL
const MoneyDeclaration& concessionsMoney()
{
    // The entry date of a concession is lastmod, since CONSDETL has no other date column. In
    // BILLS, BILLTR and PAYMENT lastmod is a mere Stamp, so do not copy that role here: the table
    // would be left without an entry date. A line saved again with a later lastmod thus moves to
    // the later day. descr has no entry and so counts as money like amt. The key is kSurrogateKey
    // because the definition names none.
    static const MoneyDeclaration declaration("CONSDETL", {{kSurrogateKey, R::Key},
                                                           {"lastmod", R::EntryDate},
                                                           {"amt", R::Amount},
                                                           {"patno", R::Registration},
                                                           {"username", R::Stamp, "who saved the line last"},
                                                           {"sno", R::Stamp, "the line's number"}});
    // Held by address in the CONSDETL definition once withMoney has run, so the object has to last
    // as long as the registry uses that definition; being static, it does.
    return declaration;
}
// money-table-end

// money-table PAYMENT
const MoneyDeclaration& paymentsMoney()
{
    // rectno has two roles: it is the key, matching the one in the PAYMENT definition, and the
    // receipt number, to which the ReceiptClaim in AGNSTRECT is the counterpart. The kind of a
    // payment is read from ptype, of two characters, and not from the one-character column named
    // type, which has no entry here. No PlaceholderRows are passed, so the constructor's default
    // applies, unlike in BILLS and BILLTR.
    static const MoneyDeclaration declaration(
        "PAYMENT", {{"rectno", R::Key | R::ReceiptNumber},
                    {"Bdate", R::EntryDate},
                    {"amt", R::Amount},
                    {"Patno", R::Registration},
                    {"ptype", R::Kind},
                    {"paymode", R::Mode},
                    {"cancel", R::Cancel},
                    {"AGNSTRECT", R::ReceiptClaim},
                    {"chqdt", R::Placeholder},
                    {"username", R::Stamp, "who saved the row last"},
                    {"lastmod", R::Stamp, "when the row was saved last"},
                    {"sno", R::Stamp, "the row's number among its registration's payments"}});
    // Callers get the same object at each call, so comparing or storing its address is meaningful
    // for as long as the program runs.
    return declaration;
}
// money-table-end

// money-table PAYADJUST
const MoneyDeclaration& panelAdjustmentsMoney()
{
    // Fdate and Tdate have the empty role {}: their entries serve only to give a display name.
    // They are not labels, so they still count as money, whereas the from and to dates of BILLTR
    // carry NotYetSet. No entry has a Registration or Cancel role because PAYADJUST has no column
    // for either; a row stands for a panel's adjustment, not for one patient's.
    static const MoneyDeclaration declaration("PAYADJUST", {{"Bno", R::Key},
                                                            {"Bdate", R::EntryDate},
                                                            {"TotAmt", R::Amount},
                                                            {"Pmode", R::Mode},
                                                            {"chqdate", R::Placeholder},
                                                            {"Fdate", {}, nullptr, "from date"},
                                                            {"Tdate", {}, nullptr, "to date"}});
    // The last of the five declarations. A sixth money table would need a function of this shape,
    // a place in both moneyTables and moneyDeclaration, and a withMoney around its definition.
    return declaration;
}
// money-table-end

TableDef withMoney(TableDef table, const MoneyDeclaration& money)
{
    // Only the address is kept, nothing is copied, so the declaration must outlive the definition
    // and whatever is made from it. The callers meet this by passing the statics above. A
    // temporary would bind to the const reference without complaint and leave the pointer dangling
    // once the statement ended.
    table.money = &money;
    // table is a by-value parameter, so the marked definition is moved out to registry.add and no
    // other definition is touched.
    return table;
}

} // namespace

// This function and moneyDeclaration stand outside the unnamed namespace so that other source
// files can link to them, while the declarations themselves stay private to this one. That is why
// the namespace closes above and opens again below.
const QStringList& moneyTables()
{
    // The names are read from the declarations and not typed again, so a renamed table cannot
    // differ between the two. Calling the five functions here also builds any declaration not yet
    // built, which makes the list usable before the tables are registered and independent of the
    // order in which source files are initialised.
    static const QStringList tables{paymentsMoney().table(), billLinesMoney().table(), concessionsMoney().table(),
                                    panelAdjustmentsMoney().table(), billsMoney().table()};
    // The list is shared and const. A caller may keep the reference, but one who wants to change
    // the list must take a copy.
    return tables;
}

// Finds the money rules of a table by its name, ignoring letter case and blanks at either end. For
// a table that is not a money table the answer is null, an ordinary result that callers must test
// for before use. The pointer refers to a static and is never to be deleted.
const MoneyDeclaration* moneyDeclaration(const QString& table)
{
    // The same five declarations as in moneyTables, kept as a second list by hand. A table added
    // to one only would be named as a money table and yet have no declaration to find, or the
    // reverse. The order does not matter to the result, since the five names differ.
    static const MoneyDeclaration* const all[] = {&paymentsMoney(), &billLinesMoney(), &concessionsMoney(),
                                                  &panelAdjustmentsMoney(), &billsMoney()};
    // The view trims without copying the text. It points into the caller's string, which outlives
    // this call, so it must not be stored beyond it. An empty or blank name becomes an empty view,
    // matches no table and ends in the null return.
    const QStringView name = QStringView(table).trimmed();
    // Whole names are compared, not beginnings: " billtr " finds BILLTR, while "BILLTRHISTORY"
    // runs through all five without a match. With so few entries a plain loop does, and the first
    // match ends it.
    for (const MoneyDeclaration* d : all)
        if (d->table().compare(name, Qt::CaseInsensitive) == 0)
            return d;
    // Reached also for the tables that copy money columns, such as billsHistory, cancelbilltr and
    // BillRegister: they hold amounts but have no declaration.
    return nullptr;
}

namespace {

// Adds the registration, its lines and what hangs on it. For the money tables the key given to
// TableDef::make and the Key role must agree: BILLS names Patno in both, while BILLTR and CONSDETL
// name no key and use kSurrogateKey. The shared billLineColumns go into BILLTR and cancelbilltr
// alike, so a change there alters both, and the line history too. The stock columns are added to
// BILLTR alone, so a cancelled line has no place for them. Registration numbers are written with
// the $patno token, not with a width of their own.
void registerRegistrations(SchemaRegistry& registry)
{
    // One row per registration: OPD registration (O), OPD bill (G), IPD admission (I), cancelled
    // admission (C), advance booking (A). locked and lockedat: who holds the IPD bill open, since
    // when; locktoken: which window of theirs (user, workstation and a value of that window),
    // compared by every save.
    // money-table BILLS
    registry.add(withMoney(TableDef::make(
        QStringLiteral("BILLS"),
        columnList({"Patno $patno not null", "billno char(10) null", "typ char(1) null", "Pcode char(8) null",
                    "Panel char(8) null", "Effpanel char(10) null", "Disease char(8) null", "amt float null",
                    "cons char(8) null", "CONSNAME varchar(50) null", "status char(1) null", "TYPEOPD varchar(2) null",
                    "entrytype int null", "Paid float null", "paytyp char(1) null", "chqno varchar(10) null",
                    "bank varchar(25) null", "consp float null", "consa float null", "totalamt float null",
                    "dptcons float null", "orgbillamt float null", "username varchar(10) null",
                    "diabetes varchar(10) null", "allergies varchar(50) null", "htension varchar(10) null",
                    "consinch char(8) null", "surgeon char(8) null", "prcdure varchar(50) null",
                    "wname varchar(35) null", "waddress varchar(50) null", "wrelation varchar(50) null",
                    "discharge char(1) null", "rectno char(10) null", "wtadmn varchar(8) null", "wtdis varchar(8) null",
                    "discussion varchar(50) null", "summary memo null", "locked varchar(25) null", "VISITNO int null",
                    "nodays float null", "mlcno char(20) null", "FREEDAYS float null", "PACKCODE char(10) null",
                    "CONSAUTH varchar(100) null", "Casetype char(10) null", "source char(10) null",
                    "COMMBILL varchar(255) null", "patstatus char(8) null", "dept char(8) null", "disby char(10) null",
                    "HSNO varchar(20) null", "CASHCREDIT varchar(6) null", "vcodebill char(10) null",
                    "CARDNO char(10) null", "ROOMNO varchar(40) null", "finalize char(1) null", "finaldate datetime null",
                    "rmks varchar(100) null", "refertype int null", "NewPat char(1) null", "cancel char(1) null",
                    "cancreason varchar(255) null", "Effpatno $patno null", "linktoPATNO $patno null",
                    "IPRoomCatg char(8) null", "taxcategory varchar(8) null", "taxablep float null",
                    "Servicetaxamt float null", "Taxableamt float null", "InsCompCode char(10) null",
                    "policyno varchar(20) null", "TARGLINKNO char(10) null", "bdate datetime null",
                    "chqdt datetime null", "lastmod datetime null", "admission datetime null", "disdate datetime null",
                    "opdate datetime null", "CARDEXP datetime null", "PACKDATETO datetime null",
                    "PACKDATEFROM datetime null", "billdate datetime null", "lockedat datetime null",
                    "locktoken varchar(80) null"}),
        {QStringLiteral("Patno")}),
                           billsMoney()));
    // money-table-end

    // The companion header row that the IPD bill save writes beside BILLS.
    registry.add(TableDef::make(
        QStringLiteral("billsOPD"),
        columnList({"patno $patno not null", "typ char(1) null", "bdate datetime null", "pcode char(8) null",
                    "panel char(8) null", "CONS char(8) null", "admission datetime null", "billno char(10) null"}),
        {QStringLiteral("patno")}));

    // Bill lines; a line whose icode equals its power is a room line.
    // money-table BILLTR
    registry.add(withMoney(TableDef::make(
        QStringLiteral("BILLTR"),
        withColumns(columnList({"Patno $patno not null"}) + columnList(billLineColumns),
                    {"ispackage char(1) null", "patclass char(8) null",
                     // Stock lines (accounts/stock_posting.h) write these as well.
                     "acode char(10) null", "tc char(2) null", "RI char(1) null", "qty2 float null",
                     "qty3 float null", "disc float null", "discp float null", "addp float null",
                     "amtbfrdiscount float null", "TAXP float null", "fld1 char(10) null", "fld2 char(10) null",
                     "fld3 char(10) null", "saleac char(10) null", "subcode char(10) null",
                     "codefld1 char(10) null", "codefld2 char(10) null", "codefld3 char(10) null",
                     "narr varchar(255) null", "active char(1) null", "saleman char(10) null",
                     "efsabillno char(10) null", "efpubillno char(10) null", "sitem char(10) null",
                     "manfdate datetime null", "expdt datetime null", "freewith char(8) null", "isfree char(1) null",
                     "WARRANTY varchar(20) null", "CHLNO char(10) null", "vchrtype char(10) null",
                     "scheme char(10) null", "igrp char(10) null", "unit char(10) null", "orderno char(10) null",
                     "qtyperpack float null", "typepack char(10) null", "purcbillno char(10) null",
                     "itemmrp float null"})),
                           billLinesMoney()));
    // money-table-end

    // Lines taken off a bill.
    registry.add(TableDef::make(QStringLiteral("cancelbilltr"),
                                columnList({"Patno $patno not null"}) + columnList(billLineColumns)));

    // Concession lines of a registration.
    // money-table CONSDETL
    registry.add(withMoney(TableDef::make(
        QStringLiteral("CONSDETL"),
        columnList({"patno $patno not null", "sno int null", "descr char(50) null", "amt float null",
                    "username varchar(10) null", "lastmod datetime null"})),
                           concessionsMoney()));
    // money-table-end

    // Break-up of a billed package by its departments and services.
    registry.add(TableDef::make(
        QStringLiteral("packbilltr"),
        columnList({"patno $patno null", "packcode char(8) null", "packdate datetime null", "packamt float null",
                    "typ char(1) null", "dcode char(8) null", "perc float null", "amount float null",
                    "name varchar(50) null"})));

    // The surgery of a registration, by its surgery code: the day, the theatre and anaesthesia
    // times (null when not told), the surgery type and the grand total of its charge lines.
    registry.add(TableDef::make(QStringLiteral("Surgery"),
                                columnList({"surgerycode char(10) not null", "patno $patno null",
                                            "bdate datetime null", "surgtyp char(10) null", "total float null",
                                            "optime datetime null", "outtime datetime null", "astime datetime null",
                                            "aetime datetime null"}),
                                {QStringLiteral("surgerycode")}));

    // Approvals of a registration's credit limit.
    registry.add(TableDef::make(QStringLiteral("ApCrLimit"),
                                columnList({"patno $patno null", "adate datetime null", "appamt float null",
                                            "appno varchar(20) null", "code char(10) null"})));

    // One row per IPD bill number issued, cancelled numbers included.
    registry.add(TableDef::make(
        QStringLiteral("BillRegister"),
        columnList({"billno char(10) not null", "patno $patno null", "amt float null", "billdate datetime null",
                    "cancel char(1) null", "reason varchar(255) null", "username varchar(10) null"}),
        {QStringLiteral("billno")}));
}

// billsHistory has no key, because one Patno may come back many times: a bill changed from 5000 to
// 5500 and then to 5200 leaves two rows. Its column list is written out by hand and not shared
// with BILLS, so a column added to BILLS does not appear here by itself. orgbillamt, Servicetaxamt
// and Taxableamt, for instance, are in BILLS only. histsno, histuser and HISTDATE are the columns
// that the history adds.
void registerBillHistory(SchemaRegistry& registry)
{
    // Earlier versions of an IPD bill, one per save that changed its amount.
    registry.add(TableDef::make(
        QStringLiteral("billsHistory"),
        columnList({"Patno $patno null", "histsno int null", "histuser char(10) null", "billno char(10) null",
                    "typ char(1) null", "Pcode char(8) null", "Panel char(8) null", "Disease char(8) null",
                    "amt float null", "cons char(8) null", "status char(1) null", "TYPEOPD varchar(2) null",
                    "Paid float null", "paytyp char(1) null", "chqno varchar(10) null", "bank varchar(25) null",
                    "consp float null", "consa float null", "totalamt float null", "username varchar(10) null",
                    "diabetes varchar(10) null", "allergies varchar(50) null", "htension varchar(10) null",
                    "consinch char(8) null", "surgeon char(8) null", "prcdure varchar(50) null",
                    "wname varchar(35) null", "waddress varchar(50) null", "wrelation varchar(50) null",
                    "discharge char(1) null", "rectno char(10) null", "wtadmn varchar(8) null", "wtdis varchar(8) null",
                    "discussion varchar(50) null", "locked varchar(25) null", "VISITNO int null",
                    "dptcons float null", "nodays float null", "mlcno char(20) null", "FREEDAYS float null",
                    "PACKCODE char(10) null", "CONSAUTH varchar(100) null", "Casetype char(10) null",
                    "source char(10) null", "COMMBILL varchar(255) null", "patstatus char(8) null",
                    "dept char(8) null", "disby char(10) null", "HSNO varchar(20) null", "consname varchar(50) null",
                    "CASHCREDIT varchar(6) null", "vcodebill char(10) null", "Cardno char(10) null",
                    "effpanel char(10) null", "ROOMNO varchar(40) null", "finalize char(1) null",
                    "rmks varchar(100) null", "bdate datetime null", "chqdt datetime null", "lastmod datetime null",
                    "admission datetime null", "disdate datetime null", "opdate datetime null",
                    "CARDEXP datetime null", "PACKDATETO datetime null", "PACKDATEFROM datetime null",
                    "billdate datetime null", "HISTDATE datetime null", "summary memo null",
                    "TARGLINKNO char(10) null", "NewPat char(1) null"})));

    // Unlike the bill's header, the line history is built from billLineColumns, so a column added
    // there reaches BILLTR, cancelbilltr and this table in one step. Patno and histsno come first
    // and may not be null; histdate closes the list. The extra columns of BILLTR, such as
    // ispackage, patclass and the stock columns, are not part of it.
    registry.add(TableDef::make(
        QStringLiteral("BILLTRHISTORY"),
        withColumns(columnList({"Patno $patno not null", "histsno int not null"}) + columnList(billLineColumns),
                    {"histdate datetime null"})));
}

// Adds the payments and the tables around them. rectno is the key of PAYMENT, so a receipt number
// can stand on one row only, and Patno may not be null, so each payment belongs to a registration.
// TransferLog has no key, which lets one receipt be moved several times with a row for each move.
// DayCloseTab keeps several rows, of which the newest Cdate decides: with closes at day 5 and day
// 9, an entry of day 9 is closed and one of day 10 is open.
void registerPayments(SchemaRegistry& registry)
{
    // Receipts, advances, refunds, credit notes and the other money movements.
    // money-table PAYMENT
    registry.add(withMoney(TableDef::make(
        QStringLiteral("PAYMENT"),
        columnList({"Patno $patno not null", "sno int not null", "paymode char(1) not null",
                    "chqno varchar(20) null", "chqdt datetime null", "bankname varchar(25) null", "pcode char(8) null",
                    "type char(1) null", "rectno char(10) not null", "username varchar(10) null", "cancel char(1) null",
                    "cancreason varchar(200) null", "amt float null", "drcr char(1) null", "ptype char(2) null",
                    "dcode char(8) null", "AGNSTRECT varchar(10) null", "Linkno char(10) null",
                    "descr varchar(4000) null", "lastmod datetime null", "Bdate datetime null",
                    "Spltrid char(10) null", "PANELPSNO char(10) null"}),
        {QStringLiteral("rectno")}),
                           paymentsMoney()));
    // money-table-end

    // Payment adjustments of a panel's bills.
    // money-table PAYADJUST
    registry.add(withMoney(TableDef::make(QStringLiteral("PAYADJUST"),
                                          columnList({"Bno char(10) not null", "Bdate datetime null",
                                                      "chqdate datetime null", "TotAmt float null",
                                                      "BankName varchar(100) null", "ChqNo varchar(20) null",
                                                      "Pmode char(1) null", "Fdate datetime null", "Tdate datetime null",
                                                      "Panel varchar(100) null", "descr varchar(255) null"}),
                                          {QStringLiteral("Bno")}),
                           panelAdjustmentsMoney()));
    // money-table-end

    // Header of a receipt split over several registrations.
    registry.add(TableDef::make(QStringLiteral("ZQ_Patient_Payment"),
                                columnList({"pcode char(8) not null", "code char(10) not null", "bdate datetime null",
                                            "amt float null"}),
                                {QStringLiteral("code")}));

    // Receipts moved from one registration to another.
    registry.add(TableDef::make(
        QStringLiteral("TransferLog"),
        columnList({"Patno $patno null", "orgno char(10) null", "rectno char(10) null", "Bdate datetime null",
                    "amt float null", "Remarks varchar(250) null", "Typ char(2) null", "LastMod datetime null",
                    "UserName varchar(10) null"})));

    // The daily OPD tokens of each consultant.
    registry.add(TableDef::make(QStringLiteral("zq_pat_counter"),
                                columnList({"patno $patno null", "bdate datetime null", "conscode char(8) null",
                                            "countertype varchar(20) null", "counterno int null"})));

    // Closed days: no entry dated on or before the newest close point may change.
    registry.add(TableDef::make(QStringLiteral("DayCloseTab"),
                                columnList({"Cdate datetime null", "LastMod datetime null", "UserName char(10) null"})));
}

}  // namespace

// The one function here that other files call to register tables; the three helpers are private.
// It must run before registerIndexes, which expects the tables to be there. A new billing table
// belongs in the helper of its area, and goes through withMoney only if it has a declaration.
void registerBillingTables(SchemaRegistry& registry)
{
    // Brings in three of the five money tables, BILLS, BILLTR and CONSDETL, and builds their
    // declarations if no earlier call has done so.
    registerRegistrations(registry);
    // Neither history table goes through withMoney, so their definitions are given no declaration
    // here, although their columns hold amounts.
    registerBillHistory(registry);
    // Brings in PAYMENT and PAYADJUST, which with the three above make up the five names of
    // moneyTables. No definition in the three helpers refers to another table, so their order
    // among themselves carries no dependency.
    registerPayments(registry);
}

}  // namespace vitalora
