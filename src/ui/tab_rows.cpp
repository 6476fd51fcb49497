#include "ui/tab_rows.h"

#include <QFontMetrics>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

namespace vitalora {

namespace {

constexpr int kButtonPadding = 12;   // room left and right of a caption inside its button

// The caption broken at blanks into lines that fit the width ("&" access keys kept: they take no
// room); a word longer than the width stands on a line of its own.
QString wrappedCaption(const QString& caption, const QFontMetrics& metrics, int width)
{
    const auto shown = [&](const QString& text) {
        return metrics.horizontalAdvance(QString(text).replace(QStringLiteral("&&"), QStringLiteral("\x01"))
                                             .remove(u'&')
                                             .replace(u'\x01', u'&'));
    };
    QStringList lines;
    QString line;
    for (const QString& word : caption.split(u' ', Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + u' ' + word;
        if (!line.isEmpty() && shown(longer) > width) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    lines << line;
    return lines.join(u'\n');
}

}  // namespace

TabRows::TabRows(QTabWidget* tabs) : QWidget(tabs->parentWidget()), tabs_(tabs), area_(tabs->geometry())
{
    setObjectName(tabs->objectName() + QStringLiteral("_rows"));
    tabs_->tabBar()->hide();
    connect(tabs_, &QTabWidget::currentChanged, this, [this] {
        for (int i = 0; i < buttons_.size(); ++i)
            if (buttons_[i])
                buttons_[i]->setChecked(i == tabs_->currentIndex());
    });
    refresh();
}

void TabRows::setTabsPerRow(int count)
{
    perRow_ = std::max(1, count);
    refresh();
}

QPushButton* TabRows::tabButton(int index) const
{
    return index >= 0 && index < buttons_.size() ? buttons_[index] : nullptr;
}

void TabRows::refresh()
{
    qDeleteAll(buttons_);
    buttons_.clear();
    QList<int> visible;
    for (int i = 0; i < tabs_->count(); ++i)
        if (tabs_->isTabVisible(i))
            visible << i;
    buttons_.resize(tabs_->count(), nullptr);

    const QFontMetrics metrics(font());
    const int rows = visible.isEmpty() ? 0 : static_cast<int>((visible.size() + perRow_ - 1) / perRow_);
    int top = 0;
    for (int row = 0; row < rows; ++row) {
        const int first = row * perRow_;
        const int count = std::min<int>(perRow_, static_cast<int>(visible.size()) - first);
        // Every button of a row alike; the last takes what the division leaves.
        const int width = area_.width() / count;
        QList<QPushButton*> inRow;
        int lines = 1;
        for (int n = 0; n < count; ++n) {
            const int index = visible[first + n];
            auto* b = new QPushButton(this);
            b->setObjectName(objectName() + u'_' + QString::number(index));
            const QString text = wrappedCaption(tabs_->tabText(index), metrics, width - 2 * kButtonPadding);
            lines = std::max<int>(lines, static_cast<int>(text.count(u'\n')) + 1);
            b->setText(text);
            b->setCheckable(true);
            b->setChecked(index == tabs_->currentIndex());
            b->setFocusPolicy(Qt::TabFocus);
            connect(b, &QPushButton::clicked, this, [this, index] {
                tabs_->setCurrentIndex(index);
                buttons_[index]->setChecked(true);
            });
            buttons_[index] = b;
            inRow << b;
        }
        const int height = lines * metrics.lineSpacing() + 10;
        for (int n = 0; n < count; ++n) {
            const int left = n * width;
            inRow[n]->setGeometry(left, top, n == count - 1 ? area_.width() - left : width, height);
            inRow[n]->show();
        }
        top += height;
    }
    setGeometry(area_.x(), area_.y(), area_.width(), top);
    tabs_->setGeometry(area_.x(), area_.y() + top, area_.width(), std::max(0, area_.height() - top));
    show();
}

}  // namespace vitalora
