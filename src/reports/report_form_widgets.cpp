/*
 * Builds small controls that report forms have in common and checks typed codes through the master
 * code lookup. reportWidthBoxes lays out a panel by calling reportWidthBox for each spec and hands
 * the boxes back through the caller's pointers, while the Qt parents own the widgets.
 * checkReportCode replaces a box's text with the code the lookup returns.
 */
#include "reports/report_form_widgets.h"

#include "core/handler_guard.h"
#include "ui/code_validation.h"
#include "ui/form_widgets.h"

#include <QDateEdit>
#include <QLabel>
#include <QRegularExpressionValidator>

namespace vitalora {

QLineEdit* reportWidthBox(QWidget* panel, const char* name, const char* label, const char* value, int x, int y)
{
    (new QLabel(QString::fromLatin1(label), panel))->setGeometry(x, y, 110, 16);
    auto* box = place(new QLineEdit(QString::fromLatin1(value), panel), name, x, y + 16, 60);
    box->setAlignment(Qt::AlignRight);
    // The pattern also matches an empty text, so the user can clear the box and callers must
    // expect a blank width.
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), box));
    return box;
}

void reportWidthBoxes(QWidget* panel, std::initializer_list<ReportWidthSpec> specs, int perRow, int dx, int dy)
{
    // Position number, filled across and then down: with perRow 3, dx 120 and dy 40, n = 4 gives
    // column 1 of row 1, so x = 128 and y = 58. perRow must not be zero.
    int n = 0;
    for (const ReportWidthSpec& w : specs) {
        *w.box = reportWidthBox(panel, w.name, w.label, w.value, 8 + (n % perRow) * dx, 18 + (n / perRow) * dy);
        ++n;
    }
}

void checkReportCode(QWidget* form, QLineEdit* box, const char* key, const char* table, const char* query,
                     const char* order, const char* columns, const char* caption)
{
    if (box->text().trimmed().isEmpty())
        return;
    runHandler(form, QStringLiteral("%1 %2").arg(form->objectName(), box->objectName()), [&] {
        box->setText(validateMasterCode(form, box->text().trimmed(), QString::fromLatin1(key),
                                        QString::fromLatin1(table), QString::fromLatin1(query),
                                        QString::fromLatin1(order), QString::fromLatin1(columns), {},
                                        QString::fromLatin1(caption)));
    });
}

QDateEdit* reportDateBox(QWidget* form, const char* name, int x, int y, int width)
{
    auto* d = place(new QDateEdit(QDate::currentDate(), form), name, x, y, width);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return d;
}

}  // namespace vitalora
