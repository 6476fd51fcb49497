/*
 * Shows the department totals of a bill in a grid and takes a percent or an amount for each. rows_
 * holds the data and the grid is only its picture: an edited cell is copied into rows_,
 * recalculated there, and then the whole grid is drawn again. OK writes the percents to the work
 * table and puts the results into the public members, which the registration hands back to the
 * caller. tabname must be set before Form_Load runs.
 */
#include "opd/dept_discount_form.h"

#include "core/handler_guard.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/grid_cell_editor.h"
#include "ui/key_helpers.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace vitalora {

DptDiscOPD::DptDiscOPD(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DptDiscOPD"));
    setWindowTitle(QStringLiteral("Department Wise Discount In OPD"));
    resize(560, 420);
    place(new QLabel(QStringLiteral("Whats This ::"), this), "Label1", 16, 8, 90);
    place(new QLabel(QStringLiteral("This Screen is used to give the discount to the patient according to the "
                                    "Departments."),
                     this),
          "Label2", 110, 8, 430, 36)
        ->setWordWrap(true);
    fg1 = place(new QTableWidget(this), "fg1", 16, 50, 528, 240);
    fg1->verticalHeader()->hide();
    // The columns must exist before the cell editor is attached to columns 3 and 4 below.
    mshflexgridload();
    auto* editing = new GridCellEditor(fg1);
    GridColumnEditor number;
    number.kind = CellEditorKind::Plain;
    editing->setColumn(3, number);
    // The discount amount is read by the money rule: a refusal is told and the edit kept open.
    GridColumnEditor discount = number;
    // Rows past the departments, such as the blank last one, have no entry in rows_, so the index
    // is tested before it is used. A refusal returns false.
    discount.check = [this](const QModelIndex& index, QVariant& value) {
        if (index.row() >= rows_.size())
            return true;
        const QString refusal = readDiscount(value.toString(), rows_[index.row()]).refusal;
        if (!refusal.isEmpty())
            msgBox(refusal, MsgButtons::Ok, MsgIcon::Exclamation);
        return refusal.isEmpty();
    };
    editing->setColumn(4, discount);
    connect(editing, &GridCellEditor::cellEdited, this, [this](const QModelIndex& index) {
        // By now the text stands in the grid. It goes into the matching field of rows_, since
        // recalcDiscountRow works on rows_ alone, and the column number tells it which of the two
        // values was entered.
        const int row = index.row();
        if (row >= rows_.size())
            return;
        (index.column() == 3 ? rows_[row].percent : rows_[row].discount) = fg1->item(row, index.column())->text();
        const QString refusal = recalcDiscountRow(rows_, row, index.column());
        // Redrawn before the message, so that the user already sees the emptied cells behind a
        // refusal. This replaces every item of the grid, so item pointers taken earlier must not
        // be used afterwards.
        showRows();
        if (!refusal.isEmpty())
            msgBox(refusal);
        // Entry runs down the column. After the last department the cursor lands on the blank row,
        // which takes no input.
        if (row + 1 < fg1->rowCount())
            fg1->setCurrentCell(row + 1, index.column());
        fg1->setFocus();
    });
    place(new QLabel(QStringLiteral("Conc. Auth."), this), "Label3", 16, 300, 90);
    Text1 = edit(this, "Text1", 110, 300, 100);
    place(new QLabel(QStringLiteral("Description"), this), "Label4", 16, 330, 90);
    Text2 = edit(this, "Text2", 110, 330, 300);
    place(new QLabel(QStringLiteral("Total Concession ::"), this), "Label5", 330, 300, 120);
    concamt = place(new QLabel(QStringLiteral("0.00"), this), "concamt", 450, 300, 90);
    Command1 = button(QStringLiteral("&OK"), "Command1", this);
    Command1->setGeometry(320, 370, 100, 32);
    Command2 = button(QStringLiteral("E&xit"), "Command2", this);
    Command2->setGeometry(430, 370, 100, 32);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    // Both boxes are watched for loss of focus in eventFilter, which runs the authority check and
    // leads from the description to the grid.
    Text1->installEventFilter(this);
    Text2->installEventFilter(this);
    installFormKeys(this);
    closeOnEscape(this);
}

void DptDiscOPD::mshflexgridload()
{
    fg1->setColumnCount(5);
    // The order of the columns is fixed by their use elsewhere: showRows fills them by position,
    // and the edit handler and recalcDiscountRow take 3 as percent and 4 as amount.
    fg1->setHorizontalHeaderLabels({QStringLiteral("DCODE"), QStringLiteral("Departments "), QStringLiteral("Amt"),
                                    QStringLiteral("Disc(%)"), QStringLiteral("Disc Amt")});
    // The department code is kept in the grid but not shown.
    fg1->setColumnHidden(0, true);
    // The quotient is a width of 200 pixels.
    fg1->setColumnWidth(1, 3000 / 15);
}

