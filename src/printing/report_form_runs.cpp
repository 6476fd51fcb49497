/*
 * Hands a column report to a form opened by name, with its columns, rows and headings packed into
 * a member map. printCrystalReport and showGridReport first make sure there are rows, take the
 * common entries from reportFormMembers and add their own before opening the form.
 * setCrystalPrintMembers is the receiving end for the Crystal form and finds the entries by the
 * same names, so a key changed on one side has to change on the other.
 */
#include "printing/report_form_runs.h"

#include "data/app_state.h"
#include "data/ui_ports.h"
#include "printing/crystal_print.h"
#include "printing/report_runs.h"

#include <memory>

namespace vitalora {

namespace {

const QString kNoDataFound = QStringLiteral("Sorry No data found");

// Opens the form modeless; says so when it is not part of this version yet.
void openReportForm(const QString& formName, const QString& what, const QVariantMap& members)
{
    if (!reportFormMissing(formName, what))
        forms().open(formName, members, false);
}

} // namespace

// Finds the single field to group by. Totalled columns are passed over, and the last remaining
// column with a group field wins: "area" followed by "party" gives "party". Without one the result
// is empty.
QString crystalGroupField(const reportColumnList& columns)
{
    QString field;
    for (qsizetype n = 1; n <= columns.count(); ++n) {
        const prnclass& c = *columns.item(n);
        if (c.subtotal != u"Y" && c.gtotal != u"Y" && !c.grpfl.trimmed().isEmpty())
            field = c.grpfl;
    }
    return field;
}

QVariantMap reportFormMembers(const reportColumnList& columns, const Recordset& rs, const ReportRunOptions& o)
{
    // The form is modeless and can outlive this call, so the list and the recordset go in as
    // copies held by shared pointers. The list's elements are shared pointers too, so the columns
    // themselves stay common to both lists.
    QVariantMap m{{QStringLiteral("COLL"), QVariant::fromValue(std::make_shared<reportColumnList>(columns))},
                  {QStringLiteral("labelcoll"), QVariant::fromValue(labelTotalsFor(columns))},
                  {QStringLiteral("rs"), QVariant::fromValue(std::make_shared<Recordset>(rs))},
                  {QStringLiteral("WRAPREPORT"), o.WRAPREPORT}};
    // Spelled out because the upper-case REPOHD2 breaks the pattern and map keys are
    // case-sensitive.
    const char* headingNames[] = {"repohd",  "REPOHD2", "repohd3", "repohd4",  "repohd5",  "repohd6",
                                  "repohd7", "repohd8", "repohd9", "repohd10", "repohd11", "repohd12"};
    for (size_t n = 0; n < 12; ++n) {
        // Blank headings and footers are left out; the text lookup in setCrystalPrintMembers turns
        // a missing one into an empty text.
        if (!o.headings[n].trimmed().isEmpty())
            m.insert(QString::fromLatin1(headingNames[n]), o.headings[n]);
        if (!o.footers[n].trimmed().isEmpty())
            m.insert(QStringLiteral("repfoot%1").arg(n + 1), o.footers[n]);
    }
    if (o.AdditionalHeader)
        m.insert(QStringLiteral("AdditionalHeader"), QVariant::fromValue(o.AdditionalHeader));
    if (o.Additionalfooter)
        m.insert(QStringLiteral("Additionalfooter"), QVariant::fromValue(o.Additionalfooter));
    return m;
}

void setCrystalPrintMembers(CrystalPrintVariables& form, const QVariantMap& m)
{
    // A missing entry gives a null pointer, and the form then keeps what it had. The texts and
    // flags further down are instead overwritten with empty or false.
    if (auto columns = m.value(QStringLiteral("COLL")).value<std::shared_ptr<reportColumnList>>())
        form.COLL = *columns;
    if (auto totals = m.value(QStringLiteral("labelcoll")).value<std::shared_ptr<labelTotalList>>())
        form.labelcoll = *totals;
    if (auto rows = m.value(QStringLiteral("rs")).value<std::shared_ptr<Recordset>>())
        form.rs = *rows;
    form.grpfld = m.value(QStringLiteral("grpfld")).toString();
    form.printpageno = m.value(QStringLiteral("printpageno")).toBool();
    form.WRAPREPORT = m.value(QStringLiteral("WRAPREPORT")).toBool();
    auto text = [&](const QString& name) { return m.value(name).toString(); };
    form.repohd = text(QStringLiteral("repohd"));
    form.REPOHD2 = text(QStringLiteral("REPOHD2"));
    QVariant* headings[] = {&form.repohd3, &form.repohd4, &form.repohd5,  &form.repohd6, &form.repohd7,
                            &form.repohd8, &form.repohd9, &form.repohd10, &form.repohd11};
    // The array starts at repohd3, so index 0 reads "repohd3" and index 8 reads "repohd11".
    for (int n = 0; n < 9; ++n)
        *headings[n] = text(QStringLiteral("repohd%1").arg(n + 3));
    form.repohd12 = text(QStringLiteral("repohd12"));
    QVariant* footers[] = {&form.repfoot1, &form.repfoot2,  &form.repfoot3, &form.repfoot4,
                           &form.repfoot5, &form.repfoot6,  &form.repfoot7, &form.repfoot8,
                           &form.repfoot9, &form.repfoot10, &form.repfoot11};
    for (int n = 0; n < 11; ++n)
        *footers[n] = text(QStringLiteral("repfoot%1").arg(n + 1));
    form.repfoot12 = text(QStringLiteral("repfoot12"));
}

void printCrystalReport(const reportColumnList& columns, Recordset& rs, const ReportRunOptions& options)
{
    // isOpen() is asked first, so eof() is not called on a closed recordset. A recordset standing
    // past its last row counts as having no data.
    if (!rs.isOpen() || rs.eof()) {
        msgBox(kNoDataFound, MsgButtons::Ok, MsgIcon::Exclamation, app().productTitle);
        return;
    }
    const QString group = crystalGroupField(columns);
    Recordset rows = rs;
    // Starts the Crystal report at the first row, whatever row the caller's recordset stood on.
    rows.moveFirst();
    QVariantMap members = reportFormMembers(columns, rows, options);
    members.insert(QStringLiteral("grpfld"), group);
    members.insert(QStringLiteral("printpageno"), options.printpageno);
    openReportForm(QStringLiteral("CrystalPrint"), QStringLiteral("Crystal report"), members);
}

void showGridReport(const reportColumnList& columns, Recordset& rs, const ReportRunOptions& options)
{
    if (!rs.isOpen() || rs.eof()) {
        msgBox(kNoDataFound, MsgButtons::Ok, MsgIcon::Information, app().productTitle);
        return;
    }
    // Unlike the Crystal report, the rows are passed on at their current position.
    QVariantMap members = reportFormMembers(columns, rs, options);
    members.insert(QStringLiteral("CLOSERSAFTERUSE"), options.CLOSERS);
    members.insert(QStringLiteral("group"), options.group);
    members.insert(QStringLiteral("SUBGRPCAP"), options.SUBGRPCAP);
    members.insert(QStringLiteral("GRPCAP"), options.GRPCAP);
    members.insert(QStringLiteral("extralinespace"), options.extralinespace);
    members.insert(QStringLiteral("printpageno"), options.printpageno);
    openReportForm(QStringLiteral("frmZevReportingGrid"), QStringLiteral("grid report viewer"), members);
}

} // namespace vitalora
