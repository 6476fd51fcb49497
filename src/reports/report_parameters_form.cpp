#include "reports/report_parameters_form.h"

#include "core/handler_guard.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/main_procedures.h"
#include "data/paper_sizes.h"
#include "data/queries.h"
#include "data/sql_fragment.h"
#include "data/text_utils.h"
#include "data/transaction.h"
#include "data/ui_ports.h"
#include "printing/page_setup_form.h"
#include "printing/print_frame.h"
#include "reports/collection_reports.h"
#include "reports/deposit_reports.h"
#include "reports/ipd_reports.h"
#include "reports/page_settings_form.h"
#include "reports/report_launchers.h"
#include "reports/revenue_reports.h"
#include "ui/code_validation.h"
#include "ui/form_memory.h"
#include "ui/form_runner.h"
#include "ui/key_helpers.h"
#include "ui/paper_combos.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vitalora {

namespace {

constexpr auto kFormName = "reppara";

// The code boxes and how each is checked when the focus leaves it.
struct CodeBox {
    const char* box;
    const char* keyField;
    const char* table;
    const char* listQuery;
    const char* orderField;
    const char* orderChoices;
    const char* caption;
    bool always;   // looked up even when blank
};

const CodeBox kCodeBoxes[] = {
    {"txtcasetype", "Code", "surgerytyp", "Select code,name from surgerytyp", "Name", "code`Name", "Search form", false},
    {"txtconcodeFrom", "code", "consmast", "select * from consmast", "code", "code`name", "Search form", false},
    {"txtconcodeTo", "code", "consmast", "select * from consmast", "code", "code`name", "Search form", false},
    {"txtconsauth", "Code", "concauth", "Select Code, Name, desig from concauth", "Name", "Code`Name",
     "Search concession authority", false},
    {"txtGPLDept", "CODE", "dmast", "select * from dmast ", "CODE", "CODE`NAME", "Choose the Department", false},
    {"txtGPLServiceSt", "CODE", "Service", "select * from service ", "code", "CODE`NAME", "Search form", true},
    {"txtGPLServiceEnd", "CODE", "Service", "select * from service ", "code", "CODE`NAME", "Search form", true},
    {"txticdFrom", "CODE", "ICDMAST", "SELECT * FROM ICDMAST", "Code", "Code`Name", "Search form", false},
    {"txticdTo", "CODE", "ICDMAST", "SELECT * FROM ICDMAST", "Code", "Code`Name", "Search form", false},
    {"txtOPDType", "CODE", "opdtype", "select * from opdtype", "CODE", "CODE`NAME", "Search form", false},
    {"txtoutcome", "Code", "patstatus", "select * from patstatus", "Name", "Code`Name", "Search for Patient Status", false},
    {"txtpanel", "code", "panel", "select * from panel", "code", "code`name", "Search form", false},
    {"txtSinglePanel", "Code", "Panel", "select * from PAnel", "Name", "Code`Name", "Select Panel", true},
    {"txtregNo", "Patno", "Bills",
     "select patno,Name,Admission,disdate from bills,patient where discharge='Y' and patient.code=bills.pcode", "Patno",
     "RegnNo`Name`admission`disdate", "Search form", false},
    {"txtusername", "username", "userrole", "select username,role from userrole", "role", "role", "Search form", false},
};

// Code boxes that a report checks itself when it runs, as leaving the box would: a code the box
// holds without having been left (typed and run from the keyboard, or remembered from an earlier
// run) opens its search list before the report reads it.
const std::pair<const char*, const char*> kBoxesCheckedByTheReport[] = {{"PrintOPDRegister", "txtOPDType"}};

const CodeBox* codeBoxOf(const QString& name)
{
    for (const CodeBox& box : kCodeBoxes)
        if (name == QLatin1String(box.box))
            return &box;
    return nullptr;
}

}  // namespace

reppara::Codes reppara::newCodes()
{
    return std::make_shared<Collection<QString>>();
}

