#include "reports/opd_register_forms.h"

#include "billing/payment_kinds.h"
#include "core/handler_guard.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/sql_dialect_helpers.h"
#include "data/ui_ports.h"
#include "reportkit/report_form_frame.h"
#include "reportkit/report_form_widgets.h"
#include "reports/register_reports.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace vitalora {

namespace opd_register_forms {

// OPDREGISTER's inputs as the standard OPD register reads them: a panel typed narrows the register
// to it whatever Check1 says.
ReportRequest opdRegisterStandardRequest(const ReportRequest& r)
{
    const QString panel = r.text(QStringLiteral("tpanel")).trimmed();
    ReportRequest s;
    s.proc = QStringLiteral("PrintOPDRegister");
    s.kind = r.kind;
    s.inputs = QVariantMap{{QStringLiteral("txtOPDType"), r.text(QStringLiteral("topdtype")).trimmed()},
                           {QStringLiteral("fdate"), r.date(QStringLiteral("tdatefrom"))},
                           {QStringLiteral("tdate"), r.date(QStringLiteral("tdateto"))},
                           {QStringLiteral("chkpanel"), !panel.isEmpty()},
                           {QStringLiteral("txtpanel"), panel},
                           {QStringLiteral("chkshowBalance"), r.isChecked(QStringLiteral("Check1"))}};
    return s;
}

// A stored number cut into its prefix and its trailing digits (empty when it ends in none).
struct SeriesNumberParts {
    QString prefix;
    QString digits;
};

SeriesNumberParts seriesNumberParts(const QString& number)
{
    qsizetype i = number.size();
    while (i > 0 && number.at(i - 1) >= u'0' && number.at(i - 1) <= u'9')
        --i;
    return {number.left(i), number.mid(i)};
}

// The form's buttons side by side from the left at height y.
void buttonRow(std::initializer_list<QPushButton*> buttons, int y)
{
    int x = 16;
    for (QPushButton* b : buttons) {
        b->setGeometry(x, y, 100, 28);
        x += 110;
    }
}

// Whether current is previous's successor as stored: the same text before their trailing digits,
// as many digits in both, and the number they make one more ("A12" then "A13", "A19" then
// "A20"). Nothing can be missing between the two, and nearly every number of a series follows the
// one before so: this spares the walk the series' parts of each, without a copy of either.
bool followsByOne(QStringView previous, QStringView current)
{
    const qsizetype n = previous.size();
    if (n == 0 || current.size() != n)
        return false;
    const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    qsizetype start = n;
    while (start > 0 && digit(previous.at(start - 1)) && digit(current.at(start - 1)))
        --start;
    // Counted in 64 bits, as the walk counts them; the text before the digits ends in no digit.
    if (start == n || n - start > 18 || (start > 0 && (digit(previous.at(start - 1)) || digit(current.at(start - 1)))))
        return false;
    qulonglong before = 0, after = 0;
    for (qsizetype i = start; i < n; ++i) {
        before = before * 10 + (previous.at(i).unicode() - u'0');
        after = after * 10 + (current.at(i).unicode() - u'0');
    }
    return after == before + 1 && current.first(start) == previous.first(start);
}

// How often the walk reports its progress, in numbers.
constexpr qsizetype kMissingProgressStep = 500;

const QString kCheckingNumber = QStringLiteral("Checking  ");

}  // namespace opd_register_forms

ReportProcedure opdRegisterFormReport()
{
    using opd_register_forms::opdRegisterStandardRequest;
    const ReportProcedure shared = opdRegisterReport();
    ReportProcedure p;
    p.columns = [columns = shared.columns](const ReportRequest& r) { return columns(opdRegisterStandardRequest(r)); };
    p.rows = [rows = shared.rows](const ReportRequest& r, ReportRunOptions& options) {
        return rows(opdRegisterStandardRequest(r), options);
    };
    return p;
}

NumberSeries chosenNumberSeries(const ReportRequest& request)
{
    static const std::pair<const char*, NumberSeries> options[] = {
        {"Option2", NumberSeries::Opd},      {"Option3", NumberSeries::General},
        {"Option4", NumberSeries::Bills},    {"Option5", NumberSeries::Receipts},
        {"Option6", NumberSeries::CreditNotes}, {"Option7", NumberSeries::Refunds}};
    for (const auto& [option, series] : options)
        if (request.isChecked(QString::fromLatin1(option)))
            return series;
    return NumberSeries::Ipd;
}

