#pragma once
// dbformgrid: the generic entry form ("Entry"), one form for every master. A master is a
// definition: the opener sets fldcoll, rsFields, gridProps, tabname and the other public members,
// then the tag (setTag), which builds one label and one input control per field (Text0_1,
// kvTextBox0_1, kvDate0_1, Combo0_1, Check0_1, lblColor0_1, RichTextBox1_1; labels Label0_1...),
// opens the records and shows the first. Buttons "&Add", "&Edit", "&Back", "&Next", "&List",
// "&Delete", "E&xit", "&Print", "&Grid View"; while adding or editing "&OK" and "&Cancel". Keys:
// Enter moves on, Esc leaves (asking to save while adding or editing), F1 help, F3 lookup.
//
// Each record action asks the master's hook (masters/master_hooks.h) first; field checks are
// called by name (masters/named_checks.h). The query, layout and save are in masters/entry_rules.h.

#include "data/recordset.h"
#include "data/sql_fragment.h"
#include "masters/entry_rules.h"
#include "masters/field_definitions.h"
#include "ui/widget_declarations.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

namespace vitalora {

class GridCellEditor;
class RecordsetGrid;
class ZevNum;

class dbformgrid : public QWidget {
    Q_OBJECT
public:
    explicit dbformgrid(QWidget* parent = nullptr);
    ~dbformgrid() override;

    // ---- public members, set before the tag ----
    bool tmpnewvar = false;
    QString helpfilename;
    bool showmultientryscreen = false;
    bool hasGrid = false;
    bool showPrintButton = false;
    bool hideadd = false;
    bool hideEDit = false;
    qint32 MAXREC = 2000;
    bool hidesidegrid = false;
    bool updateIsuploaded = false;
    QString RSETTYPE = QStringLiteral("S");
    double LEFTLABELWIDTH = 1800;
    bool removepreventry = true;
    Recordset rs1;
    bool indisblget = false;
    GridColumns gridProps;
    bool gridht = false;
    SelectList rsFields;
    QString tabname;
    SqlFragment WhereClause;
    Recordset rsGrid;
    // The side grid's query (its one parameter the record's code) and its rows as last shown, which
    // a save compares with (masters/side_grid_changes.h).
    QString gridSql;
    QList<QStringList> gridAsLoaded;
    QString Orders;
    FieldList fldcoll;
    QObject* currform = nullptr;
    bool addnew = false;
    SqlFragment squery;
    bool newentry = false;
    QPointer<QWidget> newret;
    QString formCAPTION;
    QString deforder;
    QString hlp;
    QString helptopic;
    ControlList contcol;
    qint16 checkboxcoun = 1;
    qint16 colorboxcoun = 1;
    bool hidedel = false; // carried; not applied

    // The master's name; the first call builds the form and shows the first record.
    void setTag(const QString& tag);
    QString tag() const;

    // ---- public operations ----
    void doNewEntry();
    void refrgrid();
    void cancel_Click();
    // In new-entry mode: flashes the "Initializing" window the first time, then marks tmpnewvar.
    void Form_Activate();
    void OPENRECORDSETFORM();
    void resizeme();
    // Starts editing the side grid's current cell with the typed character (32: on its value).
    void mshflexgrideditcall(int keyAscii);
    // Ensures exactly one empty row at the bottom of the side grid.
    void ensureTrailingGridRow();

    // The elements of the control arrays (nullptr when there is none).
    QLineEdit* Text0(int index) const;
    ZevNum* kvTextBox0(int index) const;
    QDateEdit* kvDate0(int index) const;
    QComboBox* Combo0(int index) const;
    QCheckBox* Check0(int index) const;
    QLabel* lblColor0(int index) const;
    QTextEdit* RichTextBox1(int index) const;
    QLabel* Label0(int index) const;
    // The field's control definition for a control of the form (its "tag" property).
    txprops* fieldOf(const QObject* control);

    // The value a field's control holds, as the save takes it.
    QVariant fieldValue(const txprops& field) const;
    // Every field's value as the save writes it (a password as its hash), in field order.
    QList<EntryValue> entryValues() const;

    // ---- fixed controls ----
    QFrame* Shape1;
    QFrame* Shape2;
    QFrame* fraButtons;
    QFrame* fraConfirm;
    QFrame* fraList;
    QFrame* frmtopHelp;
    QPushButton* New;
    QPushButton* Edit;
    QPushButton* Back;
    QPushButton* Next;
    QPushButton* List;
    QPushButton* Delete;
    QPushButton* Exit;
    QPushButton* cmdPrint;
    QPushButton* cmdmulti;
    QPushButton* OK;
    QPushButton* Cancel;
    QLabel* Labelhlp;
    QLabel* labelesc;
    QLabel* lblrccount;
    QLabel* lblstatusbar;
    QLabel* STATUSLBL;
    QLabel* Image1;
    QTableView* DataGrid1;
    QTableWidget* MSHFlexGrid1;
    // The side grid's cell editors (made when a cell is edited).
    QPointer<QLineEdit> txtedit;
    QPointer<ZevNum> gridkvtext;
    QPointer<QDateEdit> gridkvdate;
    QPointer<QComboBox> gridcombo;

    // The record shown: a blank code shows rs1's current row.
    void showRecord(const QString& code);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Widens the form, at construction, to hold its fields with the record list beside them.
    void fitFieldsBesideTheList(const EntryLayout& layout);
    void load();
    void buildField(const QString& key, const FieldPlacement& placement);
    void buildSideGrid();
    void resetSideGrid();
    void setSideGridHeaders();
    void enableFieldControls();
    void disableFieldControls();
    void clearFields();
    void applyRecordListRule();
    void showBrowsing(bool listFrame);
    void showEditing();
    void setStatus(const QString& text);

    void addClicked();
    void editClicked();
    void backClicked();
    void nextClicked();
    void listClicked();
    void deleteClicked();
    void exitClicked();
    void printClicked();
    void gridViewClicked();
    void okClicked();
    void handBack(bool savedByForm);
    void helpKey();
    void lookupKey(QLineEdit* box);
    void chooseColour(QLabel* swatch);
    void editRichField(QTextEdit* box);
    bool fieldEvent(QWidget* control, QEvent* event);
    bool validateField(QWidget* control);
    void fieldEntered(QWidget* control);
    void fieldLeft(QWidget* control);
    bool runGridCheck(int column, QVariant& value);
    void gridCellEdited(const QModelIndex& index);
    // After a save: the records opened again and the saved one (its first box's value) shown as
    // the list's current row, with the count.
    void showSavedRecord(const QString& firstCode);

    bool loaded_ = false;
    bool closing_ = false;
    bool showing_ = false;
    bool ready_ = false; // built: the record list may show records
    QString tag_;
    SqlFragment openFragment_;
    QString currentOrder;
    qint64 recordCount = 0;
    QPointer<QWidget> lastControl;
    QPointer<QWidget> validated_;       // the field whose leaving key already ran its validation
    QHash<QString, QWidget*> controls_; // "Text0_1" -> control
    QList<QWidget*> fieldControls_;     // every field control, in field order
    RecordsetGrid* listGrid_ = nullptr;
    GridCellEditor* gridEditor_ = nullptr;
};

// Opens the letter master (table LETmas). With addNew the form starts on a new record whose code
// goes to returnControl when it is saved.
void openLetterMaster(bool addNew = false, QWidget* returnControl = nullptr);

// Registers what the entry engine offers by name: the letter master's opener, the rich-text and
// help dialogs, and the check libraries GlobalFunc and commfunc.
void registerEntryForms();

} // namespace vitalora
