/*
 * Builds the fixed list of settings a new database starts with and hands it to the settings store
 * for seeding. Short tables of literals pass through add and addNumbered, which turn each entry
 * into one back-quoted text record and append it to a single list. That list is built on the first
 * call of mainSettingsCatalogue and shared by later callers. defineSettings passes it to
 * seedSettings, which splits the records again by field number, so the field order written here
 * and the numbers read there must agree. Seeding only adds missing rows, so a default edited here
 * does not reach a database that already has the code.
 */
#include "data/settings_catalogue.h"

#include "data/settings_store.h"

namespace vitalora {

namespace {

// One table entry, filled by position from a braced list. The first three members have the same
// type, so swapping two of them in an entry still compiles and puts the text in the wrong column.
struct Setting {
    // Seeding compares codes trimmed and in upper case, so two entries that differ only in case
    // count as one and the first is inserted. The spelling still matters: except on Oracle,
    // setTuning looks for the row with the code as it was passed. The name also carries meaning,
    // as isPasswordSetting goes by it: sypwdtarget counts as a password because it begins with
    // "sypwd", and so setTuning does not cut its value to 100 characters.
    const char* code;
    const char* description;
    // Text even for numbers, such as "72" for a page length. A single blank is a real default and
    // not a missing one; for syhead1, refreshPageSettings trims it, which leaves an empty heading
    // line.
    const char* value;
    char type;   // 'C' or 'N'
    // Need not be unique, as many entries share 0. It ends up in the pos column; listTunings
    // orders by description and does not use it.
    int position;
};

// Settings whose codes, descriptions and defaults run through a numbered family of lines.
struct NumberedSettings {
    const char* code;          // with %1 for the number
    const char* description;   // with %1 for the number
    // Repeated unchanged for each number: addNumbered does not substitute %1 here.
    const char* value;
    char type;
    // This and the two members after it are all plain integers given by position. In {"sybillh%1",
    // "Bill Header%1", " ", 'C', 0, 1, 10} the 0 is the position and 1 to 10 are the numbers.
    int position;
    // Both ends are included, and a first greater than last yields no records.
    int first;
    int last;
};

// Makes one catalogue record in the order tuningField counts from 1: code, description, value,
// type, position. For example, sychkalhalf becomes "sychkalhalf`Allow half time`N`C`9".
QString record(const QString& code, const QString& description, const QString& value, char type, int position)
{
    // Nothing is escaped, so no text may contain a back-quote: one inside a description would push
    // the value, type and position one field along. An empty value still keeps its place, as two
    // back-quotes in a row.
    return QStringList{code, description, value, QString(QLatin1Char(type)), QString::number(position)}.join(u'`');
}

// Appends the entries in the order written. The texts are copied into the list, so the table
// itself need not outlive the call.
void add(QStringList& out, std::initializer_list<Setting> settings)
{
    // The literals are read as Latin-1, one character per byte, so they should stay within that
    // set. A rupee sign saved as UTF-8 is three bytes and would become three wrong characters,
    // whereas "Rs." comes through unchanged.
    for (const Setting& s : settings)
        out.append(record(QString::fromLatin1(s.code), QString::fromLatin1(s.description), QString::fromLatin1(s.value),
                          s.type, s.position));
}

// Expands one pattern into a record per number. With sybillf%1 and the range 1 to 5 it appends
// sybillf1 with "Bill Footer1" up to sybillf5 with "Bill Footer5", all with the same value, type
// and position.
void addNumbered(QStringList& out, const NumberedSettings& s)
{
    // The number goes in without leading zeros, so code that reads a family back must build the
    // same form, as refreshPageSettings does for syhead1 to syhead4. Both patterns need their %1:
    // without it in the code, each pass would produce the same code and only the first would be
    // seeded.
    for (int n = s.first; n <= s.last; ++n)
        out.append(record(QString::fromLatin1(s.code).arg(n), QString::fromLatin1(s.description).arg(n),
                          QString::fromLatin1(s.value), s.type, s.position));
}

// Lists the records in the order seeding tries them. A failure that ends the seeding leaves the
// later records untried until the next run. Renaming a code here adds a row under the new name at
// the next seeding and leaves the old row, with the site's value, where it was.
QStringList buildCatalogue()
{
    QStringList out;

    // Start-up, lab link, deletions.
    add(out, {{"SYLINKLAB", "Link with Lab Master Required", "N", 'C', 0},
              {"SYCHKVERSION", "Check Version Of Exe Before Starting", "N", 'C', 0},
              {"SYOPDELRECT", "Allow Deletion in Software", "N", 'C', 0},
              {"SYUSRCANRCT", "Allow User To Cancel Receipt", "N", 'C', 0}});

    // Report headings.
    add(out, {{"syhead1", "Hospital Name", " ", 'C', 0},
              {"syhead2", "Address Line1", ".", 'C', 0},
              {"syhead3", "Address Line2", " ", 'C', 0},
              {"syhead4", "Address Line3", " ", 'C', 0}});

    // Admission form and registration.
    add(out, {{"syswinprint", "Print Style of Bills ", "1", 'C', 0},
              {"syadmform", "Admission form type", "2", 'C', 0},
              {"systime", "Show Time  ", "1", 'C', 0},
              {"sysoperator", "Show Operator Code ", "1", 'C', 0},
              {"sysrundate", "Show Run Date", "1", 'C', 0},
              {"gaurdaas", "Show Guardian Name as ", "Guardian Name", 'C', 0},
              {"defreligion", "HINDU", "HINDU", 'C', 0},
              {"defnation", "INDIAN", "INDIAN", 'C', 0},
              {"syipreqphoto", "Photo Required in IPD Registration", "N", 'C', 0},
              {"SYIPSHNEWNO", "Show New IPD NO in registration", "Y", 'C', 0},
              {"syipchnewno", "Allow Change New IPD no", "N", 'C', 0},
              {"syipchnAdm", "Allow Change Admission/Discharge Time", "Y", 'C', 0},
              {"syodefserv1", "Default Service with Admisson 1", " ", 'C', 0},
              {"syodefserv2", "Default Service with Admisson 2", " ", 'C', 0},
              {"sycompcase", "Make Case type Mandatory", "N", 'C', 0}});

    // Billing rules.
    add(out, {{"syrndoff", "Require Round Off", "N", 'C', 0},
              {"sydayclose", "Day Close(Y/N)", "N", 'C', 0},
              {"SYCHIRATE", "Allow user to Modify rate in IPD", "Y", 'C', 0},
              {"SYCHZRATE", "Allow user to Modify Zero rate in IPD", "Y", 'C', 0},
              {"SYIPNEWDET", "Allow New IPD No. through IPD details", "N", 'C', 0},
              {"syipaskcon", "Ask Consultant in Serv", "Y", 'C', 0},
              {"syipallwprv", "Allow edting of previous Entry in IPD", "N", 'C', 0},
              {"syipchnserv", "Change service desc", "N", 'C', 0},
              {"SYEDTREFNO", "Allow editing refno by user", "Y", 'C', 0},
              {"SYCHCONS", "Select Consultant Speciality Wise", "N", 'C', 0},
              {"syipchnrmrt", "Allow user to change Room Rates", "Y", 'C', 0},
              {"SYONLYVAC", "Require only vacant Rooms", "N", 'C', 0},
              {"syrmctsel", "Room selection category wise", "N", 'C', 0},
              {"sychkalhalf", "Allow half time", "N", 'C', 9},
              {"syipconsusr", "Allow concession by user in IPD", "N", 'C', 4},
              {"syipcauth", "Ask for Concession Authority", "N", 'C', 19},
              {"syipchndis", "Allow Change by User after discharge", "N", 'C', 0},
              {"syipshowdis", "Show DIscharge PAtient in IPD Details", "Y", 'C', 0}});

    // IPD bill printing.
    add(out, {{"sybilltyp", "Bill type", "5", 'C', 0},
              {"sybillhdtyp", "Bill Head type", "5", 'C', 0},
              {"sybilllft", "Bill Left", "1", 'C', 0},
              {"sybilltop", "Bill Top", "1", 'C', 0},
              {"sybillpgln", "Bill Page LEngth", "72", 'C', 0},
              {"sybillord", "Items in Bill (D)ate,(S)ervices", "S", 'C', 0},
              {"sybilldewd", "Bill Description Width", "40", 'C', 0},
              {"sybillamwd", "Bill Amount Width", "12", 'C', 0},
              {"sybillftmr", "Bill Footer Margin", "12", 'C', 0},
              {"syprinhead", "Printeader in Bill", "Y", 'C', 0},
              {"syipprnroom", "Print Rooms in Bills type(1 -below/2-up)", "1", 'C', 0},
              {"syshowuser", "SHOW User Name in Bill", "Y", 'C', 0},
              {"syipshwrdat", "Show Run Date in IPD Bill", "Y", 'C', 0},
              {"syipshrcno", "Show Receipt no in IPD Bill", "Y", 'C', 0}});
    // Ten lines here against five for the footer. In a list sorted by description as plain text,
    // "Bill Header10" comes before "Bill Header2".
    addNumbered(out, {"sybillh%1", "Bill Header%1", " ", 'C', 0, 1, 10});
    addNumbered(out, {"sybillf%1", "Bill Footer%1", " ", 'C', 0, 1, 5});
    add(out, {{"syshsexas", "Show Patient Sex as", "Sex", 'C', 0},
              {"syRoomdays", "Show Room Days With Room Rent", "N", 'C', 0},
              {"sylessroom", "Less Last Day from Room in Printing", "N", 'C', 0},
              {"syiporder", "Show Concession and then Credit Note", "Y", 'C', 0},
              {"syipswblrf", "Show negative Balance as Refund", "Y", 'C', 0},
              {"SYIPshwdsby", "show Discharge by in IPD Bill", "N", 'C', 0},
              {"syipbilauth", "Show Double Signatory in Authorised Sign.", "N", 'C', 0},
              {"syShowQty", "Show QTY in Seperate Column", "N", 'N', 0},
              {"sydpconsitw", "Show Dept Concession in Seperate Column", "N", 'N', 0},
              {"syShowRate", "Show Rate in Seperate Column", "N", 'N', 0},
              {"syShowDate", "Show Date in Seperate Column", "N", 'N', 0},
              {"sysignbttm", "Show Sign in Bottom Of Page", "N", 'C', 0}});

    // Receipts, credit notes and refunds on the text printer.
    add(out, {{"syswindows", "Print Receipt In Windows Format", "N", 'C', 0},
              {"sysdraft", "Print Receipt In Draft Format", "Y", 'C', 0}});
    addNumbered(out, {"syreceipth%1", "Receipt Header%1", " ", 'C', 0, 1, 5});
    addNumbered(out, {"syreceiptf%1", "Receipt Footer%1", " ", 'C', 0, 1, 5});
    add(out, {{"syrcptop", "Receipt Top Margin", "0", 'C', 0},
              {"syrcpleft", "Receipt Left Margin", "0", 'C', 0},
              {"syrcpplen", "Receipt page length", "36", 'C', 0},
              {"syrcpttyp", "Receipt type", "3", 'C', 0}});
    addNumbered(out, {"sycrnoteh%1", "Credit Note Header%1", " ", 'C', 0, 1, 5});
    addNumbered(out, {"sycrnotef%1", "Credit Note Footer%1", " ", 'C', 0, 1, 5});
    add(out, {{"sycrntop", "Credit Note top margin ", "1", 'C', 0},
              {"sycrnleft", "Credit Note left margin ", "1", 'C', 0},
              {"sycrnplen", "Credit Note page length ", "72", 'C', 0},
              {"sycrntyp", "Credit Note type", "1", 'C', 0}});
    addNumbered(out, {"syrefundh%1", "Refund Header%1", " ", 'C', 0, 1, 5});
    addNumbered(out, {"syrefundf%1", "Refund Footer%1", " ", 'C', 0, 1, 5});
    add(out, {{"syrfdtyp", "Refund Type", "1", 'C', 0},
              {"syrfdtop", "Refund Top Margin", "1", 'C', 0},
              {"syrfdleft", "Refund Left Margin", "1", 'C', 0},
              {"syrfdplen", "Refund page length", "72", 'C', 0}});

    // OPD bills and receipts.
    add(out, {{"syopbtyp", "OPD Bill Type", "D", 'N', 20},
              {"syopBLtop", "OPD Bill top", "0", 'N', 20},
              {"syopBLleft", "OPD Bill LEFT", "0", 'N', 20},
              {"syopBLlen", "OPD Bill page length", "36", 'N', 20}});
    // The type and position belong to the whole family, so these eight lines all carry 'N' and 20,
    // like the OPD bill entries before them. A line that needed its own default or position would
    // have to be a separate entry passed to add.
    addNumbered(out, {"syopblhd%1", "OPD Bill header line%1", " ", 'N', 20, 1, 8});
    addNumbered(out, {"syopblft%1", "OPD Bill Footer line%1", " ", 'N', 20, 1, 5});
    add(out, {{"SYOPQTY", "Req. Qty In OPD", "N", 'N', 21},
              {"syoprctyp", "OPD Receipt type", "3", 'N', 0},
              {"syoprcleft", "OPD Receipt LEFT", "0", 'N', 0},
              {"syoprctop", "OPD Receipt top", "0", 'N', 0},
              {"syoprcplen", "OPD Receipt page length", "36", 'N', 0},
              {"sydisheadrec", "Disable Header in rect. For Typ=3", "N", 'N', 0}});
    addNumbered(out, {"syorech%1", "OPD Receipt Header%1", " ", 'C', 0, 1, 8});
    add(out, {{"syoprcpas", "Show Receipt No as in OPD Receipt ", "Receipt No", 'C', 0},
              {"syoppidas", "Show Patient ID as in OPD Receipt", "Patient ID", 'C', 0},
              {"syoppatas", "Show Patno as in OPD Receipt", "Reg. No", 'C', 0},
              {"reqtimeOPD", "Req Time in OPD Receipt", "N", 'C', 0},
              {"syopshwcons", "Show conscession Details OPD", "N", 'C', 0},
              {"syopconsusr", "Allow concession by user in OPD", "N", 'C', 0},
              {"syopchnamt", "Allow changing OPD Service amount by user", " ", 'C', 0},
              {"syrqcashcred", "Req. Cash/Credit Options", "N", 'C', 0},
              {"SYZEROVALRCT", "Allow Zero Value Receipt", "Y", 'C', 0},
              {"syrndcons", "Round off OPD Concession", "N", 'C', 0},
              {"sysopdcount", "Generate Counter For Doctor Billing", "N", 'C', 0}});

    // OPD card.
    add(out, {{"syipshowdt", "Show Date in OPD Card", "N", 'C', 0},
              {"syopcdrecse", "Print Receipt seprately in OPD Card", "N", 'C', 0},
              {"syopcdrcdet", "Require Receipt Details in OPD Card", "Y", 'C', 0},
              {"syopcdprndt", "Show Print Date in OPD Card", "N", 'C', 0},
              {"syopdcrdtim", "Require Time in OPD Card", "Y", 'C', 0},
              {"syopcdrcfmt", "OPD Receipt from OPD Card format", "D", 'C', 0}});

    // The separate accounts database. Its login is the site's own: no default is built in.
    add(out, {{"sydsntarget", "DSN For Target Financial", "Bill", 'C', 0},
              {"syusrtarget", "UserName For Target Financial", "", 'C', 0},
              {"sypwdtarget", "Password For Target Financial", "", 'C', 0}});

    // Where the error-details window sends its error reports; blank: reports are only saved.
    add(out, {{"syerrrepurl", "Error Report Address", "", 'C', 0}});

    // Whether the query log writes each statement's values, patients' data among them: only when
    // asked for.
    add(out, {{"sylogvalues", "Write Values in Query Log", "N", 'C', 0}});

    // Page margins, logging and currency, shared with the common catalogue.
    add(out, {{"sytop", " Top margin", "0", 'N', 5},
              {"syleft", " Left Margin", "1", 'N', 6},
              {"syreprundat", "Require Run Date in Every Report", "N", 'C', 20},
              {"syenablelog", "Enable Logs", "Y", 'C', 20},
              {"sycurrcomm", "Comma Style in Lakhs", "Y", 'C', 10},
              {"sycurrsname", "Enter Currency Name to be used", "Rupees", 'C', 10},
              {"sycurrsymb", "Enter Currency symbol to be used", "Rs.", 'C', 10}});

    // Text printers: the code page of the bytes sent, the device path of each printer port, and
    // the print queue that takes raw text.
    add(out, {{"syprncodepg", "Code Page of Text Printer", "windows-1252", 'C', 20},
              {"syprnports", "Device Paths of Printer Ports", "lpt1=/dev/lp0;lpt2=/dev/lp1;lpt3=/dev/lp2", 'C', 20},
              {"syprnqueue", "Print Queue for Raw Text", "", 'C', 20}});
    return out;
}

}  // namespace

// Hands out a reference to the one shared list, which callers can read but not change.
const QStringList& mainSettingsCatalogue()
{
    // Built on the first call only; the language makes this initialisation safe when several
    // threads arrive at once. The list then lives until the program ends, so the returned
    // reference can be kept.
    static const QStringList catalogue = buildCatalogue();
    return catalogue;
}

// May be repeated on the same database, since codes already present are skipped. Outside a
// transaction a failure is shown and logged, and the call returns normally. If the connection is
// already inside one, an exception can come out instead: SaveRefused where a failed statement
// aborts the transaction, or the original error when the disk is full.
void defineSettings(Connection* connection)
{
    // Takes the string-list overload, which copies the records into a collection counted from 1
    // and calls the main one. A null connection is passed on as it is and replaced there by
    // dbConnection().
    seedSettings(mainSettingsCatalogue(), connection);
}

}  // namespace vitalora