NumberSeriesSource numberSeriesSource(NumberSeries series)
{
    // The kinds are the code's own constants, written into the conditions: a walk without a starting
    // number then binds no value and runs unprepared, which on PostgreSQL reads a year's receipts
    // (a quarter of a million) in about a third of the time the kept prepared statement took.
    const auto registrations = [](const char* kind) {
        return NumberSeriesSource{QStringLiteral("patno"), QStringLiteral("bills"),
                                  SqlFragment(QStringLiteral("typ = '%1'").arg(QLatin1String(kind))),
                                  QStringLiteral("bdate")};
    };
    const auto receipts = [](int kind) {
        return NumberSeriesSource{QStringLiteral("rectno"), QStringLiteral("payment"),
                                  SqlFragment(QStringLiteral("ptype in ") + paymentTypeList(kind, true)),
                                  QStringLiteral("bdate")};
    };
    switch (series) {
    case NumberSeries::Ipd:
        return registrations("I");
    case NumberSeries::Opd:
        return registrations("O");
    case NumberSeries::General:
        return registrations("G");
    case NumberSeries::Bills:
        return {QStringLiteral("billno"), QStringLiteral("bills"),
                SqlFragment(QStringLiteral("typ = 'I' and discharge = 'Y'")),
                QStringLiteral("patno")};
    case NumberSeries::Receipts:
        return receipts(payment_kind::Payments);
    case NumberSeries::CreditNotes:
        return receipts(payment_kind::Credits);
    case NumberSeries::Refunds:
        return receipts(payment_kind::Refunds);
    }
    return registrations("I");
}

QStringList missingNumbersBetween(const QString& previous, const QString& current)
{
    using opd_register_forms::seriesNumberParts;
    const auto before = seriesNumberParts(previous);
    const auto after = seriesNumberParts(current);
    const qsizetype width = before.digits.size();
    // Counted in 64 bits: a series of more than 18 digits is not walked.
    if (width == 0 || width > 18 || after.digits.size() != width || before.prefix != after.prefix)
        return {};
    const qulonglong first = before.digits.toULongLong() + 1;
    const qulonglong next = after.digits.toULongLong();
    if (next <= first)
        return {};
    const auto number = [&](qulonglong n) { return before.prefix + QString::number(n).rightJustified(width, u'0'); };
    const qulonglong count = next - first;
    if (count > qulonglong(kListedGapNumbers))
        return {number(first) + QStringLiteral(" to ") + number(next - 1) + QStringLiteral(" (") +
                QString::number(count) + QStringLiteral(" Nos.)")};
    QStringList missing;
    missing.reserve(qsizetype(count));
    for (qulonglong n = first; n < next; ++n)
        missing.append(number(n));
    return missing;
}

