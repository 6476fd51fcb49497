/*
 * Runs the two patient search windows on a common base. The base builds the shared fields, the
 * buttons and the result grid; search() asks the derived window for its query() and hands each
 * record to its fillRow(). Grid row 0 is a blank row used for sorting, so patients start at row 1.
 * Choosing a patient or cancelling sets quit and selpcode and hides the window rather than
 * destroying it, so that readBack can still fetch them.
 */
#include "opd/patient_search_form.h"

#include "core/handler_guard.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/recordset.h"
#include "data/text_utils.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace vitalora {

namespace {

const QColor kHighlight(192, 255, 255);
// The position in this list is the ageBand number of PatientFilter, so the entries must keep the
// order of the bands in addPatientConditions.
const QStringList kAgeBands{QStringLiteral("Don't Remeber"), QStringLiteral("Below 14 yrs"),
                            QStringLiteral("15-30 yrs"), QStringLiteral("31-50 yrs"), QStringLiteral("51 and above")};

QString text(const Recordset& rs, int column)
{
    return nullToText(rs.value(column));
}

QVariantMap readBack(QWidget* form)
{
    // The cast is unchecked. It holds because readBack is registered only for the two forms
    // derived from PatientSearchWindow.
    auto* search = static_cast<PatientSearchWindow*>(form);
    return {{QStringLiteral("quit"), search->quit}, {QStringLiteral("selpcode"), search->selpcode}};
}

} // namespace

