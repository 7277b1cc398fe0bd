#pragma once

#include <QWidget>

QT_BEGIN_NAMESPACE
class QScrollArea;
class QVBoxLayout;
QT_END_NAMESPACE

// The side panel beside a desk table. Its width follows the page area's width
// (the window shell measures it and hands it over with setPageWidth): 290 until it
// is known, otherwise the page width less 560, kept within 230…290. The content is
// stacked at the leading edge 14 apart, 16 in from every side, in a scroll view
// that never shows scroll bars; a hairline runs along the side that faces the
// table.
class MDeskPanel : public QWidget
{
    Q_OBJECT

public:
    explicit MDeskPanel(QWidget *parent = nullptr);

    static qreal widthFor(qreal page);
    qreal pageWidth() const { return page; }
    void setPageWidth(qreal page);

    void addWidget(QWidget *content);
    // Removes and deletes the content (a page refills the panel when the
    // selection changes).
    void clear();
    QVBoxLayout *contentLayout() const { return box; }
    QScrollArea *scroll() const { return scroller; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    qreal page = 0;
    QScrollArea *scroller;
    QWidget *body;
    QVBoxLayout *box;
    QWidget *line;
};
