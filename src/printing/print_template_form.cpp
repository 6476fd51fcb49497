#include "printing/print_template_form.h"

#include "core/handler_guard.h"
#include "data/conversions.h"
#include "printing/print_templates.h"
#include "printing/template_field_form.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vitalora {

namespace {

QPlainTextEdit* templateBox(const char* name, bool courier = true)
{
    auto* box = named(new QPlainTextEdit, name);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    if (courier) {
        QFont font(QStringLiteral("Courier New"), 9);
        font.setStyleHint(QFont::TypeWriter);
        box->setFont(font);
    }
    return box;
}

QWidget* page(QWidget* content)
{
    auto* w = new QWidget;
    auto* layout = new QVBoxLayout(w);
    layout->addWidget(content);
    return w;
}

}  // namespace

frmbillset::frmbillset(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmbillset"));
    setFixedSize(640, 440);
    SSTab1 = named(new QTabWidget(this), "SSTab1");
    SSTab1->setGeometry(8, 8, 624, 380);

    txhead = templateBox("txhead");
    txnxpghead = templateBox("txnxpghead", false);
    txbody = templateBox("txbody");
    txfoot = templateBox("txfoot");
    txother = templateBox("txother");
    txpgfoot = templateBox("txpgfoot");
    lastpgfooter = templateBox("lastpgfooter");

    SSTab1->addTab(page(txhead), QStringLiteral("Header"));
    SSTab1->addTab(page(txnxpghead), QStringLiteral(" Next Page Header"));

    auto* details = new QWidget;
    txbody->setParent(details);
    txbody->setGeometry(8, 8, 600, 250);
    auto number = [details](const char* caption, const char* name, int x, int y) {
        auto* label = new QLabel(QString::fromLatin1(caption), details);
        label->setGeometry(x, y, 120, 24);
        auto* box = named(new QLineEdit(details), name);
        box->setGeometry(x + 124, y, 100, 24);
        return box;
    };
    txdetlen = number(" Details Length", "txdetlen", 8, 270);
    tpgtop = number("Page Top Margin", "tpgtop", 300, 270);
    tpgln = number("Page Length", "tpgln", 8, 302);
    tpglft = number("Page left  Margin", "tpglft", 300, 302);
    SSTab1->addTab(details, QStringLiteral("Details"));

    SSTab1->addTab(page(txfoot), QStringLiteral("Footer"));
    SSTab1->addTab(page(txother), QStringLiteral("Others"));
    SSTab1->addTab(page(txpgfoot), QStringLiteral("Page Footer"));

    auto* last = new QWidget;
    lastpgfooter->setParent(last);
    lastpgfooter->setGeometry(8, 8, 600, 282);
    auto* startLabel = new QLabel(QStringLiteral("Staring line"), last);
    startLabel->setGeometry(8, 302, 120, 24);
    lastpgftln = named(new QLineEdit(last), "lastpgftln");
    lastpgftln->setGeometry(132, 302, 100, 24);
    SSTab1->addTab(last, QStringLiteral(" Last page footer"));

    Command1 = button(QStringLiteral("&Ok"), "Command1", this);
    Command1->setGeometry(312, 400, 100, 30);
    Command2 = button(QStringLiteral("&Back"), "Command2", this);
    Command2->setGeometry(420, 400, 100, 30);
    Command3 = button(QStringLiteral("Export Table"), "Command3", this);
    Command3->setGeometry(528, 400, 104, 30);
    connect(Command1, &QPushButton::clicked, this, [this] { save(); });
    connect(Command2, &QPushButton::clicked, this, [this] { closeForm(); });
    connect(Command3, &QPushButton::clicked, this,
            [this] { runHandler(this, QStringLiteral("frmbillset export"), [] { exportPrintTemplates(); }); });

    // The window sees F1 and F7 first, whichever control has the focus.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    installFormKeys(this);
}

void frmbillset::load()
{
    setWindowTitle(QStringLiteral("Settings for ") + bname);
    const std::optional<PrintTemplate> tpl = loadPrintTemplate(BCODE);
    if (!tpl)
        return;
    txhead->setPlainText(plainLines(tpl->deschead));
    txnxpghead->setPlainText(plainLines(tpl->descnxthead));
    txbody->setPlainText(plainLines(tpl->descbody));
    txfoot->setPlainText(plainLines(tpl->descfoot));
    txother->setPlainText(plainLines(tpl->descOTHER));
    txpgfoot->setPlainText(plainLines(tpl->descnxtfoot));
    lastpgfooter->setPlainText(plainLines(tpl->lastpgfooter));
    txdetlen->setText(numberText(tpl->detlen));
    tpgln->setText(numberText(tpl->pgln));
    tpgtop->setText(numberText(tpl->pgtop));
    tpglft->setText(numberText(tpl->pglft));
    lastpgftln->setText(numberText(tpl->lastpgftln));
}

void frmbillset::save()
{
    PrintTemplate tpl;
    tpl.code = BCODE;
    tpl.deschead = storedLines(txhead->toPlainText());
    tpl.descnxthead = storedLines(txnxpghead->toPlainText());
    tpl.descbody = storedLines(txbody->toPlainText());
    tpl.descfoot = storedLines(txfoot->toPlainText());
    tpl.descOTHER = storedLines(txother->toPlainText());
    tpl.descnxtfoot = storedLines(txpgfoot->toPlainText());
    tpl.lastpgfooter = storedLines(lastpgfooter->toPlainText());
    tpl.detlen = toNumber(txdetlen->text());
    tpl.pgln = toNumber(tpgln->text());
    tpl.pgtop = toNumber(tpgtop->text());
    tpl.pglft = toNumber(tpglft->text());
    tpl.lastpgftln = toNumber(lastpgftln->text());
    bool saved = false;
    runHandler(this, QStringLiteral("frmbillset save"), [&] {
        savePrintTemplate(tpl);
        saved = true;
    });
    if (saved)
        closeForm();
}

void frmbillset::openFieldPicker(QPlainTextEdit* text)
{
    FRMSET picker;
    picker.callform = this;
    picker.calltext = text;
    runModal(&picker);
}

bool frmbillset::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_F1) {
            msgBox(hlpstring);
            return true;
        }
        if (key == Qt::Key_F7) {
            if (watched == txhead || watched == txfoot || watched == txpgfoot)
                openFieldPicker(static_cast<QPlainTextEdit*>(watched));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmbillset::closeForm()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

}  // namespace vitalora
