#pragma once
// A stand-in for the form opener, for forms that are opened by name but not built: each expected
// form answers with the values its script gives, and the members it was handed are kept.

#include "data/ui_ports.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace vitalora::test {

class ScriptedFormOpener : public FormOpener {
public:
    struct Opened {
        QString name;
        QVariantMap members;
        bool modal = false;
    };

    // Installs a new stand-in and returns it (owned by the port).
    static ScriptedFormOpener& install()
    {
        auto opener = std::make_unique<ScriptedFormOpener>();
        ScriptedFormOpener& ref = *opener;
        installFormOpener(std::move(opener));
        return ref;
    }

    ScriptedFormOpener& expect(const QString& name, QVariantMap answer = {})
    {
        answers_.push_back({name, std::move(answer)});
        return *this;
    }
    const std::vector<Opened>& opened() const { return opened_; }

    bool isBuilt(const QString&) const override { return true; }
    QVariantMap open(const QString& formName, const QVariantMap& members, bool modal) override
    {
        opened_.push_back({formName, members, modal});
        if (answers_.empty() || answers_.front().first != formName) {
            ADD_FAILURE() << "unexpected form " << formName.toStdString();
            return {};
        }
        QVariantMap answer = answers_.front().second;
        answers_.pop_front();
        return answer;
    }

private:
    std::deque<std::pair<QString, QVariantMap>> answers_;
    std::vector<Opened> opened_;
};

}  // namespace vitalora::test
