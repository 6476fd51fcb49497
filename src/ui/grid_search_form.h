#pragma once
// The find box of grid windows: the user picks one of the grid's visible, titled columns, types a
// value and finds the next row whose cell in that column holds it, wrapping round. It stays open
// between searches and closes with Escape, "Cancel(Esc)" or the calling window.

#include "ui/widget_declarations.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QTableView>

namespace vitalora {

class frmSearchonGrid : public QDialog {
    Q_OBJECT
public:
    // fg and parentForm are set by the opener before the box is shown (showGridSearch does it).
    explicit frmSearchonGrid(QWidget* parent = nullptr);

    QPointer<QTableView> fg;
    QPointer<QWidget> parentForm;

    // The grid column of the entry at that position of cmbcolumns (from 0); error 5 when the
    // position is not an entry.
    int getsrchcol(int position) const;
    // Makes the cell current and brings it into view.
    void SETTOPROWCOLUMN(int row, int column);
    // One search: from the first row, or from the row after the current one.
    void searchforValue(bool fromStart);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadColumns();

    QGroupBox* framesearch_;
    QComboBox* cmbcolumns_;
    QLineEdit* txtfind_;
    QPushButton* cmdFind_;
    QPushButton* cmdFindNext_;
    QPushButton* cmdCancel_;
    QList<int> columns_;   // grid column of each cmbcolumns entry
    bool loaded_ = false;
};

// Opens a new find box over the grid for the parent form: modal (returns when it closes), or
// modeless without an owner (the box is returned; it deletes itself when closed).
frmSearchonGrid* showGridSearch(QTableView* grid, QWidget* parentForm, bool modal);

}  // namespace vitalora
