#pragma once
// The text writer's two modal windows. fileName ("Make sure Printer is Ready"): through the print
// queue ("&OK"), straight to a file the user chooses in a save dialog that starts in the program
// folder's "reports" ("&Save to file"; an existing file is replaced only when the dialog has asked),
// or to a port ("&Cancel" offers a name, "&Ok"); copies, a page range, a pause after each page and
// 12-inch pages. "&Set Printer" offers the raw print queues lpstat lists in an editable box
// (cboQueue): one chosen or typed is stored as setting syprnqueue. frmDosEDit
// ("Draft Preview..."): the report text without printer codes, in pieces of 32,000 characters,
// printed raw, saved as copyReport.txt or turned into Report.html.

#include "ui/widget_declarations.h"

#include <QDialog>

namespace vitalora {

class fileName : public QDialog {
    Q_OBJECT
public:
    explicit fileName(QWidget* parent = nullptr);

    bool printall = true;
    int stpageno = 0;
    int enpageno = 0;
    bool askconfirm = false;
    bool sypg12inch = false;
    bool syconfirmpr = false;
    bool alternatefile = false;
    int noOfCopies = 0;
    QString filname;

    QCheckBox* chkprinall;
    QGroupBox* Frame1;            // "Pages"
    QLineEdit* tpagefrom;
    QLineEdit* tpageto;
    QComboBox* Combo1;            // copies
    QCheckBox* chkconfirmpage;
    QCheckBox* chkenablepagelen;
    QCheckBox* Chkconfirm;
    QLabel* Label8;               // the current printer
    QPushButton* cmdSetPrinter;
    QPushButton* cmdOK;           // "&OK": through the print queue
    QPushButton* cmdCancel;
    QPushButton* cmdSave;         // "&Save to file"
    QLabel* lblFile;
    QLineEdit* Text1;
    QPushButton* cmdFileOk;       // "&Ok"
    QComboBox* cboQueue;          // the print queue, shown by "&Set Printer"

    // The answer the text writer reads (printerReadyAnswer).
    QVariantMap answer() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool closedByBox_ = false;
    bool fileRowMade_ = false;   // the controls placeFileRow moves exist
    void placeFileRow();
    void showFileBox();
    void fillPrinterLabel();
    void storeQueue();
    bool savedToFile_ = false;
};

class frmDosEDit : public QDialog {
    Q_OBJECT
public:
    explicit frmDosEDit(QWidget* parent = nullptr);

    QStringList COLL;             // when set, the report text is these lines
    bool hasLines = false;
    QString flname;               // else the file holding the report text

    QPlainTextEdit* Text1;
    QPushButton* cmdBack;
    QPushButton* cmdNext;
    QPushButton* cmdPrint;
    QPushButton* Command2;        // "&Save To File"
    QPushButton* cmdHTML;
    QPushButton* Command1;        // "&Exit"

    qsizetype position() const { return position_; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void load();
    void showPiece();

    QString raw_;
    QString display_;
    qsizetype pieceSize_ = 32000;
    qsizetype position_ = 1;
    bool loaded_ = false;
};

void registerTextPrintForms();

}  // namespace vitalora
