/*
 * Builds a catalogue card once, in the constructor, as a column of head, description, stretch and
 * bottom row, then paints the rounded surface behind it. The button comes later through setButton,
 * which finds the bottom row by its place as the column's last item. The title and the status pill
 * are kept as members: the title names the card on its button, the pill is handed out by pill().
 * Both height methods apply the same floor, so the layout around the card gets one answer.
 */
#include "Desktop/Components/MAddonCard.h"

#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MTag.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

struct AddonCardStyle
{
    Type::Face name{13.6, Type::HEAVY};
    Type::Face desc = Type::caption;
    MTag::Look badge{{10.2, Type::SEMIBOLD}, 7, 2, false};
    MTag::Look pill{{10.625, Type::SEMIBOLD}, 9, 3, false};
    int padX = 17;
    int padY = 16;
    int gap = 7;
    int minHeight = 150;
    qreal radius = 12;
    int headGap = 8;   // between the mark, the name and the badge
    int bottomTop = 4; // over the status line
};

const AddonCardStyle ADDON_CARD;

} // namespace

MAddonCard::MAddonCard(const Face &face, QWidget *parent) : QWidget(parent)
{
    // The description wraps, so a narrower card must be taller; this flag makes the parent layout
    // ask heightForWidth.
    QSizePolicy sp(QSizePolicy::Expanding, QSizePolicy::Preferred);
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(ADDON_CARD.padX, ADDON_CARD.padY, ADDON_CARD.padX, ADDON_CARD.padY);
    col->setSpacing(ADDON_CARD.gap);
    auto *head = new QHBoxLayout;
    head->setSpacing(ADDON_CARD.headGap);
    // The mark joins the card's layout, which makes the card its parent and owner.
    if (face.mark)
        head->addWidget(face.mark);
    title = Kit::text(face.name, ADDON_CARD.name, W::c().ink);
    head->addWidget(title);
    if (face.isNew) {
        auto *badge = new MTag(QStringLiteral("חדש"), W::c().white, W::c().addonNew, ADDON_CARD.badge);
        badge->setObjectName(QStringLiteral("newBadge"));
        head->addWidget(badge);
    }
    head->addStretch(1);
    col->addLayout(head);
    col->addWidget(Kit::text(face.desc, ADDON_CARD.desc, W::c().muted, {.lines = 0}));
    // Takes up spare height, so the pill and button stay at the lower edge when the card is taller
    // than its text.
    col->addStretch(1);
    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, ADDON_CARD.bottomTop, 0, 0);
    status = face.on ? new MTag(face.pill, W::c().green, W::c().tintGreenWash, ADDON_CARD.pill)
                     : new MTag(face.pill, W::c().sub, W::c().soft, ADDON_CARD.pill);
    status->setObjectName(QStringLiteral("status"));
    bottom->addWidget(status);
    bottom->addStretch(1);
    col->addLayout(bottom);
}

void MAddonCard::setButton(MBtn *button)
{
    // The previous button goes once control is back in the event loop, so it may be replaced from
    // its own click. Pass a new button or null, not the one in place.
    if (btn)
        btn->deleteLater();
    btn = button;
    if (!button)
        return;
    button->setSmall(true);
    // The cards' buttons say the same few words: a reader hears which add-on each is for.
    Kit::followLang(button, [button, name = QPointer<MText>(title)] {
        // The button keeps this function, so it checks that the title still exists.
        if (name)
            button->setAccessibleDescription(name->shown());
    });
    // Relies on the constructor adding the bottom row last; an item added to the column after it
    // would break this cast.
    auto *bottom = static_cast<QHBoxLayout *>(layout()->itemAt(layout()->count() - 1)->layout());
    bottom->addWidget(button);
}

MBtn *MAddonCard::button() const
{
    return btn.data();
}

void MAddonCard::setClick(std::function<void()> action)
{
    clicked = std::move(action);
    setCursor(clicked ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

QSize MAddonCard::minimumSizeHint() const
{
    const QSize s = QWidget::minimumSizeHint();
    return {s.width(), qMax(s.height(), ADDON_CARD.minHeight)};
}

bool MAddonCard::hasHeightForWidth() const
{
    return true;
}

int MAddonCard::heightForWidth(int width) const
{
    // A layout needing 130 gives 150, one needing 210 gives 210.
    return qMax(layout()->heightForWidth(width), ADDON_CARD.minHeight);
}

void MAddonCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.setPen(Qt::NoPen);
    p.setBrush(W::c().card.now());
    p.drawPath(Kit::rounded(QRectF(rect()), ADDON_CARD.radius));
}

void MAddonCard::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt sends the release to the widget that was pressed even when the pointer has left it, so a
    // press dragged off the card is dropped here.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && clicked)
        clicked();
    QWidget::mouseReleaseEvent(event);
}
