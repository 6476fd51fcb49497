/*
 * Shows the department concessions of a bill in a grid and lets a permitted user change them cell
 * by cell or for all departments at once. Edits go into rows_ through the setters of
 * dept_concessions, and showRows then redraws the grid from rows_, so the cells are only a view.
 * The bill is written in Savedata, on Ok. The registration at the end opens the window over the
 * bill of an IPD form and hands back the authority and the quit flag.
 */
#include "ipd/bill/dept_concessions_form.h"

#include "core/money_acts.h"
#include "data/error.h"
#include "ipd/bill/ipd_entry_form.h"
#include "ui/form_runner.h"

#include "core/handler_guard.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/formatting.h"
#include "ui/code_validation.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace vitalora {

namespace {

// The order must match the header labels and the cells list in showRows, as both are filled by
// position.
enum : int { CodeCol, NameCol, PercentCol, BilledCol, ConcessionCol };

// Two decimals and no digit grouping, so 1234.5 shows as 1234.50.
QString plainAmount(Amount value)
{
    return QString::number(value.toDouble(), 'f', 2);
}

} // namespace

frmdptcons::frmdptcons(IpdBill& bill, QWidget* parent) : QWidget(parent), bill_(bill)
{
    setObjectName(QStringLiteral("frmdptcons"));
    setWindowTitle(QStringLiteral("Department Wise Concessions"));
    setFixedSize(640, 420);
    (new QLabel(QStringLiteral("Departments"), this))->setGeometry(12, 8, 200, 20);
    MSHFlexGrid1 = named(new QTableWidget(0, 5, this), "MSHFlexGrid1");
    MSHFlexGrid1->setGeometry(12, 30, 616, 240);
    MSHFlexGrid1->setHorizontalHeaderLabels({QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Concession(%)"),
                                             QStringLiteral("Billed Amt"), QStringLiteral("Concession Amt")});
    (new QLabel(QStringLiteral("Add to all Departments concession"), this))->setGeometry(12, 282, 220, 22);
    tconsdef = named(new QLineEdit(this), "tconsdef");
    tconsdef->setGeometry(236, 282, 60, 22);
    cmdGo = button(QStringLiteral("&Add"), "cmdGo", this);
    cmdGo->setGeometry(304, 280, 70, 26);
    (new QLabel(QStringLiteral("Net Discount"), this))->setGeometry(400, 282, 90, 22);
    lblnetdisc = named(new QLabel(this), "lblnetdisc");
    lblnetdisc->setGeometry(496, 282, 120, 22);
    auto* frame = new QGroupBox(QStringLiteral("Concession Authority"), this);
    frmauth = frame;
    frame->setGeometry(12, 314, 360, 56);
    (new QLabel(QStringLiteral("Concession By"), frame))->setGeometry(10, 24, 100, 22);
    txonsby = named(new QLineEdit(frame), "txonsby");
    txonsby->setGeometry(114, 24, 120, 22);
    Command1 = button(QStringLiteral("&Ok"), "Command1", this);
    Command1->setGeometry(420, 380, 90, 28);
    Command2 = button(QStringLiteral("&Cancel"), "Command2", this);
    Command2->setGeometry(520, 380, 90, 28);

    connect(cmdGo, &QPushButton::clicked, this, [this] { cmdGo_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] {
        runHandler(this, QStringLiteral("frmdptcons Command1"), [this] { Savedata(); });
        quit = false;
        hide();
    });
    // Grid edits live in rows_ until Savedata runs, so leaving this way keeps the percentages on
    // the bill's lines.
    connect(Command2, &QPushButton::clicked, this, [this] {
        quit = true;
        hide();
    });
    connect(txonsby, &QLineEdit::editingFinished, this, [this] {
        runHandler(this, QStringLiteral("frmdptcons txonsby"), [this] {
            CodeLookup lookup;
            lookup.code = txonsby->text();
            lookup.keyField = QStringLiteral("code");
            lookup.table = QStringLiteral("concauth");
            lookup.listQuery = SqlFragment(QStringLiteral("Select code,name,desig from concauth"));
            lookup.orderField = QStringLiteral("code");
            lookup.listCaption = QStringLiteral("Select The Concession Authority");
            // setText does not emit editingFinished, so putting the checked code back does not
            // start the lookup again.
            txonsby->setText(validateCode(lookup));
            syipcauth = txonsby->text().trimmed();
        });
    });
    connect(MSHFlexGrid1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // showRows places new items, and setItem emits itemChanged too; without showing_ the
        // redraw would take its own cells for typed ones and call itself again.
        if (showing_ || item->row() >= rows_.size())
            return;
        DeptConcession& row = rows_[item->row()];
        // Either column drives the other: with 200 billed, 25 typed as the percentage makes the
        // concession 50.00, and 50 typed as the concession makes the percentage 25.
        if (item->column() == PercentCol) {
            setConcessionPercent(row, toNumber(item->text()));
        } else if (item->column() == ConcessionCol) {
            // A typed amount by the money rule; a refused one leaves the department as it was.
            const TypedAmount typed = Amount::read(item->text(), QStringLiteral("The concession of ") + row.name);
            if (typed.refusal.isEmpty())
                setConcessionAmount(row, typed.value);
            else
                msgBox(typed.refusal, MsgButtons::Ok, MsgIcon::Exclamation);
        }
        // Runs after a refusal too, which puts the old figure back over the rejected text. It
        // replaces the item passed in, so nothing may use item after this call.
        showRows();
    });
    installFormKeys(this);
}

