/*
 * Lets the user load one patient's registrations, tick some and move them to another panel. The
 * form alternates between two states set by setPatientMode: choosing the patient, and choosing
 * rows and the new panel. Show fills registrations_ and the grid in the same order, so a row
 * number serves as index into both, and the grid must not be sorted or changed without the list.
 * Ticks live only in the grid items; changePanelForSelected reads them, asks its questions, writes
 * through changePanel and then returns the form to its first state. Keys, clicks and the code
 * checks on leaving a box arrive through eventFilter.
 */
#include "panels/panel_change_form.h"

#include "billing/patient_pickers.h"
#include "core/handler_guard.h"
#include "data/ui_ports.h"
#include "panels/panel_pickers.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableWidget>

namespace vitalora {

namespace {

enum ChangeColumn { ChRegistration, ChPanel, ChSelect };

// Fixes the second argument of choosePanel, so that checkCodeBox can be given a chooser that takes
// the code alone.
QString chooseInUsePanel(const QString& code)
{
    return choosePanel(code, true);
}

}  // namespace

frmchangepanel::frmchangepanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmchangepanel"));
    setWindowTitle(QStringLiteral("Change Panel"));
    resize(560, 480);
    caption("Patient Code", this, 10, 10, 90);
    txtpcode = edit(this, "txtpcode", 105, 10, 110);
    lblpname = place(new QLabel(this), "lblpname", 225, 10, 220);
    cmdshow = button(QStringLiteral("Show"), "cmdshow", this);
    cmdshow->setGeometry(455, 8, 90, 26);
    fg1 = named(new QTableWidget(this), "fg1");
    fg1->setGeometry(10, 44, 540, 300);
    fg1->verticalHeader()->hide();
    fg1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fg1->setSelectionMode(QAbstractItemView::SingleSelection);
    caption("Ctrl+A =>For Select All", this, 10, 350, 200);
    caption("Ctrl+X=>For UnSelect All", this, 220, 350, 200);
    caption("New Panel", this, 10, 384, 90);
    txtpanel = edit(this, "txtpanel", 105, 384, 110);
    lblpanelname = place(new QLabel(this), "lblpanelname", 225, 384, 300);
    cmdchangepanel = button(QStringLiteral("Change Panel For Selected Registration "), "cmdchangepanel", this);
    cmdchangepanel->setGeometry(10, 420, 300, 30);
    cmdCancel = button(QStringLiteral("Cancel"), "cmdCancel", this);
    cmdCancel->setGeometry(320, 420, 100, 30);

