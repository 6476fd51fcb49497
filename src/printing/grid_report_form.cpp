// The grid report viewer and its chart.

#include "printing/grid_report_form.h"

#include "core/handler_guard.h"
#include "data/conversions.h"
#include "data/formatting.h"
#include "data/queries.h"
#include "data/ui_ports.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/grid_search_form.h"
#include "ui/recordset_model.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPieSeries>
#include <QPlainTextEdit>
#include <QTableView>

namespace vitalora {

namespace {


QLabel* headingLabel(QWidget* parent, const char* name, int top, int height, double points)
{
    auto* label = place(new QLabel(parent), name, 240 / kTwipsPerPixel, top / kTwipsPerPixel, 11295 / kTwipsPerPixel,
                        height / kTwipsPerPixel);
    label->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(points > 9);
    label->setFont(font);
    return label;
}

}  // namespace

frmZevReportingGrid::frmZevReportingGrid(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmZevReportingGrid"));
    setWindowTitle(QStringLiteral("Zev Report Viewer"));
    setAttribute(Qt::WA_DeleteOnClose);
    setStyleSheet(QStringLiteral("frmZevReportingGrid { background-color: rgb(192, 192, 255); }"));
    lblmaincap = headingLabel(this, "lblmaincap", 0, 375, 9.75);
    lblcap2 = headingLabel(this, "lblcap2", 360, 255, 8.25);
    lblcap3 = headingLabel(this, "lblcap3", 615, 255, 8.25);
    lblcap4 = headingLabel(this, "lblcap4", 870, 255, 8.25);
    lblcap5 = headingLabel(this, "lblcap5", 1125, 255, 8.25);
    cmdGraph = button(QStringLiteral("Graphical View"), "cmdGraph", this);
    cmdGraph->setGeometry(8, 56, 129, 25);
    cmdGraph->hide();
    Command1 = button(QStringLiteral("E&xit"), "Command1", this);
    Command1->setGeometry(720, 0, 57, 25);
    fg1 = place(new QTableView(this), "fg1", 8, 96, 769, 345);
    fg1->verticalHeader()->hide();
    // The current cell is marked as the user moves through the grid.
    fg1->setStyleSheet(QStringLiteral("QTableView { selection-background-color: rgb(249, 187, 119); selection-color: black; }"));
    fg1->setSelectionMode(QAbstractItemView::SingleSelection);
    txtfoot = place(new QPlainTextEdit(this), "txtfoot", 8, 448, 753, 73);
    txtfoot->setReadOnly(true);
    place(new QLabel(QStringLiteral("F3: Find"), this), "Label1", 8, 520, 193, 17);
    framesearch = place(new QGroupBox(QStringLiteral("Search For"), this), "framesearch", 416, 0, 305, 89);
    cmbcolumns = place(new QComboBox(framesearch), "cmbcolumns", 16, 24, 137, 24);
    txtfind = edit(framesearch, "txtfind", 176, 24, 113);
    QPushButton* find = button(QStringLiteral("Fi&nd(F4)"), "Command2", framesearch);
    QPushButton* findNext = button(QStringLiteral("Find Next(F3)"), "Command3", framesearch);
    QPushButton* cancel = button(QStringLiteral("Cancel(Esc)"), "cmdCancel", framesearch);
    find->setGeometry(32, 56, 65, 25);
    findNext->setGeometry(96, 56, 97, 25);
    cancel->setGeometry(192, 56, 81, 25);
    framesearch->hide();
    connect(find, &QPushButton::clicked, this, [this] { searchnext(txtfind->text(), 0); });
    connect(findNext, &QPushButton::clicked, this, [this] { searchnext(txtfind->text(), -1); });
    connect(cancel, &QPushButton::clicked, framesearch, &QWidget::hide);
    connect(Command1, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    connect(cmdGraph, &QPushButton::clicked, this,
            [this] { runHandler(this, QStringLiteral("frmZevReportingGrid.cmdGraph_Click"), [this] { cmdGraph_Click(); }); });
    resize(785, 545);
}

frmZevReportingGrid::~frmZevReportingGrid() = default;

void frmZevReportingGrid::Form_Load()
{
    if (report_)
        return;
    const auto wait = dialogs().showWait(QStringLiteral("Please Wait while Reporting in Progress......."), QString());
    // Headings: the first five that are not blank, in order.
    QLabel* labels[] = {lblmaincap, lblcap2, lblcap3, lblcap4, lblcap5};
    int used = 0;
    for (int n = 0; n < 10 && used < 5; ++n)
        if (!headings[n].trimmed().isEmpty())
            labels[used++]->setText(headings[n]);

    GridReportSpec spec;
    spec.columns = *COLL;
    spec.group = group;
    spec.GRPCAP = GRPCAP;
    spec.SUBGRPCAP = SUBGRPCAP;
    report_ = std::make_unique<GridReport>(spec, *rs);
    model_ = new RecordsetModel(this);
    model_->setRecordset(rs.get());
    proxy_ = new GridTotalsProxy(*report_, *rs, this);
    proxy_->setSourceModel(model_);
    fg1->setModel(proxy_);
    fg1->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const bool grouped = !report_->groupField().trimmed().isEmpty();
    const bool subGrouped = !group.trimmed().isEmpty();
    for (int column : {0, 2, 4})
        fg1->setColumnHidden(column, true);
    fg1->setColumnHidden(1, !grouped);
    fg1->setColumnHidden(3, !subGrouped);
    for (qsizetype k = 0; k < spec.columns.count(); ++k)
        fg1->setColumnWidth(GridTotalsProxy::kFirstReportColumn + static_cast<int>(k),
                            spec.columns.item(QString::number(k))->Length * 120 / kTwipsPerPixel);
    cmdGraph->setVisible(grouped);

    QString foot;
    QStringList lines(footers.cbegin(), footers.cend());
    if (Additionalfooter)
        for (qsizetype i = 1; i <= Additionalfooter->count(); ++i)
            lines.append(Additionalfooter->item(i));
    for (const QString& line : lines)
        if (!line.trimmed().isEmpty())
            foot += line + QStringLiteral("\r\n");
    if (isYes(getTuning(QStringLiteral("syreprundat"), QStringLiteral("N"))))
        foot += QStringLiteral("Run Date : ") + QLocale::c().toString(serverDate(), QStringLiteral("dd/MMM/yyyy H:mm")) +
                QStringLiteral("\r\nTotal Patient : ") + QString::number(report_->recordCount());
    txtfoot->setPlainText(foot);
    cmbcolumns->clear();
    for (qsizetype k = 0; k < spec.columns.count(); ++k)
        cmbcolumns->addItem(spec.columns.item(QString::number(k))->CAPTION);
    if (cmbcolumns->count() > 0)
        cmbcolumns->setCurrentIndex(0);
    if (proxy_->rowCount() > 0)
        fg1->setCurrentIndex(proxy_->index(0, GridTotalsProxy::kFirstReportColumn));
}

void frmZevReportingGrid::cmdGraph_Click()
{
    if (report_->graphcoll().isEmpty()) {
        msgBox(QStringLiteral("No Graph can be generated, since there is no numeric data involved"));
        return;
    }
    auto* chart = new frmzevShowGraph;
    chart->coldata = report_->graphcoll();
    chart->repohd = headings[0];
    chart->Form_Load();
    showModeless(chart);
}

void frmZevReportingGrid::searchnext(const QString& text, int start)
{
    // Rows here are the grid's rows after its caption row: row r of the grid is model row r - 1.
    const int rows = proxy_->rowCount() + 1;
    if (start < 0)
        start = fg1->currentIndex().row() + 2;
    start = std::min(start, rows - 1);
    const int column = cmbcolumns->currentIndex() + GridTotalsProxy::kFirstReportColumn;
    const QString wanted = text.trimmed();
    auto matches = [&](int row) {
        const QString cell = row == 0 ? proxy_->headerData(column, Qt::Horizontal).toString()
                                      : proxy_->index(row - 1, column).data().toString();
        return cell.trimmed().startsWith(wanted, Qt::CaseInsensitive);
    };
    auto found = [&](int row) {
        if (row == 0)
            return;
        const QModelIndex at = proxy_->index(row - 1, column);
        fg1->setCurrentIndex(at);
        fg1->scrollTo(at, QAbstractItemView::PositionAtTop);
    };
    for (int row = start; row <= rows - 1; ++row)
        if (matches(row))
            return found(row);
    if (start >= 2)
        for (int row = 1; row <= start; ++row)
            if (matches(row))
                return found(row);
}

void frmZevReportingGrid::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        if (framesearch->isVisible())
            framesearch->hide();
        else
            closeFormWindow(this);
        return;
    }
    if (event->key() == Qt::Key_F3) {
        showGridSearch(fg1, this, false);
        return;
    }
    QWidget::keyPressEvent(event);
}

