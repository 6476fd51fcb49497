/*
 * Prints the admission form of one IPD registration, either in a viewer window, from the user's
 * own template or as a fixed layout of text lines. System settings choose the way, and callers
 * reach it directly or by procedure name. Both text ways read the registration first, then the
 * "ACF" template, and refuse with a message if either is missing. The print target is opened after
 * all reading is done, so a refusal leaves no half-started document. The template gives both ways
 * their page settings, but its text makes up the whole form in one and the heading and foot in the
 * other.
 */
#include "ipd/print/ipd_admission_print.h"

#include "billing/bill_totals.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/main_procedures.h"
#include "data/queries.h"
#include "data/text_utils.h"
#include "data/ui_ports.h"
#include "ipd/print/ipd_bill_run.h"
#include "ipd/print/ipd_document_print.h"
#include "printing/expression_functions.h"
#include "printing/print_templates.h"
#include "printing/template_expansion.h"

namespace vitalora {

namespace {

const QString kNoTemplate =
    QStringLiteral("Please set the printing for Admission form from utils->setting->Admission Form");

// The registration's row for the template: the patient, the registration and its first bill line
// (none yet for a new admission), and the guardian heading of the patient's prefix.
Recordset registrationRow(const QString& patno)
{
    // Oracle gets spelled-out column lists for the three tables, other databases the table.* form.
    // Code and templates read fields of this row by name, so both branches have to cover the same
    // tables.
    const QString columns = isOracle() ? prefixedFieldList(QStringLiteral("BILLS")) + QStringLiteral(" , ") +
                                             prefixedFieldList(QStringLiteral("BILLTR")) + QStringLiteral(" , ") +
                                             prefixedFieldList(QStringLiteral("PATIENT"))
                                       : QStringLiteral("patient.*, bills.*, billtr.*");
    // Every join is a left join, so a registration without bill lines, patient or prefix heading
    // still gives a row, and an empty result means there is no such bill. Several bill lines give
    // several rows, of which the callers here use the current one.
    return openRecordset(SqlFragment(
        QStringLiteral("select ") + columns +
            QStringLiteral(", prefixgardianname.heading from bills "
                           "left join billtr on billtr.patno = bills.patno "
                           "left join patient on bills.pcode = patient.code "
                           "left join prefixgardianname on patient.fpre = prefixgardianname.code "
                           "where bills.patno = ?"),
        {patno}));
}

// The consultant's name, or the code itself when the master has no such row.
QString consultantName(const QString& code)
{
    return lookupByCode(code, QStringLiteral("CONSMAST"));
}

// True means refused: the message has been shown and the caller must return at once.
bool refuseMissing(const Recordset& registration, const QString& patno)
{
    if (!registration.eof())
        return false;
    msgBox(QStringLiteral("No records for ipdno ") + patno);
    return true;
}

// Both text ways open their target here, so the same template settings place the page whichever
// layout is printed. Call it after the last check that can refuse.
std::unique_ptr<printTarget> startForm(const PrintTemplate& tpl, bool preview)
{
    return startDocument(preview, wholeSetting(tpl.pgtop), wholeSetting(tpl.pglft), wholeSetting(tpl.pgln), true);
}

}  // namespace

// The settings are tested in a fixed order. With syswinprint "1" and syadmform "2" the window
// opens and the fixed form is not considered; with syswinprint empty and syadmform "2" the fixed
// form prints; any other syadmform value gives the template. The window route does not use
// preview.
void printAdmissionForm(const QString& patno, bool preview)
{
    if (getTuning(QStringLiteral("syswinprint")).trimmed() == u"1") {
        const QString form = QStringLiteral("crysadmissionform");
        // When the window is not available the user is told so and nothing prints. There is no
        // fall back to the text form.
        if (!forms().isBuilt(form)) {
            msgBox(QStringLiteral("Printing the admission form on the Windows admission form is not built yet: "
                                  "nothing was printed for ") +
                   patno.trimmed() + u'.');
            return;
        }
        forms().open(form, {{QStringLiteral("ipdno"), patno}}, false);
        return;
    }
    if (getTuning(QStringLiteral("syadmform")).trimmed() == u"2") {
        printFixedAdmissionForm(patno, preview);
        return;
    }
    const Recordset registration = registrationRow(patno);
    if (refuseMissing(registration, patno))
        return;
    const std::optional<PrintTemplate> tpl = loadPrintTemplate(QStringLiteral("ACF"));
    if (!tpl) {
        msgBox(kNoTemplate);
        return;
    }
    // Takes the bill lines whose icode equals power, earliest fromdate first, so the current row
    // is the first room. With no such line the room code and name are empty and the form still
    // prints.
    const Recordset room = openRecordset(SqlFragment(
        QStringLiteral("select icode, descr from billtr where patno = ? and icode = power order by fromdate"), {patno}));
    const QString roomCode = room.eof() ? QString() : fieldText(room, "icode");
    // These names are offered to the template's expressions in addition to the fields of the
    // registration row. Renaming one breaks templates that mention it.
    DYNFUNC library;
    library.addvarcoll(QStringLiteral("FIRSTROOMCODE"), roomCode);
    library.addvarcoll(QStringLiteral("FIRSTROOMNAME"), room.eof() ? QString() : fieldText(room, "descr"));
    // The consultant comes from bills.consinch and the referrer from bills.cons. The fixed form
    // maps them the same way, and swapping them would exchange the two doctors on paper.
    library.addvarcoll(QStringLiteral("CONSINCH"),
                       consultantName(lookupField(QStringLiteral("patno"), patno, QStringLiteral("bills"), QStringLiteral("consinch"))));
    library.addvarcoll(QStringLiteral("REFBY"),
                       consultantName(lookupField(QStringLiteral("patno"), patno, QStringLiteral("bills"), QStringLiteral("cons"))));
    // Two steps: the room code gives its rtype in ROOMMAST, and that code gives the type's name in
    // RTYPE.
    library.addvarcoll(QStringLiteral("RTYPE"),
                       lookupByCode(lookupField(QStringLiteral("code"), roomCode, QStringLiteral("ROOMMAST"), QStringLiteral("rtype")),
                                    QStringLiteral("RTYPE")));
    std::unique_ptr<printTarget> t = startForm(*tpl, preview);
    // The whole form is the template's head text here. Its foot text, descfoot, is printed by the
    // fixed form and not by this one.
    printTemplateLines(*t, tpl->deschead, &registration, library);
    t->endrepo();
}

void printFixedAdmissionForm(const QString& patno, bool preview)
{
    // The label is settled in stages, each overriding the one before: this default, the gaurdaas
    // setting, the heading of the patient's prefix, and last the prefix itself. With gaurdaas
    // "Attendant", heading "Guardian" and prefix "W/O", the form prints "Husband Name". A blank
    // setting or heading leaves the label as it was.
    QString guardianLabel = QStringLiteral("Guardian Name");
    const QString asSetting = getTuning(QStringLiteral("gaurdaas"));
    if (!asSetting.trimmed().isEmpty())
        guardianLabel = asSetting;
    const Recordset registration = registrationRow(patno);
    if (refuseMissing(registration, patno))
        return;
    const QString heading = fieldText(registration, "heading");
    if (!heading.trimmed().isEmpty())
        guardianLabel = heading;
    // Needed although the body is fixed, because the page settings, heading and foot come from it.
    const std::optional<PrintTemplate> tpl = loadPrintTemplate(QStringLiteral("ACF"));
    if (!tpl) {
        msgBox(kNoTemplate);
        return;
    }
    // Everything is read before the first line goes out.
    const Recordset bill = openRecordset(SqlFragment(
        QStringLiteral("select patno, pcode, cons, consinch, panel, surgeon, mlcno, admission, source, casetype, username "
                       "from bills where patno = ?"),
        {patno}));
    // Looked up by the pcode of the bill. The bill row itself is known to exist, as the check
    // above found the same patno.
    const Recordset patient = openRecordset(SqlFragment(
        QStringLiteral("select name, age, sex, occ, mstatus, gname, religion, nation, addr1, addr2, phone1, phone2, city, fpre "
                       "from patient where code = ?"),
        {bill.value(QStringLiteral("pcode"))}));
    // A bill whose patient is missing still prints, with these fields empty, so read patient
    // fields through this helper.
    const auto pat = [&patient](const char* name) { return patient.eof() ? QString() : fieldText(patient, name); };
    const QString consultant = consultantName(fieldText(bill, "consinch"));
    const QString referrer = consultantName(fieldText(bill, "cons"));
    const QString surgeon = consultantName(fieldText(bill, "surgeon"));
    // A patient without a panel, or with one whose name is blank, is shown as GENERAL.
    QString panel = lookupByCode(fieldText(bill, "panel"), QStringLiteral("PANEL"));
    if (panel.trimmed().isEmpty())
        panel = QStringLiteral("GENERAL");
    // The room code leads to both the room's name and its type. The type needs one more lookup,
    // since ROOMMAST holds just its code.
    const QString roomCode = getAdmissionRoom(fieldText(bill, "patno"));
    const QString roomType = lookupField(QStringLiteral("code"), roomCode, QStringLiteral("ROOMMAST"), QStringLiteral("rtype"));
    const QString roomTypeName = lookupField(QStringLiteral("code"), roomType, QStringLiteral("RTYPE"), QStringLiteral("name"));
    const QString roomName = lookupField(QStringLiteral("code"), roomCode, QStringLiteral("ROOMMAST"), QStringLiteral("name"));
    QString mlc = fieldText(bill, "mlcno");
    if (mlc.trimmed().isEmpty())
        mlc = QStringLiteral("Nill");
    const QDateTime admitted = toDateValue(bill.value(QStringLiteral("admission")));
    // Trimmed and upper-cased first, so " w/o " counts as "W/O". Other prefixes keep the label
    // chosen so far.
    const QString prefix = pat("fpre").trimmed().toUpper();
    if (prefix == u"W/O")
        guardianLabel = QStringLiteral("Husband Name");
    else if (prefix == u"S/O" || prefix == u"D/O")
        guardianLabel = QStringLiteral("Father Name");
    const QDateTime runDate = serverDate();

    const QString on = app().printerCodes.prnBoldOn;
    const QString off = app().printerCodes.prnBoldOff;
    const auto L = [](const QString& t, int n) { return padLeft(t, n); };
    const auto R = [](const char* c, int n) { return repeatText(QString::fromLatin1(c), n); };
    // The rule, the blank line and the centred texts share a width of 75 characters; change them
    // together.
    const QString rule = R("_", 75);
    const QString blank = spaces(75);

    // Left empty: the heading and foot of the fixed form can use the registration's fields, but
    // not names such as FIRSTROOMCODE that the template way adds.
    DYNFUNC library;
    std::unique_ptr<printTarget> t = startForm(*tpl, preview);
    // Lines are numbered from 1. Each is expanded before it is centred, so the padding fits the
    // final text and not the placeholder, and the bold codes go outside the padding so that they
    // do not use up any of the 75 characters.
    const auto printCentred = [&](const QString& text) {
        const int lines = lineCount(text);
        for (int n = 1; n <= lines; ++n)
            t->printline(on + padCentre(expandTemplate(nthLine(text, n), &registration, library), 75) + off);
    };
    printCentred(tpl->deschead);
    t->printline(on + padCentre(QStringLiteral("ADMISSION FORM"), 75) + off);
    t->printline(blank);
    t->printline(rule);
    t->printline(on + L(QStringLiteral("Panel "), 15) + off + u':' + L(panel, 30) + off + on + L(QStringLiteral("IPD No."), 15) + off +
                 u':' + fieldText(bill, "patno") + off);
    t->printline(rule);
    // Stays empty unless systime is "1", in which case the admission line ends after the date.
    QString timePiece;
    if (getTuning(QStringLiteral("systime")) == u"1")
        timePiece = L(QStringLiteral("     TIME     :"), 15) + L(billDate(admitted, QStringLiteral("H:mm")), 10);
    t->printline(L(QStringLiteral("ADMISSION DATE:"), 15) + L(billDate(admitted, QStringLiteral("dd/MM/yyyy")), 30) + timePiece);
    t->printline(L(QStringLiteral("PATIENT NAME  :"), 15) + on + L(pat("name"), 35) + off + L(QStringLiteral("AGE :"), 5) +
                 L(nullToText(toNumber(patient.eof() ? QVariant() : patient.value(QStringLiteral("age")))), 3) +
                 L(QStringLiteral("Yrs"), 5) + L(QStringLiteral("SEX :"), 5) + L(pat("sex"), 6));
    t->printline(blank);
    t->printline(L(QStringLiteral("OCCUPATION    :"), 15) + L(pat("occ"), 30) + L(QStringLiteral("MARITAL STATUS:"), 15) +
                 L(pat("mstatus"), 10));
    t->printline(blank);
    // guardianLabel must be final by this line. The colon is added before padding, so it follows
    // the label directly: "Father Name:" takes 12 of the 15 places.
    t->printline(L(guardianLabel + u':', 15) + L(pat("gname"), 50) + L(QStringLiteral("MLC NO:"), 8) + L(mlc, 10));
    t->printline(blank);
    t->printline(L(QStringLiteral("RELIGION"), 15) + u':' + L(pat("religion"), 30) + L(QStringLiteral("NATIONALITY   :"), 15) +
                 L(pat("nation"), 15));
    t->printline(blank);
    t->printline(L(QStringLiteral("ADDRESS"), 14) + u':' + L(pat("addr1"), 32) + L(QStringLiteral("   TEL (RES):"), 15) +
                 L(pat("phone1"), 15));
    t->printline(spaces(15) + L(pat("addr2"), 32) + L(QStringLiteral("   TEL (OFF):"), 15) + L(pat("phone2"), 15));
    t->printline(spaces(15) + L(pat("city"), 20));
    t->printline(rule);
    t->printline(L(QStringLiteral("CONSULTANT"), 15) + u':' + L(consultant, 30) + L(QStringLiteral("PATIENT SOURCE:"), 18) +
                 L(fieldText(bill, "source").toUpper(), 10));
    t->printline(L(QStringLiteral("(G.OPD)"), 15) + spaces(30) + L(QStringLiteral("REFERRED BY"), 18) + u':' + L(referrer, 50));
    t->printline(L(QStringLiteral("SURGEON"), 15) + u':' + L(surgeon, 30) + L(QStringLiteral("UNIT"), 18) + u':' +
                 L(fieldText(bill, "casetype"), 15));
    t->printline(blank);
    // The booking slip number has no value here and leaves 30 spaces to write in. CATEGORY and
    // BILLING CATG. both show the room type's name, with different widths.
    t->printline(L(QStringLiteral("BOOKING SLIP NO"), 15) + u':' + spaces(30) + L(QStringLiteral("CATEGORY"), 18) + u':' +
                 L(roomTypeName, 10));
    t->printline(blank);
    t->printline(L(QStringLiteral("BILLING CATG."), 15) + u':' + L(roomTypeName, 30) + L(QStringLiteral("ROOM NO. "), 18) + u':' +
                 L(roomName, 10));
    t->printline(blank);
    if (getTuning(QStringLiteral("sysoperator")) == u"1")
        t->printline(L(QStringLiteral("OPERATOR CODE"), 15) + u':' + L(fieldText(bill, "username"), 30));
    t->printline(QStringLiteral("@#"));
    t->printline(spaces(35) + L(QStringLiteral("SIGNATURE OF ADMITTING STAFF"), 30));

    // Pieces of a three-column box. After a 20-character label, open puts its bars at columns 23
    // (20 + 3) and 56 (23 + 30 + 3); closing does the same with underscores, ending the two
    // right-hand cells, and cross draws a line through all three columns. Change a width in one
    // and the others must follow, or the bars no longer meet.
    const QString open = QStringLiteral("  |") + spaces(30) + QStringLiteral("  |") + spaces(20);
    const QString closing = QStringLiteral("  |") + R("_", 30) + QStringLiteral("__|") + R("_", 20);
    const QString cross = R("_", 20) + QStringLiteral("__|") + R("_", 30) + QStringLiteral("__|") + R("_", 20);
    const auto cell = [&L](const char* label) { return L(QString::fromLatin1(label), 20); };
    // From here until the switch is turned off, the lines are fixed wording, blanks and the run
    // date. Keep patient and registration fields out of this stretch, as their content could then
    // be taken for expressions.
    t->setdynamic(true);
    for (const QString& line :
         {rule, cell("PROVISIONAL/") + QStringLiteral("  |") + spaces(30) + QStringLiteral("  |") + L(QStringLiteral("INTERNATIONAL CODE"), 20),
          cell("ADMISSION/DIAGNOSIS") + open, cross, cell("FINAL DIAGNOSIS") + open, cell("WRITE PRINCIPAL") + open,
          cell("DIAGNOSIS FIRST") + closing, spaces(20) + open, cross, cell("SECONDARY DIAGNOSIS") + open, cell("&") + open,
          cell("COMPLICATIONS") + closing, spaces(20) + open, cross, cell("OPERATIVE PROCEDURES") + open, cell("WITH DATE") + open,
          cross, spaces(130),
          L(QStringLiteral("DATE OF DISCHARGE.............      TIME...........      TOTAL DAYS OF STAY..........."), 75),
          spaces(130), rule,
          padCentre(QStringLiteral("RESULT"), 12) + u'|' + padCentre(QStringLiteral("RECOVERED"), 12) + u'|' +
              padCentre(QStringLiteral("IMPROVED"), 12) + u'|' + padCentre(QStringLiteral("L.A.M.A"), 12) + u'|' +
              padCentre(QStringLiteral("EXPIRED"), 12) + u'|' + padCentre(QStringLiteral("REFERRED"), 12),
          rule, QStringLiteral("@#"), QStringLiteral("@#"),
          L(QStringLiteral("SIGNATURE OF RESIDENT DOCTOR........"), 35) + spaces(10) +
              L(QStringLiteral("SIGNATURE OF SENIOR DOCTOR...................."), 30)})
        t->printline(line);
    // The date was read with the other data before printing began, so no query runs in the middle
    // of the document.
    if (getTuning(QStringLiteral("sysrundate")) == u"1")
        t->printline(spaces(25) + L(QStringLiteral("Run Date:"), 10) + L(billDate(runDate, QStringLiteral("dd/MMM/yyyy HH:mm")), 30));
    // The foot text is expanded here once: expanding it again would run its data as expressions.
    t->setdynamic(false);
    printCentred(tpl->descfoot);
    t->endrepo();
}

// Must run before anyone calls these procedures by name, as the admission document chooser does.
void registerAdmissionFormPrinting()
{
    // QVariantList::value gives an invalid variant for an absent argument, so a call without the
    // second one prints without preview. The text "False" also converts to false, which is how the
    // chooser sends it.
    mainProcedures().add(QStringLiteral("printAdmissionForm"), [](const QVariantList& a) {
        printAdmissionForm(nullToText(a.value(0)), a.value(1).toBool());
    });
    // Takes the same arguments but goes straight to the fixed layout, past the settings that
    // printAdmissionForm consults.
    mainProcedures().add(QStringLiteral("printFixedAdmissionForm"), [](const QVariantList& a) {
        printFixedAdmissionForm(nullToText(a.value(0)), a.value(1).toBool());
    });
}

}  // namespace vitalora
