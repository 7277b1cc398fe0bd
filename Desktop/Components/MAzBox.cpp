/*
 * Lays out and paints a rounded card with an optional heading row and a body column for content.
 * The constructor builds the heading once from what it is given, and addContent then fills the
 * body under it. The tile is the icon square the heading uses. Both widgets take their measures
 * from one shared style and paint their own backgrounds.
 */
#include "Desktop/Components/MAzBox.h"

#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Components/KitSizes.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {
struct AzBoxStyle
{
    qreal radius = 14;
    int headSide = KitSizes::boxSide;
    int headTop = 14;
    int headBottom = 12;
    int headGap = 12;
    int textGap = 2;
    int tile = 40;
    qreal tileRadius = 12;
    qreal icon = 22;
    Type::Face title = Type::headline.at(Type::BOLD);
    Type::Face sub = Type::footnote;
};
const AzBoxStyle AZBOX;
} // namespace

MAzBox::MAzBox(std::optional<QString> title, std::optional<QString> sub, std::optional<IconDef> icon,
               const Color &tint, const Color &wash, QWidget *lead, QWidget *trailing, QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    if (title) {
        top = new QWidget;
        auto *row = new QHBoxLayout(top);
        row->setContentsMargins(AZBOX.headSide, AZBOX.headTop, AZBOX.headSide, AZBOX.headBottom);
        row->setSpacing(AZBOX.headGap);
        // A given lead takes the icon's place: with both, the icon is ignored.
        if (lead)
            row->addWidget(lead, 0, Qt::AlignVCenter);
        else if (icon)
            row->addWidget(new MAzTile(*icon, tint, wash), 0, Qt::AlignVCenter);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(AZBOX.textGap);
        head = Kit::text(*title, AZBOX.title, W::c().ink, {.lines = 0});
        texts->addWidget(head);
        if (sub) {
            under = Kit::text(*sub, AZBOX.sub, W::c().sub, {.lines = 0});
            texts->addWidget(under);
        }
        // The stretch of 1 hands the texts the spare width, which pushes the trailing widget to
        // the far edge.
        row->addLayout(texts, 1);
        if (trailing)
            row->addWidget(trailing, 0, Qt::AlignVCenter);
        col->addWidget(top);
    } else {
        // The box takes over both widgets. Without a title no row adopts them, so they are deleted
        // here rather than leaked, and a caller must not use its pointers afterwards. Deleting
        // null does nothing.
        delete lead;
        delete trailing;
    }
    // Made with or without a heading, so addContent can rely on it.
    body = new QVBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    col->addLayout(body);
}

void MAzBox::addContent(QWidget *content)
{
    body->addWidget(content);
}

void MAzBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.fillPath(Kit::rounded(QRectF(rect()), AZBOX.radius), QColor(W::c().card));
}

MAzTile::MAzTile(const IconDef &icon, const Color &tint, const Color &wash, QWidget *parent)
    : QWidget(parent), glyph(icon), tint(tint), wash(wash)
{
    setFixedSize(AZBOX.tile, AZBOX.tile);
}

QSize MAzTile::sizeHint() const
{
    return QSize(AZBOX.tile, AZBOX.tile);
}

void MAzTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.fillPath(Kit::rounded(QRectF(rect()), AZBOX.tileRadius), QColor(wash));
    // Centres the icon in the tile: (40 - 22) / 2 leaves 9 on each side.
    const QRectF box((width() - AZBOX.icon) / 2, (height() - AZBOX.icon) / 2, AZBOX.icon, AZBOX.icon);
    Kit::paintIcon(p, glyph, box, tint, false);
}
