#pragma once

#include "Desktop/Style/Color.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>

class MText;
QT_BEGIN_NAMESPACE
class QPainter;
class QRectF;
class QVBoxLayout;
QT_END_NAMESPACE

// The in-page modal of the bank windows: a dimming layer over the whole host and,
// centred on it, a card of a fixed width whose height follows its content. A
// single click on the dimming layer calls onClose; clicks on the card stay there;
// Escape anywhere inside presses the title bar's close button. The host removes
// the dialog once onClose has done its work; the dialog never removes itself.
//
//     auto *d = new BankDialog(500, [this] { closeWindow(); }, host);
//     d->addWidget(new BankDialogTop(title, [this] { closeWindow(); }));
//     d->onHeight([scroll](qreal h) { scroll->setMaximumHeight(int(h - 70)); });
class BankDialog : public QWidget
{
    Q_OBJECT

public:
    BankDialog(qreal width, std::function<void()> onClose, QWidget *host);

    // The height the content may take in a host this high: 40 less, at least 240.
    static qreal contentHeight(qreal hostHeight);
    qreal contentHeight() const { return contentHeight(height()); }
    // Called now and whenever the host's height changes.
    void onHeight(std::function<void(qreal)> changed);

    void addWidget(QWidget *content);
    QWidget *card() const { return box; }
    QVBoxLayout *cardLayout() const { return column; }
    QRect cardRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();
    qreal cardWidth;
    std::function<void()> close;
    std::function<void(qreal)> heightWatch;
    QWidget *box;
    QVBoxLayout *column;
};

// The close button of a bank dialog's title bar: the close icon at 20 in a 30 × 30
// box, dimmed at rest and full while the pointer is over it; tooltip "סגירה".
class BankCloseBtn : public QAbstractButton
{
    Q_OBJECT

public:
    explicit BankCloseBtn(QWidget *parent = nullptr);
    QColor tint() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool hover = false;
};

// The title bar of a bank dialog: an optional leading view and the translated
// title (14.96, weight 650, at most two lines), then the close button at the
// trailing end of the first line. Its close button is the dialog's Escape.
class BankDialogTop : public QWidget
{
    Q_OBJECT

public:
    BankDialogTop(const QString &title, std::function<void()> onClose, QWidget *lead = nullptr,
                  QWidget *parent = nullptr);
    MText *titleText() const { return head; }
    BankCloseBtn *closeButton() const { return shut; }

private:
    MText *head;
    BankCloseBtn *shut;
};

// The raised fill of option rows, tiles and cards inside the bank dialogs: a
// rounded rectangle in white (dark: #2A2A2A) with two soft shadows.
void cashLiftPaint(QPainter &p, const QRectF &box, qreal radius);
// The room a view painting that fill leaves below its box, where the far shadow falls.
qreal cashLiftRoom();
// The view on that raised fill (a container around it that paints the fill).
QWidget *cashLift(QWidget *view, qreal radius);

// The mark of Bank Hapoalim: a red square of 14/24 of the box turned into a
// diamond, centred in a size × size box. Not seen by assistive technology.
class PoalimMark : public QWidget
{
    Q_OBJECT

public:
    explicit PoalimMark(qreal size, QWidget *parent = nullptr);
    static void paint(QPainter &p, const QRectF &box);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal side;
};
