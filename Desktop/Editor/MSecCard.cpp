/*
 * Paints the rounded card and keeps its head out in the leading margin, where the layout would not
 * put it. The head is a child placed by hand; a blank widget, first in the stack, reserves its
 * height so that the content starts below it. The two have to agree, so the head is placed again
 * when it is set and on each resize or change of direction. The card and the tile resolve their
 * colours while painting, so a theme change needs only a repaint.
 */
#include "Desktop/Editor/MSecCard.h"

#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Style/Theme.h"
#include "Shared/Icon.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {
// headOut has to stay tile + tileGap (28 + 7 = 35): the head then starts at 53 - 35 = 18 and its
// title at 18 + 35 = 53, level with the content.
struct SecCardStyle
{
    int padTop = 30;
    int padLeading = 53;
    int padBottom = 30;
    int padTrailing = 30;
    qreal radius = 12;
    int headOut = 35; // the tile and its gap
    int tile = 28;
    qreal tileRadius = 7;
    qreal tileWash = 0.14;
    qreal icon = 16;
    int tileGap = 7;
    int lineGap = 2;
    Type::Face title = Type::headline.at(Type::HEAVY);
    Type::Face sub = Type::caption;
};
const SecCardStyle SEC_CARD;

// The head's tile: the icon on a wash of its colour.
class SecTile : public QWidget
{
public:
    SecTile(const IconDef &icon, const Color &colour, QWidget *parent)
        : QWidget(parent), def(icon), tint(colour)
    {
        setFixedSize(SEC_CARD.tile, SEC_CARD.tile);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        QColor wash = tint.now();
        // Scales the colour's own alpha instead of replacing it: an opaque tint gets 0.14, one at
        // half alpha 0.07.
        wash.setAlphaF(wash.alphaF() * SEC_CARD.tileWash);
        p.setPen(Qt::NoPen);
        p.setBrush(wash);
        p.drawPath(Kit::rounded(QRectF(rect()), SEC_CARD.tileRadius));
        const qreal at = (SEC_CARD.tile - SEC_CARD.icon) / 2;
        Icon{def, SEC_CARD.icon, tint.now()}.paint(p, QPointF(at, at));
    }

private:
    // Kept by reference, so the icon definition has to outlive the tile.
    const IconDef &def;
    Color tint;
};
} // namespace

MSecCard::MSecCard(QWidget *parent) : QWidget(parent), stack(new QVBoxLayout(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    stack->setSpacing(0);
    stack->setAlignment(Qt::AlignTop | Qt::AlignLeading);
    applyMargins();
    connect(&Theme::shared(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void MSecCard::applyMargins()
{
    // Given in visual order: the leading side is the right one in Hebrew.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int left = rtl ? SEC_CARD.padTrailing : SEC_CARD.padLeading;
    const int right = rtl ? SEC_CARD.padLeading : SEC_CARD.padTrailing;
    stack->setContentsMargins(left, SEC_CARD.padTop, right, SEC_CARD.padBottom);
}

void MSecCard::setHead(QWidget *head)
{
    if (top)
        Kit::dispose(top);
    // Made once and kept for later heads, so replacing a head adds no second gap to the stack.
    if (!headRoom) {
        headRoom = new QWidget(this);
        headRoom->setAttribute(Qt::WA_TransparentForMouseEvents);
        stack->insertWidget(0, headRoom);
    }
    top = head;
    top->setParent(this);
    // setParent() hides a widget, so it has to be shown again.
    top->show();
    placeHead();
}

void MSecCard::placeHead()
{
    // A resize or a direction change can come before setHead(), when there is no headRoom either.
    if (!top)
        return;
    const int h = top->sizeHint().height();
    headRoom->setFixedHeight(h);
    // In a card 600 wide the content gets 600 - 53 - 30 = 517; the head starts at 18 and is 552
    // wide, so both end at 570.
    const int contentWidth = width() - SEC_CARD.padLeading - SEC_CARD.padTrailing;
    const QRectF logical(SEC_CARD.padLeading - SEC_CARD.headOut, SEC_CARD.padTop, contentWidth + SEC_CARD.headOut, h);
    top->setGeometry(Kit::mirrored(logical, width(), layoutDirection() == Qt::RightToLeft).toRect());
    top->raise();
}

void MSecCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeHead();
}

void MSecCard::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LayoutDirectionChange) {
        applyMargins();
        placeHead();
    }
    QWidget::changeEvent(event);
}

void MSecCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.setPen(Qt::NoPen);
    p.setBrush(W::c().card.now());
    p.drawPath(Kit::rounded(QRectF(rect()), SEC_CARD.radius));
}

QWidget *sectionHead(const QString &title, const std::optional<QString> &sub, const IconDef &icon,
                     const Color &tint, QWidget *parent)
{
    auto *head = new QWidget(parent);
    auto *row = new QHBoxLayout(head);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(SEC_CARD.tileGap);
    row->addWidget(new SecTile(icon, tint, head), 0, Qt::AlignTop);
    auto *lines = new QVBoxLayout();
    lines->setSpacing(SEC_CARD.lineGap);
    auto *name = new MText(title, head);
    name->setObjectName(QStringLiteral("title"));
    name->setFont(SEC_CARD.title);
    name->setColor(W::c().ink);
    lines->addWidget(name);
    // Tests only that a subtitle was given: an empty string still adds the second label.
    if (sub) {
        auto *below = new MText(*sub, head);
        below->setObjectName(QStringLiteral("sub"));
        below->setFont(SEC_CARD.sub);
        below->setColor(W::c().sub);
        lines->addWidget(below);
    }
    row->addLayout(lines, 1);
    return head;
}