// keyColumn is the grid column whose text is returned as the selection: 0, the patient code, in
// frmSrchPatient and 1, the OPD card number, in frmopdcardsearchform.
PatientSearchWindow::PatientSearchWindow(const char* name, const QString& title, const QString& heading, int keyColumn)
    : keyColumn_(keyColumn)
{
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(title);
    setFixedSize(800, 560);
    auto* head = named(new QLabel(heading, this), "lblheading");
    head->setGeometry(10, 6, 400, 26);
    QFont big = head->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    head->setFont(big);

    auto* parameters = place(new QGroupBox(QStringLiteral("Search Parameters"), this), "Frame1", 8, 34, 784, 200);
    caption("Code Like", parameters, 10, 22);
    txtCode = place(new QLineEdit(parameters), "txtCode", 100, 22, 120);
    txtCode->setMaxLength(kSearchTextWidth);
    caption("Name Like", parameters, 10, 50);
    txtname = place(new QLineEdit(parameters), "txtname", 100, 50, 200);
    txtname->setMaxLength(kSearchTextWidth);
    caption("Address Like", parameters, 10, 78);
    taddr1 = place(new QLineEdit(parameters), "taddr1", 100, 78, 200);
    taddr1->setMaxLength(kSearchTextWidth);
    caption("Telephone No", parameters, 10, 106);
    tphone = place(new QLineEdit(parameters), "tphone", 100, 106, 200);
    tphone->setMaxLength(kSearchTextWidth);
    caption("Sex", parameters, 10, 134);
    cmbsex = place(new QComboBox(parameters), "cmbsex", 100, 134, 60);
    cmbsex->setEditable(true);
    cmbsex->addItems({QStringLiteral("M"), QStringLiteral("F")});
    // Adding items to an empty combo box selects the first one. Without this line each search
    // would begin restricted to M.
    cmbsex->setCurrentText(QString());
    caption("Age", parameters, 170, 134, 30);
    cmbage = place(new QComboBox(parameters), "cmbage", 200, 134, 120);
    cmbage->addItems(kAgeBands);
    caption("Sort On :", parameters, 10, 166);
    // Left empty here: each derived window adds its own sort captions, which its query compares as
    // text.
    sortcombo = place(new QComboBox(parameters), "sortcombo", 100, 166, 120);

    visitFrame =
        place(new QGroupBox(QStringLiteral("Remember Previous Visit Date"), parameters), "Frame2", 330, 16, 260, 176);
    optalldates = place(new QRadioButton(QStringLiteral("Don't Remember"), visitFrame), "optalldates", 10, 20, 150);
    // The gap above this button, at y = 41, is where the card search puts its "Today" button.
    optweek = place(new QRadioButton(QStringLiteral("Within a week"), visitFrame), "optweek", 10, 62, 150);
    optmonth = place(new QRadioButton(QStringLiteral("Within a month"), visitFrame), "optmonth", 10, 83, 150);
    optyear = place(new QRadioButton(QStringLiteral("Within a year"), visitFrame), "optyear", 10, 104, 150);
    optspecificdis =
        place(new QRadioButton(QStringLiteral("Specify Date Range"), visitFrame), "optspecificdis", 10, 125, 150);
    tdatefrom = place(new QDateEdit(visitFrame), "tdatefrom", 10, 148, 115);
    tdateto = place(new QDateEdit(visitFrame), "tdateto", 132, 148, 115);
    for (QDateEdit* date : {tdatefrom, tdateto}) {
        date->setCalendarPopup(true);
        date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        date->setDate(QDate::currentDate());
        // The dates appear once "Specify Date Range" is clicked. filter() passes them on in any
        // case, but visitDays uses them for the Range window only.
        date->hide();
    }
    optalldates->setChecked(true);
    connect(optspecificdis, &QRadioButton::clicked, this, [this] {
        tdatefrom->show();
        tdateto->show();
    });

    cmdshow = place(button(QStringLiteral("F2: &Show"), "cmdshow", this), "cmdshow", 600, 200, 90, 28);
    cmdCancel = place(button(QStringLiteral("Esc: &Cancel"), "cmdCancel", this), "cmdCancel", 698, 200, 90, 28);
    connect(cmdshow, &QPushButton::clicked, this, [this] { search(); });
    // selpcode is not touched, so the caller has to look at quit before using it.
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        quit = true;
        hide();
    });

    named(new QLabel(QStringLiteral("Double-Click or Press Enter on the Patient to be Selected"), this), "lblhint")
        ->setGeometry(10, 238, 500, 20);
    fg1 = place(new QTableWidget(this), "fg1", 8, 260, 784, 292);
    fg1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fg1->setWordWrap(true);
    fg1->verticalHeader()->hide();
    // The filter sees Enter and F7 before the grid handles them itself.
    fg1->installEventFilter(this);
    // Moves the highlight along with the current cell. The old position is -1 when there was no
    // current cell, which highlight() ignores.
    connect(fg1, &QTableWidget::currentCellChanged, this, [this](int row, int column, int oldRow, int oldColumn) {
        highlight(oldRow, oldColumn, false);
        highlight(row, column, true);
    });
    connect(fg1, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        if (row == 0) {
            // The blank row under the header sorts the rows below it.
            auto* blank = fg1->takeItem(0, 0);
            // The blank item has been taken out first, because removing the row would delete it.
            // The row is away while sorting so that it cannot be sorted in among the patients, and
            // goes back on top afterwards.
            fg1->removeRow(0);
            fg1->sortItems(column, Qt::AscendingOrder);
            fg1->insertRow(0);
            fg1->setItem(0, 0, blank);
            return;
        }
        // The double click has already made this row the current one, which is the row
        // selectedPcode() reads.
        selectedPcode();
    });
    installFormKeys(this);
}

PatientFilter PatientSearchWindow::filter() const
{
    PatientFilter f;
    f.code = txtCode->text();
    f.name = txtname->text();
    f.address = taddr1->text();
    f.phone = tphone->text();
    f.sex = cmbsex->currentText();
    f.ageBand = cmbage->currentIndex();
    // The "Today" choice of the card search is unknown here and comes out as AnyTime; that
    // window's query() corrects it.
    f.when = optweek->isChecked()          ? VisitWindow::Week
             : optmonth->isChecked()       ? VisitWindow::Month
             : optyear->isChecked()        ? VisitWindow::Year
             : optspecificdis->isChecked() ? VisitWindow::Range
                                           : VisitWindow::AnyTime;
    f.from = tdatefrom->date();
    f.to = tdateto->date();
    return f;
}

