#pragma once
// The main window: a multiple-document window that hosts every modeless form.

#include <QMainWindow>

class QMdiArea;

namespace vitalora {

class MDIForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit MDIForm1(QWidget* parent = nullptr);
    ~MDIForm1() override;
    QMdiArea* area() const { return area_; }

private:
    QMdiArea* area_;
};

}  // namespace vitalora
