/*
 * Reads a patient's registrations, words the question to ask before some of them change, and
 * writes the new panel. The functions share no state: the caller picks rows from
 * patientRegistrations, passes them to panelChangeWarning, and passes only their numbers to
 * changePanel. changePanel asks nothing and does not look at finalised or cancelled, so the
 * question must be put before it is called.
 */
#include "panels/panel_change.h"

#include "billing/money_door.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/transaction.h"

namespace vitalora {

QList<PanelRegistration> patientRegistrations(const QString& patient)
{
    QList<PanelRegistration> rows;
    // The left join keeps registrations whose panel is blank or not in PANEL; their name is null
    // and becomes an empty text.
    for (Recordset rs = openRecordset(SqlFragment(
             QStringLiteral("select BILLS.patno, PANEL.name, BILLS.finalize, BILLS.typ, BILLS.status, BILLS.cancel "
                            "from BILLS left join PANEL on PANEL.code = BILLS.panel where BILLS.pcode = ? "
                            "order by BILLS.patno"),
             {patient.trimmed()}));
         !rs.eof(); rs.moveNext()) {
        PanelRegistration r;
        r.patno = nullToText(rs.value(0)).trimmed();
        r.panelName = nullToText(rs.value(1));
        r.finalised = nullToText(rs.value(2)).trimmed().toUpper() == u"Y";
        // Any one of three marks makes it cancelled: "C" in typ, "C" in status, or "Y" in cancel.
        r.cancelled = nullToText(rs.value(3)).trimmed().toUpper() == u"C" ||
                      nullToText(rs.value(4)).trimmed().toUpper() == u"C" ||
                      nullToText(rs.value(5)).trimmed().toUpper() == u"Y";
        rows.append(r);
    }
    return rows;
}

QString panelChangeWarning(const QList<PanelRegistration>& chosen)
{
    QStringList finalised, cancelled;
    for (const PanelRegistration& r : chosen) {
        // Cancelled is tested first, so a registration that is both finalised and cancelled is
        // named once, among the cancelled.
        if (r.cancelled)
            cancelled.append(r.patno);
        else if (r.finalised)
            finalised.append(r.patno);
    }
    if (finalised.isEmpty() && cancelled.isEmpty())
        return {};
    QString text;
    if (!finalised.isEmpty())
        text += QStringLiteral("Finalised registrations: ") + finalised.join(QStringLiteral(", ")) + u'\n';
    if (!cancelled.isEmpty())
        text += QStringLiteral("Cancelled registrations: ") + cancelled.join(QStringLiteral(", ")) + u'\n';
    return text + QStringLiteral("Their panel changes too; the amounts already billed stay as they are. Go on?");
}

void changePanel(const QString& patient, const QStringList& patnos, const QString& panel)
{
    Transaction transaction;
    // A bill's panel decides who pays: the registrations change through the money door.
    MoneyDoor::changeRegistrationPanel(patnos, panel);
    RecordBuffer own;
    addUpdateField(own, QStringLiteral("panel"), panel.trimmed());
    updatedatatable(QStringLiteral("PATIENT"), QStringLiteral("U"), own,
                    SqlFragment(QStringLiteral("code = ?"), {patient.trimmed()}));
    // The commit comes after both writes, so the registrations and the patient's own row take the
    // panel together.
    transaction.commit();
}

}  // namespace vitalora