reppara::reppara(QWidget* parent) : QWidget(parent)
{
    setObjectName(QString::fromLatin1(kFormName));
    setWindowTitle(QStringLiteral("Form1"));
    setAttribute(Qt::WA_DeleteOnClose);
    colldpt = newCodes();
    collpanel = newCodes();
    collcasetype = newCodes();
    collstatus = newCodes();
    collectionPanels = newCodes();
    collsource = newCodes();
    collcasetypeNewForAdmissionRegister = newCodes();

    auto* main = new QVBoxLayout(this);
    lblheading = new QLabel(this);
    lblheading->setObjectName(QStringLiteral("lblheading"));
    QFont big = lblheading->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 4);
    lblheading->setFont(big);
    main->addWidget(lblheading);

    auto* shape2 = new QFrame(this);
    shape2->setObjectName(QStringLiteral("Shape2"));
    shape2->setFrameShape(QFrame::Box);
    rows_ = new QVBoxLayout(shape2);
    main->addWidget(shape2);

    auto* middle = new QHBoxLayout;
    frmadjustwidths = new QGroupBox(QStringLiteral("Adjust Widths"), this);
    frmadjustwidths->setObjectName(QStringLiteral("frmadjustwidths"));
    auto* widthsLayout = new QGridLayout(frmadjustwidths);
    auto* title = new QLabel(QStringLiteral("Adjust Width"), frmadjustwidths);
    title->setObjectName(QStringLiteral("Label1"));
    widthsLayout->addWidget(title, 0, 0, 1, 2);
    chkextsp = new QCheckBox(QStringLiteral("Extra gap between lines"), frmadjustwidths);
    chkextsp->setObjectName(QStringLiteral("chkextsp"));
    widthsLayout->addWidget(chkextsp, 1, 0, 1, 2);
    cmdBack = new QPushButton(QStringLiteral("&Save"), frmadjustwidths);
    cmdBack->setObjectName(QStringLiteral("cmdBack"));
    frmadjustwidths->hide();
    middle->addWidget(frmadjustwidths);

    framePrinterSettings = new QGroupBox(QStringLiteral("Set Paper Size"), this);
    framePrinterSettings->setObjectName(QStringLiteral("framePrinterSettings"));
    auto* paperLayout = new QVBoxLayout(framePrinterSettings);
    chkPapSize = new QCheckBox(QStringLiteral("Use Paper as Defined"), framePrinterSettings);
    chkPapSize->setObjectName(QStringLiteral("chkPapSize"));
    cmbPaperSize = new QComboBox(framePrinterSettings);
    cmbPaperSize->setObjectName(QStringLiteral("cmbPaperSize"));
    cmbPaperSize->setEditable(true);
    cmbOrient = new QComboBox(framePrinterSettings);
    cmbOrient->setObjectName(QStringLiteral("cmbOrient"));
    cmbOrient->setEditable(true);
    fillPaperSizeCombo(*cmbPaperSize);
    fillOrientationCombo(*cmbOrient);
    cmdSaveSettings = new QPushButton(QStringLiteral("&Save"), framePrinterSettings);
    cmdSaveSettings->setObjectName(QStringLiteral("cmdSaveSettings"));
    for (QWidget* w : {static_cast<QWidget*>(chkPapSize), static_cast<QWidget*>(cmbPaperSize),
                       static_cast<QWidget*>(cmbOrient), static_cast<QWidget*>(cmdSaveSettings)})
        paperLayout->addWidget(w);
    framePrinterSettings->hide();
    middle->addWidget(framePrinterSettings);
    main->addLayout(middle);

    auto* bottom = new QFrame(this);
    bottom->setObjectName(QStringLiteral("framebottom"));
    auto* bottomLayout = new QVBoxLayout(bottom);
    lblWhatIsThis = new QLabel(bottom);
    lblWhatIsThis->setObjectName(QStringLiteral("lblWhatIsThis"));
    lblWhatIsThis->setWordWrap(true);
    lblWhatIsThis->hide();
    bottomLayout->addWidget(lblWhatIsThis);
    lblReportId = new QLabel(bottom);
    lblReportId->setObjectName(QStringLiteral("lblReportId"));
    bottomLayout->addWidget(lblReportId);
    auto* printerRow = new QHBoxLayout;
    printerRow->addWidget(new QLabel(QStringLiteral("Printer Name:"), bottom));
    lblprcname = new QLabel(bottom);
    lblprcname->setObjectName(QStringLiteral("lblprcname"));
    printerRow->addWidget(lblprcname);
    Command3 = new QPushButton(QStringLiteral("..."), bottom);
    Command3->setObjectName(QStringLiteral("Command3"));
    printerRow->addWidget(Command3);
    printerRow->addWidget(new QLabel(QStringLiteral("Paper Size:"), bottom));
    lblpapaersize = new QLabel(bottom);
    lblpapaersize->setObjectName(QStringLiteral("lblpapaersize"));
    printerRow->addWidget(lblpapaersize);
    printerRow->addStretch();
    bottomLayout->addLayout(printerRow);
    auto* keysRow = new QHBoxLayout;
    keysRow->addWidget(new QLabel(QStringLiteral("F7 :Set Paper Size"), bottom));
    keysRow->addWidget(new QLabel(QStringLiteral("F5 :Adjust Column Width"), bottom));
    cmdgridview = new QPushButton(QStringLiteral("Grid Vie&w"), bottom);
    cmdgridview->setObjectName(QStringLiteral("cmdgridview"));
    keysRow->addWidget(cmdgridview);
    bottomLayout->addLayout(keysRow);
    PrintFrame1 = new ZevPrintFrame(bottom);
    PrintFrame1->setObjectName(QStringLiteral("PrintFrame1"));
    bottomLayout->addWidget(PrintFrame1);
    main->addWidget(bottom);

    connect(cmdBack, &QPushButton::clicked, this, [this] {
        runHandler(this, QStringLiteral("reppara cmdBack"), [&] {
            saveF5Widths();
            frmadjustwidths->hide();
            resize(openingWidth_, height());
        });
    });
    connect(cmdSaveSettings, &QPushButton::clicked, this, [this] {
        runHandler(this, QStringLiteral("reppara cmdSaveSettings"), [&] {
            saveF5Printer();
            framePrinterSettings->hide();
        });
    });
    connect(cmdgridview, &QPushButton::clicked, this, [this] { showREPPARAprintreport(100); });
    connect(Command3, &QPushButton::clicked, this, [this] {
        // The printer properties; a cancel changes nothing further, a failure is logged and said.
        runHandler(this, QStringLiteral("reppara printer properties"), [&] {
            openForm(QStringLiteral("frmprintprops"), {}, true);
            LoadPrinterProperties();
        });
    });
    installFormKeys(this);
}