    connect(cmdshow, &QPushButton::clicked, this, [this] { loadRegistrations(); });
    connect(cmdchangepanel, &QPushButton::clicked, this, [this] { changePanelForSelected(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        setPatientMode(true);
        clearChangePanel();
    });
    txtpcode->installEventFilter(this);
    txtpanel->installEventFilter(this);
    fg1->installEventFilter(this);
    // Qt sends key presses to the grid itself but mouse presses to its viewport, so both need the
    // filter.
    fg1->viewport()->installEventFilter(this);
    installFormKeys(this);

    initRegistrationGrid();
    setPatientMode(true);
    // setPatientMode(true) has just disabled this box. Enabling it here lets the new panel be
    // typed before the first Show; after a Cancel or a finished change it stays disabled until the
    // next load.
    txtpanel->setEnabled(true);
}

// Leaves one blank row, which hasRegistration tells apart from a real one. clear() also drops the
// headings, so they are set again each time, and registrations_ is emptied along with the rows to
// keep the two in step.
void frmchangepanel::initRegistrationGrid()
{
    fg1->clear();
    fg1->setColumnCount(3);
    fg1->setRowCount(1);
    fg1->setHorizontalHeaderLabels({QStringLiteral("Registration No"), QStringLiteral("Panel"), QStringLiteral("Select")});
    fg1->setColumnWidth(ChRegistration, px(1800));
    fg1->setColumnWidth(ChPanel, px(2000));
    fg1->setColumnWidth(ChSelect, px(700));
    for (int c = ChRegistration; c <= ChSelect; ++c)
        fg1->setItem(0, c, new QTableWidgetItem);
    registrations_.clear();
}

void frmchangepanel::loadRegistrations()
{
    runHandler(this, QStringLiteral("frmchangepanel cmdshow"), [this] {
        initRegistrationGrid();
        registrations_ = patientRegistrations(txtpcode->text());
        // With no registrations the blank row stays, so there is still a cell to make current. The
        // form changes state all the same, and Cancel leads back to the patient code.
        if (!registrations_.isEmpty())
            fg1->setRowCount(int(registrations_.size()));
        for (int r = 0; r < registrations_.size(); ++r) {
            fg1->setItem(r, ChRegistration, new QTableWidgetItem(registrations_[r].patno));
            fg1->setItem(r, ChPanel, new QTableWidgetItem(registrations_[r].panelName));
            // The flags leave out ItemIsUserCheckable. With it, a click on the box would be
            // flipped once by eventFilter on the press and again by Qt on the release, ending
            // where it began.
            auto* tick = new QTableWidgetItem;
            // The grid draws the box; the form alone changes it.
            tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            tick->setCheckState(Qt::Unchecked);
            tick->setTextAlignment(Qt::AlignCenter);
            fg1->setItem(r, ChSelect, tick);
        }
        fg1->setCurrentCell(0, ChSelect);
        setPatientMode(false);
    });
}

bool frmchangepanel::hasRegistration(int row) const
{
    const QTableWidgetItem* item = fg1->item(row, ChRegistration);
    return item && !item->text().trimmed().isEmpty();
}

bool frmchangepanel::isTicked(int row) const
{
    const QTableWidgetItem* item = fg1->item(row, ChSelect);
    return item && item->checkState() == Qt::Checked;
}

// Flips the tick without looking at the registration number, so callers test hasRegistration
// first; otherwise the blank row would get a check box.
void frmchangepanel::isCheckBox(int row)
{
    QTableWidgetItem* item = fg1->item(row, ChSelect);
    if (!item)
        return;
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

// This may tick the blank row too, which does no harm because changePanelForSelected skips rows
// without a registration number.
void frmchangepanel::tickAll(bool ticked)
{
    for (int r = 0; r < fg1->rowCount(); ++r)
        if (QTableWidgetItem* item = fg1->item(r, ChSelect))
            item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void frmchangepanel::changePanelForSelected()
{
    // The question comes up only for a blank panel, and any answer but Yes returns to the box with
    // the ticks kept.
    if (txtpanel->text().trimmed().isEmpty() && msgBox(QStringLiteral("Panel Code is Blank,Do You want to Blank Panel"),
                                                       MsgButtons::YesNo, MsgIcon::None, {}, 2) != MsgResult::Yes) {
        setFocusIfVisible(txtpanel);
        return;
    }
    QStringList patnos;
    QList<PanelRegistration> chosen;
    for (int r = 0; r < fg1->rowCount(); ++r)
        if (isTicked(r) && hasRegistration(r)) {
            patnos.append(fg1->item(r, ChRegistration)->text().trimmed());
            // The record is taken by row number, which gives panelChangeWarning the finalised and
            // cancelled marks that the grid does not show.
            if (r < registrations_.size())
                chosen.append(registrations_[r]);
        }
    if (patnos.isEmpty()) {
        msgBox(QStringLiteral("No Registation No Select"));
        return;
    }
    const QString warning = panelChangeWarning(chosen);
    if (!warning.isEmpty() && msgBox(warning, MsgButtons::YesNo, MsgIcon::Question, {}, 2) != MsgResult::Yes)
        return;
    // Set only once changePanel has returned. If the write does not get that far, the closing
    // message and the clearing are skipped, and the ticks and the new panel remain for another
    // try.
    bool changed = false;
    runHandler(this, QStringLiteral("frmchangepanel change"), [&] {
        changePanel(txtpcode->text(), patnos, txtpanel->text());
        changed = true;
    });
    if (!changed)
        return;
    msgBox(QStringLiteral("Change Panel For Select Registation No"));
    // The mode is switched before the clearing, because clearChangePanel ends by focusing
    // txtpcode, and a disabled box cannot take the focus.
    setPatientMode(true);
    clearChangePanel();
}

void frmchangepanel::clearChangePanel()
{
    initRegistrationGrid();
    for (QLineEdit* box : {txtpcode, txtpanel})
        box->clear();
    lblpname->clear();
    lblpanelname->clear();
    trySetFocus(txtpcode);
}

void frmchangepanel::setPatientMode(bool patient)
{
    txtpcode->setEnabled(patient);
    cmdshow->setEnabled(patient);
    cmdCancel->setEnabled(!patient);
    txtpanel->setEnabled(!patient);
    cmdchangepanel->setEnabled(!patient);
}

// Serves Ctrl+A and Ctrl+X when the focused widget does not use them itself; a text box keeps them
// for its own select and cut. The grid's presses are handled earlier, in eventFilter.
void frmchangepanel::keyPressEvent(QKeyEvent* event)
{
    if (event->modifiers() == Qt::ControlModifier && (event->key() == Qt::Key_A || event->key() == Qt::Key_X)) {
        tickAll(event->key() == Qt::Key_A);
        return;
    }
    QWidget::keyPressEvent(event);
}

bool frmchangepanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == fg1 && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() == Qt::ControlModifier && (key->key() == Qt::Key_A || key->key() == Qt::Key_X)) {
            tickAll(key->key() == Qt::Key_A);
            return true;
        }
        // The key is swallowed even on the blank row, so it does not go on to the grid or the
        // form.
        if (key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (hasRegistration(fg1->currentRow()))
                isCheckBox(fg1->currentRow());
            return true;
        }
    }
    if (watched == fg1->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex index = fg1->indexAt(mouse->position().toPoint());
        // A click in the registration number column only selects the row; one in the panel or tick
        // column also flips the tick. The event is not consumed, so the grid still moves its
        // current cell.
        if (mouse->button() == Qt::LeftButton && index.isValid() && index.column() != ChRegistration &&
            hasRegistration(index.row()))
            isCheckBox(index.row());
    }
    // checking_ stops a second check from starting when something the first one opens moves the
    // focus again.
    if (event->type() == QEvent::FocusOut && !checking_ && isVisible() &&
        isCheckedLeave(static_cast<QFocusEvent*>(event), cmdCancel)) {
        checking_ = true;
        runHandler(this, QStringLiteral("frmchangepanel code"), [&] {
            if (watched == txtpcode) {
                if (txtpcode->text().trimmed().isEmpty()) {
                    lblpname->clear();
                } else {
                    const clsZqPatient patient = findPatient(txtpcode->text().trimmed());
                    // An unknown code clears the name but leaves the typed text for correction; a
                    // known one is rewritten as the patient record holds it.
                    if (patient.pcode.trimmed().isEmpty()) {
                        lblpname->clear();
                    } else {
                        txtpcode->setText(patient.pcode.trimmed());
                        lblpname->setText(patient.patname);
                    }
                }
            } else if (watched == txtpanel) {
                checkCodeBox(txtpanel, lblpanelname, QStringLiteral("PANEL"), chooseInUsePanel);
            }
        });
        checking_ = false;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace vitalora
