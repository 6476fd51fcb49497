#pragma once
// frmmanageservice, "Service Rate List": every service of one department with its rates per room
// type in one grid: with the panel box blank the room-type rates (SRTWISE), with a panel code that
// panel's own code, general rate and rate per room type (PANELSERVRATE). "&Show" loads the grid,
// "Cancel" clears the form for a new choice, "Save" (and F2) saves what changed after a question,
// "Search" opens the search frame, the print frame saves and prints the department's price list.
// Keys: Escape hides the search frame or closes, F4 makes the current rate cell "FREE", F7 blank, F5
// shows or hides the print widths. A rate cell refuses text that is no rate with a message. Code,
// name and rate stay in place when the grid scrolls sideways; above its designed size the form
// lays the grid out again (ResizeForm). The grid's header is its caption row; each column's key (the
// room type code) is the header item's data. The rules are in panels/rate_list.h.

#include "panels/rate_list.h"
#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

class GridCellEditor;
class ZevPrintFrame;

class frmmanageservice : public QWidget {
    Q_OBJECT
public:
    explicit frmmanageservice(QWidget* parent = nullptr);
    ~frmmanageservice() override;

    QLineEdit* tdept;
    QLabel* lblDname;
    QLineEdit* tpanel;
    QLabel* panelname;
    QPushButton* cmdshow;
    QPushButton* cmdreload;
    QPushButton* cmdsave;
    QPushButton* cmdsearch;
    QTableWidget* fg1;
    QGroupBox* framesearch;
    QComboBox* cmbsearchin;
    QLineEdit* txtsearchfor;
    QPushButton* cmdfind;
    QPushButton* cmdCancel;
    QGroupBox* framewidthset;
    QLineEdit* kvlcode;
    QLineEdit* kvlname;
    QLineEdit* kvrate;
    QLineEdit* kvpanel;
    QLineEdit* kvpanelrate;
    QLineEdit* kvroomrate;
    QFrame* Frame3;
    ZevPrintFrame* PrintFrame1;
    QProgressBar* ProgressBar1;

    // The grid's column positions (setgridcol).
    int colCode = 0, colName = 1, colRate = 2, colPanelCode = 3, colPanelRate = 4, colRoomType = 5;

    void loadblank();
    void loaddata(const QString& panel, double percentage);
    // True when the grid was saved.
    bool Savedata(bool ask);
    void printreport(const QList<qint16>& kinds);
    void printrateList(int kind);
    void cmdfind_Click();
    // The grid as data: the rows as loaded with the cells as they stand now.
    RateListGrid gridData() const;
    // The cell editor open now, or nullptr.
    QWidget* txt() const;

    // Lays the grid, Frame3 and the progress bar out again for the form's size.
    void ResizeForm();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void checkDepartment();
    void checkPanel();
    void show_();
    void reload();
    void fillGrid();
    void AddinCombo();
    int getcolno(const QString& caption) const;
    void afterEdit(const QModelIndex& index);
    RateListWidths widths() const;

    GridCellEditor* editing_;
    RateListGrid grid_;
    bool checking_ = false;
};

}  // namespace vitalora
