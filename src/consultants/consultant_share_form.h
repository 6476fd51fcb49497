#pragma once
// frmconsShare, "Consultant Share Entry": the consultant shares of a discharged IPD registration
// (status "P": one row per consultant of its bill) or of one consultant over a range of discharge
// days (status "C": one row per registration). "&OK" saves the grid (the open cell edit first),
// "&Refresh" recomputes it, "&Cancel" starts again on the same registration, "E&xit" and Escape
// close. The rules and saves are in consultants/consultant_shares.h.

#include "consultants/consultant_shares.h"
#include "ui/widget_declarations.h"

#include <QWidget>
#include <optional>

namespace vitalora {

class GridCellEditor;

class frmconsShare : public QWidget {
    Q_OBJECT
public:
    explicit frmconsShare(QWidget* parent = nullptr);

    QString patno;
    QString status = QStringLiteral("P");

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLineEdit* tpatno;
    QLabel* patname;
    QLabel* tbillno;
    QLabel* treff;
    QDateEdit* kvdate1;
    QDateEdit* kvDate2;
    QTableWidget* fg1;
    QPushButton* Command1;
    QPushButton* Command4;
    QPushButton* Command3;
    QPushButton* Command2;

    // Lays the form out for its status (the public members set before).
    void load();
    // After a cell edit: completes the row (percentages and amounts) and keeps an empty last row.
    void GRIDFOCUS(int row, int column);
    // Leaving the box: loads the registration (P) or takes the consultant (C).
    void tpatno_Validate();
    // The saved shares of the registration, the fresh rows of its bill, the consultant's range.
    void fillcons();
    void fillfg();
    void fillfg1();
    void save();
    void refresh();
    void reset();
    void closeForm();

    bool isPatientWise() const;
    // The grid's rows as texts.
    QList<ShareRow> gridRows() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setsharegrid();
    void setconsgrid();
    void showRows(const QList<ShareRow>& rows);
    ShareRow rowAt(int row) const;
    void setRow(int row, const ShareRow& values);
    void ensureEmptyLastRow();
    bool checkConsultantCell(const QModelIndex& index, QVariant& value);
    bool checkRegistrationCell(const QModelIndex& index, QVariant& value);
    void afterCodeEdit(int row);
    ShareRange typedRange() const;

    GridCellEditor* editing_;
    bool loaded_ = false;                   // P: a registration's rows are on the grid
    bool validating_ = false;               // tpatno_Validate is running (it moves the focus)
    std::optional<ShareRange> shownRange_;  // C: the range whose shares the grid shows
    QString loadedConsultant_;              // C: the consultant of that range
};

// Opens the entry patient-wise on the registration and loads it (the IPD bill's "Consultant
// S&hare"); registered as the main window's procedure showConsShareForm.
frmconsShare* showConsShareForm(const QString& registration);

// Registers frmconsShare and the procedure showConsShareForm.
void registerConsultantShareForm();

}  // namespace vitalora