void reppara::rangeOptions()
{
    auto* from = input<QWidget>(QStringLiteral("fdate"));
    auto* to = input<QWidget>(QStringLiteral("tdate"));
    auto* fromNumber = input<QLineEdit>(QStringLiteral("txtfromBill"));
    auto* toNumber = input<QLineEdit>(QStringLiteral("txtToBill"));
    if (!fromNumber)
        return;
    // dates: the period shown, else the number range; startCaption and endCaption relabel (an
    // empty end caption leaves it).
    const auto show = [=, this](bool dates, const QString& startCaption, const QString& endCaption, bool focus) {
        if (auto* start = input<QLabel>(QStringLiteral("lblstdate")))
            start->setText(startCaption);
        if (auto* end = input<QLabel>(QStringLiteral("lblEnddate")); end && !endCaption.isEmpty())
            end->setText(endCaption);
        for (QWidget* date : {from, to})
            if (date)
                date->setVisible(dates);
        fromNumber->setVisible(!dates);
        toNumber->setVisible(!dates);
        if (focus && !dates)
            setFocusIfVisible(fromNumber);
    };
    const auto on = [this](const char* name, auto handler) {
        if (auto* option = input<QRadioButton>(QString::fromLatin1(name)))
            connect(option, &QRadioButton::toggled, this, [option, handler](bool chosen) {
                if (chosen)
                    handler(option->text());
            });
    };
    const bool revenue = proc == QLatin1String("PrintDeptWiseOPdCollsReport");
    on("optAdmission", [show](const QString&) { show(true, QStringLiteral("From Date"), {}, false); });
    on("optbill", [show](const QString& caption) { show(false, QStringLiteral("From ") + caption, {}, true); });
    on("optdischarge", [show, revenue](const QString&) {
        if (revenue)
            show(false, QStringLiteral("From Reg.No"), QStringLiteral(" To "), true);
        else
            show(true, QStringLiteral("From Date"), {}, false);
    });
    on("optDateWise", [show](const QString&) { show(true, QStringLiteral("From Date "), QStringLiteral(" To "), false); });
    on("optBillWise", [show](const QString& caption) {
        show(false, QStringLiteral("From ") + caption, QStringLiteral(" To "), false);
    });
}

void reppara::describe()
{
    if (!WhatIsThis.trimmed().isEmpty()) {
        lblWhatIsThis->setText(QStringLiteral("What is This ? ") + WhatIsThis);
        lblWhatIsThis->show();
    } else {
        lblWhatIsThis->hide();
    }
}

