#include "ui/small_dialogs.h"

#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

namespace vitalora {

// ---- frmsrchstr

frmsrchstr::frmsrchstr(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmsrchstr"));
    setWindowTitle(QStringLiteral("Please enter value to search"));
    setFixedSize(320, 100);
    Text1 = named(new QLineEdit(this), "Text1");
    Text1->setGeometry(16, 16, 288, 24);
    Command1 = button(QStringLiteral("&Ok"), "Command1", this);
    Command1->setGeometry(224, 56, 80, 28);
    connect(Command1, &QPushButton::clicked, this, &QWidget::hide);
    installFormKeys(this);
}

void frmsrchstr::reject()
{
    // Closed without "&Ok": the opener finds no text to search for.
    Text1->clear();
    QDialog::reject();
}

// ---- frmGetTextRemarks

frmGetTextRemarks::frmGetTextRemarks(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGetTextRemarks"));
    setWindowTitle(QStringLiteral("Remarks"));
    setFixedSize(420, 262);
    lblcap = named(new QLabel(this), "lblcap");
    lblcap->setGeometry(12, 10, 396, 20);
    QFont bold = lblcap->font();
    bold.setBold(true);
    lblcap->setFont(bold);
    txtMultiline = named(new QPlainTextEdit(this), "txtMultiline");
    txtMultiline->setGeometry(12, 34, 396, 170);
    cmdOK = button(QStringLiteral("F2: &Ok"), "cmdOK", this);
    cmdOK->setGeometry(196, 218, 100, 30);
    cmdCancel = button(QStringLiteral("Esc: Cancel"), "cmdCancel", this);
    cmdCancel->setGeometry(308, 218, 100, 30);
    connect(cmdOK, &QPushButton::clicked, this, &frmGetTextRemarks::ok);
    connect(cmdCancel, &QPushButton::clicked, this, &frmGetTextRemarks::reject);
    // The window sees F2 and Escape first, whichever control has the focus.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    installFormKeys(this);
}

void frmGetTextRemarks::showEvent(QShowEvent* event)
{
    if (!loaded_) {
        loaded_ = true;
        txtMultiline->setPlainText(strRemarks);
        lblcap->setText(strHeaderCaption);
    }
    QDialog::showEvent(event);
    txtMultiline->setFocus();
}

void frmGetTextRemarks::ok()
{
    strRemarks = txtMultiline->toPlainText();
    hide();
}

bool frmGetTextRemarks::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_F2) {
            ok();
            return true;
        }
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- frmcashcredit

frmcashcredit::frmcashcredit(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmcashcredit"));
    setWindowTitle(QStringLiteral("Cash/Credit"));
    setFixedSize(304, 80);
    Command1 = button(QStringLiteral("&Cash"), "Command1", this);
    Command1->setGeometry(16, 24, 80, 30);
    Command2 = button(QStringLiteral("C&redit"), "Command2", this);
    Command2->setGeometry(112, 24, 80, 30);
    Command3 = button(QStringLiteral("E&xit"), "Command3", this);
    Command3->setGeometry(208, 24, 80, 30);
    const std::pair<QPushButton*, const char*> answers[] = {{Command1, "C"}, {Command2, "R"}, {Command3, "X"}};
    for (const auto& [b, answer] : answers)
        connect(b, &QPushButton::clicked, this, [this, answer = QString::fromLatin1(answer)] {
            retval = answer;
            close();
        });
    installFormKeys(this);
}

// ---- frmshortcut

frmshortcut::frmshortcut(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmshortcut"));
    setWindowTitle(QStringLiteral("Short Cut Keys"));
    setFixedSize(280, 252);
    static const char* const texts[8] = {"Short Cut Keys",
                                         "Ctrl+F1: Current Day",
                                         "Ctrl+F2: Current Day/Time",
                                         "Ctrl+F3 for next day",
                                         "Ctrl+F5 for Previous day",
                                         "Ctrl+F6: First Day of the month",
                                         "Ctrl+F7: Last Day of month",
                                         "shift+F2: Calculator"};
    for (int i = 0; i < 8; ++i) {
        Label1[i] = new QLabel(QString::fromLatin1(texts[i]), this);
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        Label1[i]->setGeometry(20, 12 + 24 * i, 240, 22);
    }
    QFont heading = Label1[0]->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.2);
    Label1[0]->setFont(heading);
    Command1 = button(QStringLiteral("&Ok"), "Command1", this);
    Command1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    Command1->setGeometry(96, 210, 88, 30);
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);
    installFormKeys(this);
}

// ---- frmbarsale

frmbarsale::frmbarsale(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmbarsale"));
    setWindowTitle(QStringLiteral("frmbarsale"));
    setFixedSize(200, 56);
    bno = named(new QLineEdit(QStringLiteral("Text1"), this), "bno");
    bno->setGeometry(16, 16, 168, 24);
}

void frmbarsale::billinit() {}

void registerSmallDialogs()
{
    registerForm(QStringLiteral("frmsrchstr"),
                 {[](const QVariantMap&) -> QWidget* { return new frmsrchstr; },
                  [](QWidget* form) {
                      return QVariantMap{{QStringLiteral("Text1"), static_cast<frmsrchstr*>(form)->Text1->text()}};
                  }});
    registerForm(QStringLiteral("frmGetTextRemarks"),
                 {[](const QVariantMap& members) -> QWidget* {
                      auto* form = new frmGetTextRemarks;
                      form->strRemarks = members.value(QStringLiteral("strRemarks")).toString();
                      form->strHeaderCaption = members.value(QStringLiteral("strHeaderCaption")).toString();
                      return form;
                  },
                  [](QWidget* form) {
                      return QVariantMap{
                          {QStringLiteral("strRemarks"), static_cast<frmGetTextRemarks*>(form)->strRemarks}};
                  }});
    registerForm(QStringLiteral("frmcashcredit"),
                 {[](const QVariantMap&) -> QWidget* { return new frmcashcredit; },
                  [](QWidget* form) {
                      return QVariantMap{{QStringLiteral("retval"), static_cast<frmcashcredit*>(form)->retval}};
                  }});
    registerForm(QStringLiteral("frmshortcut"), {[](const QVariantMap&) -> QWidget* { return new frmshortcut; }, {}});
    registerForm(QStringLiteral("frmbarsale"), {[](const QVariantMap& members) -> QWidget* {
                                                     auto* form = new frmbarsale;
                                                     const std::pair<QVariant*, const char*> fields[] = {
                                                         {&form->tc, "tc"},
                                                         {&form->billno, "billno"},
                                                         {&form->ftype, "ftype"},
                                                         {&form->fromledger, "fromledger"},
                                                         {&form->chkrec, "chkrec"},
                                                         {&form->Remarks, "Remarks"},
                                                         {&form->LASTBILL, "LASTBILL"},
                                                         {&form->LASTBILLREMARKS, "LASTBILLREMARKS"}};
                                                     for (const auto& [member, name] : fields)
                                                         *member = members.value(QString::fromLatin1(name));
                                                     return form;
                                                 },
                                                 {}});
}

}  // namespace vitalora
