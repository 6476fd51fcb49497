#include "panels/panel_pickers.h"

#include "billing/rate_cell.h"
#include "data/queries.h"
#include "data/ui_ports.h"
#include "ui/code_validation.h"

#include "ui/form_widgets.h"
#include "ui/grid_cell_editor.h"
#include "ui/key_helpers.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace vitalora {

QString chooseDepartment(const QString& code)
{
    CodeLookup lookup;
    lookup.code = code.trimmed();
    lookup.keyField = QStringLiteral("Code");
    lookup.table = QStringLiteral("DMAST");
    lookup.listQuery = SqlFragment(QStringLiteral("Select code,name from dmast"));
    lookup.orderField = QStringLiteral("Name");
    lookup.orderChoices = QStringLiteral("code`name");
    lookup.listCaption = QStringLiteral("Select Department");
    return validateCode(lookup);
}

QString choosePanel(const QString& code, bool inUseOnly)
{
    CodeLookup lookup;
    lookup.code = code.trimmed();
    lookup.keyField = QStringLiteral("code");
    lookup.table = QStringLiteral("PANEL");
    lookup.listQuery = SqlFragment(inUseOnly ? QStringLiteral("select code,name from panel where notinuse is null or "
                                                              "notinuse = 0")
                                             : QStringLiteral("Select Code,Name from Panel"));
    lookup.orderField = inUseOnly ? QStringLiteral("code") : QStringLiteral("Name");
    lookup.orderChoices = QStringLiteral("code`name");
    if (inUseOnly)
        lookup.condition = SqlFragment(QStringLiteral("(notinuse is null or notinuse = 0)"));
    lookup.listCaption = QStringLiteral("Search form");
    return validateCode(lookup);
}

void checkCodeBox(QLineEdit* box, QLabel* name, const QString& table, QString (*choose)(const QString&))
{
    if (box->text().trimmed().isEmpty()) {
        name->clear();
        return;
    }
    box->setText(choose(box->text()));
    name->setText(box->text().isEmpty() ? QString()
                                        : lookupByCode(box->text(), table, nullptr, nullptr, QStringLiteral("Name")));
}

GridColumnEditor rateCellEditor(const RateCellStyle& style, const char* editorName)
{
    GridColumnEditor rate;
    rate.kind = CellEditorKind::Plain;
    rate.create = [editorName](QWidget* parent) {
        auto* box = named(new QLineEdit(parent), editorName);
        box->setAlignment(Qt::AlignRight);
        return box;
    };
    rate.check = [style](const QModelIndex&, QVariant& value) {
        const QString text = value.toString().trimmed();
        if (!isRateCellText(text, style)) {
            msgBox(rateCellRefusal(style), MsgButtons::Ok, MsgIcon::Exclamation);
            return false;
        }
        value = text;
        for (const QString& mark : {style.noRate, style.free})
            if (!mark.isEmpty() && text.compare(mark, Qt::CaseInsensitive) == 0)
                value = mark;
        return true;
    };
    return rate;
}

bool typeAheadKey(QEvent* event, const std::function<void()>& onEnter, const std::function<void(int)>& onType)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        onEnter();
        return true;
    }
    const int typed = typedCharacter(key);
    if (typed == 8 || (typed >= 32 && typed <= 126)) {
        onType(typed);
        return true;
    }
    return false;
}

}  // namespace vitalora
