#pragma once
// The user-wise collection, service and payment collection report forms, each on the report form
// frame (report_form_frame.h) with its definition in user_service_payment_report_definitions.h:
// - usercollrep, "User Wise Collection Report": dates, user (checked against userrole), details
//   Y/N; widths under F5; inputs remembered.
// - Service, "Service Report": date or bill-number range, service codes; "Pre&view" (widths under
//   F5), "Dos&print" (fixed widths), "E&xit" (stores the inputs); Escape closes without storing.

#include "reportkit/report_methods.h"
#include "ui/widget_declarations.h"

#include <QList>
#include <QWidget>

class QKeyEvent;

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

class Service : public QWidget {
    Q_OBJECT
public:
    explicit Service(QWidget* parent = nullptr);

    QRadioButton *Option1, *Option2;
    QLabel *Label1, *Label2;
    QDateEdit *kvdate1, *kvDate2;
    QLineEdit *Text4, *Text5, *Text1, *Text2;
    QGroupBox* Frame2;
    QLineEdit *tdate, *trno, *tqty, *tamt;
    QPushButton *Command1, *Command3, *Command2;

    // The inputs as the definitions read them.
    ReportRequest request() const;
    void preview();
    void dosPrint();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void optionChosen();
};

// "Payment Collection Report": payment rows between two stamps (date and HH:MM), of one user when
// named; "&Preview", "&DosPrint", "&Exit" (Escape).
class payment : public QWidget {
    Q_OBJECT
public:
    explicit payment(QWidget* parent = nullptr);

    QDateEdit *kvdate1, *kvDate2;
    QLineEdit *MaskEdBox1, *MaskEdBox2, *TEXT3;
    QPushButton *Command1, *Command3, *Command2;

    ReportRequest request() const;
    void preview();
    void dosPrint();

protected:
    void keyPressEvent(QKeyEvent* event) override;   // Escape presses Exit
};

// Registers the forms by name (no menu opens them).
void registerOpdReportForms2();

}  // namespace vitalora