void PatientSearchWindow::setColumns(const QStringList& headers, const QList<int>& twips)
{
    fg1->setColumnCount(int(headers.size()));
    fg1->setHorizontalHeaderLabels(headers);
    // Widths are given in twips, 15 to a pixel at 96 dots per inch: 1500 becomes 100 pixels. A
    // width of 0 hides the column, but its cells still exist and are filled.
    for (int c = 0; c < twips.size(); ++c) {
        fg1->setColumnWidth(c, twips[c] / 15);
        fg1->setColumnHidden(c, twips[c] == 0);
    }
}

void PatientSearchWindow::setCell(int row, int column, const QString& text)
{
    // The grid owns the item and deletes the one it replaces, so fillRow can write the same cell
    // twice.
    fg1->setItem(row, column, new QTableWidgetItem(text));
}

void PatientSearchWindow::search()
{
    runHandler(this, objectName() + QStringLiteral(" search"), [this] {
        Recordset rs = openRecordset(query());
        // Tested before the grid is touched, so a search that finds nothing leaves the previous
        // list in place.
        if (rs.eof()) {
            msgBox(QStringLiteral("No Data found"));
            return;
        }
        fg1->setUpdatesEnabled(false);
        // Cuts the grid back to one row, which drops the previous results.
        fg1->setRowCount(1); // the blank sort row
        fg1->setItem(0, 0, new QTableWidgetItem);
        // The counter starts at 1 to stay below the sort row and advances together with the
        // record.
        for (int row = 1; !rs.eof(); rs.moveNext(), ++row) {
            fg1->insertRow(row);
            fillRow(row, rs);
        }
        // Address and telephone cells hold several lines, so the row heights can be set only after
        // the cells are filled.
        fg1->resizeRowsToContents();
        fg1->setUpdatesEnabled(true);
        fg1->setFocus();
        // Row 1 exists, because an empty result has returned above. Setting the current cell also
        // highlights it and lets Enter select the first patient at once.
        fg1->setCurrentCell(1, 1);
    });
}

void PatientSearchWindow::selectedPcode()
{
    const int row = fg1->currentRow();
    // The cell can be missing or blank, as in the sort row; then nothing is selected and the
    // window stays open.
    const QTableWidgetItem* key = row >= 0 ? fg1->item(row, keyColumn_) : nullptr;
    if (!key || key->text().trimmed().isEmpty())
        return;
    // The result is set before hiding, so that it is complete when the caller goes on. It resets a
    // quit left by an earlier cancel.
    quit = false;
    selpcode = key->text();
    hide();
}

void PatientSearchWindow::highlight(int row, int column, bool on)
{
    if (row < 0 || column < 0)
        return;
    // Cells without an item occur in the sort row, where only column 0 has one. An empty brush
    // gives the cell its normal background back.
    if (QTableWidgetItem* cell = fg1->item(row, column))
        cell->setBackground(on ? QBrush(kHighlight) : QBrush());
}

