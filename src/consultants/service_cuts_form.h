#pragma once
// The service-wise cuts: the list consultantserlist, "Define Consultant Cuts Service Wise" (or
// "Define Referred by Consultant Cuts Service Wise"), lists the services of the department typed
// in txtdept ("&Show"), sorted and searched by code or name, its current cell white on black while
// it has the focus; Enter or a double-click opens, modal, the cut grid consultantcut, "Define
// consultant Cuts": every consultant against the ten percentages and four fixed shares of the
// service (General, OPD and IPD shown, the others hidden but loaded and saved), code and name
// staying in place when it scrolls sideways. "&Enter All" fills the chosen column's blank and zero cells, F4 blanks
// that column, F6 the current cell; "&Save" refuses a fixed OPD or IPD share given to both the
// consultant and the hospital, then replaces the service's rows; "&Cancel" and Escape close. With
// refbycuts (referbyCut) they work on refbyCONSSERV. Rules and save: consultants/consultant_cuts.h.

#include "consultants/cut_form_parts.h"
#include "ui/widget_declarations.h"

namespace vitalora {

class consultantserlist : public QWidget {
    Q_OBJECT
public:
    explicit consultantserlist(QWidget* parent = nullptr);

    bool refbycuts = false; // the referred-by tables

    QLabel* Label2;
    QLineEdit* txtdept;
    QLabel* lblName;
    QPushButton* Command1;
    QGroupBox* Frame1;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QTableWidget* MSHFlexGrid1;
    QLabel* Label1;
    QPushButton* okbt;

    // Lists the services of the department in txtdept in the current order.
    void loaddata();
    void ResizeForm() {}
    QString searchText() const { return search_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void validateDepartment();
    void show_();
    void order(const QString& column);
    void openCurrent();

    QString orderColumn_ = QStringLiteral("code");
    QString search_;
    Recordset rs_;
};

class consultantcut : public CutGridForm {
    Q_OBJECT
public:
    explicit consultantcut(QWidget* parent = nullptr);

    QString Scode;           // the service
    bool referbyCut = false; // the referred-by table

    QLabel* Label4;
    QLabel* Label5;
    QLabel* lblCode;
    QLabel* Label6;
    QLabel* lblName;
    QTableWidget* MSHFlexGrid1;
    QComboBox* cboPerc;
    ZevNum* perc;
    QPushButton* Command1;
    QLabel* Label3;
    QLabel* lblProcess;
    QPushButton* savebt;
    QPushButton* cancbt;

    enum Columns { ColCode = 0, ColName = 1, ColFirstCut = 2, ColCount = 16 };

    void SetColIndex() {}
    void mshflexgridload();
    void loaddata();
    // True when no row gives a fixed share to both the consultant and the hospital; else says so.
    bool isvaliddata();
    // The cell editor open now (a ZevNum named kvText1), or nullptr.
    ZevNum* kvText1() const { return cellEditor(); }

protected:
    int choiceColumn(int index) const override;
    QString saveRefusal(const QList<CutRow>& rows) const override;
    void saveRows(GridRowValues& loaded, const QList<CutRow>& rows, const CutSaveProgress& progress) override;
    GridRowValues cutValues(const QList<CutRow>& rows) const override;
};

} // namespace vitalora