frmzevShowGraph::frmzevShowGraph(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmzevShowGraph"));
    setWindowTitle(QStringLiteral("Reporting"));
    setAttribute(Qt::WA_DeleteOnClose);
    lblrepcaption = place(new QLabel(this), "lblrepcaption", 8, 0, 585, 25);
    lblrepcaption->setAlignment(Qt::AlignCenter);
    place(new QLabel(QStringLiteral("Reporting on"), this), "Label1", 8, 40, 89, 25);
    cmbcolumns = place(new QComboBox(this), "cmbcolumns", 104, 40, 169, 24);
    place(new QLabel(QStringLiteral("Show Top"), this), "Label2", 288, 40, 89, 25);
    cmbNoofItems = place(new QComboBox(this), "cmbNoofItems", 360, 40, 73, 24);
    cmbNoofItems->setEditable(true);
    place(new QLabel(QStringLiteral("Type"), this), "Label3", 456, 40, 41, 25);
    cmbCharttype = place(new QComboBox(this), "cmbCharttype", 504, 40, 145, 24);
    cmdrefresh = button(QStringLiteral("&Refresh"), "cmdrefresh", this);
    cmdrefresh->setGeometry(656, 40, 113, 25);
    lblthousand = place(new QLabel(QStringLiteral("F i g u r e s      i n   T h o u s a n d s"), this), "lblthousand", 8,
                        80, 9, 425);
    lblthousand->setWordWrap(true);
    ch1 = place(new QChartView(this), "ch1", 24, 80, 761, 449);
    connect(cmdrefresh, &QPushButton::clicked, this,
            [this] { runHandler(this, QStringLiteral("frmzevShowGraph.cmdrefresh_Click"), [this] { refreshdata(false); }); });
    resize(800, 540);
}