void reppara::loadfg1(const Collection<QString>& codes, const QString& table)
{
    auto* grid = findChild<QTableWidget*>(QStringLiteral("fg1"));
    if (!grid) {
        grid = new QTableWidget(this);
        grid->setObjectName(QStringLiteral("fg1"));
        grid->verticalHeader()->hide();
        grid->horizontalHeader()->setStretchLastSection(true);
        rows_->insertWidget(rows_->count() - 1, grid);
    }
    grid->show();
    grid->clear();
    grid->setColumnCount(2);
    grid->setRowCount(static_cast<int>(codes.count()) + 1);
    grid->setHorizontalHeaderLabels({QStringLiteral("Selected "), QStringLiteral(" Items ")});
    int row = 0;
    for (const auto& entry : codes) {
        grid->setItem(row, 0, new QTableWidgetItem(entry.value));
        grid->setItem(row, 1, new QTableWidgetItem(lookupByCode(entry.value, table)));
        ++row;
    }
    auto* total = new QTableWidgetItem(QStringLiteral("Total "));
    auto* count = new QTableWidgetItem(QString::number(codes.count()));
    QFont bold = total->font();
    bold.setBold(true);
    total->setFont(bold);
    count->setFont(bold);
    grid->setItem(row, 0, total);
    grid->setItem(row, 1, count);
}

void reppara::load()
{
    loading_ = true;
    if (!reportID.trimmed().isEmpty())
        lblReportId->setText(QStringLiteral("Report ID: ") + reportID);
    setWindowTitle(heading);
    lblheading->setText(heading);
    PrintFrame1->reportForm = this;
    PrintFrame1->printreport = [this](const QList<qint16>& kinds) { printreport(kinds); };
    setreportfields();
    // The lists get their entries before the remembered values come back.
    const auto fill = [this](const char* name, const QStringList& items) {
        if (auto* list = input<QComboBox>(QString::fromLatin1(name)); list && list->count() == 0)
            list->addItems(items);
    };
    fill("comPatStatus", {QStringLiteral("DISCHARGED"), QStringLiteral("ADMITTED")});
    fill("comPatType", {QStringLiteral("BOTH"), QStringLiteral("CASH"), QStringLiteral("CREDIT")});
    fill("comIPDOPD", {QStringLiteral("Both"), QStringLiteral("OPD"), QStringLiteral("IPD")});
    QStringList hours;
    for (int h = 0; h < 24; ++h)
        hours << QString::number(h);
    fill("cmbtime", hours);
    loadControlsFromTagMemo(this);

    // What the load sets wins over what was remembered.
    const QDateTime now = serverDate();
    for (int i = 0; i < 2; ++i) {
        const QDateTime edge = localDateTime(now.date(), i == 0 ? QTime(0, 0) : QTime(23, 59, 59));
        if (auto* picker = input<QDateTimeEdit>(QStringLiteral("dtfromdate_%1").arg(i)))
            picker->setDateTime(edge);
        if (auto* date = input<QDateEdit>(QStringLiteral("fdatenew_%1").arg(i)))
            date->setDate(edge.date());
    }
    if (auto* when = input<QDateTimeEdit>(QStringLiteral("asonDateandTime")))
        when->setDateTime(serverDate());
    for (const char* name : {"optbillregAllpat", "optallUnit", "optall", "optallcons", "optCaseTypeAll", "Optdet",
                             "optbillgdays", "optgrpcasedepdep"})
        if (auto* option = input<QRadioButton>(QString::fromLatin1(name)))
            option->setChecked(true);
    for (const char* name : {"txtusername", "txtregNo"})
        if (auto* box = input<QLineEdit>(QString::fromLatin1(name)))
            box->clear();
    if (auto* box = input<QCheckBox>(QStringLiteral("chksplwise")))
        box->setChecked(false);
    for (const char* name : {"comPatStatus", "comPatType", "comIPDOPD", "cmbIPDType"})
        if (auto* list = input<QComboBox>(QString::fromLatin1(name)))
            list->setCurrentIndex(0);

    openingWidth_ = width();
    LoadPrinterProperties();
    getReport(true, 0);
    showadjustwidths();
    LoadSavedPAperSettings();
    if (proc == QLatin1String("printDoctorAdm"))
        syrqcashcred = isYes(getTuning(QStringLiteral("SYRQCASHCRED")));
    loading_ = false;
}

