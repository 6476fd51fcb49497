#pragma once
// frmgetdata, "Get Data from OPD": opens the OPD system's database by its data source name, user
// and password, lists the new registrations it would take and those it cannot (with the reason),
// and imports them (src/ipd/admission/opd_import.h). The password is never remembered.

#include "ui/widget_declarations.h"

#include <QWidget>

#include <memory>

namespace vitalora {

class Connection;
struct OpdImportResult;

class frmgetdata : public QWidget {
    Q_OBJECT
public:
    explicit frmgetdata(QWidget* parent = nullptr);
    ~frmgetdata() override;

    void mshgridload();
    void cmdopen_Click();
    void cmdGetData_Click();
    void cmdimport_Click();

    QLineEdit* kvDSNname;
    QLineEdit* kvUser;
    QLineEdit* kvPass;
    QPushButton* cmdopen;
    QPushButton* cmdGetData;
    QPushButton* cmdimport;
    QPushButton* cmdExit;
    QGroupBox* Frame2;
    QGroupBox* Frame1;
    QTableWidget* MSHFlexGrid1;
    QTableWidget* MSHFlexGrid2;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void list(const OpdImportResult& result);
    std::unique_ptr<Connection> opd_;
};

void registerOpdImportForm();

} // namespace vitalora
