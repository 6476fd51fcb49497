/*
 * Edits the PAGESET row that belongs to one code. The registered factory sets code on a new form
 * and load() then reads the row: the two rich texts go into head_ and foot_, the three numbers
 * straight into their boxes. Later edits change those same places and drop saved_, the flag that
 * decides whether leaving through Exit or Escape asks about saving. savePageSettings() writes
 * texts and numbers together and raises the flag again.
 */
#include "reports/page_settings_form.h"

#include "core/handler_guard.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/sql_fragment.h"
#include "data/transaction.h"
#include "data/ui_ports.h"
#include "masters/opened_forms.h"
#include "ui/form_runner.h"
#include "ui/key_helpers.h"
#include "ui/zev_num.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace vitalora {

namespace {

// A stored value that is not above zero is shown as "0", so the box is not left blank or negative;
// 720 is shown as "720".
QString heightText(const QVariant& stored)
{
    const double value = toNumber(nullToText(stored));
    return value > 0 ? nullToText(QVariant(value)) : QStringLiteral("0");
}

}  // namespace

frmOPDCARDSET::frmOPDCARDSET(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmOPDCARDSET"));
    setWindowTitle(QStringLiteral("OPD Card Settings......"));
    auto* grid = new QGridLayout(this);
    const auto box = [this, grid](const char* caption, const char* name, int row) {
        grid->addWidget(new QLabel(QString::fromLatin1(caption), this), row, 0);
        auto* edit = new ZevNum(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setDecimals(2);
        grid->addWidget(edit, row, 1);
        return edit;
    };
    kvTextBox1 = box("Header Height :", "kvTextBox1", 0);
    kvTextBox2 = box("Footer Height :", "kvTextBox2", 1);
    kvTextBox3 = box("Left Margin :", "kvTextBox3", 2);
    grid->addWidget(new QLabel(QStringLiteral("Scaling :"), this), 3, 0);
    grid->addWidget(new QLabel(QStringLiteral("1440 Pixels = 1 Inch"), this), 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Values in Pixels"), this), 4, 1);
    const auto button = [this, grid](const char* caption, const char* name, int row, int column) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        grid->addWidget(b, row, column);
        return b;
    };
    Command1 = button("&Header", "Command1", 5, 0);
    Command2 = button("&Footer", "Command2", 5, 1);
    Command4 = button("&Save", "Command4", 6, 0);
    Command3 = button("&Exit", "Command3", 6, 1);

    // Takes the text by reference, so one lambda serves both head_ and foot_. The click handlers
    // hold copies of it, because this local is gone once the constructor returns. saved_ drops
    // after every edit that returns, even when the text comes back the same.
    const auto edit = [this](QString& text) {
        runHandler(this, QStringLiteral("frmOPDCARDSET rich text"), [&] {
            text = editRichText(text, QStringLiteral("Rich Text Box"));
            saved_ = false;
        });
    };
    connect(Command1, &QPushButton::clicked, this, [this, edit] { edit(head_); });
    connect(Command2, &QPushButton::clicked, this, [this, edit] { edit(foot_); });
    // If the save throws, close() is not reached and the form stays open with its contents.
    connect(Command4, &QPushButton::clicked, this, [this] {
        runHandler(this, QStringLiteral("frmOPDCARDSET Command4"), [&] {
            savePageSettings();
            close();
        });
    });
    connect(Command3, &QPushButton::clicked, this, [this] { exitAsking(); });
    // A change of any of the three boxes is a change to save, the margin's included.
    for (ZevNum* number : {kvTextBox1, kvTextBox2, kvTextBox3})
        connect(number, &QLineEdit::textChanged, this, [this] { saved_ = false; });
    installFormKeys(this);
}

void frmOPDCARDSET::load()
{
    Recordset rs = openRecordset(SqlFragment(
        QStringLiteral("select head, foot, headerHT, footerHT, lmargin from PAGESET where code = ?"), {code}));
    // With no row for the code the members and boxes keep what they had, and the first save
    // inserts the row.
    if (!rs.eof()) {
        head_ = nullToText(rs.value(0));
        foot_ = nullToText(rs.value(1));
        // The qualified call picks QLineEdit's own setText, whatever ZevNum may declare. It still
        // emits textChanged when the text differs.
        kvTextBox1->QLineEdit::setText(heightText(rs.value(2)));
        kvTextBox2->QLineEdit::setText(heightText(rs.value(3)));
        kvTextBox3->QLineEdit::setText(heightText(rs.value(4)));
    }
    // Has to come after the boxes are filled, because their textChanged handlers have just set the
    // flag to false.
    saved_ = true;
}

void frmOPDCARDSET::savePageSettings()
{
    // One list fits both statements: code stands last, as the where value of the update and as the
    // last column of the insert. A new column must go before it here and in both texts.
    const QVariantList values{head_, foot_, toNumber(kvTextBox1->text()), toNumber(kvTextBox2->text()),
                              toNumber(kvTextBox3->text()), code};
    {
        // The count and the write share one transaction. The block ends before the message box, so
        // the transaction is not held open while the user reads it.
        Transaction transaction;
        if (countRows(QStringLiteral("*"), QStringLiteral("PAGESET"), SqlFragment(QStringLiteral("code = ?"), {code})) > 0)
            executeQuery(SqlFragment(QStringLiteral("update PAGESET set head = ?, foot = ?, headerHT = ?, footerHT = ?, "
                                                    "lmargin = ? where code = ?"),
                                     values));
        else
            executeQuery(SqlFragment(QStringLiteral("insert into PAGESET (head, foot, headerHT, footerHT, lmargin, code) "
                                                    "values (?, ?, ?, ?, ?, ?)"),
                                     values));
        transaction.commit();
    }
    msgBox(QStringLiteral("Data saved"));
    saved_ = true;
}

void frmOPDCARDSET::exitAsking()
{
    // Answering no closes without writing. A save that throws skips close(), so the edits are
    // still on screen.
    runHandler(this, QStringLiteral("frmOPDCARDSET Command3"), [&] {
        if (!saved_ && askYesNo(QStringLiteral("DO you wish to save data?")))
            savePageSettings();
        close();
    });
}

void frmOPDCARDSET::keyPressEvent(QKeyEvent* event)
{
    // Escape takes the same path as the Exit button, with its question, and is not passed on to
    // QWidget.
    if (event->key() == Qt::Key_Escape) {
        exitAsking();
        return;
    }
    if (enterAsTab(this, event->key()))
        return;
    QWidget::keyPressEvent(event);
}

void registerPageSettingsForm()
{
    // The code is set before the form is returned, since load() selects by it. A caption among the
    // members replaces the constructor's title; without one that title stays.
    registerForm(QStringLiteral("frmOPDCARDSET"),
                 {[](const QVariantMap& members) -> QWidget* {
                      auto* form = new frmOPDCARDSET;
                      form->code = members.value(QStringLiteral("code")).toString();
                      if (members.contains(QStringLiteral("caption")))
                          form->setWindowTitle(members.value(QStringLiteral("caption")).toString());
                      return form;
                  },
                  {},
                  loadOf(&frmOPDCARDSET::load)});
}

}  // namespace vitalora