ReportRequest reppara::request(int kind, bool columnsOnly) const
{
    ReportRequest r;
    r.proc = proc;
    r.kind = kind;
    r.columnsOnly = columnsOnly;
    r.heading = heading;
    r.paras = paras;
    r.syrqcashcred = syrqcashcred;
    r.finalPaperSize = finalPaperSize;
    r.finalPaperOrient = finalPaperOrient;
    const auto shown = [this](const QWidget* control) {
        return control->objectName().size() > 0 && !control->isHidden() && control->parentWidget() &&
               control->parentWidget() != frmadjustwidths && control->parentWidget() != framePrinterSettings &&
               !PrintFrame1->isAncestorOf(control);
    };
    for (const QDateTimeEdit* date : findChildren<QDateTimeEdit*>())
        if (shown(date))
            r.inputs.insert(date->objectName(), date->dateTime());
    for (const QLineEdit* box : findChildren<QLineEdit*>())
        if (shown(box) && !qobject_cast<const QDateTimeEdit*>(box->parentWidget()) &&
            !qobject_cast<const QComboBox*>(box->parentWidget()) && !box->objectName().startsWith(QLatin1String("kvdeflens")))
            r.inputs.insert(box->objectName(), box->text());
    for (const QComboBox* list : findChildren<QComboBox*>())
        if (shown(list))
            r.inputs.insert(list->objectName(), list->currentText());
    for (const QCheckBox* box : findChildren<QCheckBox*>())
        if (shown(box))
            r.inputs.insert(box->objectName(), box->isChecked());
    for (const QRadioButton* option : findChildren<QRadioButton*>())
        if (shown(option))
            r.inputs.insert(option->objectName(), option->isChecked());
    const auto codes = [](const Codes& from) {
        QStringList list;
        for (const auto& entry : *from)
            list << entry.value;
        return list;
    };
    r.collections.insert(QStringLiteral("colldpt"), codes(colldpt));
    r.collections.insert(QStringLiteral("collpanel"), codes(collpanel));
    r.collections.insert(QStringLiteral("collcasetype"), codes(collcasetype));
    r.collections.insert(QStringLiteral("collstatus"), codes(collstatus));
    r.collections.insert(QStringLiteral("collectionPanels"), codes(collectionPanels));
    r.collections.insert(QStringLiteral("collsource"), codes(collsource));
    r.collections.insert(QStringLiteral("collcasetypeNewForAdmissionRegister"), codes(collcasetypeNewForAdmissionRegister));
    // The first box of a field, in the form's order, gives its width.
    for (const QLineEdit* box : frmadjustwidths->findChildren<QLineEdit*>()) {
        const QString varname = box->property("varname").toString().trimmed().toUpper();
        if (!varname.isEmpty() && !r.widths.contains(varname))
            r.widths.insert(varname, reportColumnWidth(toNumber(box->text())));
    }
    return r;
}

void reppara::printreport(const QList<qint16>& kinds)
{
    finalPaperSize = -1;
    finalPaperOrient = -1;
    if (chkPapSize->isChecked()) {
        finalPaperSize = paperSizeCode(cmbPaperSize->currentText());
        finalPaperOrient = orientationCode(cmbOrient->currentText());
    }
    auto* selectedPanels = input<QRadioButton>(QStringLiteral("optbillregSelectedpanel"));
    if (selectedPanels && !selectedPanels->isHidden() && selectedPanels->isChecked() && collectionPanels->isEmpty()) {
        msgBox(QStringLiteral("You have selected option for selected panels and no panels is selected"));
        return;
    }
    showREPPARAprintreport(kinds.isEmpty() ? 0 : kinds.first());
}

void reppara::showREPPARAprintreport(int kind)
{
    runGuarded([&] {
        saveF5Widths();
        frmadjustwidths->hide();
        getReport(false, kind);
    }, [](const Error& e) { msgBox(QStringLiteral("Error ") + e.description()); });
}

