#include "panels/panel_pickers.h"

#include "data/queries.h"
#include "ui/code_validation.h"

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

}  // namespace vitalora
