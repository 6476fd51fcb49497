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
#include "reports/deposit_reports.h"
#include "reports/ipd_reports.h"
#include "reports/page_settings_form.h"
#include "reports/report_launchers.h"
#include "reports/revenue_reports.h"
#include "reports/standard_reports.h"
#include "ui/code_validation.h"
#include "ui/form_memory.h"
#include "ui/form_runner.h"
#include "ui/key_helpers.h"
#include "ui/paper_combos.h"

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
#include <QAbstractButton>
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

reppara::Codes newCodes()
{
    return std::make_shared<Collection<QString>>();
}

QDateEdit* newDateBox(QWidget* parent)
{
    auto* box = new QDateEdit(parent);
    box->setCalendarPopup(true);
    box->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    box->setDate(QDate::currentDate());
    return box;
}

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

const CodeBox* codeBoxOf(const QString& name)
{
    for (const CodeBox& box : kCodeBoxes)
        if (name == QLatin1String(box.box))
            return &box;
    return nullptr;
}

// A picker button: the collection it fills, the list and, for some, the table fg1 names from.
struct PickerButton {
    const char* button;
    const char* caption;
    const char* listQuery;
    const char* orderField;
    const char* orderChoices;
    const char* keyField;
    const char* table;
    bool listInGrid;
};

const PickerButton kPickerButtons[] = {
    {"cmdMultiPanel", "Select Panels", "SELECT * FROM PANEL", "NAME", "CODE`NAME", "CODE", "PANEL", false},
    {"cmdBillRegisterSelectPanel", "Select Panels", "SELECT * FROM PANEL", "NAME", "CODE`NAME", "CODE", "PANEL", false},
    {"cmddepartmet", "Search form", "select code,Name from DMAST", "Name", "Code`Name", "CODE", "DMAST", true},
    {"cmdPackList", "Select packages to Print", "select * from packmast", "Name", "Code`Name`Grp", "code", "packmast", true},
    {"CmdSpl", "Select Speciality ", "Select Code,Name From SplMast", "Name", "Code`Name", "Code", "SplMast", true},
    {"cmdMultiConsultant", "Search form", "select * from consmast", "code", "code`name", "code", "consmast", false},
    {"cmdpatstatusselect", "Select Patient Status", "select Code,Name From patstatus", "Code", "Code`Name", "code",
     "patstatus", false},
    {"cmdSelCaseType", "Select Case type ", "Select Code,Name From SURGERYTYP", "Name", "Code`Name", "Code", "SURGERYTYP",
     false},
    {"cmdSelectCaseType", "Select case type", "Select code,name from SURGERYTYP", "Name", "Code`Name", "Code",
     "SURGERYTYP", false},
    {"Cmdselectsource", "Search form", "select * from sourcemast", "code", "code`name", "code", "sourcemast", false},
};

}  // namespace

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
        // The printer properties; a failure or a cancel changes nothing further.
        runGuarded([&] {
            openForm(QStringLiteral("frmprintprops"), {}, true);
            LoadPrinterProperties();
        }, [](const Error&) {});
    });
    installFormKeys(this);
}

QHBoxLayout* reppara::newRow()
{
    auto* row = new QHBoxLayout;
    rows_->addLayout(row);
    rowLayouts_.append(row);
    return row;
}

template <typename T> T* reppara::place(QHBoxLayout* row, const QString& name, bool takesTab)
{
    T* control = findChild<T*>(name);
    if (!control) {
        control = new T(this);
        control->setObjectName(name);
    } else {
        tabOrder_.removeAll(control);
    }
    if (row)
        row->addWidget(control);
    control->show();
    if (takesTab)
        tabOrder_.append(control);
    return control;
}

QLabel* reppara::label(QHBoxLayout* row, const QString& name, const QString& caption)
{
    QLabel* l = place<QLabel>(row, name, false);
    l->setText(caption);
    return l;
}

void reppara::optionFrame(const QString& frame, const QString& caption, const QStringList& options, int selected,
                          int tabCount)
{
    auto* box = place<QGroupBox>(newRow(), frame, false);
    box->setTitle(caption);
    auto* layout = box->layout() ? static_cast<QHBoxLayout*>(box->layout()) : new QHBoxLayout(box);
    const int tabs = tabCount < 0 ? options.size() : tabCount;
    for (int i = 0; i < options.size(); ++i) {
        const QString name = options[i].section(QLatin1Char('|'), 0, 0);
        auto* option = findChild<QRadioButton*>(name);
        if (!option) {
            option = new QRadioButton(options[i].section(QLatin1Char('|'), 1), box);
            option->setObjectName(name);
            layout->addWidget(option);
        }
        option->setChecked(i == selected);
        if (i < tabs)
            tabOrder_.append(option);
    }
}

void reppara::checkRow(const QString& name, const QString& caption)
{
    auto* box = place<QCheckBox>(newRow(), name, true);
    box->setText(caption);
}

void reppara::codeRow(const QString& labelName, const QString& caption, const QString& box)
{
    QHBoxLayout* row = newRow();
    label(row, labelName, caption);
    auto* edit = place<QLineEdit>(row, box, true);
    edit->installEventFilter(this);
    row->addStretch();
}