bool reppara::getReport(bool parametersOnly, int kind)
{
    auto* from = input<QDateEdit>(QStringLiteral("fdate"));
    auto* to = input<QDateEdit>(QStringLiteral("tdate"));
    if (from && to && !from->isHidden() && !to->isHidden() && to->date() < from->date()) {
        msgBox(QStringLiteral("Ending Date should not be less than starting Date"));
        from->setFocus();
        return false;
    }
    if (!reportMethods().has(proc)) {
        if (!parametersOnly)
            msgBox(QStringLiteral("The report \"") + proc.trimmed() + QStringLiteral("\" is not part of this version yet"));
        return false;
    }
    if (!parametersOnly) {
        for (const auto& [method, name] : kBoxesCheckedByTheReport) {
            auto* box = input<QLineEdit>(QString::fromLatin1(name));
            if (proc.trimmed().compare(QLatin1String(method), Qt::CaseInsensitive) == 0 && box && !box->isHidden())
                checkCode(box);
        }
    }
    ReportRequest r = request(kind, parametersOnly);
    reportMethods().call(proc, r);
    for (auto it = r.captions.cbegin(); it != r.captions.cend(); ++it) {
        if (auto* button = input<QAbstractButton>(it.key()))
            button->setText(it.value());
        else if (auto* label = input<QLabel>(it.key()))
            label->setText(it.value());
        else if (auto* box = input<QLineEdit>(it.key()))   // a text box's caption is its text
            box->setText(it.value());
    }
    if (auto* focus = r.focusControl.isEmpty() ? nullptr : input<QWidget>(r.focusControl))
        focus->setFocus();
    if (parametersOnly)
        repcoll = r.columns;
    return true;
}

void reppara::showadjustwidths()
{
    auto* grid = static_cast<QGridLayout*>(frmadjustwidths->layout());
    const QString extra = lookupField(QStringLiteral("frmName"), proc, QStringLiteral("F5SETTINGS"), QStringLiteral("fldLength"),
                                      QStringLiteral("fldName"), QStringLiteral("chkextrasp"));
    chkextsp->setChecked(toNumber(extra) > 0);
    int row = 2;
    int index = 1;
    for (const auto& entry : repcoll) {
        const prnclass& column = *entry.value;
        if (!column.IsAdustable)
            continue;
        auto* caption = new QLabel(column.CAPTION, frmadjustwidths);
        caption->setObjectName(QStringLiteral("lblcap_%1").arg(index));
        auto* width = new QLineEdit(frmadjustwidths);
        width->setObjectName(QStringLiteral("kvdeflens_%1").arg(index));
        width->setProperty("varname", column.varname);
        const QString stored = lookupField(QStringLiteral("frmName"), proc, QStringLiteral("F5SETTINGS"),
                                           QStringLiteral("fldLength"), QStringLiteral("fldName"), column.varname);
        width->setText(stored.trimmed().isEmpty() ? QString::number(column.Length) : stored.trimmed());
        grid->addWidget(caption, row, 0);
        grid->addWidget(width, row, 1);
        ++row;
        ++index;
    }
    grid->addWidget(cmdBack, row, 0, 1, 2);
}

void reppara::saveF5Widths()
{
    Transaction transaction;
    executeQuery(SqlFragment(QStringLiteral("delete from F5SETTINGS where frmName = ?"), {proc}));
    const QString insert = QStringLiteral("insert into F5SETTINGS (frmName, fldName, fldLength) values (?, ?, ?)");
    for (const QLineEdit* box : frmadjustwidths->findChildren<QLineEdit*>()) {
        const QString varname = box->property("varname").toString();
        if (!varname.trimmed().isEmpty())
            executeQuery(SqlFragment(insert, {proc, varname, int(reportColumnWidth(toNumber(box->text())))}));
    }
    executeQuery(SqlFragment(insert, {proc, QStringLiteral("chkextrasp"), chkextsp->isChecked() ? 1 : 0}));
    transaction.commit();
}

void reppara::LoadSavedPAperSettings()
{
    chkPapSize->setChecked(false);
    cmbPaperSize->setCurrentText(QString());
    cmbOrient->setCurrentText(QString());
    Recordset rs = openRecordset(SqlFragment(
        QStringLiteral("select isDefinedPaper, PaperSize, PaperOrient from F5SETTINGS_PRINTER where frmName = ?"), {proc}));
    if (rs.eof())
        return;
    chkPapSize->setChecked(toNumber(nullToText(rs.value(0))) != 0);
    cmbPaperSize->setCurrentText(nullToText(rs.value(1)));
    cmbOrient->setCurrentText(nullToText(rs.value(2)));
}

void reppara::saveF5Printer()
{
    Transaction transaction;
    executeQuery(SqlFragment(QStringLiteral("delete from F5SETTINGS_PRINTER where frmName = ?"), {proc}));
    executeQuery(SqlFragment(QStringLiteral("insert into F5SETTINGS_PRINTER (frmName, isDefinedPaper, PaperSize, PaperOrient) "
                                            "values (?, ?, ?, ?)"),
                             {proc, chkPapSize->isChecked() ? 1 : 0, cmbPaperSize->currentText(), cmbOrient->currentText()}));
    transaction.commit();
}

