#pragma once
// frmgenmac, "General MAcros": choose a key ("CTRL-1" ... "CTRL-Z"), see and edit its macro text,
// "Save" stores it, "Exit" closes. Leaving the key list shows the text area and loads the key's
// text. The text is a plain text box. The rules are in text_macros.h.

#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

class frmgenmac : public QWidget {
    Q_OBJECT
public:
    explicit frmgenmac(QWidget* parent = nullptr);

    QLabel* Label3;
    QLabel* Label1;
    QComboBox* Combo;
    QLabel* Label2;
    QPlainTextEdit* Text1;
    QPushButton* savecomm;
    QPushButton* exitcomm;
    QLabel* Label4;

    // Leaving the key list: shows the text area with the chosen key's stored text.
    void Combo_LostFocus();
    void save();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace vitalora
