#pragma once
// frmbillset, "Settings for " + bname: the print template of one code (BCODE) in seven tabs
// ("Header", " Next Page Header", "Details" with its four numbers, "Footer", "Others",
// "Page Footer", " Last page footer"). "&Ok" stores it and closes, "&Back" closes, "Export Table"
// writes every template to the XML export. F1 shows hlpstring; F7 in the header, footer or page
// footer opens the field picker (FRMSET) on that text. The store is in print_templates.h.

#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

class frmbillset : public QWidget {
    Q_OBJECT
public:
    explicit frmbillset(QWidget* parent = nullptr);

    QString BCODE;
    QString bname;
    QString hlpstring;

    QTabWidget* SSTab1;
    QPlainTextEdit* txhead;
    QPlainTextEdit* txnxpghead;
    QPlainTextEdit* txbody;
    QLineEdit* txdetlen;
    QLineEdit* tpgtop;
    QLineEdit* tpgln;
    QLineEdit* tpglft;
    QPlainTextEdit* txfoot;
    QPlainTextEdit* txother;
    QPlainTextEdit* txpgfoot;
    QPlainTextEdit* lastpgfooter;
    QLineEdit* lastpgftln;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;

    // The window's load (run by the opener): sets the caption and fills the boxes from the stored
    // template of BCODE.
    void load();
    // "&Ok": stores the template; the window closes when it was stored.
    void save();
    // F7: the field picker on the text box.
    void openFieldPicker(QPlainTextEdit* text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void closeForm();
};

}  // namespace vitalora