void reppara::LoadPrinterProperties()
{
    runHandler(this, QStringLiteral("reppara LoadPrinterProperties"), [&] {
        QPrinter& printer = programPrinter();
        lblprcname->setText(printer.printerName());
        lblpapaersize->setText(paperSizeName(QPageSize::windowsId(printer.pageLayout().pageSize().id())) +
                               QStringLiteral("  ( ") +
                               orientationName(printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1) +
                               QStringLiteral(" ) "));
    });
}

void reppara::checkCode(QLineEdit* box)
{
    const QString name = box->objectName();
    const QString text = box->text();
    if (name == QLatin1String("txtRequireDetails")) {
        box->setText(text.toUpper() == QLatin1String("Y") ? QStringLiteral("Y") : QStringLiteral("N"));
        return;
    }
    if (name == QLatin1String("kvNoHours")) {
        if (toNumber(text) > 24)
            box->setText(QStringLiteral("0"));
        return;
    }
    if (name == QLatin1String("txtfromBill") || name == QLatin1String("txtToBill")) {
        checkNumberRange(box);
        return;
    }
    const CodeBox* spec = codeBoxOf(name);
    if (!spec)
        return;
    if (!spec->always && text.trimmed().isEmpty())
        return;
    if (name.startsWith(QLatin1String("txticd")) && text.trimmed().endsWith(QLatin1Char('*')))
        return;
    if (name == QLatin1String("txtpanel") && text.trimmed().toUpper() == QLatin1String("REGULAR"))
        return;
    CodeLookup lookup;
    lookup.kind = name.startsWith(QLatin1String("txticd")) ? QStringLiteral("s") : QStringLiteral("S");
    lookup.code = text;
    lookup.keyField = QString::fromLatin1(spec->keyField);
    lookup.table = QString::fromLatin1(spec->table);
    lookup.listQuery = SqlFragment(QString::fromLatin1(spec->listQuery));
    lookup.orderField = QString::fromLatin1(spec->orderField);
    lookup.orderChoices = QString::fromLatin1(spec->orderChoices);
    lookup.listCaption = QString::fromLatin1(spec->caption);
    if (name == QLatin1String("txtregNo"))
        lookup.condition = SqlFragment(QStringLiteral("discharge='Y'"));
    if (name.startsWith(QLatin1String("txtGPLService"))) {
        auto* dept = input<QLineEdit>(QStringLiteral("txtGPLDept"));
        if (dept && !dept->isHidden() && !dept->text().trimmed().isEmpty()) {
            lookup.listQuery = SqlFragment(QStringLiteral("select * from service where grp = ?"), {dept->text()});
            lookup.condition = SqlFragment(QStringLiteral("grp = ?"), {dept->text()});
        }
    }
    if (name == QLatin1String("txtpanel")) {
        lookup.fetchFields = true;
        lookup.fields = std::make_shared<Collection<QVariant>>();
        lookup.fields->add(QStringLiteral("Name"));
    }
    box->setText(validateCode(lookup));
    if (name == QLatin1String("txtpanel") && lookup.fields->count() > 1) {
        if (auto* label = input<QLabel>(QStringLiteral("lblpanelname")))
            label->setText(nthToken(2, lookup.fields->item(2).toString(), QStringLiteral("`")));
    } else if (name == QLatin1String("txtSinglePanel")) {
        if (auto* label = input<QLabel>(QStringLiteral("lblpanelname")))
            label->setText(lookupByCode(box->text(), QStringLiteral("Panel")));
    } else if (name == QLatin1String("txtconcodeFrom") || name == QLatin1String("txtconcodeTo")) {
        if (auto* label = input<QLabel>(name == QLatin1String("txtconcodeFrom") ? QStringLiteral("lblconFromName")
                                                                                 : QStringLiteral("lblcontoName")))
            label->setText(lookupByCode(box->text(), QStringLiteral("consmast"), nullptr, nullptr, QStringLiteral("Name")));
    }
}

