/*
 * Carries what the user left in a form's input controls, and the column widths of its grids, over
 * to the next opening through stored tag rows. Saving walks the form's child widgets, sorts each
 * into a kind, turns its state into text and replaces the row named after form and control.
 * Loading reads the form's rows once into a table keyed by name in capitals, then walks the same
 * widgets and puts back those that have a row. Both directions share the sorting and the naming,
 * so a change to either must suit saving and loading alike. Control steps are logged one by one
 * and do not stop the rest, while grid widths have no such guard.
 */
#include "ui/form_memory.h"

#include "data/conversions.h"
#include "data/error_log.h"
#include "data/text_utils.h"
#include "ui/tag_memo.h"
#include "ui/zev_num.h"
#include "ui/zev_text.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableView>
#include <cmath>
#include <optional>

namespace vitalora {

namespace {

// None marks a widget that takes no part; the other kinds decide which class storedValue and
// restore cast to.
enum class Kind { None, Text, Date, Combo, Check, Option };

// Controls that belong to another control: a spin box's or combo box's line edit, a grid's editor.
bool insideAnotherControl(const QWidget* control, const QWidget* form)
{
    // The walk goes past the direct parent because a grid's cell editor sits in the viewport,
    // whose parent is the grid. It starts above the control, so a date control, itself a spin box,
    // is not shut out.
    for (const QObject* p = control->parent(); p && p != form; p = p->parent())
        if (qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p) ||
            qobject_cast<const QAbstractItemView*>(p))
            return true;
    return false;
}

Kind kindOf(const QWidget* control, const QWidget* form)
{
    const QString name = control->objectName();
    // Qt names its own inner widgets with "qt_" in front, such as a spin box's line edit.
    if (name.isEmpty() || name.startsWith(QStringLiteral("qt_")) || insideAnotherControl(control, form))
        return Kind::None;
    // Has to come before the text test, which would claim any of these built on a line edit or
    // plain text edit.
    if (qobject_cast<const ZevText*>(control) || qobject_cast<const ZevNum*>(control))
        return Kind::None;
    if (qobject_cast<const QLineEdit*>(control) || qobject_cast<const QPlainTextEdit*>(control))
        return Kind::Text;
    if (qobject_cast<const QDateTimeEdit*>(control))
        return Kind::Date;
    if (qobject_cast<const QComboBox*>(control))
        return Kind::Combo;
    if (qobject_cast<const QCheckBox*>(control))
        return Kind::Check;
    if (qobject_cast<const QRadioButton*>(control))
        return Kind::Option;
    return Kind::None;
}

bool showsNoDate(const QDateTimeEdit* edit)
{
    // Qt shows the special text exactly when the value is the minimum, so with such a text set the
    // minimum date itself counts as no date.
    return !edit->specialValueText().isEmpty() && edit->dateTime() == edit->minimumDateTime();
}

QString storedValue(QWidget* control, Kind kind)
{
    switch (kind) {
    case Kind::Text:
        if (auto* line = qobject_cast<QLineEdit*>(control))
            return line->text();
        // Text covers two classes; kindOf lets only a plain text edit get this far.
        return static_cast<QPlainTextEdit*>(control)->toPlainText();
    case Kind::Date: {
        auto* edit = static_cast<QDateTimeEdit*>(control);
        return showsNoDate(edit) ? QString() : nullToText(edit->dateTime());
    }
    case Kind::Combo:
        return static_cast<QComboBox*>(control)->currentText();
    case Kind::Check:
        switch (static_cast<QCheckBox*>(control)->checkState()) {
        case Qt::Checked:
            return QStringLiteral("1");
        case Qt::PartiallyChecked:
            return QStringLiteral("2");
        default:
            return QStringLiteral("0");
        }
    case Kind::Option:
        return static_cast<QRadioButton*>(control)->isChecked() ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::None:
        break;
    }
    return {};
}

[[noreturn]] void refuse(const QString& description)
{
    // Both loading functions call restore inside loggedStep, so a refused value is logged and only
    // its own control goes without.
    throw Error(380, description, QStringLiteral("loadTagMemo"));
}

// The kind must come from kindOf for the same control, since the casts below are unchecked.
// untickToo decides whether a stored "0" clears a check box or leaves it as it is.
void restore(QWidget* control, Kind kind, const QString& value, bool untickToo = false)
{
    switch (kind) {
    case Kind::Text:
        if (value.trimmed().isEmpty())
            return;
        if (auto* line = qobject_cast<QLineEdit*>(control))
            line->setText(value);
        else
            static_cast<QPlainTextEdit*>(control)->setPlainText(value);
        return;
    case Kind::Date: {
        if (value.trimmed().isEmpty())
            return;
        const QDateTime when = toDateValue(value, QDateTime());
        if (!when.isValid())
            refuse(QStringLiteral("Invalid property value"));
        static_cast<QDateTimeEdit*>(control)->setDateTime(when);
        return;
    }
    case Kind::Combo: {
        if (value.trimmed().isEmpty())
            return;
        auto* combo = static_cast<QComboBox*>(control);
        if (combo->isEditable()) {
            combo->setCurrentText(value);
            return;
        }
        // MatchFixedString ignores letter case, so "icu" finds an item "ICU". A list that is not
        // editable can show only its own items, hence the refusal when none matches.
        const int index = combo->findText(value, Qt::MatchFixedString);
        if (index < 0)
            refuse(QStringLiteral("Text property is read-only"));
        combo->setCurrentIndex(index);
        return;
    }
    case Kind::Check: {
        const double n = toNumber(value);
        auto* box = static_cast<QCheckBox*>(control);
        if (n == 0 && untickToo && !value.trimmed().isEmpty())
            box->setCheckState(Qt::Unchecked);
        // A stored "0" ends here whether or not it has just cleared the box, and so does a
        // negative number. Above 0 only 1 and 2 are accepted; 3 or 1.5 is refused.
        if (n <= 0)
            return;
        if (n == 1)
            box->setCheckState(Qt::Checked);
        else if (n == 2) {
            // The box stays tristate afterwards, so the user's clicks can reach grey as well.
            box->setTristate(true);
            box->setCheckState(Qt::PartiallyChecked);
        } else
            refuse(QStringLiteral("Invalid property value"));
        return;
    }
    case Kind::Option: {
        const QString word = value.trimmed();
        if (word.isEmpty())
            return;
        // Qt does not let the ticked button of an exclusive group be unticked directly, so "False"
        // has no effect on it; the choice moves when another button of the group gets its "True".
        if (word.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
            static_cast<QRadioButton*>(control)->setChecked(true);
        else if (word.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
            static_cast<QRadioButton*>(control)->setChecked(false);
        else
            refuse(QStringLiteral("Type mismatch"));
        return;
    }
    case Kind::None:
        return;
    }
}

// Runs one step; a failure goes to the error log and the caller goes on.
template <typename Step>
void loggedStep(const QString& context, Step step)
{
    try {
        step();
    } catch (const Error& e) {
        // An Error is recorded whole; another standard exception has only its text, so it goes in
        // with number 0. Anything else thrown passes on to the caller.
        setCurrentError(e);
        writeLog(nullptr, 1, context);
    } catch (const std::exception& e) {
        setCurrentError(0, QString::fromUtf8(e.what()));
        writeLog(nullptr, 1, context);
    }
}

QString gridTag(const QTableView* grid)
{
    // A grid without the property gives an empty text, which the callers skip.
    return grid->property("tag").toString();
}

}  // namespace

namespace {

QString formMemoName(const QWidget* form)
{
    QString formName = form->objectName();
    if (formName.isEmpty())
        formName = QString::fromLatin1(form->metaObject()->className()).section(QStringLiteral("::"), -1);
    return formName;
}

// The stored rows of the form's controls read in one query, the first row of each name, keyed by
// the name in capitals (the database compares names without regard to case); none when the read
// failed (logged under the context).
std::optional<QHash<QString, QString>> storedRowsOf(const QWidget* form, const QString& context)
{
    std::optional<QHash<QString, QString>> stored;
    loggedStep(context, [&] {
        // Filled apart and handed over only when complete, so a read that fails midway gives no
        // table at all, which differs from an empty one.
        QHash<QString, QString> rows;
        for (const auto& [name, value] : readTagRowsStartingWith(formMemoName(form) + QLatin1Char('_')))
            if (!rows.contains(name.toUpper()))
                rows.insert(name.toUpper(), value);
        stored = std::move(rows);
    });
    return stored;
}

}  // namespace

QString tagMemoName(const QWidget* form, const QWidget* control)
{
    // Must go on beginning with the prefix storedRowsOf reads by, or saved rows would not be found
    // again.
    return formMemoName(form) + QLatin1Char('_') + control->objectName();
}

void saveTagMemo(QWidget* form)
{
    if (!form)
        return;
    const QString context = QStringLiteral("Error in saving tag ");
    for (QWidget* control : form->findChildren<QWidget*>()) {
        const Kind kind = kindOf(control, form);
        if (kind == Kind::None)
            continue;
        const QString name = tagMemoName(form, control);
        const QString type = kind == Kind::Date ? QStringLiteral("D") : QStringLiteral("T");
        QString value;
        loggedStep(context, [&] { value = storedValue(control, kind); });
        // Deleting before inserting keeps a single row for the name, however often the form is
        // saved.
        loggedStep(context, [&] { deleteTagRows(name); });
        loggedStep(context, [&] { insertTagRow(name, type, value); });
    }
}

void loadTagMemo(QWidget* form, const QString& namePrefix, bool restoreChoices)
{
    if (!form)
        return;
    const QString context = QStringLiteral("Error in Load tag");
    const std::optional<QHash<QString, QString>> stored = storedRowsOf(form, context);
    if (!stored)
        return;
    // A prefix of spaces filters nothing; any other is compared untrimmed, so "txt" takes
    // "TxtName" but " txt" does not.
    const bool filtered = !namePrefix.trimmed().isEmpty();
    for (QWidget* control : form->findChildren<QWidget*>()) {
        if (filtered && control->objectName().left(namePrefix.size()).compare(namePrefix, Qt::CaseInsensitive) != 0)
            continue;
        const Kind kind = kindOf(control, form);
        if (kind == Kind::None || ((kind == Kind::Check || kind == Kind::Option) && !restoreChoices))
            continue;
        const auto it = stored->constFind(tagMemoName(form, control).toUpper());
        if (it != stored->cend())
            loggedStep(context, [&] { restore(control, kind, *it); });
    }
}

void loadControlsFromTagMemo(QWidget* form, const QString& namePrefix)
{
    if (!form)
        return;
    const QString context = QStringLiteral("Error in Load tag");
    // A failed read becomes an empty table, so the loop finds no row and every control stays as it
    // is.
    const QHash<QString, QString> stored = storedRowsOf(form, context).value_or(QHash<QString, QString>());
    const bool filtered = !namePrefix.trimmed().isEmpty();
    for (QWidget* control : form->findChildren<QWidget*>()) {
        if (filtered && control->objectName().left(namePrefix.size()).compare(namePrefix, Qt::CaseInsensitive) != 0)
            continue;
        const Kind kind = kindOf(control, form);
        if (kind == Kind::None)
            continue;
        const auto it = stored.constFind(tagMemoName(form, control).toUpper());
        if (it != stored.cend())
            loggedStep(context, [&] { restore(control, kind, *it, true); });
    }
}

void saveGridColWidths(QWidget* form)
{
    for (QTableView* grid : form->findChildren<QTableView*>()) {
        const QString tag = gridTag(grid);
        if (tag.trimmed().isEmpty() || !grid->model())
            continue;
        // Widths are kept at 15 twips a pixel: 100 pixels are stored as 1500, and
        // loadGridColWidths divides by the same 15.
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            rememberTagValue(tag + QLatin1Char('`') + QString::number(c), grid->columnWidth(c) * 15);
    }
}

// The grids need their models and columns before this call, as a grid without a model is skipped
// and widths apply only to existing columns.
void loadGridColWidths(QWidget* form)
{
    for (QTableView* grid : form->findChildren<QTableView*>()) {
        const QString tag = gridTag(grid);
        if (tag.trimmed().isEmpty() || !grid->model())
            continue;
        const int columns = grid->model()->columnCount();
        for (const auto& [name, value] : readTagRowsStartingWith(tag + QLatin1Char('`'))) {
            // For the name "tag`3" the second token is "3", the column; this relies on the tag
            // holding no back-quote of its own.
            const double column = std::round(toNumber(nthToken(2, name, QStringLiteral("`"))));
            // The range is tested on the double, before the cast, so a number too large for an int
            // never reaches it.
            if (column >= 0 && column < columns)
                grid->setColumnWidth(static_cast<int>(column), qRound(toNumber(value) / 15.0));
        }
    }
}

}  // namespace vitalora
