#pragma once
// frmhlpcommand, "Commands that can be used in Settins": the printer words and expression functions
// of print templates with examples (command_help.h), in one read-only text; "&Ok" closes.

#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

class frmhlpcommand : public QWidget {
    Q_OBJECT
public:
    explicit frmhlpcommand(QWidget* parent = nullptr);

    QPlainTextEdit* Text1;
    QPushButton* Command1;
};

}  // namespace vitalora
