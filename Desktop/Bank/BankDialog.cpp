/*
 * Draws the bank windows' modal layer and the small parts their cards are built from. The dialog
 * paints the dimming, the shadow and the card itself; its child box carries only the content
 * layout and marks where the card lies. Whatever can change the card's size (added content, a
 * layout request, a resize of the layer, the first show) ends in place(), which measures the
 * content and centres the box again. Closing goes through callbacks, and Escape takes the title
 * bar's button when there is one. Sizes and colours come from one shared style.
 */
#include "Desktop/Bank/BankDialog.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/PointingHand.h"
#include "Desktop/Style/Palette.h"
#include "Shared/Icon.h"
#include "Shared/Icons.h"
#include "Desktop/Components/TabOrder.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

struct BankDialogStyle
{
    qreal heightMargin = 40;
    qreal heightMin = 240;
    qreal radius = 14;
    Color scrim = W::c().dialogScrim; // black at 35 %
    Color card = W::c().card;
    Kit::Shadow shadow{W::c().shadowDialog, 30, QPointF(0, 20)};
    Color ink = W::c().ink;
    Color rest = W::c().muted;
    qreal closeBox = 30;
    qreal closeIcon = 20;
    Type::Face title = Type::title;
    int topInset = 22;
    int leadInset = 22;
    int bottomInset = 4;
    int trailInset = 18;
    int spacing = 14;
    int leadSpacing = 8;
    int titleTop = 2;
    int closeLift = 4;
    Color lift = W::c().lift;
    Kit::Shadow liftNear{W::c().shadowLiftNear, 1, QPointF(0, 1)};
    Kit::Shadow liftFar{W::c().shadowLift, 3, QPointF(0, 2)};
    qreal liftRoom = 2; // below a raised fill's box: its far shadow's drop
    qreal poalimSquare = 14.0 / 24.0;
    qreal poalimRadius = 2.4 / 24.0;
    Color poalim = W::c().bankPoalim;
    int closeRoom = 8; // the least room before the close mark, the row's spacing included
};

// Built on the first call and shared from then on. Colours are kept as Color and resolved with
// now() at each paint, so a cached style does not freeze a shade.
const BankDialogStyle &dialogStyle()
{
    static const BankDialogStyle s;
    return s;
}

// The container that paints the raised fill behind its one child.
class BankLiftBox : public QWidget
{
public:
    BankLiftBox(QWidget *view, qreal radius) : radius(radius)
    {
        auto *l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        // The view fills the container to its very bottom, while the fill stops cashLiftRoom()
        // short of it, so the view keeps that strip free in its own margins.
        l->addWidget(view);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        cashLiftPaint(p, QRectF(rect()).adjusted(0, 0, 0, -cashLiftRoom()), radius);
    }

private:
    qreal radius;
};

} // namespace

// The column is built on the box, so the box must stay declared before it in the class: members
// are initialised in declaration order.
BankDialog::BankDialog(qreal width, std::function<void()> onClose, QWidget *host)
    : QWidget(host), cardWidth(width), close(std::move(onClose)), box(new QWidget(this)), column(new QVBoxLayout(box))
{
    MTabOrder::setScope(this); // Tab stays inside while the dialog is open
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->setSizeConstraint(QLayout::SetMinAndMaxSize);
    box->setFixedWidth(int(width));
    // Content that grows or shrinks later is noticed only through this filter; without it the card
    // would keep its old place.
    box->installEventFilter(this);
    setFocusPolicy(Qt::StrongFocus);
    Kit::coverParent(this);
    raise();
}

// A host 800 high gives 760. One 200 high gives the floor of 240, more than the host itself, so a
// caller can't take the result as fitting inside it.
qreal BankDialog::contentHeight(qreal hostHeight)
{
    const BankDialogStyle &st = dialogStyle();
    return std::max(hostHeight - st.heightMargin, st.heightMin);
}

