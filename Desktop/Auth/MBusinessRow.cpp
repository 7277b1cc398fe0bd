/*
 * Builds a clickable row from a business: letter tile, two lines of text and a spinner that is
 * hidden until the row is busy. The children let mouse events through, so the row itself gets the
 * clicks and the hover. Texts are set once at construction; afterwards only the busy state
 * changes, and the spinner's own hidden flag is its sole record.
 */
#include "Desktop/Auth/MBusinessRow.h"

#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/auth/AuthLogic.h"
#include "Desktop/Components/HoverRow.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MSpinner.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

namespace {
struct RowStyle
{
    // The padding and the tile make the row at least 12 + 34 + 12 = 58 high; taller texts make it
    // grow.
    int pad = 12, gap = 12, lineGap = 2;
    qreal tile = 34, tileRadius = 8;
    Type::Face letter = Type::label.at(Type::HEAVY);
    Type::Face name = Type::body.at(Type::SEMIBOLD);
    Type::Face desc = Type::footnote;
    qreal hoverRadius = 8;
    Color tileFill = W::c().avatar;
    Color letterInk = W::c().white;
    Color nameInk = W::c().ink;
    Color descInk = W::c().muted;
    Color hover = W::c().wash;
};
const RowStyle ROW;

// The tile: the letter centred on the rounded blue square.
class Tile : public QWidget
{
public:
    explicit Tile(QString text) : letter(std::move(text))
    {
        setFixedSize(int(ROW.tile), int(ROW.tile));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.fillPath(Kit::rounded(QRectF(rect()), ROW.tileRadius), ROW.tileFill.now());
        p.setFont(Kit::font(ROW.letter));
        p.setPen(ROW.letterInk.now());
        p.drawText(rect(), Qt::AlignCenter, letter);
    }

private:
    QString letter;
};
} // namespace

QString MBusinessRow::initialOf(const QString &text)
{
    // Cutting by grapheme keeps a base letter with its combining marks, and a surrogate pair
    // whole: "e" plus a combining accent gives both code units. Empty text has no next boundary,
    // so the result is empty.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = finder.toNextBoundary();
    return end > 0 ? text.left(end) : QString();
}

// Members are initialised in the order the class declares them, so letter must stay declared
// before tile, which is built from it.
MBusinessRow::MBusinessRow(const BusinessRef &business, QWidget *parent)
    : MHandButton(parent), ref(business), letter(initialOf(BusinessStore::displayName(business))),
      tile(new Tile(letter)), name(new MText(BusinessStore::displayName(business))), desc(new MText(businessPickDesc(business))),
      spinner(new MSpinner(MSpinner::Size::Small))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(BusinessStore::displayName(business));
    // Names and descriptions hold server data, so they must not be looked up as translatable
    // source texts.
    name->setVerbatim(true);
    name->setFont(ROW.name);
    name->setColor(ROW.nameInk);
    desc->setVerbatim(true);
    desc->setFont(ROW.desc);
    desc->setColor(ROW.descInk);
    // Otherwise a press on a text or on the spinner would reach that child instead of the button.
    // The tile sets the same attribute itself.
    for (QWidget *w : {static_cast<QWidget *>(name), static_cast<QWidget *>(desc), static_cast<QWidget *>(spinner)})
        w->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(ROW.pad, ROW.pad, ROW.pad, ROW.pad);
    row->setSpacing(ROW.gap);
    row->addWidget(tile, 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(ROW.lineGap);
    // Each line keeps to its own width, at the leading side.
    name->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    desc->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    texts->addWidget(name, 0, Qt::AlignLeading);
    texts->addWidget(desc, 0, Qt::AlignLeading);
    // The two texts get the row as their parent, and so their owner, only here, when their layout
    // joins one that is installed on it.
    row->addLayout(texts, 1);
    row->addWidget(spinner, 0, Qt::AlignVCenter);
    // An explicit hide keeps the spinner hidden when the row is first shown, and a hidden widget
    // takes no room in the layout.
    spinner->hide();
    hoverRow(this, ROW.hoverRadius, ROW.hover);
}

void MBusinessRow::setBusy(bool on)
{
    spinner->setVisible(on);
}

bool MBusinessRow::busy() const
{
    // isHidden() reads the spinner's own flag. isVisible() would also be false whenever the row or
    // its window is not on screen.
    return !spinner->isHidden();
}

void MBusinessRow::paintEvent(QPaintEvent *)
{
    // The hover background and the children draw.
}
