/*
 * Builds the small controls report forms share and handles their code choices. Width boxes, date
 * boxes and buttons are placed from plain coordinates and owned by the panel or form they are
 * given. Code checks and multiple picks run inside runHandler, so an error there is handled as the
 * form's own and the caller simply carries on. ReportCodePick sits on top of chooseReportCodes and
 * keeps its check box, pick button and list box in step with the picked codes.
 */
#include "reportkit/report_form_widgets.h"

#include "core/handler_guard.h"
#include "ui/code_validation.h"
#include "ui/form_widgets.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace vitalora {

QLineEdit* reportWidthBox(QWidget* panel, const char* name, const char* label, const char* value, int x, int y)
{
    (new QLabel(QString::fromLatin1(label), panel))->setGeometry(x, y, 110, 16);
    // The label takes the 16 units above the box: with y = 18 the label starts at 18 and the box
    // at 34.
    auto* box = place(new QLineEdit(QString::fromLatin1(value), panel), name, x, y + 16, 60);
    box->setAlignment(Qt::AlignRight);
    // The pattern also accepts an empty box, which reportWidth reads as 0. The starting value is
    // set before the validator exists and is not checked by it.
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), box));
    return box;
}

void reportWidthBoxes(QWidget* panel, std::initializer_list<ReportWidthSpec> specs, int perRow, int dx, int dy)
{
    int n = 0;
    // Boxes fill a row from the left, then the next row. With perRow 3, dx 120 and dy 40 the fifth
    // box (n = 4) gets x = 8 + 1 * 120 = 128 and y = 18 + 1 * 40 = 58. perRow must not be 0.
    for (const ReportWidthSpec& w : specs) {
        *w.box = reportWidthBox(panel, w.name, w.label, w.value, 8 + (n % perRow) * dx, 18 + (n / perRow) * dy);
        ++n;
    }
}

QDateEdit* reportFormDateBox(QWidget* form, const char* name, int x, int y)
{
    auto* d = place(new QDateEdit(QDate::currentDate(), form), name, x, y, 130);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return d;
}

void checkReportCode(QWidget* form, QLineEdit* box, const char* key, const char* table, const char* query,
                     const char* order, const char* columns, const char* caption)
{
    if (box->text().trimmed().isEmpty())
        return;
    runHandler(form, QStringLiteral("%1 %2").arg(form->objectName(), box->objectName()), [&] {
        // The box takes whatever comes back, so leaving the list with Escape empties it. If the
        // check raises an error, setText is not reached and the typed text stays.
        box->setText(validateMasterCode(form, box->text().trimmed(), QString::fromLatin1(key),
                                        QString::fromLatin1(table), QString::fromLatin1(query),
                                        QString::fromLatin1(order), QString::fromLatin1(columns), {},
                                        QString::fromLatin1(caption)));
    });
}

}  // namespace vitalora

namespace vitalora {

QStringList chooseReportCodes(QWidget* form, const char* key, const char* table, const char* query, const char* order,
                              const char* columns, const char* caption)
{
    // Only the master is described here; the overload below sets the calling form, the multiple
    // selection and the collection for the picks.
    CodeLookup lookup;
    lookup.code = QStringLiteral("xxxxxxxxxxxx");   // no such code: the list always opens
    lookup.keyField = QString::fromLatin1(key);
    lookup.table = QString::fromLatin1(table);
    lookup.listQuery = SqlFragment(QString::fromLatin1(query));
    lookup.orderField = QString::fromLatin1(order);
    lookup.orderChoices = QString::fromLatin1(columns);
    lookup.listCaption = QString::fromLatin1(caption);
    return chooseReportCodes(form, std::move(lookup));
}

QStringList chooseReportCodes(QWidget* form, CodeLookup lookup)
{
    QStringList codes;
    runHandler(form, form->objectName() + QStringLiteral(" choose ") + lookup.table, [&] {
        lookup.callingForm = form;
        lookup.multiSelect = true;
        // A fresh collection for each call, so picks of an earlier call cannot turn up again. It
        // is held by shared pointer and read back after validateCode returns.
        lookup.selectedCodes = std::make_shared<Collection<QString>>();
        // The list hands the first pick back and leaves the others in the collection.
        const QString first = validateCode(lookup).trimmed();
        if (!first.isEmpty())
            codes.append(first);
        // Blanks and repeats are dropped: a first pick "P02" with "P02 " and "P05" in the
        // collection gives P02, P05.
        for (const auto& entry : *lookup.selectedCodes) {
            const QString code = entry.value.trimmed();
            if (!code.isEmpty() && !codes.contains(code))
                codes.append(code);
        }
    });
    // Still empty when the lookup raised an error, which looks the same to the caller as picking
    // nothing.
    return codes;
}

}  // namespace vitalora

namespace vitalora {

QDateEdit* reportDateBox(QWidget* parent, const char* name, int x, int y)
{
    // Like reportFormDateBox, but 120 wide instead of 130.
    auto* box = place(new QDateEdit(QDate::currentDate(), parent), name, x, y, 120);
    box->setCalendarPopup(true);
    box->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return box;
}

void placeReportButtons(std::initializer_list<QPushButton*> buttons, int y)
{
    int x = 16;
    // Steps of 110 leave a gap of 10: three buttons start at 16, 126 and 236.
    for (QPushButton* b : buttons) {
        b->setGeometry(x, y, 100, 28);
        x += 110;
    }
}

}  // namespace vitalora

#include <QCheckBox>
#include <QListWidget>

namespace vitalora {

// Master holds bare pointers and its texts are not copied, so they must outlive this object, as
// string literals do.
ReportCodePick::ReportCodePick(QWidget* form, QCheckBox* all, QPushButton* pick, QListWidget* list, Master master)
    : QObject(form), form_(form), all_(all), pickButton_(pick), list_(list), master_(master)
{
    list_->clear();
    list_->addItem(QString::fromLatin1(master_.allLine));
    // The box may already be ticked or clear before toggled is connected, so the button's first
    // state is set by hand.
    pickButton_->setEnabled(!all_->isChecked());
    connect(all_, &QCheckBox::toggled, this, [this](bool ticked) { setAll(ticked); });
    // The constructor's parameter pick hides the method of that name, hence this->.
    connect(pickButton_, &QPushButton::clicked, this, [this] { this->pick(); });
}

bool ReportCodePick::missing() const
{
    return !all_->isChecked() && codes_.isEmpty();
}

void ReportCodePick::setAll(bool all)
{
    // After a direct call the nested call made through toggled finds the box already changed and
    // goes no deeper; both passes end in the same state.
    if (all_->isChecked() != all)
        all_->setChecked(all);   // comes back here through toggled
    if (all)
        codes_.clear();
    pickButton_->setEnabled(!all);
}

void ReportCodePick::pick()
{
    // A new pick replaces the earlier codes rather than adding to them, so Escape or a failed
    // lookup leaves none.
    codes_ = chooseReportCodes(form_, master_.key, master_.table, master_.query, master_.order, master_.columns,
                               master_.caption);
    showCodes();
    // Runs after an empty pick as well, and last, so the form already sees the new codes and list.
    if (afterPick)
        afterPick();
}

void ReportCodePick::showCodes()
{
    list_->clear();
    if (codes_.isEmpty())
        list_->addItem(QString::fromLatin1(master_.allLine));
    else
        list_->addItems(codes_);
}

}  // namespace vitalora
