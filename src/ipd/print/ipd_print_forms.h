#pragma once
// The small windows that print a registration's documents: cform ("Consent Form..."), dslip
// ("Discharge Slip...") and oslip ("Opd Slip"), each a registration number box regno with a
// preview and a print button; and frmbillbreakup ("Bill Break-Up"), the IPD registration, its
// patient's name and an as-on date, with "Pre&view" and "&Draft Print".

#include "ui/widget_declarations.h"

#include <QDateTime>
#include <QWidget>

namespace vitalora {

class registrationSlipForm : public QWidget {
    Q_OBJECT
public:
    struct Kind {
        const char* form;
        const char* caption;
        const char* heading;
        const char* label;
        const char* previewName;
        const char* previewCaption;
        const char* printName;
        const char* printCaption;
        const char* typ;                 // the registrations the box accepts
        void (*print)(const QString&, bool);
        const char* closeCaption = "&Cancel";
    };
    explicit registrationSlipForm(const Kind& kind, QWidget* parent = nullptr);

    QLabel* lblheading;
    QLineEdit* regno;
    QPushButton* previewButton;
    QPushButton* printButton;
    QPushButton* Cancel;

    void regno_Validate();
    void print(bool preview);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Kind kind_;
    bool checking_ = false;
};

class frmbillbreakup : public QWidget {
    Q_OBJECT
public:
    explicit frmbillbreakup(QWidget* parent = nullptr);

    QLineEdit* Text1;
    QLabel* patname;
    QDateEdit* kvdate1;
    QPushButton* prevcomm;
    QPushButton* prncomm;
    QPushButton* exitcomm;

    void printpending(bool preview);
    // The text trimmed, its first character in capitals.
    static QString mycase(const QString& text);
    void Text1_Validate();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool checking_ = false;
};

// Registers cform, dslip, oslip and frmbillbreakup.
void registerIpdPrintForms();

}  // namespace vitalora
