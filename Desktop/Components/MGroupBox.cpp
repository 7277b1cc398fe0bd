/*
 * Builds a card as a column: a header row when a title is given, then a nested layout that takes
 * the caller's rows. Both parts are arranged once in the constructor, and addContent only appends
 * to the nested layout. The card paints its rounded fill itself, behind its children, while a
 * header icon is drawn by a separate tile widget that reads the same style constant.
 */
#include "Desktop/Components/MGroupBox.h"

#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Components/KitSizes.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {
struct GroupBoxStyle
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
const GroupBoxStyle GROUP_BOX;
} // namespace

MGroupBox::MGroupBox(std::optional<QString> title, std::optional<QString> sub, std::optional<IconDef> icon,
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
        row->setContentsMargins(GROUP_BOX.headSide, GROUP_BOX.headTop, GROUP_BOX.headSide, GROUP_BOX.headBottom);
        row->setSpacing(GROUP_BOX.headGap);
        // A lead view wins over the icon, which is then not shown.
        if (lead)
            row->addWidget(lead, 0, Qt::AlignVCenter);
        else if (icon)
            row->addWidget(new MGroupTile(*icon, tint, wash), 0, Qt::AlignVCenter);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(GROUP_BOX.textGap);
        head = Kit::text(*title, GROUP_BOX.title, W::c().ink, {.lines = 0});
        texts->addWidget(head);
        if (sub) {
            under = Kit::text(*sub, GROUP_BOX.sub, W::c().sub, {.lines = 0});
            texts->addWidget(under);
        }
        // The stretch gives the texts the spare width, which pushes the trailing view to the far
        // end.
        row->addLayout(texts, 1);
        if (trailing)
            row->addWidget(trailing, 0, Qt::AlignVCenter);
        col->addWidget(top);
    } else {
        // Without a header no layout here takes the two views over, so they are deleted; a caller
        // must not use them after passing them without a title.
        delete lead;
        delete trailing;
    }
    // Made with or without a header, so addContent can rely on it.
    body = new QVBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    col->addLayout(body);
}

void MGroupBox::addContent(QWidget *content)
{
    body->addWidget(content);
}

void MGroupBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.fillPath(Kit::rounded(QRectF(rect()), GROUP_BOX.radius), QColor(W::c().card));
}

MGroupTile::MGroupTile(const IconDef &icon, const Color &tint, const Color &wash, QWidget *parent)
    : QWidget(parent), glyph(icon), tint(tint), wash(wash)
{
    setFixedSize(GROUP_BOX.tile, GROUP_BOX.tile);
}

QSize MGroupTile::sizeHint() const
{
    return QSize(GROUP_BOX.tile, GROUP_BOX.tile);
}

void MGroupTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.fillPath(Kit::rounded(QRectF(rect()), GROUP_BOX.tileRadius), QColor(wash));
    // Centres the icon: (40 - 22) / 2 leaves 9 on each side.
    const QRectF box((width() - GROUP_BOX.icon) / 2, (height() - GROUP_BOX.icon) / 2, GROUP_BOX.icon, GROUP_BOX.icon);
    Kit::paintIcon(p, glyph, box, tint, false);
}