bool PatientSearchWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == fg1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            selectedPcode();
            // Returning true ends the handling of the key, so the grid does not act on it as well.
            return true;
        }
        if (key == Qt::Key_F7) {
            showPreviousVisits();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PatientSearchWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape cancels only while the Cancel button can be seen; otherwise it goes on to the default
    // handling. Both keys click the button, so key and mouse take the same path.
    if (event->key() == Qt::Key_Escape && cmdCancel->isVisible()) {
        cmdCancel->click();
        return;
    }
    if (event->key() == Qt::Key_F2) {
        cmdshow->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

frmSrchPatient::frmSrchPatient(QWidget* parent)
    : PatientSearchWindow("frmSrchPatient", QStringLiteral("Search for Existing Patient"),
                          QStringLiteral("Search for Patient"), 0)
{
    // The base constructor takes no parent, so it is set here, after the common widgets are built.
    setParent(parent);
    // A group box of its own keeps these radio buttons exclusive among themselves and independent
    // of the visit date buttons.
    auto* kinds = place(new QGroupBox(this), "Frame3", 600, 120, 190, 34);
    optopd = place(new QRadioButton(QStringLiteral("OPD"), kinds), "optopd", 8, 6, 60);
    optipd = place(new QRadioButton(QStringLiteral("IPD"), kinds), "optipd", 66, 6, 55);
    optAny = place(new QRadioButton(QStringLiteral("Any"), kinds), "optAny", 124, 6, 60);
    optAny->setChecked(true);
    sortcombo->addItems({QStringLiteral("Code"), QStringLiteral("Name")});
    sortcombo->setCurrentIndex(1);
    named(new QLabel(QStringLiteral("F7: to see patient's previous visits"), this), "lblf7")
        ->setGeometry(520, 238, 270, 20);
    // Headers and widths follow the select list of patientSearchQuery. The four columns of width 0
    // are shown inside the Address and Phone cells instead.
    setColumns({QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Age"), QStringLiteral("Sex"),
                QStringLiteral("Address"), QStringLiteral("addr2"), QStringLiteral("city"), QStringLiteral("Phone"),
                QStringLiteral("phone2"), QStringLiteral("mobile")},
               {1000, 1500, 500, 500, 4300, 0, 0, 2500, 0, 0});
}

void frmSrchPatient::showPreviousVisits()
{
    // Without a current row, or on the blank sort row, F7 does nothing.
    const QTableWidgetItem* code = fg1->currentRow() >= 0 ? fg1->item(fg1->currentRow(), 0) : nullptr;
    if (!code || code->text().trimmed().isEmpty())
        return;
    runHandler(this, QStringLiteral("frmSrchPatient F7"), [&] {
        forms().open(QStringLiteral("frmPatientBillDetails"), {{QStringLiteral("pcode"), code->text()}}, true);
    });
}

SqlFragment frmSrchPatient::query() const
{
    // "Any" is the empty text, for which the query adds no condition on the kind of visit.
    const QString kind = optopd->isChecked()   ? QStringLiteral("O")
                         : optipd->isChecked() ? QStringLiteral("I")
                                               : QString();
    // The day comes from the server, so the week, month and year windows do not depend on the
    // workstation's clock.
    return patientSearchQuery(filter(), kind, sortcombo->currentText(), serverDate().date());
}

void frmSrchPatient::fillRow(int row, const Recordset& rs)
{
    // Copies the ten columns as they are, then replaces Address and Phone by the joined lines. The
    // joins read from the record and not from the cells, so overwriting them loses nothing.
    for (int c = 0; c < 10; ++c)
        setCell(row, c, text(rs, c));
    setCell(row, 4, addressBlock(text(rs, 4), text(rs, 5), text(rs, 6)));
    setCell(row, 7, phoneBlock(text(rs, 7), text(rs, 8), text(rs, 9)));
}

frmopdcardsearchform::frmopdcardsearchform(QWidget* parent)
    : PatientSearchWindow("frmopdcardsearchform", QStringLiteral("Search OPD Card Patient"),
                          QStringLiteral("Search for OPD Patient"), 1)
{
    setParent(parent);
    // The base keeps no member for its parameter box, so it is found by its object name. Renaming
    // "Frame1" there would break these lines.
    caption("OPD Card No", findChild<QGroupBox*>(QStringLiteral("Frame1")), 230, 22, 80);
    txtopdcardno = place(new QLineEdit(findChild<QGroupBox*>(QStringLiteral("Frame1"))), "txtopdcardno", 230, 50, 90);
    txtopdcardno->setMaxLength(kSearchTextWidth);
    // Placed in the same frame as the visit date buttons of the base, so that it excludes them and
    // they exclude it.
    optToday = place(new QRadioButton(QStringLiteral("To&day"), visitFrame), "optToday", 10, 41, 150);
    auto* panels = place(new QGroupBox(QStringLiteral("Panel or Regular"), this), "Frame4", 600, 40, 190, 110);
    optregular = place(new QRadioButton(QStringLiteral("Regular"), panels), "optregular", 10, 22, 150);
    optpanel = place(new QRadioButton(QStringLiteral("Panel"), panels), "optpanel", 10, 48, 150);
    optpanelany = place(new QRadioButton(QStringLiteral("Any"), panels), "optpanelany", 10, 74, 150);
    optpanelany->setChecked(true);
    sortcombo->addItems({QStringLiteral("OPD No"), QStringLiteral("OPD Card No"), QStringLiteral("Date")});
    // Opens sorted by "OPD Card No". These captions are matched as text in opdCardSearchQuery, so
    // a new wording has to be made in both places.
    sortcombo->setCurrentIndex(1);
    setColumns({QStringLiteral("OPD No"), QStringLiteral("OPD Card No"), QStringLiteral("Date"), QStringLiteral("Name"),
                QStringLiteral("Age"), QStringLiteral("Sex"), QStringLiteral("Address"), QStringLiteral("addr2"),
                QStringLiteral("city"), QStringLiteral("Phone"), QStringLiteral("phone2"), QStringLiteral("mobile"),
                QStringLiteral("Consultant")},
               {1000, 1500, 2500, 1500, 500, 500, 4300, 0, 0, 2500, 0, 0, 2500});
}

SqlFragment frmopdcardsearchform::query() const
{
    PatientFilter f = filter();
    // filter() has no case for this button, so the window is set here before the query is built.
    if (optToday->isChecked())
        f.when = VisitWindow::Today;
    const QString panel = optregular->isChecked() ? QStringLiteral("R")
                          : optpanel->isChecked() ? QStringLiteral("P")
                                                  : QString();
    // The "Code Like" text travels as f.code and is compared with the OPD number in this search,
    // not with the patient code.
    return opdCardSearchQuery(f, txtopdcardno->text(), panel, sortcombo->currentText(), serverDate().date());
}

void frmopdcardsearchform::fillRow(int row, const Recordset& rs)
{
    for (int c = 0; c < 12; ++c)
        setCell(row, c, text(rs, c));
    // Replaces the raw date by a short form such as 05/Mar/24. The address and telephone parts sit
    // two columns further right than in the patient search, at 6 to 8 and 9 to 11.
    setCell(row, 2, toDateValue(rs.value(2)).toString(QStringLiteral("dd/MMM/yy")));
    setCell(row, 6, addressBlock(text(rs, 6), text(rs, 7), text(rs, 8)));
    setCell(row, 9, phoneBlock(text(rs, 9), text(rs, 10), text(rs, 11)));
}

void registerPatientSearchForms()
{
    // This form takes no opening arguments; its result goes back through readBack.
    registerForm(QStringLiteral("frmSrchPatient"),
                 {[](const QVariantMap&) -> QWidget* { return new frmSrchPatient; }, readBack});
    registerForm(QStringLiteral("frmopdcardsearchform"), {[](const QVariantMap& members) -> QWidget* {
                                                              auto* form = new frmopdcardsearchform;
                                                              // A missing "showCancel" gives an invalid variant,
                                                              // which toBool() turns into false, so the button is
                                                              // shown from here only on request.
                                                              form->showCancel =
                                                                  members.value(QStringLiteral("showCancel")).toBool();
                                                              if (form->showCancel)
                                                                  form->cmdCancel->show();
                                                              return form;
                                                          },
                                                          readBack});
}

} // namespace vitalora