void reppara::buttonRow(const QString& name, const QString& caption)
{
    QHBoxLayout* row = newRow();
    place<QPushButton>(row, name, true)->setText(caption);
    row->addStretch();
}

void reppara::setreportfields()
{
    const repSettings& f = *xrepsettings;
    colldpt = newCodes();
    tabOrder_.clear();

    // Adds controls into a frame the row made.
    const auto inFrame = [this]<typename T>(const QString& frame, const QString& name, bool takesTab, T*) {
        auto* box = findChild<QGroupBox*>(frame);
        T* control = findChild<T*>(name);
        if (!control) {
            control = new T(box);
            control->setObjectName(name);
            box->layout()->addWidget(control);
        }
        if (takesTab)
            tabOrder_.append(control);
        return control;
    };
    const auto frameButton = [&](const QString& frame, const QString& name, const QString& caption, bool takesTab) {
        auto* button = inFrame(frame, name, takesTab, static_cast<QPushButton*>(nullptr));
        button->setText(caption);
        button->setEnabled(false);
        return button;
    };
    const auto frameChecks = [&](const QString& frame, const QString& caption, const QStringList& checks) {
        auto* box = place<QGroupBox>(newRow(), frame, false);
        box->setTitle(caption);
        if (!box->layout())
            new QHBoxLayout(box);
        for (const QString& check : checks)
            inFrame(frame, check.section(QLatin1Char('|'), 0, 0), true, static_cast<QCheckBox*>(nullptr))
                ->setText(check.section(QLatin1Char('|'), 1));
    };

    if (f.reqIPD)
        optionFrame(QStringLiteral("frmIPD"), {},
                    {QStringLiteral("optIPDIndv|&Individual Department Wise"), QStringLiteral("optIPDGroup|&Main Department Wise")}, 0);
    if (f.reqAdmBillDischargeFrame) {
        optionFrame(QStringLiteral("frmAdmBillDischarge"), {},
                    {QStringLiteral("optAdmission|&Admission"), QStringLiteral("optbill|&Bill"),
                     QStringLiteral("optdischarge|&Discharge")}, 0);
        if (proc == QLatin1String("PrintDeptWiseOPdCollsReport")) {
            input<QRadioButton>(QStringLiteral("optAdmission"))->setText(QStringLiteral("&Date"));
            input<QRadioButton>(QStringLiteral("optdischarge"))->setText(QStringLiteral("&Regn.No"));
        }
    }
    if (f.reqselpatstatus) {
        optionFrame(QStringLiteral("frmpatstatus"), QStringLiteral("Patient Status"),
                    {QStringLiteral("optallpatstatus|All"), QStringLiteral("optpatsel|Selected")}, 0);
        auto* pick = frameButton(QStringLiteral("frmpatstatus"), QStringLiteral("cmdpatstatusselect"), QStringLiteral("Selected"), true);
        connect(input<QRadioButton>(QStringLiteral("optpatsel")), &QRadioButton::toggled, pick, &QWidget::setEnabled);
    }
    if (f.reqmonthsummarized)
        optionFrame(QStringLiteral("frmmonthsumm"), {},
                    {QStringLiteral("optsummviewnone|&Detailed"), QStringLiteral("optsummviewmonthly|Summarized (Month wise)")}, 0);
    if (f.reqDateAndBill)
        optionFrame(QStringLiteral("frmservicerRPT"), {}, {QStringLiteral("optDateWise|&Date"), QStringLiteral("optBillWise|&Bill")}, 0);
    if (f.reqBillDateorSettlementDate)
        optionFrame(QStringLiteral("frameBillDateorSetlement"), QStringLiteral("Report Based on"),
                    {QStringLiteral("optrepbasedatedis|&Discharge Date"), QStringLiteral("optrepbasedatesettle|&Settlement Date")}, 0);
    if (f.reqBillReg)
        optionFrame(QStringLiteral("frmBillReg"), {},
                    {QStringLiteral("optbillReg|&Regular Bills"), QStringLiteral("optbillCancel|&With Canceled Bills")}, 0);
    if (f.reqBillDateandDischargeDate)
        optionFrame(QStringLiteral("frameBillDischdate"), QStringLiteral("Based On"),
                    {QStringLiteral("optBregBilldate|Billing Date"), QStringLiteral("optBregDisdate|Discharge Date")}, 0);
    if (f.reqbillregisAllPanelReg) {
        optionFrame(QStringLiteral("framepanelselection"), {},
                    {QStringLiteral("optbillregAllpat|&All"), QStringLiteral("optbillregregular|Regular"),
                     QStringLiteral("optbillregpanel|All Panels"), QStringLiteral("optbillregSelectedpanel|Selected Panels")}, 0);
        frameButton(QStringLiteral("framepanelselection"), QStringLiteral("cmdBillRegisterSelectPanel"),
                    QStringLiteral("Select Panels"), true)->setEnabled(true);
    }
    if (f.reqOptionforCancellationAcualDate)
        optionFrame(QStringLiteral("frameCancelActualdate"), {},
                    {QStringLiteral("optrectdate|") + (f.reqoptshowreceiptasBilldateinCancellation ? QStringLiteral("&Bill Date")
                                                                                                 : QStringLiteral("&Receipt Date")),
                     QStringLiteral("optcancellationdate|Cancellation Date")}, 0);
    if (f.reqStDate || f.reqEndDate) {
        QHBoxLayout* row = newRow();
        if (f.reqStDate) {
            label(row, QStringLiteral("lblstdate"), QStringLiteral("Date From:"));
            row->addWidget(newDateBox(this));
            auto* from = static_cast<QDateEdit*>(row->itemAt(row->count() - 1)->widget());
            from->setObjectName(QStringLiteral("fdate"));
            tabOrder_.append(from);
        }
        if (f.reqEndDate) {
            label(row, QStringLiteral("lblEnddate"), f.reqStDate ? QStringLiteral("To") : QStringLiteral(" UpTo "));
            auto* to = newDateBox(this);
            to->setObjectName(QStringLiteral("tdate"));
            row->addWidget(to);
            tabOrder_.append(to);
        }
        // The bill or registration number range that the range options put in place of the dates.
        if (f.reqDateAndBill || f.reqAdmBillDischargeFrame) {
            for (const char* name : {"txtfromBill", "txtToBill"}) {
                auto* number = new QLineEdit(this);
                number->setObjectName(QString::fromLatin1(name));
                number->installEventFilter(this);
                number->hide();
                row->insertWidget(row->indexOf(input<QWidget>(QLatin1String(name) == QLatin1String("txtfromBill")
                                                                  ? QStringLiteral("lblEnddate") : QStringLiteral("tdate"))),
                                  number);
            }
        }
        row->addStretch();
        rangeOptions();
    }
    if (f.reqfrmdetsumm)
        optionFrame(QStringLiteral("frmdetsumm"), {}, {QStringLiteral("Optdet|Detailed"), QStringLiteral("Optsumm|Summarized")}, 0);
    if (f.reqAdditionalRoom) {
        auto* box = place<QGroupBox>(newRow(), QStringLiteral("frameisadditionalroom"), false);
        box->setTitle(QStringLiteral("Additional Room"));
        new QHBoxLayout(box);
        inFrame(QStringLiteral("frameisadditionalroom"), QStringLiteral("chkisadditionalroom"), false,
                static_cast<QCheckBox*>(nullptr))->setText(QStringLiteral("Additional Room"));
    }
    if (f.reqPanel) {
        QHBoxLayout* row = newRow();
        auto* chk = place<QCheckBox>(row, QStringLiteral("chkpanel"), true);
        chk->setText(QStringLiteral("Select &Panel"));
        auto* box = place<QLineEdit>(row, QStringLiteral("txtpanel"), true);
        box->installEventFilter(this);
        box->hide();
        label(row, QStringLiteral("lblpanelname"), QString());
        row->addStretch();
        connect(chk, &QCheckBox::toggled, this, [this, box](bool on) {
            box->setVisible(on);
            if (!on) {
                box->clear();
                if (auto* name = input<QLabel>(QStringLiteral("lblpanelname")))
                    name->clear();
            }
        });
    }
    if (f.reqlengthofstay)
        optionFrame(QStringLiteral("frmlos"), QStringLiteral("Length Of Stay Calculation"),
                    {QStringLiteral("optbillgdays|Billing Days"), QStringLiteral("optspecifydays|Days on Specify in Bill"),
                     QStringLiteral("optdisadmission|Discharge - Admission")}, 0, 0);
    if (f.reqHoursFrame) {
        auto* box = place<QGroupBox>(newRow(), QStringLiteral("frameEnterHours"), true);
        new QHBoxLayout(box);
        inFrame(QStringLiteral("frameEnterHours"), QStringLiteral("Label7"), false, static_cast<QLabel*>(nullptr))
            ->setText(QStringLiteral("Count as One day if no of hours exceed "));
        inFrame(QStringLiteral("frameEnterHours"), QStringLiteral("kvNoHours"), false, static_cast<QLineEdit*>(nullptr))
            ->installEventFilter(this);
    }
    if (f.reqfromDateToDatewithTime) {
        auto* box = place<QGroupBox>(newRow(), QStringLiteral("frameDatetime"), false);
        auto* grid = new QGridLayout(box);
        auto* withTime = new QCheckBox(QStringLiteral("Show Date With Time"), box);
        withTime->setObjectName(QStringLiteral("chkreqdttime"));
        grid->addWidget(withTime, 0, 0, 1, 4);
        QList<QDateTimeEdit*> pickers;
        QList<QDateEdit*> dates;
        for (int i = 0; i < 2; ++i) {
            auto* caption = new QLabel(i == 0 ? QStringLiteral("From") : QStringLiteral("To"), box);
            caption->setObjectName(i == 0 ? QStringLiteral("Label6") : QStringLiteral("Label4"));
            grid->addWidget(caption, 1, i * 2);
            auto* picker = new QDateTimeEdit(box);
            picker->setObjectName(QStringLiteral("dtfromdate_%1").arg(i));
            picker->setDisplayFormat(QStringLiteral("dd/MM/yyyy H:mm"));
            picker->hide();
            auto* date = newDateBox(box);
            date->setObjectName(QStringLiteral("fdatenew_%1").arg(i));
            grid->addWidget(picker, 1, i * 2 + 1);
            grid->addWidget(date, 2, i * 2 + 1);
            pickers << picker;
            dates << date;
        }
        tabOrder_ << pickers[0] << pickers[1] << dates[0] << dates[1];
        connect(withTime, &QCheckBox::toggled, this, [pickers, dates](bool on) {
            for (int i = 0; i < 2; ++i) {
                pickers[i]->setVisible(on);
                dates[i]->setVisible(!on);
            }
        });
    }
    if (f.reqSinglePanel) {
        QHBoxLayout* row = newRow();
        label(row, QStringLiteral("lblSinglePanel"), QStringLiteral("Panel"));
        place<QLineEdit>(row, QStringLiteral("txtSinglePanel"), true)->installEventFilter(this);
        label(row, QStringLiteral("lblpanelname"), input<QLabel>(QStringLiteral("lblpanelname"))
                                                       ? input<QLabel>(QStringLiteral("lblpanelname"))->text() : QString());
        row->addStretch();
    }
    if (f.reqAlternateRatelistoption) {
        auto* box = place<QGroupBox>(newRow(), QStringLiteral("frmalternateratelist"), false);
        new QHBoxLayout(box);
        inFrame(QStringLiteral("frmalternateratelist"), QStringLiteral("chkRateList"), true, static_cast<QCheckBox*>(nullptr))
            ->setText(QStringLiteral("Show only Services for which the Rate List are defined for the Panel"));
    }
    if (f.reqIcd) {
        QHBoxLayout* row = newRow();
        label(row, QStringLiteral("lblicdFrom"), QStringLiteral("From ICD"));
        place<QLineEdit>(row, QStringLiteral("txticdFrom"), true)->installEventFilter(this);
        label(row, QStringLiteral("lblicdTo"), QStringLiteral("To"));
        place<QLineEdit>(row, QStringLiteral("txticdTo"), true)->installEventFilter(this);
        row->addStretch();
    }
    if (f.reqConsultant) {
        QHBoxLayout* row = newRow();
        label(row, QStringLiteral("lblconcodeffrom"), QStringLiteral("From Consultant Code"));
        place<QLineEdit>(row, QStringLiteral("txtconcodeFrom"), true)->installEventFilter(this);
        label(row, QStringLiteral("lblconcodeTo"), QStringLiteral("To"));
        place<QLineEdit>(row, QStringLiteral("txtconcodeTo"), true)->installEventFilter(this);
        row->addStretch();
        QHBoxLayout* names = newRow();
        label(names, QStringLiteral("lblconFromName"), QString());
        label(names, QStringLiteral("lblcontoName"), QString());
    }
    if (f.depositExhaustLIst)
        checkRow(QStringLiteral("chkDepositExhaustList"), QStringLiteral("&Include room rent upto next day"));
    describe();
    if (f.reqAllPatientOrSelectedPAnels) {
        auto* all = place<QCheckBox>(newRow(), QStringLiteral("chkallpatients"), true);
        all->setText(QStringLiteral("All Patients"));
        all->setChecked(true);
        QHBoxLayout* row = newRow();
        auto* panels = place<QPushButton>(row, QStringLiteral("cmdMultiPanel"), true);
        panels->setText(QStringLiteral("&Select Panel(s)"));
        panels->setEnabled(false);
        row->addStretch();
        connect(all, &QCheckBox::toggled, this, [this, panels](bool on) {
            if (on)
                collpanel = newCodes();
            panels->setEnabled(!on);
        });
    }
    if (f.reqspecifiedtime) {
        optionFrame(QStringLiteral("frmtime"), {},
                    {QStringLiteral("optmidnight|Mid Night"), QStringLiteral("optspecifiedtime|Specified Time")}, 0);
        auto* hours = inFrame(QStringLiteral("frmtime"), QStringLiteral("cmbtime"), true, static_cast<QComboBox*>(nullptr));
        hours->setEnabled(false);
        connect(input<QRadioButton>(QStringLiteral("optspecifiedtime")), &QRadioButton::toggled, hours, &QWidget::setEnabled);
    }
    if (f.reqSingleDept)
        codeRow(QStringLiteral("lblGPLDept"), QStringLiteral("Depratment"), QStringLiteral("txtGPLDept"));
    if (f.reqServiceSt)
        codeRow(QStringLiteral("lblGPLServiceSt"), QStringLiteral("Service start"), QStringLiteral("txtGPLServiceSt"));
    if (f.reqServiceEnd)
        codeRow(QStringLiteral("lblGPLServiceEnd"), QStringLiteral("Service End"), QStringLiteral("txtGPLServiceEnd"));
    if (f.reqSortOrderCodeName)
        optionFrame(QStringLiteral("frmGPL"), {}, {QStringLiteral("optGPLCode|&Code"), QStringLiteral("optGPLName|&Name")}, 0);
    if (f.reqPatCode)
        buttonRow(QStringLiteral("cmdselpats"), QStringLiteral("&Select Patient(s)"));
    if (f.reqgrponCasetypeDepartment) {
        optionFrame(QStringLiteral("framegrpcasetypedep"), QStringLiteral("Report Base on"),
                    {QStringLiteral("optgrpcasedepdep|&Department"), QStringLiteral("optgrpcasedepcase|Case Type")}, 0);
        if (!f.reqMultiDept)
            buttonRow(QStringLiteral("cmddepartmet"), QStringLiteral("Select &Department(s)"));
    }
    if (f.reqmultiCaseType || f.reqgrponCasetypeDepartment) {
        buttonRow(QStringLiteral("cmdSelCaseType"), QStringLiteral("&Select Case Type(s)"));
        if (!f.reqmultiCaseType) {
            tabOrder_.removeAll(input<QWidget>(QStringLiteral("cmdSelCaseType")));
            input<QWidget>(QStringLiteral("cmdSelCaseType"))->hide();
        }
    }
    QHBoxLayout* departmentRow = nullptr;
    if (f.reqMultiDept) {
        departmentRow = newRow();
        place<QPushButton>(departmentRow, QStringLiteral("cmddepartmet"), true)->setText(QStringLiteral("Select &Department(s)"));
        departmentRow->addStretch();
    }
    if (f.reqgrponCasetypeDepartment) {
        auto* byCase = input<QRadioButton>(QStringLiteral("optgrpcasedepcase"));
        connect(byCase, &QRadioButton::toggled, this, [this](bool on) {
            input<QWidget>(QStringLiteral("cmdSelCaseType"))->setVisible(on);
            input<QWidget>(QStringLiteral("cmddepartmet"))->setVisible(!on);
            if (auto* grid = input<QWidget>(QStringLiteral("fg1")); grid && on)
                grid->hide();
        });
    }
    if (f.reqMultiPackList) {
        buttonRow(QStringLiteral("cmdPackList"), QStringLiteral("&Select Package(s) to Print"));
        checkRow(QStringLiteral("chkShowPackList"), QStringLiteral("Show Total Package &amt"));
    }
    if (f.reqAsOnDate || f.reqAsOnDateandTime) {
        QHBoxLayout* row = newRow();
        label(row, QStringLiteral("lblason"), QStringLiteral("As On Date"));
        if (f.reqAsOnDate) {
            auto* date = newDateBox(this);
            date->setObjectName(QStringLiteral("asonDate"));
            row->addWidget(date);
            tabOrder_.append(date);
        }
        if (f.reqAsOnDateandTime) {
            auto* when = new QDateTimeEdit(this);
            when->setObjectName(QStringLiteral("asonDateandTime"));
            when->setDisplayFormat(QStringLiteral("dd/MM/yyyy H:mm"));
            when->setDateTime(serverDate());
            row->addWidget(when);
            tabOrder_.append(when);
        }
        row->addStretch();
    }
    const auto listRow = [&](const QString& labelName, const QString& caption, const QString& list) {
        QHBoxLayout* row = newRow();
        label(row, labelName, caption);
        place<QComboBox>(row, list, true);
        row->addStretch();
    };
    if (f.reqPatTypeCom)
        listRow(QStringLiteral("lblpatType"), QStringLiteral("Patient Type"), QStringLiteral("comPatType"));
    if (f.reqUserName)
        codeRow(QStringLiteral("lbluserName"), QStringLiteral("User Name"), QStringLiteral("txtusername"));
    if (f.reqRequireDetails)
        codeRow(QStringLiteral("lblRequireDetails"), QStringLiteral("Require Details"), QStringLiteral("txtRequireDetails"));
    if (f.reqpatstatus)
        listRow(QStringLiteral("lblpatstatus"), QStringLiteral("Patient status"), QStringLiteral("comPatStatus"));
    if (proc == QLatin1String("printBalanceReport"))
        checkRow(QStringLiteral("chkshowBalance"), QStringLiteral("Show With Zero Balance"));
    if (f.reqMultiPanels) {
        QHBoxLayout* row = departmentRow ? departmentRow : newRow();
        auto* panels = place<QPushButton>(nullptr, QStringLiteral("cmdMultiPanel"), true);
        panels->setText(QStringLiteral("&Select Panel(s)"));
        row->insertWidget(departmentRow ? 1 : 0, panels);
        if (!departmentRow)
            row->addStretch();
    }
    if (f.reqcomOPDIPD) {
        listRow(QStringLiteral("lblOPDIPD"), QStringLiteral("Type"), QStringLiteral("comIPDOPD"));
        connect(input<QComboBox>(QStringLiteral("comIPDOPD")), &QComboBox::currentTextChanged, this, [this](const QString& text) {
            if (!xrepsettings->reqisdischarge)
                return;
            if (auto* only = input<QCheckBox>(QStringLiteral("chkDischargeOnly")))
                only->setVisible(text == QLatin1String("IPD"));
        });
    }
    if (f.reqHideCancelReceipt)
        checkRow(QStringLiteral("chkHideCancelReceipts"), QStringLiteral("Hide Cancelled Receipts"));
    if (proc == QLatin1String("PrintPenalwiseConcessionReport")) {
        QHBoxLayout* row = newRow();
        place<QCheckBox>(row, QStringLiteral("chkSummaryOnly"), true)->setText(QStringLiteral("&Show Summary Only"));
        auto* only = place<QCheckBox>(row, QStringLiteral("chkDischargeOnly"), true);
        only->setText(QStringLiteral("Show Only &Discharge"));
        only->hide();
        row->addStretch();
    }
    if (f.reqOPDType)
        codeRow(QStringLiteral("lblOPDType"), QStringLiteral("OPD Type"), QStringLiteral("txtOPDType"));
    if (f.reqconsauth)
        codeRow(QStringLiteral("lblconsauth"), QStringLiteral("Conc. Authority"), QStringLiteral("txtconsauth"));
    if (proc == QLatin1String("PrintOPDRegister"))
        checkRow(QStringLiteral("chkshowBalance"), QStringLiteral("&Show All Patients"));
    if (proc == QLatin1String("PrintDepWiseIndvOPDCollsReport"))
        checkRow(QStringLiteral("chkshowBalance"), QStringLiteral("&show cancel Bill"));
    if (proc.trimmed().toUpper() == QStringLiteral("PRINTDEPTWISEOPDCOLLSREPORT"))
        checkRow(QStringLiteral("chkshowBalance"), QStringLiteral("&show Credit Notes"));
    if (f.reqCaseType)
        codeRow(QStringLiteral("lblCaseType"), QStringLiteral("Case Type"), QStringLiteral("txtcasetype"));
    if (f.reqPAtientOutcome)
        codeRow(QStringLiteral("lblpatstatus"), QStringLiteral("Patient status"), QStringLiteral("txtoutcome"));
    if (f.reqDisPatRegnNo)
        codeRow(QStringLiteral("lblRegNo"), QStringLiteral("Regn.No"), QStringLiteral("txtregNo"));
    if (proc == QLatin1String("PrintConsHosOPDShare"))
        checkRow(QStringLiteral("chkshowBalance"), QStringLiteral("&show Credit Notes"));
    if (f.reqMultiConsultants)
        buttonRow(QStringLiteral("cmdMultiConsultant"), QStringLiteral("&Select Consultant(s)"));
    if (f.reqOrderByCodeName)
        optionFrame(QStringLiteral("frmorderon"), QStringLiteral("Order On"),
                    {QStringLiteral("optOrderCode|&Code"), QStringLiteral("optOrderName|&Name")}, 0, 1);
    if (f.IsSumrised)
        checkRow(QStringLiteral("chksummry"), QStringLiteral("Summarized"));
    if (f.reqRegularandCancelledAdmissions)
        optionFrame(QStringLiteral("frameCancellednormaladmission"), {},
                    {QStringLiteral("optcancelNormalADMITTED|Admissions"),
                     QStringLiteral("optcancelNormalCANCELLED|Cancelled Admissions"), QStringLiteral("optcancelNormalALL|Both")}, 2);
    if (f.reqIPDType) {
        optionFrame(QStringLiteral("frmipdtype"), QStringLiteral("IPD Type"),
                    {QStringLiteral("optAllIPDtype|All"), QStringLiteral("optSelectIPDtype|Select")}, 0);
        auto* types = inFrame(QStringLiteral("frmipdtype"), QStringLiteral("cmbIPDType"), true, static_cast<QComboBox*>(nullptr));
        types->addItems({QStringLiteral("General"), QStringLiteral("New Born"), QStringLiteral("MTP"), QStringLiteral("Brought Dead")});
        types->setEnabled(false);
        connect(input<QRadioButton>(QStringLiteral("optSelectIPDtype")), &QRadioButton::toggled, types, &QWidget::setEnabled);
        inFrame(QStringLiteral("frmipdtype"), QStringLiteral("chkReqMLC"), false, static_cast<QCheckBox*>(nullptr))
            ->setText(QStringLiteral("MLC Only"));
    }
    if (f.reqOrderByDischargeDateBillno)
        optionFrame(QStringLiteral("frmReportorder"), QStringLiteral("Report Order On"),
                    {QStringLiteral("optorderDischarge|&Discharge Date"), QStringLiteral("optorderBillno|&Bill No")}, 0);
    if (f.reqOrderoninOPDRegister)
        optionFrame(QStringLiteral("frameOPDregisterorderOn"), QStringLiteral("Grouping On"),
                    {QStringLiteral("optOPDRegisterGroupNone|None"), QStringLiteral("optorderSplity|Speciality Wise"),
                     QStringLiteral("optdept|Depatment Wise")}, 0, 2);
    if (f.reqOptionfornormalbill)
        optionFrame(QStringLiteral("frmnormalbills"), {},
                    {QStringLiteral("opt11all|All "), QStringLiteral("opt11normalbill|Normal Bills"),
                     QStringLiteral("opt11deductionbil|Deduction/Debit Notes")}, -1);
    if (f.reqoptionforBillAmountFilter) {
        optionFrame(QStringLiteral("frameBillRegisterSelection"), QStringLiteral("Bill Selection Criteria"),
                    {QStringLiteral("optBillRegisterAll|&All"), QStringLiteral("optBillRegisterBillAmt|Bill Amount >="),
                     QStringLiteral("optBillRegisterPaidAmt|Paid Amount >=")}, 0, 2);
        inFrame(QStringLiteral("frameBillRegisterSelection"), QStringLiteral("kvBillRegisBillAmtgreate"), true,
                static_cast<QLineEdit*>(nullptr));
        tabOrder_.append(input<QWidget>(QStringLiteral("optBillRegisterPaidAmt")));
        inFrame(QStringLiteral("frameBillRegisterSelection"), QStringLiteral("kvBillRegisPaidAmtgreate"), true,
                static_cast<QLineEdit*>(nullptr));
    }
    if (f.reqSurgeryDetail)
        frameChecks(QStringLiteral("framesurgery"), {},
                    {QStringLiteral("chkSurgShowmed|Hide Medicines Used"), QStringLiteral("chkSurgShowOtherCharges|Hide Other Charges")});
    if (f.reqoptionBllRegisterShowAddress)
        frameChecks(QStringLiteral("frameBillRegisterPrintoptions"), {},
                    {QStringLiteral("chkBillregisterAddress|Show Address"),
                     QStringLiteral("chkBillregisterShowPaymentBreakup|Show Payment Breakup")});
    if (f.reqgrouponConsauth)
        optionFrame(QStringLiteral("frameconcessiongrp"), QStringLiteral("Report Grouping on"),
                    {QStringLiteral("optgroupconauthNone|&None"), QStringLiteral("optgroupconauthconsauth|Concession Authority"),
                     QStringLiteral("optGroupCaseTypeWise|Case Type Wise"), QStringLiteral("optGroupDepartWise|Department Wise"),
                     QStringLiteral("Optgroupservicewise|Service Wise")}, 0);
    if (f.reqfrmgroupingwith)
        frameChecks(QStringLiteral("frmgroupingwith"), QStringLiteral("Group With"),
                    {QStringLiteral("optregwithdept|Registration With Department"),
                     QStringLiteral("optregwithser|Registration With Service"),
                     QStringLiteral("optconwithdepartment|Concession With Department"), QStringLiteral("optreg|Registration")});
    if (f.reqfrmgroupingwith) {
        const QList<QCheckBox*> groupings = input<QGroupBox>(QStringLiteral("frmgroupingwith"))->findChildren<QCheckBox*>();
        for (QCheckBox* box : groupings)
            connect(box, &QCheckBox::toggled, this, [box, groupings](bool on) {
                if (on)
                    for (QCheckBox* other : groupings)
                        if (other != box)
                            other->setChecked(false);
            });
    }
    if (f.reqGrouponPanelorNone)
        optionFrame(QStringLiteral("framegroupnonePanel"), QStringLiteral("Order On"),
                    {QStringLiteral("optReportGrpNone|None"), QStringLiteral("optReportGrpPanel|Panel"),
                     QStringLiteral("optReportGrpPatientClass|Patient Class"), QStringLiteral("optReportGrpOutCome|Patient Status"),
                     QStringLiteral("optIPDType|IPD Type")}, 0, 3);
    if (f.reqSummaryonlyCheckbox)
        checkRow(QStringLiteral("chkSummaryOnly"), QStringLiteral("&Show Summary Only"));
    if (f.reqSourceGrouping)
        optionFrame(QStringLiteral("frmsourcebase"), QStringLiteral("Report Grouping on"),
                    {QStringLiteral("optSourcePanel|&Panel Wise"), QStringLiteral("optSourceConsinch|Consultant"),
                     QStringLiteral("optsourcereferby|Refer By Wise"), QStringLiteral("optSepConsultant|Specialty + Consultant")}, 0, 3);
    if (f.reqFrameordonRoomtypePatno)
        optionFrame(QStringLiteral("frameorderonrtypepatno"), QStringLiteral("Order on"),
                    {QStringLiteral("optordonIPDNO|&IPD No."), QStringLiteral("optordonROOMTYPE|Room Type")}, 0);
    const auto allOrSelected = [&](bool flag, const QString& frame, const QString& caption, const QString& all,
                                   const QString& selected, const QString& button, bool buttonTakesTab) {
        if (!flag)
            return;
        optionFrame(frame, caption, {all + QStringLiteral("|All"), selected + QStringLiteral("|Selected")}, 0);
        auto* pick = frameButton(frame, button, QStringLiteral("Selected"), buttonTakesTab);
        connect(input<QRadioButton>(selected), &QRadioButton::toggled, pick, &QWidget::setEnabled);
    };
    allOrSelected(f.reqHospitalUnit, QStringLiteral("frmhospitalunit"), QStringLiteral("Hospital Unit"),
                  QStringLiteral("optallUnit"), QStringLiteral("optselunit"), QStringLiteral("cmdselunit"), true);
    if (f.ReqSpeciality)
        buttonRow(QStringLiteral("CmdSpl"), QStringLiteral("&Select Speciality(s)"));
    if (f.ReqSplWisePriceList)
        checkRow(QStringLiteral("chksplwise"), QStringLiteral("Show Sub Heading Wise"));
    if (f.ReqPanelPendingBill)
        optionFrame(QStringLiteral("frmpandingbill"), {},
                    {QStringLiteral("optall|All"), QStringLiteral("optpendingbill| Pending Bill Only")}, 0);
    allOrSelected(f.ReqAllSelectCons, QStringLiteral("frmcons"), QStringLiteral("Consultant"), QStringLiteral("optallcons"),
                  QStringLiteral("optselcons"), QStringLiteral("cmdconssel"), false);
    allOrSelected(f.reqsource, QStringLiteral("frmsource"), QStringLiteral("Source"), QStringLiteral("optallsource"),
                  QStringLiteral("Optselectsource"), QStringLiteral("Cmdselectsource"), true);
    allOrSelected(f.reqNewCaseTypeSelection, QStringLiteral("frameCaseTypeSelection"), QStringLiteral("Case Type"),
                  QStringLiteral("optCaseTypeAll"), QStringLiteral("optCaseTypeSelected"), QStringLiteral("cmdSelectCaseType"), true);
    if (f.reqSurgeryonly)
        checkRow(QStringLiteral("chkSureryonlr"), QStringLiteral("Show Surgery Only"));
    if (f.ReqGrpDateandconsultant)
        optionFrame(QStringLiteral("frameGroup"), QStringLiteral("Group On"),
                    {QStringLiteral("Optgrpdatewise|Date Wise"), QStringLiteral("optgrpconsultantwise|Consultant Wise")}, 0);

    // The picker buttons.
    for (const PickerButton& picker : kPickerButtons) {
        auto* button = input<QPushButton>(QString::fromLatin1(picker.button));
        if (!button || button->property("picker").toBool())
            continue;
        button->setProperty("picker", true);
        connect(button, &QPushButton::clicked, this, [this, &picker] {
            runHandler(this, QStringLiteral("reppara ") + QString::fromLatin1(picker.button), [&] {
                const QString name = QString::fromLatin1(picker.button);
                Codes* into = &colldpt;
                if (name == QLatin1String("cmdMultiPanel"))
                    into = &collpanel;
                else if (name == QLatin1String("cmdBillRegisterSelectPanel"))
                    into = &collectionPanels;
                else if (name == QLatin1String("cmdpatstatusselect"))
                    into = &collstatus;
                else if (name == QLatin1String("cmdSelCaseType"))
                    into = &collcasetype;
                else if (name == QLatin1String("cmdSelectCaseType"))
                    into = &collcasetypeNewForAdmissionRegister;
                else if (name == QLatin1String("Cmdselectsource"))
                    into = &collsource;
                *into = newCodes();
                CodeLookup lookup;
                lookup.keyField = QString::fromLatin1(picker.keyField);
                lookup.table = QString::fromLatin1(picker.table);
                lookup.listQuery = SqlFragment(QString::fromLatin1(picker.listQuery));
                if (name == QLatin1String("cmdselpats") && input<QDateEdit>(QStringLiteral("fdate")) &&
                    input<QDateEdit>(QStringLiteral("tdate"))) {
                    lookup.listQuery = SqlFragment(
                        QStringLiteral("select code,name from patient,bills where patient.code=bills.pcode and "
                                       "bills.bdate>=? and bills.bdate<=?"),
                        {QDateTime(input<QDateEdit>(QStringLiteral("fdate"))->date(), QTime(0, 0)),
                         QDateTime(input<QDateEdit>(QStringLiteral("tdate"))->date(), QTime(23, 59))});
                }
                lookup.orderField = QString::fromLatin1(picker.orderField);
                lookup.orderChoices = QString::fromLatin1(picker.orderChoices);
                lookup.listCaption = QString::fromLatin1(picker.caption);
                lookup.multiSelect = true;
                lookup.selectedCodes = *into;
                const QString first = validateCode(lookup).trimmed();
                if (!first.isEmpty() && !(*into)->contains(first))
                    (*into)->add(first);
                if (picker.listInGrid)
                    loadfg1(**into, QString::fromLatin1(picker.table));
            });
        });
    }

    // Tab order: the shown inputs in the order of their rows, then the print frame.
    tabOrder_.removeAll(nullptr);
    tabOrder_.append(PrintFrame1->cmbOutput);
    for (int i = 0; i + 1 < tabOrder_.size(); ++i)
        setTabOrder(tabOrder_[i], tabOrder_[i + 1]);
    rows_->addStretch();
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
        const QDateTime edge(now.date(), i == 0 ? QTime(0, 0) : QTime(23, 59, 59));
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
    runGuarded([&] {
        QPrinter& printer = programPrinter();
        lblprcname->setText(printer.printerName());
        lblpapaersize->setText(paperSizeName(QPageSize::windowsId(printer.pageLayout().pageSize().id())) + QStringLiteral("  ( ")
                               + orientationName(printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1)
                               + QStringLiteral(" ) "));
    }, [](const Error&) {});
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
    form->load();
    form->move(100, 40);
    showModeless(form);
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