void frmzevShowGraph::Form_Load()
{
    lblrepcaption->setText(repohd);
    cmbNoofItems->addItems({QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("15")});
    cmbcolumns->clear();
    cmbcolumns->addItems(graphColumns(coldata));
    cmbcolumns->setCurrentIndex(cmbcolumns->count() - 1);
    if (!defcolumn.trimmed().isEmpty())
        for (int i = 0; i < cmbcolumns->count(); ++i)
            if (cmbcolumns->itemText(i).trimmed().compare(defcolumn.trimmed(), Qt::CaseInsensitive) == 0) {
                cmbcolumns->setCurrentIndex(i);
                break;
            }
    cmbNoofItems->setCurrentIndex(0);
    cmbCharttype->addItems({QStringLiteral("2D Bar"), QStringLiteral("3D Bar"), QStringLiteral("Pie Chart")});
    cmbCharttype->setCurrentIndex(0);
    refreshdata(true);
}

void frmzevShowGraph::refreshdata(bool)
{
    const double top = toNumber(cmbNoofItems->currentText());
    items_ = graphItems(coldata, cmbcolumns->currentText(), top > 32767 ? 0 : static_cast<int>(std::nearbyint(top)));
    lblthousand->setVisible(items_.thousands);
    auto* chart = new QChart;
    if (cmbCharttype->currentIndex() == 2) {
        auto* pie = new QPieSeries(chart);
        for (const clsdpt& item : items_.items)
            pie->append(item.dcode, item.qty);
        chart->addSeries(pie);
    } else {
        // Each item a bar of its own named series; "3D Bar" is drawn as flat bars.
        auto* bars = new QBarSeries(chart);
        for (const clsdpt& item : items_.items) {
            auto* set = new QBarSet(item.dcode);
            set->append(item.qty);
            bars->append(set);
        }
        chart->addSeries(bars);
        chart->createDefaultAxes();
    }
    chart->legend()->setVisible(true);
    QChart* old = ch1->chart();
    ch1->setChart(chart);
    delete old;
}

void registerGridReportForm()
{
    registerForm(QStringLiteral("frmZevReportingGrid"),
                 {[](const QVariantMap& m) -> QWidget* {
                      auto* form = new frmZevReportingGrid;
                      form->COLL = m.value(QStringLiteral("COLL")).value<std::shared_ptr<reportColumnList>>();
                      form->rs = m.value(QStringLiteral("rs")).value<std::shared_ptr<Recordset>>();
                      form->group = m.value(QStringLiteral("group")).toString();
                      form->GRPCAP = m.value(QStringLiteral("GRPCAP")).toString();
                      form->SUBGRPCAP = m.value(QStringLiteral("SUBGRPCAP")).toString();
                      const char* headingNames[] = {"repohd",  "REPOHD2", "repohd3",  "repohd4",  "repohd5",  "repohd6",
                                                    "repohd7", "repohd8", "repohd9", "repohd10", "repohd11", "repohd12"};
                      for (int n = 0; n < 12; ++n) {
                          form->headings[n] = m.value(QString::fromLatin1(headingNames[n])).toString();
                          form->footers[n] = m.value(QStringLiteral("repfoot%1").arg(n + 1)).toString();
                      }
                      form->Additionalfooter =
                          m.value(QStringLiteral("Additionalfooter")).value<std::shared_ptr<Collection<QString>>>();
                      form->Form_Load();
                      return form;
                  },
                  {}});
}

}  // namespace vitalora