// One watcher is held at a time: a new one replaces the last, and an empty function ends the
// watching.
void BankDialog::onHeight(std::function<void(qreal)> changed)
{
    heightWatch = std::move(changed);
    if (heightWatch)
        heightWatch(contentHeight());
}

void BankDialog::addWidget(QWidget *content)
{
    column->addWidget(content);
    place();
}

QRect BankDialog::cardRect() const
{
    return box->geometry();
}

// Centres the card by its measured height: 500 × 300 in a 1200 × 800 layer lands at 350, 250. The
// whole layer is repainted because the card's face and shadow are drawn there, not by the box.
void BankDialog::place()
{
    box->adjustSize();
    // Wrapped texts take the height they need at the card's width.
    const int h = column->hasHeightForWidth() ? column->totalHeightForWidth(int(cardWidth)) : box->sizeHint().height();
    const QSize s(int(cardWidth), h);
    box->setGeometry(QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s));
    update();
}

// A layout request places the card anew. The setGeometry() in place() may send the box a Resize,
// which comes back here but only repaints, so the two don't chase each other. Returning false lets
// the box handle its own request too.
bool BankDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == box && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize)) {
        if (event->type() == QEvent::LayoutRequest) {
            QWidget::eventFilter(watched, event);
            place();
            return false;
        }
        update();
    }
    return QWidget::eventFilter(watched, event);
}

void BankDialog::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The watcher runs before place(), as it may change the content's height limits and so the
    // card to be measured.
    if (heightWatch)
        heightWatch(contentHeight());
    place();
}

void BankDialog::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    place();
    // With the focus on the dialog, Escape works before anything inside is clicked.
    setFocus(Qt::OtherFocusReason);
}

void BankDialog::paintEvent(QPaintEvent *)
{
    const BankDialogStyle &st = dialogStyle();
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.fillRect(rect(), st.scrim.now());
    const QRectF card = box->geometry();
    Kit::paintShadow(p, card, st.radius, st.shadow);
    p.fillPath(Kit::rounded(card, st.radius), st.card.now());
}

// Every press is accepted, so none reaches the page below; another button on the dimming layer
// does nothing. No member is touched after close(), since the host may remove the dialog in answer
// to it.
void BankDialog::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && !box->geometry().contains(event->position().toPoint())) {
        event->accept();
        if (close)
            close();
        return;
    }
    event->accept(); // the card keeps its clicks
}

// Keys arrive here when the focused child leaves them unhandled. Without a title bar among the
// descendants, Escape calls the dialog's own callback.
void BankDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        if (auto *top = findChild<BankDialogTop *>())
            top->closeButton()->click();
        else if (close)
            close();
        return;
    }
    QWidget::keyPressEvent(event);
}

BankCloseBtn::BankCloseBtn(QWidget *parent) : QAbstractButton(parent)
{
    // Tab skips the button and a click leaves the focus where it was; the keyboard closes with
    // Escape.
    setFocusPolicy(Qt::NoFocus);
    Kit::tip(this, QStringLiteral("סגירה"));
    Kit::speak(this, QStringLiteral("סגירה"));
    setFixedSize(sizeHint());
    PointingHand::apply(this);
}

QColor BankCloseBtn::tint() const
{
    return (hover ? dialogStyle().ink : dialogStyle().rest).now();
}

QSize BankCloseBtn::sizeHint() const
{
    const int s = int(dialogStyle().closeBox);
    return QSize(s, s);
}

