/*
 * Shows one panel with its grid of service rates and switches between browsing and entry.
 * fillPanel puts a loaded panel into the widgets and keeps its rate lines in loaded_; savePanel
 * gathers the widgets through entered() and hands the record and loaded_ to the free function of
 * the same name. loaded_ must therefore match what was read for the panel on screen, or the save
 * would misjudge which lines changed. adding_ marks the entry of a new panel, and checking_ keeps
 * the focus checks from running inside each other.
 */
#include "panels/panel_master_form.h"

#include "billing/rate_cell.h"
#include "core/handler_guard.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/ui_ports.h"
#include "masters/opened_forms.h"
#include "panels/panel_pickers.h"
#include "panels/panel_rate_rows.h"
#include "ui/code_validation.h"
#include "ui/form_widgets.h"
#include "ui/grid_cell_editor.h"
#include "ui/key_helpers.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QRadioButton>
#include <QTableWidget>

namespace vitalora {

namespace {

// Column numbers of fg1. Loops run from MrCode to MrRate and initRateGrid sets three columns, so a
// further column has to be added there too.
enum MasterRateColumn { MrCode, MrName, MrRate };

QTableWidgetItem* masterRateItem(const QString& text)
{
    return new QTableWidgetItem(text);
}

} // namespace

// Builds the widgets and ends in browse mode without reading a panel; load() does that.
Frmpanelmast::Frmpanelmast(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frmpanelmast"));
    setWindowTitle(QStringLiteral("Panel Master"));
    resize(640, 560);
    caption("Code", this, 10, 10, 80);
    txtCode = edit(this, "txtCode", 100, 10, 100);
    caption("Name", this, 10, 40, 80);
    txtname = edit(this, "txtname", 100, 40, 300);
    caption("File Name", this, 10, 70, 80);
    txtfilename = edit(this, "txtfilename", 100, 70, 300);
    chknotinuse = place(new QCheckBox(QStringLiteral("Not In Use"), this), "chknotinuse", 420, 10, 120);

    frmservicetax = named(new QGroupBox(QStringLiteral("Require Service Tax"), this), "frmservicetax");
    frmservicetax->setGeometry(10, 100, 620, 60);
    ChkrequireServicetax =
        place(new QCheckBox(QStringLiteral("Require Service Tax"), frmservicetax), "ChkrequireServicetax", 10, 24, 150);
    caption("Tax Category", frmservicetax, 170, 24, 80);
    Txttaxcate = edit(frmservicetax, "Txttaxcate", 255, 24, 90);
    // Matches the unticked box: the toggled connection made further down acts only on a change, so
    // the first state is set by hand.
    Txttaxcate->setEnabled(false);
    // Radio buttons with one parent exclude each other, so entered() needs to test only two of the
    // three.
    optipd = place(new QRadioButton(QStringLiteral("IPD"), frmservicetax), "optipd", 360, 24, 60);
    optopd = place(new QRadioButton(QStringLiteral("OPD"), frmservicetax), "optopd", 425, 24, 60);
    optBoth = place(new QRadioButton(QStringLiteral("Both"), frmservicetax), "optBoth", 490, 24, 60);
    optBoth->setChecked(true);

    Picture1 = named(new QWidget(this), "Picture1");
    Picture1->setGeometry(10, 170, 620, 320);
    fg1 = named(new QTableWidget(Picture1), "fg1");
    fg1->setGeometry(0, 0, 620, 320);
    fg1->verticalHeader()->hide();
    fg1->setSelectionMode(QAbstractItemView::SingleSelection);
    editing_ = new GridCellEditor(fg1);
    GridColumnEditor code;
    code.kind = CellEditorKind::FreeText;
    code.create = [](QWidget* parent) { return named(new QLineEdit(parent), "txtedit"); };
    // Returning false refuses the cell. A blank code passes, which lets a row be emptied;
    // panelRateValues and the save skip such rows. Other text is replaced by what validateCode
    // returns.
    code.check = [this](const QModelIndex&, QVariant& value) {
        const QString typed = value.toString().trimmed();
        if (typed.isEmpty())
            return true;
        CodeLookup lookup;
        lookup.code = typed;
        lookup.keyField = QStringLiteral("CODE");
        lookup.table = QStringLiteral("SERVICE");
        lookup.listQuery = SqlFragment(QStringLiteral("select code,name from SERVICE"));
        lookup.orderField = QStringLiteral("CODE");
        lookup.orderChoices = QStringLiteral("code`name");
        lookup.listCaption = QStringLiteral("Search form");
        // Becomes true only once validateCode has returned, so a lookup that throws leaves the
        // check failed.
        bool ok = false;
        runHandler(this, QStringLiteral("Frmpanelmast txtedit"), [&] {
            value = validateCode(lookup);
            ok = true;
        });
        return ok;
    };
    editing_->setColumn(MrCode, code);
    // Blank: no rate of its own; 0: free; a text that is no rate is refused.
    GridColumnEditor rate = rateCellEditor(panelGeneralRateStyle(), "txtrate");
    editing_->setColumn(MrRate, rate);
    connect(editing_, &GridCellEditor::cellEdited, this, [this](const QModelIndex& index) { afterEdit(index); });

    Back = button(QStringLiteral("&Back"), "Back", this);
    cmdNext = button(QStringLiteral("&Next"), "cmdNext", this);
    cmdList = button(QStringLiteral("&List"), "cmdList", this);
    cmdNew = button(QStringLiteral("&Add"), "cmdNew", this);
    Edit = button(QStringLiteral("&Edit"), "Edit", this);
    cmdPrint = button(QStringLiteral("&Print"), "cmdPrint", this);
    cmdExit = button(QStringLiteral("E&xit"), "cmdExit", this);
    int x = 10;
    for (QPushButton* b : {Back, cmdNext, cmdList, cmdNew, Edit, cmdPrint, cmdExit}) {
        b->setGeometry(x, 505, 82, 30);
        x += 88;
    }
    cmdOK = button(QStringLiteral("Ok"), "cmdOK", this);
    cmdOK->setGeometry(200, 505, 100, 30);
    cmdCancel = button(QStringLiteral("Cancel"), "cmdCancel", this);
    cmdCancel->setGeometry(310, 505, 100, 30);

    connect(Back, &QPushButton::clicked, this, [this] { step(true); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { step(false); });
    connect(cmdList, &QPushButton::clicked, this, [this] { list(); });
    // Browse mode is left first, as it disables txtCode and a disabled box takes no focus.
    // clearPanelFields also empties loaded_, so the typed lines are compared with nothing loaded.
    connect(cmdNew, &QPushButton::clicked, this, [this] {
        setBrowseMode(false);
        clearPanelFields();
        adding_ = true;
        txtCode->setEnabled(true);
        setFocusIfVisible(txtCode);
    });
    connect(Edit, &QPushButton::clicked, this, [this] {
        setBrowseMode(false);
        adding_ = false;
        // Has to follow setBrowseMode(false), which enables the box. The code is what the save
        // finds the row by, so a changed one would write to another panel.
        txtCode->setEnabled(false);
    });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { print(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { savePanel(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        // The open cell is settled before the grid is rebuilt. The panel with the highest code is
        // then shown, whichever one was being edited.
        editing_->commit();
        setBrowseMode(true);
        showLastPanel();
    });
    connect(ChkrequireServicetax, &QCheckBox::toggled, Txttaxcate, &QLineEdit::setEnabled);
    txtCode->installEventFilter(this);
    Txttaxcate->installEventFilter(this);
    installFormKeys(this);

    setBrowseMode(true);
}

QWidget* Frmpanelmast::cellEditor() const
{
    return editing_->editor();
}

void Frmpanelmast::setBrowseMode(bool browse)
{
    for (QPushButton* b : {Back, cmdNext, cmdList, cmdNew, Edit, cmdPrint, cmdExit})
        b->setVisible(browse);
    cmdOK->setVisible(!browse);
    cmdCancel->setVisible(!browse);
    // Disabling the group box and Picture1 disables what is in them. Txttaxcate keeps its own
    // disabled state, so enabling the group does not open it while the tax box is unticked.
    for (QWidget* w :
         std::initializer_list<QWidget*>{txtCode, txtname, txtfilename, chknotinuse, frmservicetax, Picture1})
        w->setEnabled(!browse);
    // Going back to browsing ends an add; on entry the Add and Edit handlers set adding_
    // themselves.
    if (browse)
        adding_ = false;
}

void Frmpanelmast::initRateGrid()
{
    fg1->clear();
    fg1->setColumnCount(3);
    fg1->setRowCount(1);
    fg1->setHorizontalHeaderLabels({QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Rate")});
    fg1->setColumnWidth(MrCode, px(1600));
    fg1->setColumnWidth(MrName, px(3000));
    fg1->setColumnWidth(MrRate, px(1500));
    // afterEdit uses the items of a row without testing for null, so even the blank row gets real
    // ones.
    for (int c = MrCode; c <= MrRate; ++c)
        fg1->setItem(0, c, masterRateItem(QString()));
}

void Frmpanelmast::clearPanelFields()
{
    for (QLineEdit* box : {txtCode, txtname, txtfilename, Txttaxcate})
        box->clear();
    chknotinuse->setChecked(false);
    ChkrequireServicetax->setChecked(false);
    optBoth->setChecked(true);
    initRateGrid();
    loaded_.clear();
}

void Frmpanelmast::showPanel(const QString& code)
{
    runHandler(this, QStringLiteral("Frmpanelmast showPanel"), [&] { fillPanel(code); });
}

void Frmpanelmast::fillPanel(const QString& code)
{
    bool found = false;
    const PanelRecord panel = loadPanel(code, &found);
    // For an unknown code the boxes keep their contents, and the grid is filled for the code still
    // in txtCode. step relies on this at either end of the list.
    if (found) {
        txtCode->setText(panel.code);
        txtname->setText(panel.name);
        txtfilename->setText(panel.formfile);
        Txttaxcate->setText(panel.taxCategory);
        chknotinuse->setChecked(panel.notInUse);
        ChkrequireServicetax->setChecked(panel.requiresServiceTax);
        Txttaxcate->setEnabled(panel.requiresServiceTax);
        (panel.applicable == 1 ? optipd : panel.applicable == 2 ? optopd : optBoth)->setChecked(true);
    }
    initRateGrid();
    const QList<PanelRateLine> lines = found ? panel.rates : loadPanelRateLines(txtCode->text());
    // Taken from the same lines the grid shows, so that an untouched grid compares as unchanged.
    loaded_ = panelRateValues(lines);
    // With no lines the blank row from initRateGrid stays, ready for the first entry.
    if (!lines.isEmpty())
        fg1->setRowCount(int(lines.size()));
    for (int r = 0; r < lines.size(); ++r) {
        fg1->setItem(r, MrCode, masterRateItem(lines[r].service));
        fg1->setItem(r, MrName, masterRateItem(lines[r].name));
        fg1->setItem(r, MrRate, masterRateItem(lines[r].rate));
    }
    fg1->setCurrentCell(0, MrCode);
}

void Frmpanelmast::showLastPanel()
{
    runHandler(this, QStringLiteral("Frmpanelmast showLastPanel"), [this] { load(); });
}

// Calls fillPanel without runHandler, so a failure goes on to the caller; showLastPanel is the
// guarded way, used by the Cancel button.
void Frmpanelmast::load()
{
    fillPanel(lastPanelCode());
}

void Frmpanelmast::step(bool before)
{
    runHandler(this, QStringLiteral("Frmpanelmast step"), [&] {
        const QString code = neighbourPanelCode(txtCode->text(), before);
        // At either end code is empty. After the message showPanel finds no panel for it and
        // leaves the current one in place, its rates read afresh.
        if (code.isEmpty())
            msgBox(before ? QStringLiteral("This is First record") : QStringLiteral("This is Last record"));
        showPanel(code);
    });
}

void Frmpanelmast::list()
{
    runHandler(this, QStringLiteral("Frmpanelmast list"), [this] {
        CodeLookup lookup;
        lookup.kind = QStringLiteral("s");
        lookup.keyField = QStringLiteral("code");
        lookup.table = QStringLiteral("PANEL");
        lookup.listQuery = SqlFragment(QStringLiteral("select code,name from PANEL"));
        lookup.orderField = QStringLiteral("code");
        lookup.orderChoices = QStringLiteral("name");
        lookup.listCaption = QStringLiteral("Search form");
        const QString code = validateCode(lookup);
        if (!code.trimmed().isEmpty())
            showPanel(code);
    });
}

PanelRecord Frmpanelmast::entered() const
{
    PanelRecord panel;
    panel.code = txtCode->text().trimmed();
    panel.name = txtname->text();
    panel.formfile = txtfilename->text();
    panel.notInUse = chknotinuse->isChecked();
    panel.requiresServiceTax = ChkrequireServicetax->isChecked();
    panel.taxCategory = Txttaxcate->text();
    panel.applicable = optipd->isChecked() ? 1 : optopd->isChecked() ? 2 : 0;
    for (int r = 0; r < fg1->rowCount(); ++r) {
        // A cell without an item reads as blank. Blank rows go into the record as well; the save
        // skips lines without a service code.
        auto text = [&](int c) { return fg1->item(r, c) ? fg1->item(r, c)->text() : QString(); };
        panel.rates.append({text(MrCode), text(MrName), text(MrRate)});
    }
    return panel;
}

void Frmpanelmast::savePanel()
{
    // Brings the text of a cell still being edited into the grid before entered() reads it.
    editing_->commit();
    // A panel is known by its code: a blank one would be a row no list could pick.
    if (txtCode->text().trimmed().isEmpty()) {
        msgBox(QStringLiteral("Please enter the panel code"), MsgButtons::Ok, MsgIcon::Exclamation);
        setFocusIfVisible(txtCode);
        return;
    }
    // Stays false when the save throws; the window then remains in entry mode with the typed data,
    // so it can be corrected and saved again.
    bool saved = false;
    runHandler(this, QStringLiteral("Frmpanelmast savePanel"), [&] {
        // The namespace is needed: inside the class the plain name means this method.
        vitalora::savePanel(entered(), loaded_);
        saved = true;
    });
    if (!saved)
        return;
    msgBox(QStringLiteral("Data Saved"));
    setBrowseMode(true);
}

// Steers entry along the grid: a code leads to the rate of its row, a rate to the code of the
// next.
void Frmpanelmast::afterEdit(const QModelIndex& index)
{
    const int row = index.row();
    if (index.column() == MrCode) {
        const QString code = fg1->item(row, MrCode)->text();
        fg1->item(row, MrName)
            ->setText(code.trimmed().isEmpty()
                          ? QString()
                          : lookupByCode(code, QStringLiteral("SERVICE"), nullptr, nullptr, QStringLiteral("name")));
        fg1->setCurrentCell(row, MrRate);
    } else if (index.column() == MrRate) {
        // In a grid of three rows, counted from 0, a rate entered in row 2 gives 2 + 1 >= 3: the
        // grid grows to four rows and the cursor moves to row 3.
        if (row + 1 >= fg1->rowCount()) {
            fg1->setRowCount(row + 2);
            for (int c = MrCode; c <= MrRate; ++c)
                fg1->setItem(row + 1, c, masterRateItem(QString()));
        }
        fg1->setCurrentCell(row + 1, MrCode);
    }
    fg1->setFocus();
}

void Frmpanelmast::print()
{
    runHandler(this, QStringLiteral("Frmpanelmast print"), [this] {
        const QStringList fields{QStringLiteral("CODE"),          QStringLiteral("NAME"),
                                 QStringLiteral("formfile"),      QStringLiteral("notinuse"),
                                 QStringLiteral("Reqservicetax"), QStringLiteral("taxCategory")};
        const QStringList captions{QStringLiteral("Panel Code"),          QStringLiteral("Name"),
                                   QStringLiteral("File Name"),           QStringLiteral("Not in Use"),
                                   QStringLiteral("Require Service Tax"), QStringLiteral("Tax Category")};
        // The condition 1=2 holds for no row; the query serves only to learn the type and size of
        // each column.
        Recordset shape = openRecordset(
            SqlFragment(QStringLiteral("select ") + fields.join(u',') + QStringLiteral(" from PANEL where 1=2")));
        QVariantList columns;
        // fields and captions are matched by position, so an entry added to one needs its partner
        // in the other.
        for (int i = 0; i < fields.size(); ++i) {
            const Field& f = shape.field(i);
            // A size of 250 is passed on as it is, while 251 or more becomes 0.
            columns.append(QVariantMap{{QStringLiteral("CAPTION"), captions[i]},
                                       {QStringLiteral("csource"), fields[i]},
                                       {QStringLiteral("datatype"), f.type},
                                       {QStringLiteral("lenc"), f.definedSize > 250 ? 0 : f.definedSize}});
        }
        showMasterPrint(SqlFragment(QStringLiteral("select * from PANEL")), columns, SqlFragment(),
                        QStringLiteral("name"), windowTitle());
    });
}

bool Frmpanelmast::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && !checking_ && isVisible() &&
        isCheckedLeave(static_cast<QFocusEvent*>(event), cmdCancel)) {
        // A message or list opened by the checks takes the focus and can set off another FocusOut;
        // the flag lets that one pass unchecked.
        checking_ = true;
        if (watched == txtCode && adding_ && txtCode->isEnabled()) {
            runHandler(this, QStringLiteral("Frmpanelmast txtCode"), [this] {
                if (panelExists(txtCode->text())) {
                    msgBox(QStringLiteral("This Panel Code Already Exist"));
                    txtCode->setFocus();
                }
            });
        } else if (watched == Txttaxcate && Txttaxcate->isEnabled()) {
            runHandler(this, QStringLiteral("Frmpanelmast Txttaxcate"), [this] {
                CodeLookup lookup;
                lookup.code = Txttaxcate->text();
                lookup.keyField = QStringLiteral("Code");
                lookup.table = QStringLiteral("Vela_taxcategory");
                lookup.listQuery = SqlFragment(QStringLiteral("select code,name from Vela_taxcategory"));
                lookup.orderField = QStringLiteral("Code");
                lookup.orderChoices = QStringLiteral("code`name");
                lookup.listCaption = QStringLiteral("Search form");
                Txttaxcate->setText(validateCode(lookup));
            });
        }
        checking_ = false;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vitalora
