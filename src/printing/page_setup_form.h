#pragma once
// The page set-up form and the printer properties form.
//
// frmpageset ("Page Setup"): the tab control SSTab1 with the eight header lines TxtHD_0..7 ("Set
// Page &Header"), the eight footer lines TxtFT_0..7 ("Set Page &Footer") and one caption Label_n
// and value Text_n per specific item ("&Specific Details"); "&Save" (Command1) and "E&xit"
// (Command2); Esc closes without saving. The rules: page_setup.h.
//
// frmprintprops ("Printer Properites"): orientation ("&Potrait" Option1, "&Landscape" Option2 in
// "Orientrations"), paper (Combo1, "Page &Size"), copies (kvTextBox1) of the program's printer for
// as long as the program runs; "&OK" (Command1) applies them, the close box changes nothing.

#include "printing/page_setup.h"
#include "ui/widget_declarations.h"

#include <QDialog>
#include <QList>
#include <QWidget>

class QPrinter;

namespace vitalora {

class frmpageset : public QWidget {
    Q_OBJECT
public:
    explicit frmpageset(QWidget* parent = nullptr);

    QTabWidget* SSTab1;
    QList<QLineEdit*> TxtHD;
    QList<QLineEdit*> TxtFT;
    QList<QLabel*> Label; // element 0 is the hidden template
    QList<QLineEdit*> Text;
    QPushButton* Command1;
    QPushButton* Command2;

    void Form_Load();
    // Saves and says "Data saved"; the form stays open.
    void save();

protected:

private:
    QWidget* specificTab_ = nullptr;
};

// The program's printer, whose properties the printer properties form sets.
QPrinter& programPrinter();

// The paper entries of the printer properties form, in order, with the paper code each stands for.
struct PrinterPaperEntry {
    QString text;
    int code;
};
const QList<PrinterPaperEntry>& printerPaperEntries();
// The entry of a paper code; the last ("User-defined") for a code not listed.
int printerPaperEntry(int code);

// Sets orientation (1 portrait, else landscape), paper code (256: the printer's own size stays) and
// copies (the text as a number, rounded) in that order. On the first refusal, answers the message
// (the step's text, "," and the reason) and leaves the later steps undone; empty when all applied.
QString applyPrinterProperties(QPrinter& printer, int orientation, int paperCode, const QString& copies);

class frmprintprops : public QDialog {
    Q_OBJECT
public:
    explicit frmprintprops(QWidget* parent = nullptr);

    QRadioButton* Option1;
    QRadioButton* Option2;
    QComboBox* Combo1;
    QLineEdit* kvTextBox1;
    QPushButton* Command1;

    void Form_Load();
    // Applies and closes; a refusal is said and the form stays.
    void apply();
};

} // namespace vitalora