ReportProcedure missingNumbersReport(ReportProgress progress)
{
    ReportProcedure p;
    p.columns = [](const ReportRequest&) {
        reportColumnList columns;
        addReportColumn(columns, QStringLiteral("Missing NOs."), QStringLiteral("PNO"), 40);
        return columns;
    };
    p.rows = [progress](const ReportRequest& r, ReportRunOptions& options) -> std::optional<Recordset> {
        using namespace opd_register_forms;
        const QString start = r.text(QStringLiteral("Text1"));
        const NumberSeriesSource source = numberSeriesSource(chosenNumberSeries(r));
        SqlFragment sql = SqlFragment(QStringLiteral("select ") + source.column + QStringLiteral(" from ") + source.table +
                                      QStringLiteral(" where ")) +
                          source.condition;
        if (!start.trimmed().isEmpty())
            sql += SqlFragment(QStringLiteral(" and ") + source.column + QStringLiteral(" >= ?"), {start.trimmed()});
        sql += QStringLiteral(" order by ") + source.column;
        QList<RecordBuffer> rows;
        const auto add = [&rows](const QString& missing) {
            RecordBuffer row;
            addUpdateField(row, QStringLiteral("sno"), int(rows.size()) + 1);
            addUpdateField(row, QStringLiteral("PNO"), missing);
            rows.append(std::move(row));
        };
        // The numbers walked as they are read, not held: a year's series is a quarter of a million.
        // A stop asked for lets the rest of the read pass unwalked.
        const auto normal = [](const QString& stored) { return stored.trimmed().toUpper(); };
        QString previous;
        qsizetype walked = -1;
        bool stopped = false;
        const qsizetype read = forEachRow(sql, [&](const Recordset& number) {
            if (stopped)
                return;
            QString current = nullToText(number.value(0));
            if (++walked == 0) {
                previous = std::move(current);
                return;
            }
            if (walked % kMissingProgressStep == 0 &&
                !reportGoesOn(progress, walked, kCheckingNumber + normal(current))) {
                stopped = true;
                return;
            }
            if (!followsByOne(previous, current))
                for (const QString& missing : missingNumbersBetween(normal(previous), normal(current)))
                    add(missing);
            previous = std::move(current);
        });
        if (read == 0) {
            msgBox(QStringLiteral("Sorry,No data Found"));
            return std::nullopt;
        }
        if (stopped)
            return std::nullopt;
        refillWorkTable(QStringLiteral("TMPMISSBILL"), rows);
        const bool viewer = r.kind == reportKind::Viewer || r.kind == reportKind::ViewerPrintAll;
        options.headings[0] =
            (viewer ? QStringLiteral("Missing  Nos. after ") : QStringLiteral("Missing REGN. Nos. after ")) + start;
        return openRecordset(SqlFragment(QStringLiteral("select PNO from TMPMISSBILL order by sno")));
    };
    return p;
}

// ---- OPDREGISTER ----

OPDREGISTER::OPDREGISTER(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("OPDREGISTER"));
    setWindowTitle(QStringLiteral("OPD REGISTER"));
    resize(440, 260);
    lblheading = place(new QLabel(QStringLiteral("OPD REGISTER"), this), "lblheading", 16, 8, 300);
    caption("OPD TYPE", this, 16, 44, 100);
    topdtype = place(new QLineEdit(this), "topdtype", 130, 44, 80);
    caption(" Panel", this, 16, 74, 100);
    tpanel = place(new QLineEdit(this), "tpanel", 130, 74, 100);
    caption("DATE FROM", this, 16, 104, 100);
    tdatefrom = reportDateBox(this, "tdatefrom", 130, 104);
    caption("DATE TO", this, 16, 134, 100);
    tdateto = reportDateBox(this, "tdateto", 130, 134);
    Check1 = place(new QCheckBox(QStringLiteral("Show All Patients"), this), "Check1", 16, 166, 200);
    prev = button(QStringLiteral("Pre&View"), "prev", this);
    Command2 = button(QStringLiteral("&Print"), "Command2", this);
    Command1 = button(QStringLiteral("&Back"), "Command1", this);
    opd_register_forms::buttonRow({prev, Command2, Command1}, 206);

    connect(topdtype, &QLineEdit::editingFinished, this, [this] { checkType(); });
    connect(tpanel, &QLineEdit::editingFinished, this, [this] { checkPanel(); });
    connect(prev, &QPushButton::clicked, this, [this] { printRegister(true); });
    connect(Command2, &QPushButton::clicked, this, [this] { printRegister(false); });
    connect(Command1, &QPushButton::clicked, this, [this] { closeFormWindow(this); });

    frame = new ReportFormFrame(this, nullptr);
    frame->remember = false;
}

// A type on file stays; any other opens the list, and Escape there empties the box, which then
// asks for no type at all.
void OPDREGISTER::checkType()
{
    checkReportCode(this, topdtype, "CODE", "opdtype", "select * from opdtype", "CODE", "CODE`NAME", "Search form");
}

void OPDREGISTER::checkPanel()
{
    checkReportCode(this, tpanel, "CODE", "panel", "select * from panel", "NAME", "NAME", "Search form");
}

void OPDREGISTER::printRegister(bool preview)
{
    // A code typed but not yet checked (the box not left) is checked now.
    checkType();
    checkPanel();
    frame->run(frame->request(preview ? reportKind::Viewer : reportKind::TextPrint),
               [](ReportProgress) { return opdRegisterFormReport(); }, QStringLiteral("Working...."));
}

// ---- FRMMISSBILL ----

