/*
 * Prepares a panel's claim form as a report for one admission. openTpaClaimForm collects the line
 * variables, reads the header row, finds the panel's form file through tpaClaimFormPath and loads
 * it. The placeholders are not filled at that point: a handler on the first detail section does it
 * when the section is formatted. When no file can be used the result comes back without a loaded
 * report, with the reason in message if the path was refused.
 */
#include "panels/tpa_claim_form.h"

#include "data/app_state.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/queries.h"
#include "printing/report_file.h"
#include "printing/report_layout.h"
#include "printing/template_expansion.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace vitalora {

namespace {

// Fills the section's placeholders; a failure ends the filling and leaves the rest as designed.
void fillTpaClaimSection(Section& section, const Recordset& header, DYNFUNC& library)
{
    try {
        for (int i = 1; i <= section.objectCount(); ++i) {
            // Report objects count from 1, so the loop includes objectCount().
            ReportObject& o = section.ReportObjects(i);
            if (o.kind() != ObjectKind::Text || !o.text().startsWith(u'{'))
                continue;
            // Without an entry the placeholders become empty, which gives a blank form to fill in
            // by hand.
            o.SetText(header.eof() ? QString() : expandTemplate(o.text(), &header, library));
        }
    } catch (const Error& e) {
        setCurrentError(e);
    }
}

}  // namespace

// Turns the stored name into a path below the reports folder, or returns an empty string with the
// reason in message. Both kinds of slash separate folders: "north\claim" becomes north/claim under
// reports.
QString tpaClaimFormPath(const QString& formfile, QString& message)
{
    message.clear();
    const QString name = formfile.trimmed();
    if (name.isEmpty()) {
        message = tpa_claim_text::NoFileName;
        return {};
    }
    const QStringList parts = name.split(QRegularExpression(QStringLiteral("[\\\\/]")), Qt::SkipEmptyParts);
    // Tested on the whole name because the split has already dropped a leading slash. The colon
    // catches drive letters.
    const bool absolute = name.startsWith(u'/') || name.startsWith(u'\\') || name.contains(u':');
    // Dot parts are refused wherever they stand, so "a/../b" fails although it would end inside
    // the folder.
    if (absolute || parts.isEmpty() || parts.contains(QStringLiteral("..")) || parts.contains(QStringLiteral("."))) {
        message = tpa_claim_text::OutsideReports;
        return {};
    }
    const QDir reports(programFolder() + QStringLiteral("/reports"));
    const QString path = reports.filePath(parts.join(u'/'));
    const QFileInfo file(path);
    if (!file.isFile()) {
        message = tpa_claim_text::NoFile;
        return {};
    }
    // Canonical paths have symbolic links resolved, so a link that leads out of the folder is
    // refused. The slash at the end keeps a sibling such as "reports2" from passing as "reports".
    // The file must exist by now, as a missing one has an empty canonical path.
    const QString root = QFileInfo(reports.path()).canonicalFilePath() + u'/';
    if (!file.canonicalFilePath().startsWith(root)) {
        message = tpa_claim_text::OutsideReports;
        return {};
    }
    return path;
}

void addTpaLineVariables(const QString& tpano, DYNFUNC& library)
{
    for (Recordset rs = openRecordset(
             SqlFragment(QStringLiteral("select Icode, Val, Descr from TPATR where admno = ?"), {tpano.trimmed()}));
         !rs.eof(); rs.moveNext()) {
        const QString code = nullToText(rs.value(0)).trimmed();
        // Each line gives three variables: code AB gives AB with the code itself, ABy with Val and
        // ABsince with Descr.
        library.addvarcoll(code, nullToText(rs.value(0)));
        library.addvarcoll(code + QStringLiteral("y"), nullToText(rs.value(1)));
        library.addvarcoll(code + QStringLiteral("since"), nullToText(rs.value(2)));
    }
}

TpaClaimForm openTpaClaimForm(const QString& panelid, const QString& tpano)
{
    TpaClaimForm form;
    form.library = std::make_shared<DYNFUNC>();
    addTpaLineVariables(tpano, *form.library);
    form.header = openRecordset(SqlFragment(QStringLiteral("select * from TPAMAST inner join PATIENT on PATIENT.code = "
                                                           "TPAMAST.pcode where TPAMAST.admno = ?"),
                                            {tpano.trimmed()}));
    Recordset panel = openRecordset(
        SqlFragment(QStringLiteral("select formfile from PANEL where code = ?"), {panelid.trimmed()}));
    // An unknown panel ends here with the header and library filled but no message.
    if (panel.eof())
        return form;
    const QString path = tpaClaimFormPath(nullToText(panel.value(0)), form.message);
    if (path.isEmpty())
        return form;
    form.report = loadReportFile(path);
    // The details print once: for the entry's row, or for one empty row when there is none.
    form.report->setDataSource(form.header.eof() ? openRecordset(SqlFragment(QStringLiteral("select 1 as blankform")))
                                                 : form.header);
    Section& DETSECT = form.report->Areas(QStringLiteral("D")).Sections(1);
    const Recordset header = form.header;
    const std::shared_ptr<DYNFUNC> library = form.library;
    // Copies are captured because the handler runs after this function has returned; the shared
    // pointer keeps the library alive for as long as the handler exists.
    DETSECT.onFormat = [header, library](Section& s) { fillTpaClaimSection(s, header, *library); };
    return form;
}

}  // namespace vitalora
