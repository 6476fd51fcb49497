#pragma once
// ZevPrintFrame: the print-frame control placed on report forms. The user picks the output
// (cmbOutput: "Screen" the paged viewer, "Printer" the text printer, "Preview" the text preview,
// "Grid" the grid viewer, "Screen and Print All" the viewer with every page sent to the printer, "Export"
// the export dialog: HTML, Excel, Word, PDF or mail) and presses "&Print" (cmdPrint), which calls the report form's
// printreport with the output kind in element 0; "&Close" (cmdClose) closes the report form.

#include "ui/widget_declarations.h"

#include <QList>
#include <QWidget>
#include <functional>

namespace vitalora {

class ZevPrintFrame : public QWidget {
    Q_OBJECT
public:
    explicit ZevPrintFrame(QWidget* parent = nullptr);

    // The report form's printreport, given the kinds (element 0: the output kind of runReport).
    std::function<void(const QList<qint16>&)> printreport;
    // The form that "&Close" closes; the frame's window when unset.
    QWidget* reportForm = nullptr;

    // The output kind chosen.
    qint16 outputKind() const;
    void setOutputKind(qint16 kind);

    QComboBox* cmbOutput;
    QPushButton* cmdPrint;
    QPushButton* cmdClose;
};

}  // namespace vitalora
