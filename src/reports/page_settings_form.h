#pragma once
// frmOPDCARDSET: the header and footer (rich text), their heights and the left margin of one
// printed document kind, kept in the PAGESET row of its print code (OPC the OPD card, OB the OPD
// bill, OR the OPD receipt, DS the discharge summary). Heights and margin are in 1/1440 inch.

#include "ui/widget_declarations.h"

#include <QString>
#include <QWidget>

namespace vitalora {

class ZevNum;

class frmOPDCARDSET : public QWidget {
    Q_OBJECT
public:
    explicit frmOPDCARDSET(QWidget* parent = nullptr);

    QString code;   // the print code, set by the caller before load()

    void load();
    // Writes the row (inserted when the code has none) in one transaction and says "Data saved".
    void savePageSettings();
    bool isSaved() const { return saved_; }
    const QString& headerText() const { return head_; }
    const QString& footerText() const { return foot_; }

    ZevNum* kvTextBox1;   // header height
    ZevNum* kvTextBox2;   // footer height
    ZevNum* kvTextBox3;   // left margin
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command4;
    QPushButton* Command3;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Closes; unsaved changes are offered for saving first.
    void exitAsking();

    QString head_;
    QString foot_;
    bool saved_ = true;
};

void registerPageSettingsForm();

}  // namespace vitalora
