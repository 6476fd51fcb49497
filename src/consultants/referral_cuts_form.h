#pragma once
// The referring consultants' own cuts. frmconslist, "Consultant List", lists every consultant,
// yellow where cuts are stored, and opens for a double-clicked consultant the editor of its mode:
// with ctype "SERVICE" frmconslistservice, " Consultant Services" (a percentage and an amount per
// service, of one department or all), with "GROUP" frmconslistgroup, "Consultant Cuts list For
// Department" (a percentage per department). In both editors F2 marks the current row "NA" (no
// cut), F5 shows or hides the "Replace All Rows" panel, a typed character in a code or name column
// moves to the next row beginning with it, "Search" finds the typed text in the current column, and
// "Save" replaces the consultant's rows without a word; "Exit" closes and remembers the input
// boxes. Rules and saves: consultants/referral_cuts.h.

#include "consultants/referral_cuts.h"
#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

class GridCellEditor;
class ZevNum;

class frmconslist : public QWidget {
    Q_OBJECT
public:
    explicit frmconslist(QWidget* parent = nullptr);
    // The window's load (run by the opener).
    void load();

    QString ctype;   // "SERVICE" or "GROUP"
    QString heading; // the heading label's text

    QLabel* txthead;
    QLabel* lblinstruction;
    QTableWidget* fg1;
    QGroupBox* Frame1;
    QRadioButton* optcode;
    QRadioButton* optname;
    QPushButton* cmdreload;
    QPushButton* cmdExit;

    void LoadFLEXGRID();
    // Yellow rows for the consultants with cuts.
    void HasCuts();
    void highlightrow(int row);
    void searchcol(QChar c);
    // Opens the current consultant's editor.
    void openCurrent();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ReferralCutOrder order_ = ReferralCutOrder::Code;
    int searchMarked_ = -1; // the row whose cell the type-ahead coloured
};

// What the two editors share: the grid with its cut editor, F2 and F5, the type-ahead and the
// search button, the "NA" replace, and remembering the input boxes on closing.
class ReferralCutEditor : public QWidget {
    Q_OBJECT
public:
    explicit ReferralCutEditor(QWidget* parent = nullptr) : QWidget(parent) {}

    QString ConsCode;
    QString Consname;

    QTableWidget* fg1 = nullptr;
    QLineEdit* txtsearch = nullptr;
    QPushButton* cmdsearch = nullptr;
    QGroupBox* framereplace = nullptr;
    QCheckBox* chkNA = nullptr;
    QPushButton* cmdreplace = nullptr;
    ZevNum* txtper = nullptr;
    QPushButton* cmdreppercent = nullptr;
    QPushButton* cmdsave = nullptr;
    QPushButton* cmdExit = nullptr;
    QLabel* lblhead = nullptr;

    // Commits the cell editor.
    void focusgrid();
    void searchcol(QChar c);
    void search();
    // The cell editor open now (a ZevNum named txtflex), or nullptr.
    ZevNum* txtflex() const;

protected:
    // Builds the shared controls; cutColumns: the edited columns (the first is the percentage),
    // naColumns: the columns F2 and Replace mark "NA"; the columns before searchable are the ones
    // the type-ahead and the search button look in.
    void buildShared(QList<int> cutColumns, QList<int> naColumns, int searchable);
    // The column names the search label says, by column.
    virtual QString searchLabelFor(int column) const = 0;
    virtual QLabel* searchLabel() const = 0;
    virtual void save() = 0;
    void markNotApplicable(int row);
    void replacePercent();
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    GridCellEditor* editing_ = nullptr;
    QList<int> naColumns_;
    int firstCutColumn_ = 0;
    int searchable_ = 0;
};

class frmconslistservice : public ReferralCutEditor {
    Q_OBJECT
public:
    explicit frmconslistservice(QWidget* parent = nullptr);
    // The window's load (run by the opener).
    void load();

    enum Columns { ColCode, ColName, ColGroup, ColRate, ColPerc, ColAmount };

    QLineEdit* txtdept;
    QLabel* lbldept;
    QLabel* lbldeptname;
    QPushButton* cmdshow;
    QPushButton* cmdCancel;
    QGroupBox* Frame1;
    QRadioButton* optcode;
    QRadioButton* optname;
    QLabel* textsearch;
    QRadioButton* optamt;
    ZevNum* txtamt;
    QRadioButton* optper;
    ZevNum* txtserper;
    QPushButton* cmdrepamount;
    QLabel* lblinstruction;
    QLabel* lblins1;

    void loaddata();
    void showRows();
    void cancel();
    void replaceAmount();
    void save() override;

protected:
    QString searchLabelFor(int column) const override;
    QLabel* searchLabel() const override { return textsearch; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setEditing(bool editing);
    void validateDepartment();
    bool loaded_ = false;
    GridRowValues asLoaded_; // the rows as loaded, which the save compares with
};

class frmconslistgroup : public ReferralCutEditor {
    Q_OBJECT
public:
    explicit frmconslistgroup(QWidget* parent = nullptr);
    // The window's load (run by the opener).
    void load();

    enum Columns { ColCode, ColName, ColPerc };

    QGroupBox* Frame1;
    QRadioButton* optcode;
    QRadioButton* optname;
    QLabel* lblsearch;

    void LoadFLEXGRID();
    void save() override;

protected:
    QString searchLabelFor(int column) const override;
    QLabel* searchLabel() const override { return lblsearch; }

private:
    bool loaded_ = false;
    GridRowValues asLoaded_; // the rows as loaded, which the save compares with
};

// FRMCONSDIR, "Consultant Directory": every consultant's phones and address, read-only.
class FRMCONSDIR : public QWidget {
    Q_OBJECT
public:
    explicit FRMCONSDIR(QWidget* parent = nullptr);
    // The window's load (run by the opener).
    void load();

    QLabel* Label3;
    QTableWidget* MSHFlexGrid1;
    QPushButton* Command1;
};

} // namespace vitalora