void frmdptcons::load()
{
    // Has to be set before showRows, which decides from it whether the percentage and concession
    // cells can be edited.
    syipconsusr = moneyActFree(MoneyAct::IpdDeptConcession);
    // This only hides the box: the field still holds the authority the form was opened with, and
    // Savedata writes it to the bill.
    frmauth->setVisible(getTuning(QStringLiteral("syipcauth")).trimmed().toUpper() == u"Y");
    txonsby->setText(syipcauth);
    rows_ = loadDeptConcessions(bill_);
    showRows();
}

void frmdptcons::showRows()
{
    showing_ = true;
    MSHFlexGrid1->setRowCount(int(rows_.size()));
    for (int r = 0; r < rows_.size(); ++r) {
        const DeptConcession& row = rows_[r];
        const QStringList cells{row.code, row.name, nullToText(QVariant(row.percent)), plainAmount(row.billed),
                                plainAmount(row.concession)};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            const bool editable = syipconsusr && (c == PercentCol || c == ConcessionCol);
            item->setFlags(editable ? (item->flags() | Qt::ItemIsEditable) : (item->flags() & ~Qt::ItemIsEditable));
            MSHFlexGrid1->setItem(r, c, item);
        }
    }
    lblnetdisc->setText(netDiscount(rows_).text());
    showing_ = false;
}

void frmdptcons::cmdGo_Click()
{
    if (!syipconsusr)
        return;
    // The typed figure replaces the percentage and is not added to it: 5 over a department at 10 %
    // gives 5 %. The rows are marked changed, so saving also overwrites lines whose percentages
    // differed within one department.
    for (DeptConcession& row : rows_)
        if (!row.code.isEmpty())
            setConcessionPercent(row, toNumber(tconsdef->text()));
    showRows();
}

void frmdptcons::Savedata()
{
    saveDeptConcessions(bill_, rows_);
    syipcauth = txonsby->text().trimmed();
    bill_.consauth = syipcauth;
}

void registerDeptConcessionForm()
{
    // Opened by name over an IPD bill form (ipform) with its concession authority (syipcauth).
    registerForm(QStringLiteral("frmdptcons"),
                 {[](const QVariantMap& members) -> QWidget* {
                      // The cast gives null when ipform is absent or is another kind of window;
                      // the form cannot open then, since it is built on that window's own bill.
                      auto* bill = qobject_cast<ipdfrm*>(members.value(QStringLiteral("ipform")).value<QObject*>());
                      if (!bill)
                          throw Error(5, QStringLiteral("The department concessions need an open IPD bill"));
                      auto* form = new frmdptcons(bill->bill());
                      // Must be in place before load, which copies it into the authority field.
                      form->syipcauth = members.value(QStringLiteral("syipcauth")).toString();
                      return form;
                  },
                  [](QWidget* w) -> QVariantMap {
                      auto* form = static_cast<frmdptcons*>(w);
                      return {{QStringLiteral("syipcauth"), form->syipcauth}, {QStringLiteral("quit"), form->quit}};
                  },
                  loadOf(&frmdptcons::load)});
}

} // namespace vitalora
