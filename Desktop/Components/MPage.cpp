#include "Desktop/Components/MPage.h"

#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Screens/DeskEnv.h"
#include "Desktop/Screens/DeskTitle.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

MPage::MPage(MRouter &router, const QString &title, QWidget *parent) : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setAutoFillBackground(false);
    scroll->viewport()->installEventFilter(this);
    // Scrolling moves the buttons under a pointer that stays put, and no pointer
    // event tells them: the one the pointer left goes dark, the one now under it
    // lights, as a move of the pointer would have done.
    connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        const QWidget *under = QApplication::widgetAt(QCursor::pos());
        for (MHandButton *b : scroll->widget()->findChildren<MHandButton *>())
            if (b->hovered() || (under && (under == b || b->isAncestorOf(under))))
                b->followPointer(under);
    });

    // The sheet spans the scrolling width and at least the visible height; the
    // column sits centred in it, capped in width, its content kept at the top.
    auto *sheet = new QWidget;
    auto *row = new QHBoxLayout(sheet);
    row->setContentsMargins(MARGIN_SIDE, MARGIN_TOP, MARGIN_SIDE, MARGIN_BOTTOM);
    row->setSpacing(0);
    col = new QWidget(sheet);
    col->setMaximumWidth(MAX_WIDTH);
    col->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    colBox = new QVBoxLayout(col);
    colBox->setContentsMargins(0, 0, 0, 0);
    colBox->setSpacing(0);
    colBox->addStretch(1);
    row->addStretch(1);
    row->addWidget(col, 100000);
    row->addStretch(1);
    scroll->setWidget(sheet);
    sheet->setAutoFillBackground(false); // setWidget turned it on: the frame draws no background
    outer->addWidget(scroll, 1);

    bottomHolder = new QWidget(this);
    bottomBox = new QHBoxLayout(bottomHolder);
    bottomBox->setContentsMargins(0, 0, 0, 0);
    bottomBox->setSpacing(0);
    bottomHolder->hide();
    outer->addWidget(bottomHolder, 0);

    publisher = DeskTitle::apply(this, router, title);
}

QString MPage::title() const
{
    return publisher->text();
}

void MPage::setTitle(const QString &title)
{
    publisher->setText(title);
}

qreal MPage::visibleHeight() const
{
    return scroll->viewport()->height();
}

void MPage::placeInHeader(QPointer<QWidget> &slot, QWidget *widget)
{
    if (slot == widget)
        return;
    if (slot)
        slot->deleteLater();
    slot = widget;
    rebuildHeader();
}

void MPage::setTop(QWidget *widget) { placeInHeader(top, widget); }
void MPage::setSub(QWidget *widget) { placeInHeader(sub, widget); }
void MPage::setTrailing(QWidget *widget) { placeInHeader(trailing, widget); }

void MPage::rebuildHeader()
{
    // The parts outlive the row they sit in.
    for (QWidget *part : {top.data(), sub.data(), trailing.data()}) {
        if (part)
            part->setParent(col);
    }
    if (header) {
        colBox->removeWidget(header);
        delete header;
        header = nullptr;
    }
    if (!top && !sub && !trailing)
        return;
    header = new QWidget(col);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, HEADER_GAP);
    row->setSpacing(HEADER_SPACING);
    auto *lead = new QVBoxLayout;
    lead->setContentsMargins(0, 0, 0, 0);
    lead->setSpacing(HEADER_LINES);
    for (QWidget *part : {top.data(), sub.data()}) {
        if (part) {
            lead->addWidget(part, 0, Qt::AlignLeading);
            part->show();
        }
    }
    row->addLayout(lead);
    row->addStretch(1);
    if (trailing) {
        row->addWidget(trailing, 0, Qt::AlignVCenter);
        trailing->show();
    }
    colBox->insertWidget(0, header);
}

void MPage::setBottom(QWidget *widget)
{
    if (bottom == widget)
        return;
    if (bottom)
        bottom->deleteLater();
    bottom = widget;
    if (widget) {
        bottomBox->addWidget(widget, 0, Qt::AlignHCenter);
        widget->show();
    }
    bottomHolder->setVisible(widget != nullptr);
}

void MPage::setContent(QWidget *content)
{
    if (body == content)
        return;
    Kit::discard(body);
    body = content;
    if (content) {
        // Below the header row, above the stretch that keeps it at the top.
        colBox->insertWidget(header ? 1 : 0, content);
        content->show();
        updatePageHeight();
    }
}

bool MPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == scroll->viewport() && event->type() == QEvent::Resize)
        updatePageHeight();
    return QWidget::eventFilter(watched, event);
}

void MPage::updatePageHeight()
{
    if (body)
        DeskEnv::setPageHeight(body, visibleHeight());
}
