#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;
QT_END_NAMESPACE

class DeskTitle;
class MRouter;

// The page frame of nearly every screen: a vertically scrolling column at most
// 1120 wide, centred, with margins of 22 on top, 24 at each side and 28 at the
// bottom; an optional header row (top over sub at the leading end, trailing views
// at the trailing end, 18 below it) above the content; an optional bar pinned
// under the scrolling area. The content reads the visible height as its
// pageHeight (DeskEnv). The frame draws no background and no title: it publishes
// the title for its tab (DeskTitle) and the bars draw it.
//
//     auto *page = new MPage(router, QStringLiteral("לקוחות"));
//     page->setTrailing(newButton);
//     page->setContent(list);
//
// showNew and back are accepted and draw nothing (the top bar has both).
class MPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int MAX_WIDTH = 1120;
    static constexpr int MARGIN_TOP = 22;
    static constexpr int MARGIN_SIDE = 24;
    static constexpr int MARGIN_BOTTOM = 28;
    static constexpr int HEADER_GAP = 18;
    static constexpr int HEADER_SPACING = 12;
    static constexpr int HEADER_LINES = 6;

    MPage(MRouter &router, const QString &title, QWidget *parent = nullptr);

    QString title() const;
    void setTitle(const QString &title);

    // Each takes ownership; nullptr removes the part. A header row exists only
    // while at least one of top, sub and trailing is set. The content replaced
    // leaves the tree at once, so nothing finds it, and goes at the next turn of
    // the loop (Kit::discard).
    void setTop(QWidget *top);
    void setSub(QWidget *sub);
    void setTrailing(QWidget *trailing);
    void setBottom(QWidget *bottom);
    void setContent(QWidget *content);

    QWidget *content() const { return body; }
    bool showNew() const { return newShown; }
    void setShowNew(bool show) { newShown = show; }
    bool back() const { return backShown; }
    void setBack(bool back) { backShown = back; }

    // For tests and the screens that measure: the scrolling area, the column, the
    // header row (nullptr when absent) and the visible height given to the content.
    QScrollArea *scrollArea() const { return scroll; }
    QWidget *column() const { return col; }
    QWidget *headerRow() const { return header; }
    qreal visibleHeight() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuildHeader();
    void placeInHeader(QPointer<QWidget> &slot, QWidget *widget);
    void updatePageHeight();

    DeskTitle *publisher;
    QScrollArea *scroll;
    QWidget *col;
    QVBoxLayout *colBox;
    QWidget *header = nullptr;
    QWidget *bottomHolder;
    QHBoxLayout *bottomBox;
    QPointer<QWidget> top;
    QPointer<QWidget> sub;
    QPointer<QWidget> trailing;
    QPointer<QWidget> bottom;
    QPointer<QWidget> body;
    bool newShown = false;
    bool backShown = false;
};
