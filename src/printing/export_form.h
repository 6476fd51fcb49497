#pragma once
// The export dialog and the View Report window of the HTML and RTF reports.
//
// frmhtmlfile ("Export Report"): the kind of export (options HTML, Excel, Word, Acrobat PDF, Mail
// in "Repor Export Options"), the file ("Save As:", Text1, "..." for the Save File dialog), "&Ok"
// and "Exit". It answers filenam and m_repExp (0 HTML, 1 Word, 2 Excel, 3 PDF, 4 Mail, 5 Exit);
// the close box answers Exit. An existing file is replaced only after a question. The writers
// reach it by name (askExport in html_report.h).
//
// frmViewHTML ("View Report"): the report heading LABCAP over the document filen in a browser,
// "&Back" and Esc close it; modeless, several at once.

#include "ui/widget_declarations.h"

#include <QDialog>
#include <QWidget>

namespace vitalora {

class frmhtmlfile : public QDialog {
    Q_OBJECT
public:
    explicit frmhtmlfile(QWidget* parent = nullptr);

    QString filenam; // in: the default name; out: the name confirmed
    int m_repExp = 0;
    bool writesEveryKind = false; // the caller writes its file for every kind but Exit

    QGroupBox* Frame1;
    QRadioButton* opthtml;
    QRadioButton* optexcel;
    QRadioButton* optWord;
    QRadioButton* optpdf;
    QRadioButton* OPtmail;
    QLineEdit* Text1;
    QPushButton* cmdselect;
    QPushButton* Command1;
    QPushButton* cmdExit;
    QLabel* Label2;

    // Shows filenam; called once the members are set.
    void Form_Load();
    int selectedKind() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void chooseFile();
    void confirm();
    QString confirmedName_; // the name the Save File dialog already asked about
    bool answered_ = false;
};

class frmViewHTML : public QWidget {
    Q_OBJECT
public:
    explicit frmViewHTML(QWidget* parent = nullptr);

    QString filen;
    QString LABCAP;

    QLabel* Label1;
    QTextBrowser* WebBrowser1;
    QPushButton* Command1;

    // Shows LABCAP and the document; a file that is not HTML (a workbook) goes to the desktop's
    // program for it.
    void Form_Load();

protected:
    void resizeEvent(QResizeEvent* event) override;
};

// Registers by name the export dialog, the View Report window, the page set-up and printer
// properties forms and the Crystal report form.
void registerReportOutputForms();

} // namespace vitalora
