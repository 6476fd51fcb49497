#pragma once
// A form opener for the administration tests: the real forms, except the report viewer
// ("testform"), whose openings are recorded with their members.

#include "data/ui_ports.h"
#include "ui/form_runner.h"

#include <QList>
#include <QVariantMap>

namespace vitalora::test {

class ViewerRecorder : public FormOpener {
public:
    explicit ViewerRecorder(QList<QVariantMap>& shown) : shown_(shown) {}
    bool isBuilt(const QString& formName) const override
    {
        return formName == u"testform" || isFormRegistered(formName);
    }
    QVariantMap open(const QString& formName, const QVariantMap& members, bool modal) override
    {
        if (formName == u"testform") {
            shown_.append(members);
            return {};
        }
        return openForm(formName, members, modal);
    }

private:
    QList<QVariantMap>& shown_;
};

}  // namespace vitalora::test
