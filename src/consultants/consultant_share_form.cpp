/*
 * Runs the entry form for consultant shares in two modes chosen by status: the consultants of one
 * registration, or the registrations of one consultant over a range of days. load lays out the
 * grid; leaving tpatno, or kvDate2 in the consultant mode, reaches tpatno_Validate or fillfg1
 * through eventFilter, and these fill the grid through showRows. After a cell edit GRIDFOCUS
 * completes the row. loaded_, shownRange_ and loadedConsultant_ record what the grid holds, and
 * save depends on the first two, so code that replaces the rows has to keep them in step.
 */
#include "consultants/consultant_share_form.h"

#include "core/handler_guard.h"
#include "data/conversions.h"
#include "data/main_procedures.h"
#include "data/queries.h"
#include "data/ui_ports.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/grid_cell_editor.h"
#include "ui/key_helpers.h"
#include "ui/zev_num.h"

#include <QDateEdit>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>

namespace vitalora {

namespace {

// Ends in an open where clause so that callers can append further conditions beginning with "and";
// checkRegistrationCell adds the discharge range that way.
const char* const kShareListQuery =
    "select patno,name ,billno,admission,disdate from bills,patient where pcode=code and typ='I' and discharge='Y'";

QWidget* shareTextEditor(QWidget* parent)
{
    return named(new QLineEdit(parent), "txt");
}

QWidget* shareNumberEditor(QWidget* parent)
{
    auto* box = named(new ZevNum(parent), "kvtxt");
    box->setDecimals(2);
    box->setAlignment(Qt::AlignRight);
    return box;
}

} // namespace

// Only what both modes share is built here. status and patno are public fields set after
// construction, so the columns, captions and editors that depend on them wait for load.
frmconsShare::frmconsShare(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmconsShare"));
    setWindowTitle(QStringLiteral("Consultant Share Entry"));
    resize(px(11500), px(7600));

    Label1 = place(new QLabel(QStringLiteral("Consultant Share Entry"), this), "Label1", 16, 8, 400, 28);
    QFont big = Label1->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    Label1->setFont(big);
    Label3 = place(new QLabel(QStringLiteral("Regn No."), this), "Label3", 16, 48, 90);
    tpatno = edit(this, "tpatno", 110, 46, 120);
    patname = place(new QLabel(this), "patname", 240, 48, 260);
    tbillno = place(new QLabel(this), "tbillno", 510, 48, 200);
    treff = place(new QLabel(this), "treff", 16, 76, 480);
    Label2 = place(new QLabel(QStringLiteral("Date From"), this), "Label2", 510, 76, 70);
    kvdate1 = place(new QDateEdit(this), "kvdate1", 580, 74, 120);
    kvdate1->setCalendarPopup(true);
    kvdate1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    kvdate1->setDate(QDate::currentDate());
    Label4 = place(new QLabel(QStringLiteral("Date To"), this), "Label4", 510, 102, 70);
    kvDate2 = place(new QDateEdit(this), "kvDate2", 580, 100, 120);
    kvDate2->setCalendarPopup(true);
    kvDate2->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    kvDate2->setDate(QDate::currentDate());

    fg1 = place(new QTableWidget(this), "fg1", 16, 130, px(11000), px(5000));
    fg1->verticalHeader()->hide();
    fg1->setSelectionMode(QAbstractItemView::SingleSelection);
    editing_ = new GridCellEditor(fg1);

    Command1 = button(QStringLiteral("&OK"), "Command1", this);
    Command4 = button(QStringLiteral("&Refresh"), "Command4", this);
    Command3 = button(QStringLiteral("&Cancel"), "Command3", this);
    Command2 = button(QStringLiteral("E&xit"), "Command2", this);
    int x = 180;
    for (QPushButton* b : {Command1, Command4, Command3, Command2}) {
        b->setGeometry(x, 150 + px(5000), 100, 30);
        x += 110;
    }
    setTabOrder(tpatno, kvdate1);
    setTabOrder(kvdate1, kvDate2);
    setTabOrder(kvDate2, fg1);
    setTabOrder(fg1, Command1);
    setTabOrder(Command1, Command4);
    setTabOrder(Command4, Command3);
    setTabOrder(Command3, Command2);

    connect(Command1, &QPushButton::clicked, this, [this] { save(); });
    connect(Command4, &QPushButton::clicked, this, [this] { refresh(); });
    connect(Command3, &QPushButton::clicked, this, [this] { reset(); });
    connect(Command2, &QPushButton::clicked, this, [this] { closeForm(); });
    connect(editing_, &GridCellEditor::cellEdited, this,
            [this](const QModelIndex& index) { GRIDFOCUS(index.row(), index.column()); });
    tpatno->installEventFilter(this);
    kvDate2->installEventFilter(this);
    fg1->installEventFilter(this);
    installFormKeys(this);
    closeOnEscape(this, [this] { closeForm(); });
}

// Anything but P after trimming and upper-casing, an empty status included, counts as the
// consultant mode.
bool frmconsShare::isPatientWise() const
{
    return status.trimmed().toUpper() == u"P";
}

// Runs when the form opens and again from reset, so it must not depend on a fresh widget. It
// empties the grid and sets captions but reads no shares; those come with tpatno_Validate or
// fillfg1.
void frmconsShare::load()
{
    if (isPatientWise()) {
        Label4->hide();
        kvDate2->hide();
        setsharegrid();
        Label2->setText(QStringLiteral("Discharge"));
        // A registration given by the opener goes back into the box on each run; without one the
        // box keeps its text, which is how reset stays on a number typed by hand.
        if (!patno.trimmed().isEmpty())
            tpatno->setText(patno.trimmed());
    } else {
        Label3->setText(QStringLiteral("Cons. Code"));
        setconsgrid();
    }
    tpatno->setFocus();
}

// The header texts and widths below are listed in the order of shareCol, so a new column has to be
// added to all three. Name and Bill Amt get no editor here because afterCodeEdit and the loads
// fill them.
void frmconsShare::setsharegrid()
{
    fg1->clear();
    fg1->setColumnCount(shareCol::Count);
    fg1->setHorizontalHeaderLabels({QStringLiteral("Cons. Code"), QStringLiteral("Cons. Name"),
                                    QStringLiteral("Bill Amt"), QStringLiteral("Hosp %"), QStringLiteral("Hosp Amt"),
                                    QStringLiteral("Cons %"), QStringLiteral("Cons Amt"), QStringLiteral("Description"),
                                    QStringLiteral("unit")});
    const int widths[] = {1000, 2000, 1000, 1000, 1000, 1000, 1000, 3000, 0};
    for (int c = 0; c < shareCol::Count; ++c)
        fg1->setColumnWidth(c, px(widths[c]));
    // Unit is hidden but not idle: it holds the row kind that completeShareRow tests and
    // savePatientShares stores.
    fg1->setColumnHidden(shareCol::Unit, true);
    fg1->setRowCount(1);
    for (int c = 0; c < shareCol::Count; ++c)
        fg1->setItem(0, c, new QTableWidgetItem);

    GridColumnEditor code;
    code.create = shareTextEditor;
    code.check = [this](const QModelIndex& index, QVariant& value) { return checkConsultantCell(index, value); };
    editing_->setColumn(shareCol::Code, code);
    GridColumnEditor text;
    text.create = shareTextEditor;
    editing_->setColumn(shareCol::Descr, text);
    for (int c : {shareCol::HospPct, shareCol::HospAmt, shareCol::ConsPct, shareCol::ConsAmt}) {
        GridColumnEditor number;
        number.kind = CellEditorKind::Plain;
        number.create = shareNumberEditor;
        // An amount is typed only while its percentage is 0 or empty.
        number.mayOpen = [this](const QModelIndex& index) {
            return isShareCellEditable(rowAt(index.row()), index.column());
        };
        editing_->setColumn(c, number);
    }
}

// The same table in the consShareCol layout. Only registration, share and description get an
// editor; checkRegistrationCell fills name, bill, discharge and amount.
void frmconsShare::setconsgrid()
{
    fg1->clear();
    fg1->setColumnCount(consShareCol::Count);
    fg1->setHorizontalHeaderLabels({QStringLiteral("Regn No."), QStringLiteral("Name"), QStringLiteral("Bill No."),
                                    QStringLiteral("Discharge"), QStringLiteral("Bill Amount"), QStringLiteral("Share"),
                                    QStringLiteral("Description")});
    const int widths[] = {1200, 2500, 1200, 1200, 1000, 1000, 2500};
    for (int c = 0; c < consShareCol::Count; ++c)
        fg1->setColumnWidth(c, px(widths[c]));
    fg1->setRowCount(1);
    for (int c = 0; c < consShareCol::Count; ++c)
        fg1->setItem(0, c, new QTableWidgetItem);

    GridColumnEditor regn;
    regn.create = shareTextEditor;
    regn.check = [this](const QModelIndex& index, QVariant& value) { return checkRegistrationCell(index, value); };
    editing_->setColumn(consShareCol::Regn, regn);
    GridColumnEditor text;
    text.create = shareTextEditor;
    editing_->setColumn(consShareCol::Descr, text);
    GridColumnEditor share;
    share.kind = CellEditorKind::Plain;
    share.create = shareNumberEditor;
    editing_->setColumn(consShareCol::Share, share);
}

// Gives one text per column, an empty one where no item exists, so callers may index the result by
// any column constant of the current layout.
ShareRow frmconsShare::rowAt(int row) const
{
    ShareRow values;
    for (int c = 0; c < fg1->columnCount(); ++c) {
        const QTableWidgetItem* item = fg1->item(row, c);
        values.append(item ? item->text() : QString());
    }
    return values;
}

void frmconsShare::setRow(int row, const ShareRow& values)
{
    for (int c = 0; c < fg1->columnCount(); ++c) {
        QTableWidgetItem* item = fg1->item(row, c);
        if (!item) {
            item = new QTableWidgetItem;
            fg1->setItem(row, c, item);
        }
        item->setText(values.value(c));
    }
}

QList<ShareRow> frmconsShare::gridRows() const
{
    QList<ShareRow> rows;
    for (int r = 0; r < fg1->rowCount(); ++r)
        rows.append(rowAt(r));
    return rows;
}

// A grid with no rows counts as not blank, so its first row is added here too. One filled cell in
// the last row, the hidden Unit column included, is enough for a new row to follow.
void frmconsShare::ensureEmptyLastRow()
{
    const int last = fg1->rowCount() - 1;
    bool blank = last >= 0;
    if (blank)
        for (const QString& cell : rowAt(last))
            blank = blank && cell.isEmpty();
    if (blank)
        return;
    fg1->insertRow(fg1->rowCount());
    for (int c = 0; c < fg1->columnCount(); ++c)
        fg1->setItem(fg1->rowCount() - 1, c, new QTableWidgetItem);
}

// An empty list is allowed and leaves the single blank row that ensureEmptyLastRow adds, so cell
// 0,0 exists when it is made current.
void frmconsShare::showRows(const QList<ShareRow>& rows)
{
    // A load replaces what the grid showed.
    fg1->setRowCount(0);
    for (const ShareRow& values : rows) {
        fg1->insertRow(fg1->rowCount());
        setRow(fg1->rowCount() - 1, values);
    }
    ensureEmptyLastRow();
    fg1->setCurrentCell(0, 0);
}

// The row is taken out as texts, completed as a whole and written back, because a percentage in
// one cell can change three others.
void frmconsShare::GRIDFOCUS(int row, int column)
{
    if (row < 0 || column < 0)
        return;
    ShareRow values = rowAt(row);
    QString refusal;
    if (isPatientWise()) {
        if (column == shareCol::Code)
            afterCodeEdit(row);
        // afterCodeEdit has just written name and bill amount to the grid, so the copy taken at
        // the top is out of date; writing that back would undo them.
        values = rowAt(row);
        refusal = completeShareRow(values, column);
    } else if (column == consShareCol::Share && toNumber(values.value(column)) > 100) {
        refusal = QString::fromLatin1(kShareTooHigh);
        values[column] = QStringLiteral("0");
    }
    // Written before the message, so the grid already shows the corrected value while the box is
    // open.
    setRow(row, values);
    if (!refusal.isEmpty())
        msgBox(refusal);
    if (row == fg1->rowCount() - 1)
        ensureEmptyLastRow();
    fg1->setFocus();
}

bool frmconsShare::checkConsultantCell(const QModelIndex&, QVariant& value)
{
    runHandler(this, QStringLiteral("frmconsShare txt_Validate"), [this, &value] {
        value = validateMasterCode(this, value.toString().trimmed(), QStringLiteral("code"), QStringLiteral("consmast"),
                                   QStringLiteral("select * from consmast"), QStringLiteral("code"),
                                   QStringLiteral("code`name"));
    });
    return true;
}

// Unit is left alone. On a fresh row it stays empty, so completeShareRow later treats the
// consultant as not individual and counts the share from what the hospital leaves.
void frmconsShare::afterCodeEdit(int row)
{
    runHandler(this, QStringLiteral("frmconsShare code"), [this, row] {
        ShareRow values = rowAt(row);
        const QString code = values[shareCol::Code].trimmed();
        values[shareCol::Name] =
            lookupByCode(code, QStringLiteral("consmast"), nullptr, nullptr, QStringLiteral("Name"));
        // A consultant typed in takes the whole bill of the registration.
        values[shareCol::BillAmt] = numberText(shareBillAmount(tpatno->text()));
        setRow(row, values);
    });
}

ShareRange frmconsShare::typedRange() const
{
    return ShareRange{kvdate1->date(), kvDate2->date()};
}

// Replaces the typed number by the validated one and fills the row from its bill. False is
// returned only for a registration that another row already has.
bool frmconsShare::checkRegistrationCell(const QModelIndex& index, QVariant& value)
{
    bool taken = true;
    runHandler(this, QStringLiteral("frmconsShare txt_Validate"), [this, &value, &taken, index] {
        const ShareRange range = typedRange();
        const QDateTime start = localDateTime(range.from, QTime(0, 0));
        // The end is the midnight after the last day and is compared with less than, so discharges
        // at any hour of that day count: for 1 to 31 March the limits are 1 March 00:00 and 1
        // April 00:00.
        const QDateTime end = localDateTime(range.to.addDays(1), QTime(0, 0));
        const SqlFragment within(QStringLiteral("typ='I' and discharge='Y' and disdate >= ? and disdate < ?"),
                                 {start, end});
        CodeLookup lookup;
        lookup.code = value.toString().trimmed();
        lookup.keyField = QStringLiteral("patno");
        lookup.table = QStringLiteral("bills");
        lookup.listQuery = SqlFragment(
            QString::fromLatin1(kShareListQuery) + QStringLiteral(" and disdate >= ? and disdate < ?"), {start, end});
        lookup.orderField = QStringLiteral("patno");
        lookup.orderChoices = QStringLiteral("patno`billno`admission`disdate");
        lookup.condition = within;
        lookup.callingForm = this;
        value = validateCode(lookup);
        // The row being edited is left out of the comparison, so confirming its own number again
        // is not a repeat.
        if (const QString refusal = repeatedRegistrationRefusal(gridRows(), index.row(), value.toString());
            !refusal.isEmpty()) {
            msgBox(refusal, MsgButtons::Ok, MsgIcon::Exclamation);
            taken = false;
            return;
        }
        ShareRow values = emptyShareRow(consShareCol::Count);
        values[consShareCol::Regn] = value.toString();
        if (const auto found = consultantShareRegistrationRow(value.toString()))
            values = *found;
        // Share and description are the user's entries and the fresh row has them empty, so they
        // are copied from the grid after found has replaced the values, not before.
        values[consShareCol::Share] = rowAt(index.row()).value(consShareCol::Share);
        values[consShareCol::Descr] = rowAt(index.row()).value(consShareCol::Descr);
        setRow(index.row(), values);
    });
    return taken;
}

// Moving the focus away from tpatno brings eventFilter back here; validating_ stops that second
// run.
void frmconsShare::tpatno_Validate()
{
    if (validating_)
        return;
    validating_ = true;
    const auto done = qScopeGuard([this] { validating_ = false; });
    runHandler(this, QStringLiteral("frmconsShare tpatno_Validate"), [this] {
        if (isPatientWise()) {
            const QString code = validateMasterCode(
                this, tpatno->text().trimmed(), QStringLiteral("patno"), QStringLiteral("bills"),
                QString::fromLatin1(kShareListQuery), QStringLiteral("patno"),
                QStringLiteral("patno`billno`admission`disdate"), SqlFragment(dischargedRegistrationCondition()));
            tpatno->setText(code);
            const ShareRegistration r = shareRegistration(code);
            if (!r.found)
                return; // nothing to load: the box stays open for another number
            // The date box now holds the discharge day, which save stores with each share, so it
            // is locked against editing. reset opens it again.
            kvdate1->setDate(r.discharge);
            kvdate1->setEnabled(false);
            patname->setText(r.patientName);
            // save cuts the bill number out of this caption at the colon, so the text before it
            // must not contain another one.
            tbillno->setText(QStringLiteral("Bill No.: ") + r.billno);
            treff->setText(r.referral);
            tpatno->setEnabled(false);
            // Saved shares go before the bill's fresh rows; otherwise opening a registration would
            // show it without the percentages already stored.
            if (hasSavedShares(code))
                fillcons();
            else
                fillfg();
            // Set only once the rows are in place. If a load above throws, it stays false and save
            // loads again instead of replacing the stored shares.
            loaded_ = true;
            fg1->setFocus();
            return;
        }
        const QString code = validateMasterCode(
            this, tpatno->text().trimmed(), QStringLiteral("code"), QStringLiteral("consmast"),
            QStringLiteral("select code,name  from consmast"), QStringLiteral("code"), QStringLiteral("code`name"));
        tpatno->setText(code);
        patname->setText(lookupByCode(code, QStringLiteral("consmast"), nullptr, nullptr, QStringLiteral("Name")));
        // shownRange_ has to go with the rows: save deletes the consultant's shares in that range,
        // and for the new consultant none of them have been shown. The same code typed again, in
        // upper or lower case, keeps the grid.
        if (code.compare(loadedConsultant_, Qt::CaseInsensitive) != 0 && shownRange_) {
            // Another consultant: the rows shown were the last one's.
            shownRange_.reset();
            showRows({});
        }
        kvdate1->setFocus();
    });
}

void frmconsShare::fillcons()
{
    showRows(savedShareRows(tpatno->text()));
}

// These rows carry no percentages or share amounts, so on a refresh they replace what was typed.
// The table itself does not change until save.
void frmconsShare::fillfg()
{
    showRows(shareRowsFromBill(tpatno->text()));
}

void frmconsShare::fillfg1()
{
    const QString code = tpatno->text().trimmed();
    if (code.isEmpty())
        return;
    runHandler(this, QStringLiteral("frmconsShare fillfg1"), [this, code] {
        const ShareRange range = typedRange();
        // The rows are read first, and the range and consultant noted after. If the read throws,
        // both still describe what the grid shows.
        showRows(consultantShareRows(code, range));
        shownRange_ = range;
        loadedConsultant_ = code;
    });
}

void frmconsShare::save()
{
    // An edit still open in a cell goes into the grid first.
    if (editing_->editor())
        editing_->commit();
    if (tpatno->text().trimmed().isEmpty()) {
        msgBox(QStringLiteral("PLEASE ENTER THE PATIENT'S ") + Label3->text());
        return;
    }
    if (isPatientWise() && !loaded_) {
        // Nothing loaded yet: load the registration rather than write over its shares.
        tpatno_Validate();
        return;
    }
    bool saved = false;
    runHandler(this, QStringLiteral("frmconsShare save"), [this, &saved] {
        if (isPatientWise()) {
            // section with index 1 takes the part after the first colon: "Bill No.: 1234" gives
            // 1234 once trimmed.
            const QString billno = tbillno->text().section(QLatin1Char(':'), 1, 1).trimmed();
            savePatientShares(tpatno->text(), billno, kvdate1->date(), gridRows());
        } else {
            // The range passed is the one the grid was loaded for, not the dates now in the boxes,
            // which may have been changed since.
            saveConsultantShares(tpatno->text(), shownRange_, gridRows());
        }
        // Reached only if the save call returned; on an error the grid keeps its rows for another
        // try.
        saved = true;
    });
    if (saved)
        reset();
}

// In the patient mode the rows are worked out from the bill again even when shares are saved; in
// the other mode the saved shares are read again.
void frmconsShare::refresh()
{
    if (askYesNo(QStringLiteral("This Will Refresh The Grid, Do you want to continue"), QString(), 2) == false)
        return;
    if (isPatientWise()) {
        if (!loaded_)
            return;
        runHandler(this, QStringLiteral("frmconsShare refresh"), [this] { fillfg(); });
        return;
    }
    // Consultant-wise: the shown range again, as saved.
    if (shownRange_) {
        // The boxes may have been changed since the load, and fillfg1 reads them, so the shown
        // range goes back first.
        kvdate1->setDate(shownRange_->from);
        kvDate2->setDate(shownRange_->to);
        fillfg1();
    }
}

// Clears what the form remembers before load lays it out anew. tpatno must be enabled by then, as
// a disabled box cannot take the focus load gives it.
void frmconsShare::reset()
{
    loaded_ = false;
    shownRange_.reset();
    loadedConsultant_.clear();
    tpatno->setEnabled(true);
    kvdate1->setEnabled(true);
    patname->clear();
    tbillno->clear();
    treff->clear();
    if (!isPatientWise())
        tpatno->clear();
    load();
}

void frmconsShare::closeForm()
{
    closeFormWindow(this);
}

bool frmconsShare::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && (watched == tpatno || watched == kvDate2)) {
        auto* focus = static_cast<QFocusEvent*>(event);
        // A popup is not a leave: opening the calendar of kvDate2 or a context menu takes the
        // focus with PopupFocusReason and must not start a load.
        if (isCheckedLeave(focus, Command2) && focus->reason() != Qt::PopupFocusReason) {
            if (watched == tpatno && tpatno->isEnabled())
                tpatno_Validate();
            else if (watched == kvDate2 && !isPatientWise())
                fillfg1();
        }
    } else if (event->type() == QEvent::KeyPress && watched == fg1 &&
               static_cast<QKeyEvent*>(event)->key() == Qt::Key_F6) {
        const int row = fg1->currentRow();
        // Blanking the cells is how a share is removed: both saves leave out a row without its
        // code or registration, and delete the stored rows the grid was loaded from.
        if (row >= 0)
            setRow(row, emptyShareRow(fg1->columnCount()));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// load only puts the number in the box, so tpatno_Validate is called here to bring the rows.
// Returns null when the form could not be made; the cast relies on the factory registered below
// under the same name.
frmconsShare* showConsShareForm(const QString& registration)
{
    auto* form = static_cast<frmconsShare*>(
        makeLoadedForm(QStringLiteral("frmconsShare"),
                       {{QStringLiteral("status"), QStringLiteral("P")}, {QStringLiteral("patno"), registration}}));
    if (!form)
        return nullptr;
    showModeless(form);
    form->tpatno_Validate();
    return form;
}

void registerConsultantShareForm()
{
    registerForm(QStringLiteral("frmconsShare"),
                 {[](const QVariantMap& members) -> QWidget* {
                      auto* form = new frmconsShare;
                      // P applies only if the caller passes no status at all; a status passed
                      // empty stays empty and selects the consultant mode.
                      form->status = members.value(QStringLiteral("status"), QStringLiteral("P")).toString();
                      form->patno = members.value(QStringLiteral("patno")).toString();
                      return form;
                  },
                  {},
                  loadOf(&frmconsShare::load)});
    // Called without arguments, the procedure opens the form with an empty registration: value(0)
    // yields an invalid QVariant and toString an empty string.
    mainProcedures().add(QStringLiteral("showConsShareForm"),
                         [](const QVariantList& arguments) { showConsShareForm(arguments.value(0).toString()); });
}

} // namespace vitalora
