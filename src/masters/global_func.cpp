/*
 * Registers, under fixed names, the checks and hooks that master definitions refer to by name.
 * Three tables describe the lookups on entry fields, the lookups on grid cells and the uniqueness
 * checks, and one function per table turns a row into a callable; checks that fit no table are
 * written out singly. Each callable finds what it works on through its call arguments: field
 * checks mostly take the control passed as argument 1, while grid checks go to the form's current
 * editor and grid. Nothing is kept here between calls, and registerGlobalFunc has to run before a
 * name can be called.
 */
#include "masters/global_func.h"

#include "data/conversions.h"
#include "data/main_procedures.h"
#include "data/queries.h"
#include "data/text_utils.h"
#include "data/ui_ports.h"
#include "masters/check_helpers.h"
#include "masters/code_rules.h"
#include "masters/entry_dialogs.h"
#include "masters/entry_form.h"
#include "masters/master_builders.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/function_libraries.h"
#include "ui/zev_num.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTableWidget>
#include <QTextEdit>

namespace vitalora {

namespace {

const char* const kSearchCaption = "Search form";
const char* const kChooseDept = "Choose Department...";

// Each row becomes one member of globalFunc(). It starts with the member's name, whether the
// member answers true, and the guard tested before anything is looked up. The backtick parts the
// column names in a list.
const Lookup kFieldLookups[] = {
    {"chkgsmastspl", true, LookupGuard::NotBlank, "code", "SPLMAST", "select code,name from SPLMAST", "code", "code`name", "", kSearchCaption},
    {"chklabdepartment", true, LookupGuard::None, "code", "dmast", "select code,name from dmast", "code", "code`name", "", kSearchCaption},
    {"chkRtypeRoomMast", false, LookupGuard::Enabled, "CODE", "RTYPE", "select * from RTYPE", "CODE", "CODE`NAME", "", kSearchCaption},
    {"chkGrpROOMMast", true, LookupGuard::Enabled, "CODE", "DMAST", "select * from DMAST where type='4' ", "CODE", "CODE`NAME", "", kChooseDept},
    {"chkGrpCONSMAST", true, LookupGuard::Enabled, "CODE", "DMAST", "select * from DMAST where type='3' ", "CODE", "CODE`NAME", "", kChooseDept},
    {"chkGrpGSMAST", true, LookupGuard::Enabled, "CODE", "DMAST", "select * from DMAST where type='1' ", "CODE", "CODE`NAME", "", kChooseDept},
    {"chkGrpMediMast", true, LookupGuard::Enabled, "CODE", "DMAST", "select * from DMAST where type='2' ", "CODE", "CODE`NAME", " type='2' ", kChooseDept},
    {"chkDcodeDept", true, LookupGuard::Enabled, "CODE", "DMAST", "select * from DMAST", "CODE", "CODE`NAME", "", kSearchCaption},
    {"chkTypeDept", false, LookupGuard::Enabled, "CODE", "DTYPE", "select * from DTYPE", "CODE", "CODE`NAME", "", kSearchCaption},
    {"chkPDCODE", true, LookupGuard::EnabledNotBlank, "CODE", "DMAST", "select * from DMAST", "CODE", "CODE`NAME", "", kSearchCaption},
    {"chkPrePatient", false, LookupGuard::EnabledBlank, "code", "prefixmas", "select * from prefixmas", "code", "code", "", kSearchCaption},
    {"chkSexPatient", false, LookupGuard::EnabledNotBlank, "CODE", "SXMAS", "select * from SXMAS", "CODE", "CODE`NAME", "", kSearchCaption},
    {"CHKPATNOPAYMENT", false, LookupGuard::Enabled, "PATNO", "BILLS", "select PATNO,date from BILLS", "PATNO", "PATNO", "", kSearchCaption},
    {"chkPayMOdePAYMENT", false, LookupGuard::Enabled, "CODE", "PAYTYPE", "select * from PAYTYPE", "CODE", "CODE", "", kSearchCaption},
    {"chkfchcoderecpmas", true, LookupGuard::Enabled, "CODE", "SERVICE", "select * from SERVICE", "NAME", "CODE`NAME", "", kSearchCaption},
    {"chkrechcoderecpmas", true, LookupGuard::Enabled, "CODE", "SERVICE", "select * from SERVICE", "NAME", "CODE`NAME", "", kSearchCaption},
    {"chkrefcoderecpmas", true, LookupGuard::Enabled, "CODE", "SERVICE", "select * from SERVICE", "NAME", "CODE`NAME", "", kSearchCaption},
    {"chksubtyeOPDtype", true, LookupGuard::Enabled, "CODE", "OPDTYPE", "select * from OPDTYPE", "NAME", "CODE`NAME", "", kSearchCaption},
    {"chksplconsmast", true, LookupGuard::EnabledNotBlank, "CODE", "splmast", "select * from splmast", "NAME", "CODE`NAME", "", kSearchCaption},
    {"chkvalidmedicinetype", true, LookupGuard::EnabledNotBlank, "CODE", "meditype", "select * from meditype", "NAME", "CODE`NAME", "", kSearchCaption},
    {"chkCodeRoomMAst", true, LookupGuard::None, "code", "roommast", "Select code,name from roommast", "Name", "Code`Name", "", kSearchCaption},
    {"chkCodeRoomCatMAst", true, LookupGuard::None, "code", "rtype", "Select code,name from rtype", "Name", "Code`Name", "", kSearchCaption},
};

// The grid lookups; nameColumn: -1 none, 1 column 1, 0 the column right of the current one.
struct GridLookup {
    Lookup lookup;
    int nameColumn;
    // The field whose value goes into the name column; left empty in the rows that have nameColumn
    // -1.
    const char* nameField;
};

// chkRtypeGrid and chkRtypeGridvalidate run the same lookup and differ only in what they answer,
// so a change to the query of one belongs in the other too.
const GridLookup kGridLookups[] = {
    {{"chkRtypeGrid", false, LookupGuard::EnabledNotBlank, "CODE", "RTYPE", "select * from RTYPE", "CODE", "CODE`NAME", "", kSearchCaption}, -1, ""},
    {{"chkRtypeGridvalidate", true, LookupGuard::EnabledNotBlank, "CODE", "RTYPE", "select * from RTYPE", "CODE", "CODE`NAME", "", kSearchCaption}, -1, ""},
    {{"chkServiceGrid", true, LookupGuard::EnabledNotBlank, "CODE", "SERVICE", "select * from SERVICE", "CODE", "CODE`NAME", "", kSearchCaption}, -1, ""},
    {{"chkServiceGridvalidate", true, LookupGuard::EnabledNotBlank, "CODE", "SERVICE", "select * from SERVICE", "CODE", "CODE`NAME", "", kSearchCaption}, -1, ""},
    {{"ChkDeptGridvalidate", true, LookupGuard::EnabledNotBlank, "CODE", "Dmast", "select Code,Name from Dmast", "Name", "CODE`NAME", "", kSearchCaption}, 1, "Name"},
    {{"chkunitconsultant", true, LookupGuard::Enabled, "CODE", "consmast", "select * from CONSMAST where constyp='I' ", "CODE", "CODE`NAME", "constyp='I'", kSearchCaption}, 0, "name"},
    {{"chkProValidate", true, LookupGuard::EnabledNotBlank, "CODE", "consmast", "select * from consmast", "CODE", "CODE`NAME", "", kSearchCaption}, -1, ""},
};

// One uniqueness check of a new record's code.
struct Unique {
    const char* member;
    // True: the member answers true or false and leaves the focus alone. False: it answers an
    // empty QVariant and reports a refusal by putting the focus back on the control.
    bool answersBool;
    const char* table;
    const char* column;
    const char* suffix;
};

// The table searched need not be the one the form saves to: three of the members look for the code
// in Service, so a new code there must be free among the services.
const Unique kUniques[] = {
    {"chkCODERTYPE", false, "RTYPE", "CODE", " already exists "},
    {"chkCodeCONSMAST", true, "Service", "CODE", "already exists "},
    {"remchkCodeMediMast", false, "Service", "CODE", "already exists "},
    {"chkCodePanel", false, "PANEL", "CODE", " already exists "},
    {"chkCodePatient", true, "PATIENT", "CODE", "already exists "},
    {"chkCodeDisease", false, "DISEASE", "CODE", "already exists "},
    {"chkRECTNOPAYMENT", false, "PAYMENT", "RECTNO", " already exists "},
    {"chkCodeDept", true, "DMAST", "CODE", "already exists "},
    {"chkCodeMediMast", true, "Service", "CODE", "already exists "},
};

// ---- lookups on entry fields -------------------------------------------------------------------

void addFieldLookup(const Lookup& l)
{
    // The row is captured by value, so the callable does not depend on the reference it was built
    // from. The answer says nothing about the outcome of the lookup: it is the same when the guard
    // fails and the control is left untouched.
    globalFunc().add(latin(l.member), [l](NamedCallArgs& args) -> QVariant {
        QObject* control = argObject(args, 1);
        const QString typed = controlText(control);
        if (guardHolds(l.guard, control, typed)) {
            CodeLookup lookup = codeLookup(l, typed);
            // Whatever validateCode returns replaces the typed text, so the payment test below
            // must read the control again and not use typed.
            setControlText(control, validateCode(lookup));
            if (latin(l.member) == u"chkPayMOdePAYMENT" && controlText(control) == u"C") {
                dbformgrid* form = entryForm(args);
                // Payment mode C locks these three boxes. They are addressed by their index in the
                // form's control arrays, so reordering the payment fields changes which boxes are
                // locked. The casts give the list a single element type, and an absent box is
                // skipped.
                for (QWidget* w : {static_cast<QWidget*>(form->Text0(4)), static_cast<QWidget*>(form->Text0(5)),
                                   static_cast<QWidget*>(form->kvDate0(2))})
                    if (w)
                        w->setEnabled(false);
            }
        }
        return l.answersTrue ? QVariant(true) : QVariant();
    });
}

// ---- grid column checks ------------------------------------------------------------------------

void setCurrentCell(QTableWidget* grid, int column, const QString& value)
{
    // The table takes ownership of the new item and deletes the one it replaces, so flags or
    // formatting set on the old item are lost and no pointer to it may be kept.
    grid->setItem(grid->currentRow(), column, new QTableWidgetItem(value));
}

void addGridLookup(const GridLookup& g)
{
    // Works on the form's text editor and the grid's current cell, not on a control passed as an
    // argument. Without an editor, or when the guard fails, nothing is changed and only the fixed
    // answer is returned.
    globalFunc().add(latin(g.lookup.member), [g](NamedCallArgs& args) -> QVariant {
        dbformgrid* form = entryForm(args);
        QLineEdit* editor = form->txtedit;
        if (editor && guardHolds(g.lookup.guard, editor, editor->text())) {
            QTableWidget* grid = form->MSHFlexGrid1;
            CodeLookup lookup = codeLookup(g.lookup, editor->text());
            if (g.nameColumn >= 0) {
                lookup.fetchFields = true;
                // The collection goes in holding one entry, the name of the wanted field, and is
                // shared, so values that validateCode appends to it can be read here afterwards.
                lookup.fields = std::make_shared<Collection<QVariant>>();
                lookup.fields->add(latin(g.nameField));
            }
            const QString answer = validateCode(lookup);
            // The editor and the cell must both get the answer: the cell is what the grid keeps,
            // and the chkProValidate query below reads the code back from the editor.
            editor->setText(answer);
            setCurrentCell(grid, grid->currentColumn(), answer);
            // A count of 2 means that a value was added behind the requested name; with any other
            // count the name cell keeps its text. The value is the second backtick-separated part
            // of item 2. With nameColumn 0 and the current cell in column 3, it is written to
            // column 4.
            if (lookup.fields && lookup.fields->count() == 2) {
                const int column = g.nameColumn == 0 ? grid->currentColumn() + 1 : g.nameColumn;
                setCurrentCell(grid, column, nthToken(2, lookup.fields->item(2).toString(), QStringLiteral("`")));
            }
            if (latin(g.lookup.member).compare(u"chkProValidate", Qt::CaseInsensitive) == 0) {
                // Column 1 gets pre and name joined by a blank, from a query of its own. When no
                // row has the code, the cell is left as it was.
                const Recordset rs = openRecordset(
                    SqlFragment(QStringLiteral("Select pre,name from consmast where code = ?"), {editor->text()}));
                if (!rs.eof())
                    setCurrentCell(grid, 1, nullToText(rs.value(0)) + QLatin1Char(' ') + nullToText(rs.value(1)));
            }
            // Called last, when the row's cells already hold their new values.
            form->ensureTrailingGridRow();
        }
        return g.lookup.answersTrue ? QVariant(true) : QVariant();
    });
}

void addGridChecks()
{
    // Corrects the rate instead of refusing it, so the answer is true on every path. A blank
    // becomes 0 even in a disabled editor, while text that is no number is replaced only in an
    // enabled one.
    globalFunc().add(QStringLiteral("chkRateGrid"), [](NamedCallArgs& args) -> QVariant {
        QLineEdit* editor = entryForm(args)->txtedit;
        if (!editor)
            return true;
        if (editor->text().trimmed().isEmpty()) {
            editor->setText(QStringLiteral("0"));
            return true;
        }
        bool number = false;
        editor->text().trimmed().toDouble(&number);
        if (editor->isEnabled() && !number) {
            msgBox(QStringLiteral("Please enter a valid numeric value in Rate"));
            editor->setText(QStringLiteral("0"));
        }
        return true;
    });
    // Accepts d or s in either case and stores the capital. A blank or a disabled editor passes
    // unchecked; only another filled-in value in an enabled editor is answered with false.
    globalFunc().add(QStringLiteral("chkvalidtypePACKMAST"), [](NamedCallArgs& args) -> QVariant {
        QLineEdit* editor = entryForm(args)->txtedit;
        if (!editor || !editor->isEnabled() || editor->text().trimmed().isEmpty())
            return true;
        const QString type = editor->text().trimmed().toUpper();
        if (type == u"D" || type == u"S") {
            editor->setText(editor->text().toUpper());
            return true;
        }
        msgBox(QStringLiteral("Type can only be (D) - for Department or (S) for Service "));
        return false;
    });
    // The table searched depends on the row's type in column 0, so the type has to be in the grid
    // before the code is entered. With S the code is looked up in Service, with D in DMAST; with
    // any other type the answer stays empty and the typed code is cleared.
    globalFunc().add(QStringLiteral("chkICODEPACKMAST"), [](NamedCallArgs& args) -> QVariant {
        dbformgrid* form = entryForm(args);
        QLineEdit* editor = form->txtedit;
        if (!editor || editor->text().trimmed().isEmpty() || !editor->isEnabled())
            return true;
        QTableWidget* grid = form->MSHFlexGrid1;
        const QString type = gridCell(grid, grid->currentRow(), 0).toUpper();
        QString answer;
        if (type == u"S" || type == u"D") {
            // This lookup is built for a single call and never registered, so its member name is
            // empty. The conditions a guard would test were checked above.
            const Lookup l{"", true, LookupGuard::None, "CODE", type == u"S" ? "Service" : "DMAST",
                           type == u"S" ? "select code,name from Service" : "select code,name from DMAST",
                           "CODE", "CODE`NAME", "", kSearchCaption};
            CodeLookup lookup = codeLookup(l, editor->text());
            answer = validateCode(lookup);
        }
        editor->setText(answer);
        setCurrentCell(grid, grid->currentColumn(), answer);
        form->ensureTrailingGridRow();
        return true;
    });
    // Turns a percentage into an amount in column 3, based on the record's RATE field. With a rate
    // of 1500 and 20 percent the cell gets 300. If the form has no RATE column the rate stays 0,
    // and so does the amount.
    globalFunc().add(QStringLiteral("CHKPERCPACKMAST"), [](NamedCallArgs& args) -> QVariant {
        dbformgrid* form = entryForm(args);
        double rate = 0;
        for (qsizetype i = 0; i < form->contcol.count(); ++i) {
            // The fields are keyed "0", "1" and so on, so the position is passed as text. The rate
            // is read from the control itself, which gives the value now on the form.
            const txprops& field = form->contcol.item(QString::number(i));
            if (field.csource.toUpper() == u"RATE") {
                rate = toNumber(controlText(field.cont));
                break;
            }
        }
        ZevNum* editor = form->gridkvtext;
        const double percentage = editor ? toNumber(editor->text()) : 0;
        // A missing editor leaves the percentage at 0, so this test must come before editor is
        // used. Zero or a negative percentage leaves both cells as they are.
        if (percentage > 0 && editor->isEnabled()) {
            QTableWidget* grid = form->MSHFlexGrid1;
            setCurrentCell(grid, grid->currentColumn(), editor->text());
            // Format g with 15 digits writes no trailing zeros and keeps long products from
            // showing binary rounding noise.
            setCurrentCell(grid, 3, QString::number(rate * percentage / 100, 'g', 15));
        }
        return true;
    });
}

// ---- uniqueness, letters and dialogs -------------------------------------------------------------

void addUnique(const Unique& u)
{
    // The tests run from cheap to costly: blank, then characters and width, then the search of the
    // table. A blank or ill-formed code stays in the control for correction, while a duplicate is
    // wiped.
    globalFunc().add(latin(u.member), [u](NamedCallArgs& args) -> QVariant {
        const QVariant accepted = u.answersBool ? QVariant(true) : QVariant();
        const QVariant refused = u.answersBool ? QVariant(false) : QVariant();
        // An existing record would find its own code, so the check applies only while a record is
        // being added.
        if (!entryForm(args)->addnew)
            return accepted;
        QObject* control = argObject(args, 1);
        const QString typed = controlText(control);
        if (typed.isEmpty()) {
            msgBox(QStringLiteral("Cannot enter blank value here "));
            if (!u.answersBool)
                focus(control);
            return refused;
        }
        // The code rule first: the lookup below must look up the code that will be saved.
        const QString tooLong = codeWidthRefusal(typed, entryForm(args)->tabname, latin(u.column));
        if (holdsRefusedCodeCharacter(typed) || !tooLong.isEmpty()) {
            // When the code is too long and also holds a refused character, the width message is
            // the one shown.
            if (tooLong.isEmpty())
                showSingleQuoteRefusal();
            else
                msgBox(tooLong, MsgButtons::Ok, MsgIcon::Information);
            if (!u.answersBool)
                focus(control);
            return refused;
        }
        // noRecordFound gets a copy, so the message below still quotes the text exactly as typed.
        QString value = typed;
        if (noRecordFound(QStringLiteral("S"), value, latin(u.column), latin(u.table)))
            return accepted;
        msgBox(QStringLiteral("This value ") + typed + latin(u.suffix));
        setControlText(control, QString());
        if (!u.answersBool)
            focus(control);
        return refused;
    });
}

void addValueChecks()
{
    // Text made only of blanks is refused here; everything else is decided by acceptNewCode, whose
    // answer is passed on.
    globalFunc().add(QStringLiteral("chkuniqueUser"), [](NamedCallArgs& args) -> QVariant {
        dbformgrid* form = entryForm(args);
        if (!form->addnew)
            return true;
        QObject* control = argObject(args, 1);
        if (controlText(control).trimmed().isEmpty()) {
            msgBox(QStringLiteral("Cannot enter blank value here "));
            return false;
        }
        return acceptNewCode(*form, control, QStringLiteral("username"));
    });
    // Links a Y/N box to the text box after it. Y copies the first text box into that box and
    // locks it; N unlocks it and moves the focus there. The answer is empty on every path, so a
    // wrong letter shows only as a message and the returning focus.
    globalFunc().add(QStringLiteral("chkIsMainDept"), [](NamedCallArgs& args) -> QVariant {
        QObject* control = argObject(args, 1);
        if (!isEnabled(control))
            return {};
        const QString flag = controlText(control).toUpper();
        setControlText(control, flag);
        if (flag != u"Y" && flag != u"N") {
            msgBox(QStringLiteral("Enter 'Y' or 'N'"));
            focus(control);
            return {};
        }
        dbformgrid* form = entryForm(args);
        const txprops* field = form->fieldOf(control);
        // The partner is found by array index: a flag in Text0(3) controls Text0(4). The two text
        // fields must therefore stay neighbours in the master definition; fields of other kinds
        // between them do not count, as they have their own arrays.
        QLineEdit* mainBox = field ? form->Text0(field->sno + 1) : nullptr;
        if (!mainBox)
            return {};
        if (flag == u"Y") {
            mainBox->setText(form->Text0(1)->text());
            mainBox->setEnabled(false);
        } else {
            mainBox->setEnabled(true);
            mainBox->setFocus();
        }
        return {};
    });
    // Blanks around the letter are dropped and v or o is stored as a capital. Anything else, a
    // blank box included, is reported, cleared and given the focus again.
    globalFunc().add(QStringLiteral("chkStatusRoomMAst"), [](NamedCallArgs& args) -> QVariant {
        QObject* control = argObject(args, 1);
        if (!isEnabled(control))
            return {};
        const QString status = controlText(control).trimmed().toUpper();
        if (status == u"V" || status == u"O") {
            setControlText(control, status);
        } else {
            msgBox(QStringLiteral("Value can either be V-Vacant ") + QStringLiteral("0") + QStringLiteral(" or O for Occupied"));
            setControlText(control, QString());
            focus(control);
        }
        return {};
    });
    // Checked only while adding. A wrong letter stays in the box, already in capitals, and the
    // focus goes back to it.
    globalFunc().add(QStringLiteral("chkTYPEPAYMENT"), [](NamedCallArgs& args) -> QVariant {
        if (!entryForm(args)->addnew)
            return {};
        QObject* control = argObject(args, 1);
        if (controlText(control).isEmpty()) {
            msgBox(QStringLiteral("Cannot enter blank value here "));
            focus(control);
            return {};
        }
        setControlText(control, controlText(control).toUpper());
        if (controlText(control) != u"I" && controlText(control) != u"O") {
            msgBox(QStringLiteral("Type I for IPD, O for OPD"));
            focus(control);
        }
        return {};
    });
    // Lets the user edit a field's text in a separate dialog that blocks until it closes. The
    // result of runModal is not consulted, so the text is taken back however the dialog was
    // closed.
    globalFunc().add(QStringLiteral("letterwhen"), [](NamedCallArgs& args) -> QVariant {
        QObject* control = argObject(args, 1);
        if (!isEnabled(control))
            return {};
        frmrichtbox dialog;
        dialog.textrtf = controlText(control);
        runModal(&dialog);
        // Only plain text returns to the field; formatting applied in the dialog is dropped. It
        // must be read here, while the dialog still exists.
        setControlText(control, dialog.RichTextBox1->toPlainText());
        return {};
    });
    // Argument 1 is the grid itself here. If it is no table widget, the form still opens, with an
    // empty panel.
    globalFunc().add(QStringLiteral("panelservrate"), [](NamedCallArgs& args) -> QVariant {
        auto* grid = qobject_cast<QTableWidget*>(argObject(args, 1));
        const QString panel = grid ? gridCell(grid, grid->currentRow(), 0) : QString();
        forms().open(QStringLiteral("Panelservicerate"), {{QStringLiteral("panel"), panel}}, true);
        return true;
    });
    // Unlike the field checks, this takes two windows: argument 0 is the list to close and
    // argument 1 the form that called it. If either is missing, nothing happens.
    globalFunc().add(QStringLiteral("addnewPatient"), [](NamedCallArgs& args) -> QVariant {
        auto* list = qobject_cast<QWidget*>(argObject(args, 0));
        QObject* callingForm = argObject(args, 1);
        if (!list || !callingForm)
            return {};
        list->close();
        // The child is searched by object name through the whole form, so renaming tpcode would
        // leave the receiver null; the patient master is opened in that case too.
        QObject* receiver = callingForm->findChild<QObject*>(QStringLiteral("tpcode"));
        mainProcedures().call(QStringLiteral("openPatientMaster"), {true, QVariant::fromValue(receiver)});
        return {};
    });
    globalFunc().add(QStringLiteral("addervice"), [](NamedCallArgs&) -> QVariant {
        forms().open(QStringLiteral("frmaddservice"), {}, true);
        return {};
    });
}

}  // namespace

// The member names differ from one another even when case is ignored, so the order of these steps
// does not matter. A check that fits a table needs only a new row there.
void registerGlobalFunc()
{
    for (const Lookup& l : kFieldLookups)
        addFieldLookup(l);
    for (const GridLookup& g : kGridLookups)
        addGridLookup(g);
    for (const Unique& u : kUniques)
        addUnique(u);
    addGridChecks();
    addValueChecks();
}

}  // namespace vitalora