void reppara::checkNumberRange(QLineEdit* box)
{
    CodeLookup lookup;
    lookup.code = box->text();
    lookup.listCaption = QStringLiteral("Search form");
    if (proc == QLatin1String("PrintPanelRegisterOPD")) {
        lookup.keyField = QStringLiteral("Patno");
        lookup.table = QStringLiteral("bills");
        lookup.listQuery = SqlFragment(QStringLiteral("Select * from Bills WHERE TYP in ('O','G') "));
        lookup.orderField = QStringLiteral("billno");
        lookup.orderChoices = QStringLiteral("billno`patno`pcode");
        lookup.condition = SqlFragment(QStringLiteral("TYP in ('O','G')"));
    } else if (proc == QLatin1String("PrintDeptWiseOPdCollsReport")) {
        const auto* bill = input<QRadioButton>(QStringLiteral("optbill"));
        const auto* discharge = input<QRadioButton>(QStringLiteral("optdischarge"));
        const bool byBill = bill && bill->isChecked();
        if (!byBill && !(discharge && discharge->isChecked()))
            return;
        lookup.keyField = byBill ? QStringLiteral("Billno") : QStringLiteral("pATNO");
        lookup.table = QStringLiteral("Bills");
        lookup.listQuery = SqlFragment(QStringLiteral(
            "Select Billno,Patno,Pcode,Name,Bdate from Bills,patient where patient.code=bills.pcode"));
        lookup.orderField = byBill ? QStringLiteral("Billno") : QStringLiteral("PATNO");
        lookup.orderChoices = QStringLiteral("Billno`Patno`Name");
    } else if (proc == QLatin1String("PrintCanceledReport")) {
        lookup.keyField = QStringLiteral("billno");
        lookup.table = QStringLiteral("billregister");
        lookup.listQuery = SqlFragment(QStringLiteral(
            "select billregister.billno,bills.patno,admission,disdate from bills,billregister where "
            "billregister.patno=bills.patno"));
        lookup.orderField = QStringLiteral("billregister.billno");
        lookup.orderChoices =
            QStringLiteral("billregister.billno`billregister.patno`bills.admission`bills.disdate");
    } else {
        lookup.keyField = QStringLiteral("Billno");
        lookup.table = QStringLiteral("bills");
        lookup.listQuery = SqlFragment(QStringLiteral("Select distinct(billno),patno,pcode from bills"));
        lookup.orderField = QStringLiteral("billno");
        lookup.orderChoices = QStringLiteral("billno`patno`pcode");
    }
    box->setText(validateCode(lookup));
}

bool reppara::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && !checking_ && isCheckedLeave(static_cast<QFocusEvent*>(event))) {
        if (auto* box = qobject_cast<QLineEdit*>(watched)) {
            checking_ = true;
            runHandler(this, QStringLiteral("reppara ") + box->objectName(), [&] { checkCode(box); });
            checking_ = false;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void reppara::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F5) {
        if (frmadjustwidths->isVisible()) {
            cmdBack->click();
            return;
        }
        frmadjustwidths->setVisible(true);
        if (auto* first = frmadjustwidths->findChild<QLineEdit*>())
            first->setFocus();
        return;
    }
    if (event->key() == Qt::Key_F7) {
        framePrinterSettings->setVisible(true);
        chkPapSize->setFocus();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void reppara::closeEvent(QCloseEvent* event)
{
    // Closing stores the widths as the width frame's Save does, however the form is closed.
    runHandler(this, QStringLiteral("reppara Form_Unload"), [&] {
        saveF5Widths();
        frmadjustwidths->hide();
        resize(openingWidth_, height());
    });
    saveTagMemo(this);
    QWidget::closeEvent(event);
}

void showReportParameters(const QString& heading, const QString& paras, const QString& proc,
                          std::shared_ptr<repSettings> settings, const QString& description)
{
    auto* form = new reppara;
    form->heading = heading;
    form->paras = paras;
    form->proc = proc;
    form->WhatIsThis = description;
    form->xrepsettings = std::move(settings);
    form->move(100, 40);
    showMadeForm(form, QStringLiteral("reppara load"), [form] { form->load(); });
}

void registerReportForms()
{
    registerPageSettingsForm();
    for (const ReportLauncher& launcher : reportLaunchers()) {
        mainProcedures().add(launcher.name, [&launcher](const QVariantList&) {
            showReportParameters(launcher.heading, launcher.paras, launcher.proc,
                                 std::make_shared<repSettings>(launcher.settings()), launcher.description);
        });
    }
    registerRegisterReports();
    registerRevenueReports();
    registerIpdRegisterReports();
    registerDepositReports();
}

}  // namespace vitalora
