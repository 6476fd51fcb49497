#pragma once
// The second set of OPD and collection report forms, each on the report form frame
// (report_form_frame.h) with its definition in opd_report_definitions_2.h:
// - usercollrep, "User Wise Collection Report": dates, user (checked against userrole), details
//   Y/N; widths under F5; inputs remembered.

#include <QList>
#include <QWidget>

class QDateEdit;
class QGroupBox;
class QLineEdit;

namespace vitalora {

class ReportFormFrame;
class ZevPrintFrame;

class usercollrep : public QWidget {
    Q_OBJECT
public:
    explicit usercollrep(QWidget* parent = nullptr);

    QDateEdit *tdatefrom, *tdateto;
    QLineEdit *tuser, *tdet;
    QGroupBox* Frame2;
    QLineEdit *tdat, *trno, *tamt, *ttyp;
    ZevPrintFrame* PrintFrame1;
    ReportFormFrame* frame;

    void printreport(const QList<qint16>& kinds);
    void showusercollrep(int kind);

private:
    void checkUser();
    void checkDetails();
};

// Registers the forms by name (no menu opens them).
void registerOpdReportForms2();

}  // namespace vitalora
