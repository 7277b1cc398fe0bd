#include "Desktop/Desk/MDeskList.h"

#include "Desktop/Desk/MDeskBar.h"
#include "Desktop/Desk/MDeskPanel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

MDeskList::MDeskList(QWidget *parent) : QWidget(parent), top(new MDeskBar(this)), side(new MDeskPanel(this))
{
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(top);
    auto *work = new QHBoxLayout;
    work->setContentsMargins(0, 0, 0, 0);
    work->setSpacing(0);
    work->addWidget(side);
    stack->addLayout(work, 1);
}

void MDeskList::setTable(QWidget *table)
{
    auto *work = static_cast<QHBoxLayout *>(static_cast<QVBoxLayout *>(layout())->itemAt(1)->layout());
    if (area) {
        // Out of sight at once: until it goes, the replaced view (a loading
        // spinner, an empty line) would still be painted under its successor.
        area->hide();
        work->removeWidget(area);
        area->deleteLater();
    }
    area = table;
    if (area) {
        area->setParent(this);
        work->insertWidget(0, area, 1);
        area->show();
    }
}
