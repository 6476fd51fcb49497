#pragma once
// Frmpanelmast, "Panel Master": one panel at a time with its service-tax settings and its own
// service rates. Browse mode: "&Back" / "&Next" step through the panels in code order, "&List"
// picks one, "&Add" starts a new panel, "&Edit" edits the shown one, "&Print" lists every panel,
// "E&xit" closes. Edit mode: "Ok" saves the panel with its rates ("Data Saved" once it is stored),
// "Cancel" goes back to the panel with the highest code. The rate grid: a service code typed into
// "Code" (an unknown code opens the service list) brings its name; "Rate" takes the panel's rate of
// the service, the one the bill charges (blank: no rate of its own, 0 free; text that is no rate is
// refused with a message); the next row appears when the last rate is committed. The rules are in
// panels/panel_master.h.

#include "panels/panel_master.h"
#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

class GridCellEditor;

class Frmpanelmast : public QWidget {
    Q_OBJECT
public:
    explicit Frmpanelmast(QWidget* parent = nullptr);

    QLineEdit* txtCode;
    QLineEdit* txtname;
    QLineEdit* txtfilename;
    QCheckBox* chknotinuse;
    QGroupBox* frmservicetax;
    QCheckBox* ChkrequireServicetax;
    QLineEdit* Txttaxcate;
    QRadioButton* optipd;
    QRadioButton* optopd;
    QRadioButton* optBoth;
    QWidget* Picture1;
    QTableWidget* fg1;
    QPushButton* Back;
    QPushButton* cmdNext;
    QPushButton* cmdList;
    QPushButton* cmdNew;
    QPushButton* Edit;
    QPushButton* cmdPrint;
    QPushButton* cmdExit;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    void setBrowseMode(bool browse);
    void showPanel(const QString& code);
    void showLastPanel();
    // The window's load (run by the opener): the last panel shown.
    void load();
    void savePanel();
    // The cell editor open now (txtedit or txtrate), or nullptr.
    QWidget* cellEditor() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillPanel(const QString& code);
    void clearPanelFields();
    void initRateGrid();
    void step(bool before);
    void list();
    void print();
    void afterEdit(const QModelIndex& index);
    PanelRecord entered() const;

    GridCellEditor* editing_;
    GridRowValues loaded_; // the rate lines as shown, which the save compares with
    bool adding_ = false;
    bool checking_ = false;
};

} // namespace vitalora
