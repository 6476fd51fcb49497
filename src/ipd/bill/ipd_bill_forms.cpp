/*
 * Builds three small windows around the bills and registers them by name, each with a function
 * that makes it from a map of members. The finalize window lists bills for a range of days, lets a
 * double click change their marks in its own row list, and hands that list over in one save. The
 * concession window takes a text in and gives the edited text back. The summary window checks a
 * bill number against the kind of bill it was opened for and passes it to a print procedure looked
 * up by name.
 */
#include "ipd/bill/ipd_bill_forms.h"

#include "core/handler_guard.h"
#include "data/app_state.h"
#include "data/main_procedures.h"
#include "data/queries.h"
#include "data/ui_ports.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>

namespace vitalora {

// The table stays hidden until cmdOK_Click has filled it. Its cells cannot be edited in place, so
// a mark changes only by a double click, which goes through toggle and keeps rows_ and the table
// alike.
FRMFINALIZE::FRMFINALIZE(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FRMFINALIZE"));
    setWindowTitle(QStringLiteral("Form2"));
    setFixedSize(760, 460);
    (new QLabel(QStringLiteral("From Date"), this))->setGeometry(12, 12, 70, 22);
    fromdte = named(new QDateEdit(this), "fromdte");
    fromdte->setGeometry(86, 12, 120, 22);
    (new QLabel(QStringLiteral("To Date"), this))->setGeometry(220, 12, 60, 22);
    todte = named(new QDateEdit(this), "todte");
    todte->setGeometry(284, 12, 120, 22);
    for (QDateEdit* d : {fromdte, todte}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setDate(QDate::currentDate());
    }
    cmdOK = button(QStringLiteral("Ok"), "cmdOK", this);
    cmdOK->setGeometry(420, 10, 80, 26);
    fg1 = named(new QTableWidget(0, 6, this), "fg1");
    fg1->setGeometry(12, 46, 736, 360);
    fg1->setHorizontalHeaderLabels({QStringLiteral("Patient No."), QStringLiteral("Bill No."),
                                    QStringLiteral("Patient Name"), QStringLiteral("Discharge Date"),
                                    QStringLiteral("Finalize"), QString()});
    // Column 5 carries the row's stored value, which showRow fills in but the user does not see.
    fg1->setColumnHidden(5, true);
    fg1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fg1->hide();
    cmdsave = button(QStringLiteral("Save Changes"), "cmdsave", this);
    cmdsave->setGeometry(520, 418, 110, 28);
    Command2 = button(QStringLiteral("Exit"), "Command2", this);
    Command2->setGeometry(640, 418, 100, 28);
    connect(cmdOK, &QPushButton::clicked, this, [this] { runHandler(this, QStringLiteral("FRMFINALIZE cmdOK"), [this] { cmdOK_Click(); }); });
    connect(cmdsave, &QPushButton::clicked, this, [this] {
        runHandler(this, QStringLiteral("FRMFINALIZE cmdsave"), [this] { cmdsave_Click(); });
    });
    connect(Command2, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    connect(fg1, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { toggle(row); });
    installFormKeys(this);
}

void FRMFINALIZE::cmdOK_Click()
{
    // The table is emptied before the date test, so a refused range shows no rows from an earlier
    // listing.
    fg1->setRowCount(0);
    // The range runs from the first moment of From Date to the last moment of To Date, so both
    // days are covered whole. It is that last moment which is compared with the server's date.
    const QDateTime to = todte->date().endOfDay();
    if (to > serverDate()) {
        msgBox(QStringLiteral("To Date cannot be greater than Server Date"));
        return;
    }
    rows_ = listFinalizeRows(fromdte->date().startOfDay(), to);
    // Table row r shows rows_[r], and toggle relies on the same numbering, so the table must not
    // be sorted on its own. The row count has to be set before showRow, as setItem does not add
    // rows.
    fg1->setRowCount(int(rows_.size()));
    for (int r = 0; r < rows_.size(); ++r)
        showRow(r);
    fg1->show();
    listed_ = true;
}

// Writes all six cells afresh, in the order of the headings. The table owns the items and deletes
// the one it replaces, so calling this again for the same row leaks nothing.
void FRMFINALIZE::showRow(int r)
{
    const FinalizeRow& row = rows_[r];
    const QStringList cells{row.patno, row.billno, row.name,
                            QLocale::c().toString(row.disdate.date(), QStringLiteral("dd/MMM/yyyy")),
                            row.marked ? QStringLiteral("*") : QString(), row.stored};
    for (int c = 0; c < cells.size(); ++c)
        fg1->setItem(r, c, new QTableWidgetItem(cells[c]));
}

// A refusal comes back as a text to show; an empty one means the mark was changed. The row is
// redrawn in both cases, so the table shows what rows_ holds.
void FRMFINALIZE::toggle(int row)
{
    if (row < 0 || row >= rows_.size())
        return;
    const QString refusal = toggleFinalizeMark(rows_[row]);
    if (!refusal.isEmpty())
        msgBox(refusal);
    showRow(row);
}

void FRMFINALIZE::cmdsave_Click()
{
    // Before a first listing there is nothing to save, and the window stays open.
    if (!listed_)
        return;
    // The flag turns true only after saveFinalizeMarks has returned. If that call throws, the flag
    // stays false and the window is not closed, so the marks are still there for another try.
    bool saved = false;
    runHandler(this, QStringLiteral("FRMFINALIZE save"), [this, &saved] {
        saveFinalizeMarks(rows_);
        saved = true;
    });
    if (saved)
        closeFormWindow(this);
}

frmnarrbill::frmnarrbill(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmnarrbill"));
    setWindowTitle(QStringLiteral("Conscession Details"));
    setFixedSize(380, 110);
    (new QLabel(QStringLiteral("Concession By"), this))->setGeometry(12, 16, 100, 22);
    Text1 = named(new QLineEdit(this), "Text1");
    Text1->setGeometry(116, 16, 250, 22);
    Command1 = button(QStringLiteral("&OK"), "Command1", this);
    Command1->setGeometry(140, 62, 90, 28);
    // The button hides the window instead of closing it: the result function given at registration
    // reads Text1 from the widget afterwards.
    connect(Command1, &QPushButton::clicked, this, &QWidget::hide);
    installFormKeys(this);
}

// Copies narr into the box, so narr must be set before this runs; the registered maker does so as
// it creates the form.
void frmnarrbill::load()
{
    Text1->setText(narr);
}

summarisebill::summarisebill(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("summarisebill"));
    setWindowTitle(QStringLiteral("Summarise Bill"));
    setFixedSize(440, 220);
    (new QLabel(QStringLiteral("Summarise Bill"), this))->setGeometry(12, 8, 300, 24);
    (new QLabel(QStringLiteral("Whats this :::: "), this))->setGeometry(12, 36, 100, 22);
    auto* help = new QLabel(QStringLiteral("This screen allows you to print/preview the summarized form of the  bills. "
                                           "In this type of bill printing only the total amount against department "
                                           "charged from the patient is shown."),
                            this);
    help->setWordWrap(true);
    help->setGeometry(12, 58, 416, 60);
    (new QLabel(QStringLiteral("Resistration No."), this))->setGeometry(12, 126, 110, 22);
    Text1 = named(new QLineEdit(this), "Text1");
    Text1->setGeometry(126, 126, 120, 22);
    Command1 = button(QStringLiteral("Dos &Print"), "Command1", this);
    Command1->setGeometry(60, 174, 100, 28);
    Command3 = button(QStringLiteral("Pre&view"), "Command3", this);
    Command3->setGeometry(170, 174, 100, 28);
    Command2 = button(QStringLiteral("E&xit"), "Command2", this);
    Command2->setGeometry(280, 174, 100, 28);
    // editingFinished comes on Enter and when the box loses the focus. The setText in
    // Text1_Validate does not raise it, so writing the checked number back starts no second check.
    connect(Text1, &QLineEdit::editingFinished, this, [this] {
        runHandler(this, QStringLiteral("summarisebill Text1"), [this] { Text1_Validate(); });
    });
    connect(Command1, &QPushButton::clicked, this, [this] { print(false); });
    connect(Command3, &QPushButton::clicked, this, [this] { print(true); });
    connect(Command2, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    installFormKeys(this);
}

// Reads btype on each call, because it is set only after the constructor has run. "O" takes bills
// of typ O and G; any other value takes typ I. The same condition limits both the check of the
// typed number and the list to choose from, so the two agree on which bills count.
void summarisebill::Text1_Validate()
{
    const bool opd = btype == u"O";
    const QString kinds = opd ? QStringLiteral(" typ in ('O','G') ") : QStringLiteral(" typ='I' ");
    CodeLookup lookup;
    lookup.code = Text1->text();
    lookup.keyField = QStringLiteral("patno");
    lookup.table = QStringLiteral("bills");
    lookup.condition = SqlFragment(kinds);
    lookup.listQuery = SqlFragment(
        QStringLiteral("select patno,PATIENT.NAME,Bdate,pcode from bills,PATIENT where PATIENT.CODE=BILLS.PCODE AND ") +
        kinds);
    lookup.orderField = QStringLiteral("patno");
    lookup.listCaption = opd ? QStringLiteral("Please Choose OPD Bill no. ") : QStringLiteral("Please Choose IPD Bill no. ");
    Text1->setText(validateCode(lookup));
}

void summarisebill::print(bool preview)
{
    runHandler(this, QStringLiteral("summarisebill print"), [&] {
        // A btype other than "I" or "O" gives no procedure: nothing is printed and no message
        // appears.
        const char* procedure = btype == u"I" ? "PrintIpdBill" : btype == u"O" ? "printSummarisedBill" : nullptr;
        if (procedure && !mainProcedures().has(QString::fromLatin1(procedure))) {
            msgBox(btype == u"I" ? QStringLiteral("The IPD bill print is not built yet.")
                                 : QStringLiteral("The summarised bill print is not built yet."));
            // Leaves only the inner function, so the window still closes below after the message,
            // just as it does after a print.
            return;
        }
        if (btype == u"I")
            mainProcedures().call(QStringLiteral("PrintIpdBill"), {Text1->text(), preview, true, false, QVariant(), 0,
                                                                   false, QDate(1900, 1, 1), true, QVariantList()});
        else if (btype == u"O")
            mainProcedures().call(QStringLiteral("printSummarisedBill"), {Text1->text(), preview});
    });
    closeFormWindow(this);
}

// The maker functions copy members into the form before it is loaded or used. A missing narr
// becomes an empty text and a missing btype becomes "O". The cast in the result function of
// frmnarrbill relies on the widget having come from the maker in the same entry.
void registerFinalizeAndSummaryForms()
{
    registerForm(QStringLiteral("FRMFINALIZE"), {[](const QVariantMap&) -> QWidget* { return new FRMFINALIZE; }, {}});
    registerForm(QStringLiteral("frmnarrbill"), {[](const QVariantMap& members) -> QWidget* {
                                                     auto* form = new frmnarrbill;
                                                     form->narr = members.value(QStringLiteral("narr")).toString();
                                                     return form;
                                                 },
                                                 [](QWidget* widget) -> QVariantMap {
                                                     return {{QStringLiteral("Text1"),
                                                              static_cast<frmnarrbill*>(widget)->Text1->text()}};
                                                 },
                                                 loadOf(&frmnarrbill::load)});
    registerForm(QStringLiteral("summarisebill"), {[](const QVariantMap& members) -> QWidget* {
                                                       auto* form = new summarisebill;
                                                       form->btype = members.value(QStringLiteral("btype"), QStringLiteral("O")).toString();
                                                       return form;
                                                   },
                                                   {}});
}

} // namespace vitalora