void DptDiscOPD::Form_Load()
{
    // Any entries made before are replaced, because the loaded rows come without percents and
    // discounts.
    rows_ = loadDepartmentTotals(tabname);
    showRows();
    Text1->setText(concauth);
    Text2->setText(Consdescr);
}

void DptDiscOPD::showRows()
{
    // One row more than there are departments: with three departments the grid has four rows, the
    // last one blank.
    fg1->setRowCount(int(rows_.size()) + 1);
    for (int r = 0; r <= rows_.size(); ++r) {
        const bool department = r < rows_.size();
        const QStringList cells = department ? QStringList{rows_[r].dcode, rows_[r].name,
                                                           QString::number(rows_[r].amount.toDouble(), 'g', 15), rows_[r].percent,
                                                           rows_[r].discount}
                                             : QStringList{QString(), QString(), QString(), QString(), QString()};
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // Only percent and discount of a real department can be edited; the code, name and
            // amount columns and the whole blank row are locked.
            if (!department || c < 3)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            // The table takes ownership of the new item and deletes the one it replaces, so
            // redrawing leaks nothing.
            fg1->setItem(r, c, item);
        }
    }
    // The total is taken from rows_ at every redraw, so it follows each edit without a running
    // sum.
    concamt->setText(QString::number(totalConcession(rows_).toDouble(), 'f', 2));
}

void DptDiscOPD::Text1_Validate()
{
    runHandler(this, QStringLiteral("DptDiscOPD Text1_Validate"), [this] {
        // The box takes over whatever code the check returns, and the lookup of the description
        // below uses that code.
        Text1->setText(validateMasterCode(this, Text1->text(), QStringLiteral("code"), QStringLiteral("concauth"),
                                          QStringLiteral("Select code,name,desig from concauth"),
                                          QStringLiteral("code"), QStringLiteral("code`name")));
        // A description that is already there, typed or handed in by the caller, is kept; only a
        // blank one is filled from the authority's record.
        if (Text2->text().trimmed().isEmpty())
            Text2->setText(lookupField(QStringLiteral("code"), Text1->text().trimmed(), QStringLiteral("concauth"),
                                       QStringLiteral("descr"))
                               .trimmed());
    });
}

void DptDiscOPD::Command1_Click()
{
    runHandler(this, QStringLiteral("DptDiscOPD Command1_Click"), [this] {
        // A cell may still be open for editing. Its text has to reach rows_ before the save,
        // because the save reads only rows_.
        GridCellEditor::of(fg1)->commit();
        saveDepartmentDiscounts(tabname, rows_);
        // The members change only after the save has gone through. If it throws, retval stays "N"
        // and the window is not closed from here; leaving with Exit likewise returns the authority
        // and description that the caller passed in.
        concauth = Text1->text();
        Consdescr = Text2->text();
        retval = QStringLiteral("Y");
        closeFormWindow(this);
    });
}

bool DptDiscOPD::eventFilter(QObject* watched, QEvent* event)
{
    // The type is tested first, which makes the cast to QFocusEvent valid. Focus lost while the
    // form is not visible is ignored.
    if (event->type() == QEvent::FocusOut && isVisible() &&
        isCheckedLeave(static_cast<QFocusEvent*>(event), Command2)) {
        if (watched == Text1 && !Text1->text().trimmed().isEmpty())
            Text1_Validate();
        else if (watched == Text2)
            fg1->setCurrentCell(fg1->currentRow() < 0 ? 0 : fg1->currentRow(), 1);
    }
    // The event is passed on, so the boxes still handle their own loss of focus.
    return QWidget::eventFilter(watched, event);
}

void registerDeptDiscountForms()
{
    // The three parts are the factory that sets the members, the reader of the results and the
    // load step. Loading is separate from the factory because Form_Load needs tabname.
    registerForm(QStringLiteral("DptDiscOPD"), {[](const QVariantMap& m) -> QWidget* {
                                                    auto* form = new DptDiscOPD;
                                                    form->tabname = m.value(QStringLiteral("tabname")).toString();
                                                    form->concauth = m.value(QStringLiteral("concauth")).toString();
                                                    form->Consdescr = m.value(QStringLiteral("Consdescr")).toString();
                                                    return form;
                                                },
                                                [](QWidget* w) -> QVariantMap {
                                                    // The cast relies on the factory above, which
                                                    // creates no other kind of widget.
                                                    auto* form = static_cast<DptDiscOPD*>(w);
                                                    return {{QStringLiteral("retval"), form->retval},
                                                            {QStringLiteral("concauth"), form->concauth},
                                                            {QStringLiteral("Consdescr"), form->Consdescr}};
                                                },
                                                loadOf(&DptDiscOPD::Form_Load)});
}

}  // namespace vitalora