void BankCloseBtn::enterEvent(QEnterEvent *event)
{
    hover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void BankCloseBtn::leaveEvent(QEvent *event)
{
    hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void BankCloseBtn::paintEvent(QPaintEvent *)
{
    const BankDialogStyle &st = dialogStyle();
    QPainter p(this);
    Kit::HighQuality hq(p);
    // Centres the icon: (30 - 20) / 2 leaves 5 on each side.
    const qreal off = (st.closeBox - st.closeIcon) / 2;
    Icon{Icons::Close(), st.closeIcon, tint()}.paint(p, QPointF(off, off));
}

BankDialogTop::BankDialogTop(const QString &title, std::function<void()> onClose, QWidget *lead, QWidget *parent)
    : QWidget(parent), head(new MText(title)), shut(new BankCloseBtn)
{
    const BankDialogStyle &st = dialogStyle();
    auto *row = new QHBoxLayout(this);
    row->setSpacing(st.spacing);
    // Logical margins: the layout mirrors them in a right-to-left window.
    row->setContentsMargins(st.leadInset, st.topInset, st.trailInset, st.bottomInset);
    auto *group = new QHBoxLayout;
    group->setSpacing(st.leadSpacing);
    group->setContentsMargins(0, st.titleTop, 0, 0);
    if (lead)
        group->addWidget(lead, 0, Qt::AlignVCenter);
    head->setFont(st.title);
    head->setColor(st.ink);
    head->setMaxLines(2);
    head->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    group->addWidget(head, 1, Qt::AlignVCenter);
    row->addLayout(group, 1);
    // The row's spacing already counts towards the room: 8 - 14 is negative, so nothing is added
    // now. Only a spacing under 8 would be topped up.
    row->addSpacing(qMax(0, st.closeRoom - st.spacing));
    auto *closeCol = new QVBoxLayout;
    closeCol->setContentsMargins(0, 0, 0, 0);
    // The negative spacing raises the button above the row's top margin, to 22 - 4 = 18 from the
    // bar's top.
    closeCol->addSpacing(-st.closeLift);
    closeCol->addWidget(shut);
    // Keeps the button level with the first line when the title wraps to two.
    closeCol->addStretch();
    row->addLayout(closeCol);
    row->setAlignment(closeCol, Qt::AlignTop);
    connect(shut, &QAbstractButton::clicked, this, [onClose = std::move(onClose)] {
        if (onClose)
            onClose();
    });
}

// The shadows go first, so the fill covers their inner part. The box given is the fill alone; the
// caller leaves cashLiftRoom() below it, or the far shadow is cut off.
void cashLiftPaint(QPainter &p, const QRectF &box, qreal radius)
{
    const BankDialogStyle &st = dialogStyle();
    Kit::HighQuality hq(p);
    Kit::paintShadow(p, box, radius, st.liftNear);
    Kit::paintShadow(p, box, radius, st.liftFar);
    p.fillPath(Kit::rounded(box, radius), st.lift.now());
}

qreal cashLiftRoom()
{
    return dialogStyle().liftRoom;
}

QWidget *cashLift(QWidget *view, qreal radius)
{
    return new BankLiftBox(view, radius);
}

PoalimMark::PoalimMark(qreal size, QWidget *parent) : QWidget(parent), side(size)
{
    setFixedSize(sizeHint());
    // Clicks pass through to the row or button the mark sits on.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QString());
}

QSize PoalimMark::sizeHint() const
{
    // Rounded up so that a fractional size isn't clipped: 17.5 takes an 18 box, while painting
    // still uses 17.5.
    const int s = int(std::ceil(side));
    return QSize(s, s);
}

// Scales to the shorter side: in a box of 24 the square is 14 with corners of 2.4, and turned by
// 45° it spans just under 20, so it stays inside. The painter's transform is restored for the
// caller.
void PoalimMark::paint(QPainter &p, const QRectF &box)
{
    const BankDialogStyle &st = dialogStyle();
    const qreal s = std::min(box.width(), box.height());
    const qreal square = s * st.poalimSquare;
    Kit::HighQuality hq(p);
    p.save();
    p.translate(box.center());
    p.rotate(45);
    p.fillPath(Kit::rounded(QRectF(-square / 2, -square / 2, square, square), s * st.poalimRadius), st.poalim.now());
    p.restore();
}

void PoalimMark::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paint(p, QRectF(0, 0, side, side));
}