FRMMISSBILL::FRMMISSBILL(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FRMMISSBILL"));
    setWindowTitle(QStringLiteral("Missing Bill Numbers"));
    resize(420, 330);
    lblheading = place(new QLabel(QStringLiteral("Missing Numbers"), this), "lblheading", 16, 8, 300);
    Frame1 = place(new QGroupBox(this), "Frame1", 16, 36, 380, 110);
    const auto option = [this](const char* text, const char* name, int x, int y) {
        return place(new QRadioButton(QString::fromLatin1(text), Frame1), name, x, y, 110);
    };
    Option1 = option("IPD", "Option1", 10, 10);
    Option2 = option("OPD", "Option2", 130, 10);
    Option3 = option("GENERAL", "Option3", 250, 10);
    Option4 = option("Billno", "Option4", 10, 42);
    Option5 = option("Receipt", "Option5", 130, 42);
    Option6 = option("Credit Note", "Option6", 250, 42);
    Option7 = option("Refund", "Option7", 10, 74);
    Option1->setChecked(true);
    caption("Starting OPD No. ", this, 16, 160, 130);
    Text1 = place(new QLineEdit(this), "Text1", 150, 160, 140);
    Command1 = button(QStringLiteral("Preview"), "Command1", this);
    Command2 = button(QStringLiteral("Print"), "Command2", this);
    Command3 = button(QStringLiteral("Exit"), "Command3", this);
    opd_register_forms::buttonRow({Command1, Command2, Command3}, 206);

    connect(Text1, &QLineEdit::editingFinished, this, [this] { checkStart(); });
    connect(Text1, &QLineEdit::textEdited, this, [this] { startChecked_ = false; });
    for (QRadioButton* o : {Option1, Option2, Option3, Option4, Option5, Option6, Option7})
        connect(o, &QRadioButton::toggled, this, [this] { startChecked_ = false; });
    connect(Command1, &QPushButton::clicked, this, [this] { printpending(Text1->text(), -1); });
    connect(Command2, &QPushButton::clicked, this, [this] { printpending(Text1->text(), 0); });
    connect(Command3, &QPushButton::clicked, this, [this] { closeFormWindow(this); });

    frame = new ReportFormFrame(this, nullptr);
    frame->remember = false;
}

// The starting number checked against the chosen series (also when blank): a number of the series
// stays, any other opens the list of the series' numbers, and Escape there empties the box. A box
// checked once is checked again only after the clerk types into it or chooses another series.
void FRMMISSBILL::checkStart()
{
    if (startChecked_ || frame->closing())
        return;
    startChecked_ = true;
    runHandler(this, QStringLiteral("FRMMISSBILL Text1"), [&] {
        const NumberSeriesSource source = numberSeriesSource(chosenNumberSeries(frame->request(reportKind::Viewer)));
        CodeLookup lookup;
        lookup.code = Text1->text().trimmed();
        lookup.keyField = source.column;
        lookup.table = source.table;
        lookup.listQuery = SqlFragment(QStringLiteral("select ") + source.column + QStringLiteral(", ") +
                                       source.shownBeside + QStringLiteral(" from ") + source.table +
                                       QStringLiteral(" where ")) +
                           source.condition;
        lookup.orderField = source.column;
        lookup.orderChoices = source.column + QLatin1Char('`') + source.shownBeside;
        lookup.condition = source.condition;
        lookup.callingForm = this;
        Text1->setText(validateCode(lookup));
    });
}

void FRMMISSBILL::printpending(const QString& start, qint16 preview)
{
    ReportRequest r = frame->request(preview == -1 ? reportKind::Viewer : reportKind::TextPrint);
    r.inputs.insert(QStringLiteral("Text1"), start);
    frame->run(std::move(r), [](ReportProgress progress) { return missingNumbersReport(std::move(progress)); },
               opd_register_forms::kCheckingNumber);
}

void registerOpdRegisterForms()
{
    registerForm(QStringLiteral("OPDREGISTER"), {[](const QVariantMap&) -> QWidget* { return new OPDREGISTER; }, {}});
    registerForm(QStringLiteral("FRMMISSBILL"), {[](const QVariantMap&) -> QWidget* { return new FRMMISSBILL; }, {}});
}

}  // namespace vitalora
