/*
 * Lays out the head of a side panel as a row: a painted tile with the icon, then a column with the
 * title and, when there is one, the subtitle. The constructor does all the building; after that
 * the layout places the parts and the tile paints itself. Sizes, faces and colours come from one
 * shared style record.
 */
#include "Desktop/Desk/MDeskPanelHead.h"

#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {
struct PanelHeadStyle
{
    int gap = 10;
    int tile = 38;
    qreal tileRadius = 9;
    qreal icon = 20;
    int lineGap = 2;
    Type::Face title = Type::deskTitle;
    int titleLines = 2;
    Type::Face sub = Type::deskControl;
    // A note with a date and time ("עודכן לאחרונה 29/02/2028 בשעה 08:00") is as wide
    // as its digits, which differ from day to day: it goes on to a second line.
    int subLines = 2;
    Color tint = W::c().panelTint;
    Color tileFill = W::c().panelTile;
};
const PanelHeadStyle &PANELHEAD()
{
    // Built on the first call rather than at program start, because its initialisers call W::c().
    static const PanelHeadStyle style;
    return style;
}

class Tile : public QWidget
{
public:
    Tile(const IconDef &icon, QWidget *parent) : QWidget(parent), glyph(icon)
    {
        setFixedSize(PANELHEAD().tile, PANELHEAD().tile);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.fillPath(Kit::rounded(QRectF(rect()), PANELHEAD().tileRadius), QColor(PANELHEAD().tileFill));
        // Centred: a tile of 38 and an icon of 20 leave (38 - 20) / 2 = 9 on each side.
        const qreal s = PANELHEAD().icon;
        Kit::paintIcon(p, glyph, QRectF((width() - s) / 2, (height() - s) / 2, s, s), PANELHEAD().tint, false);
    }

private:
    IconDef glyph;
};
} // namespace

MDeskPanelHead::MDeskPanelHead(const QString &title, const QString &sub, const IconDef &icon, QWidget *parent)
    : QWidget(parent), head(new MText(title, this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(PANELHEAD().gap);
    row->addWidget(new Tile(icon, this), 0, Qt::AlignVCenter);
    auto *column = new QVBoxLayout;
    column->setSpacing(PANELHEAD().lineGap);
    head->setVerbatim(true);
    head->setFont(PANELHEAD().title);
    head->setColor(W::c().ink);
    head->setMaxLines(PANELHEAD().titleLines);
    column->addWidget(head);
    // An empty subtitle makes no widget: note stays null and no line gap is added under the title.
    if (!sub.isEmpty()) {
        note = new MText(sub, this);
        note->setVerbatim(true);
        note->setFont(PANELHEAD().sub);
        note->setColor(W::c().muted);
        note->setMaxLines(PANELHEAD().subLines);
        column->addWidget(note);
    }
    row->addLayout(column, 1);
    // Has to follow addLayout: Qt looks for the column among the row's items and changes nothing
    // when it is not there yet.
    row->setAlignment(column, Qt::AlignVCenter);
}
