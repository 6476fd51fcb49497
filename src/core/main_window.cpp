#include "core/main_window.h"

#include "ui/form_runner.h"

#include <QMdiArea>

namespace vitalora {

MDIForm1::MDIForm1(QWidget* parent) : QMainWindow(parent), area_(new QMdiArea(this))
{
    setObjectName(QStringLiteral("MDIForm1"));
    setWindowTitle(QStringLiteral("Vitalora"));
    area_->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(area_);
    resize(1024, 720);
    setMdiArea(area_);
}

MDIForm1::~MDIForm1()
{
    if (mdiArea() == area_)
        setMdiArea(nullptr);
}

}  // namespace vitalora
