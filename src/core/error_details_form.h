#pragma once
// frmDetailError, "Error Details": the error text, the statements the program ran last (newest
// first) and the upload of the error report. showErrorDetail opens it modal with errmsg and, when
// the error happened on a window, formname and errform. Esc closes it; F5 uploads the report and
// closes it.

#include "ui/widget_declarations.h"

#include <QDialog>
#include <QPointer>

namespace vitalora {

class frmDetailError : public QDialog {
    Q_OBJECT
public:
    explicit frmDetailError(QWidget* parent = nullptr);

    QString errmsg;
    QString formname;            // the window the error happened on; empty for none
    QPointer<QObject> errform;   // that window, whose text boxes the report carries

    QLabel* Label1;
    QPlainTextEdit* txtErrorText;
    QTabWidget* SSTab1;
    QTableWidget* fg1;           // the statements, newest first, and one empty row
    QPushButton* Command2;       // "F5: Upload this error"
    QPushButton* Command1;       // "Esc: Close"

    // The escaping of the report's values (error_report.h).
    QString getHTMLDataforString(const QString& text) const;
    // A file's bytes as hexadecimal (error_report.h).
    QString Image2Hex(const QString& sFileName) const;

    // The report as the upload sends it: built from the window as it stands.
    QString errorReport() const;
    // The open statement viewer over a cell of fg1 ("txtedit"), or nullptr.
    QWidget* txtedit() const;

    // "F5: Upload this error": writes Error.xml, sends the report, then closes the window whatever
    // came of it (a failure is said first).
    void upload();
    // "Esc: Close".
    void closeWindow();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load();
    QString controls_;   // the CHILDCONTROL elements of errform's text boxes, built at loading
    bool loaded_ = false;
};

// Registers frmDetailError (members errmsg, formname, errform) for opening by name.
void registerErrorDetailForm();

}  // namespace vitalora
