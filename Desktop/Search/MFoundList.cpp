/*
 * Draws a card of headed rows and turns clicks into signals that carry a row's flat index.
 * setSections compares a text key of the new list with the last one and, on a difference, lays the
 * box again: headings are made anew, while row widgets come from slots_ through slotAt and get
 * their content from fill. The button lambdas capture a slot's place, so slot i must show flat row
 * i. setAt paints the highlight over the rows in use, and paintEvent draws the shadows and the
 * fill behind the card widget.
 */
#include "Desktop/Search/MFoundList.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MHover.h"
#include "Desktop/Components/MRowButton.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Desk/MPaintButton.h"
#include "Desktop/Icons/MIcon.h"
#include "Desktop/Style/Palette.h"
#include "Shared/Icon.h"
#include "Shared/Icons.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

struct FoundStyle
{
    int margin = 10;          // room for the shadow around the card
    int pad = 8;              // inside the card
    int spacing = 2;
    qreal radius = 14;
    qreal rowRadius = 7;
    int rowPadV = 6;
    int rowPadH = 10;
    int iconGap = 10;
    qreal icon = 15;
    int lineGap = 1;
    QSize remove{22, 22};
    qreal removeMark = 10;
    int headPadTop = 8;
    int headPadBottom = 2;
    int emptyPad = 12;
    Type::Face title = Type::control.at(Type::REGULAR);
    Type::Face sub = Type::fine;
    Type::Face head = Type::fine.at(Type::SEMIBOLD);
    Type::Face clear = Type::fine.at(Type::MEDIUM);
    Type::Face empty = Type::callout;
    Color fill = W::c().card;
    Color ink = W::c().ink;
    Color muted = W::c().muted;
    Color lit = W::c().hover;
    Color link = W::c().link;
    Kit::Shadow near{W::c().shadowNear, 1, {0, 1}};
    Kit::Shadow far{W::c().shadowFloat, 6, {0, 2}};
    int headGap = 8;          // along a section's head line
    int rowGap = 6;           // along a found row
    int clearRoom = 2;        // the clear button beyond its word's advance
};
// Built on the first call, not at program start, so W::c() and the Type faces are read only once a
// list is made. The one instance is shared; the paint code here calls now() on its colours at each
// paint.
const FoundStyle &FOUND()
{
    static const FoundStyle style;
    return style;
}

} // namespace

MFoundList::MFoundList(QWidget *parent) : QWidget(parent)
{
    const FoundStyle &st = FOUND();
    // paintEvent covers only the card and its shadow, so the margin around them must let what lies
    // behind show through.
    setAttribute(Qt::WA_TranslucentBackground);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(st.margin, st.margin, st.margin, st.margin);
    // Ties the widget to its layout's size hint, so it grows and shrinks with the rows. The width
    // comes out at 400: the card's 380 and a margin of 10 on either side.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    card = new QWidget(this);
    card->setObjectName(QStringLiteral("foundCard"));
    card->setFixedWidth(WIDTH);
    box = new QVBoxLayout(card);
    box->setContentsMargins(st.pad, st.pad, st.pad, st.pad);
    box->setSpacing(st.spacing);
    outer->addWidget(card);
    setVisible(false);
}

void MFoundList::setSections(const QList<FoundSection> &sections, const QString &empty)
{
    QList<FoundRow> flat;
    // The key gathers what decides the drawing: the empty text, the headings with their clear
    // flag, and each row's id, texts, flags and icon address. The control characters keep
    // neighbours apart, so title "ab" with sub "c" differs from "a" with "bc". A new drawn field
    // of FoundRow must join the key, or a change in it alone would leave the old row on screen.
    QString made = empty;
    for (const FoundSection &s : sections) {
        made += QStringLiteral("\x1e") + s.head + (s.clear ? QStringLiteral("+") : QStringLiteral("-"));
        for (const FoundRow &r : s.rows) {
            flat.append(r);
            made += QStringLiteral("\x1f") + r.id + QStringLiteral("\x1d") + r.title + QStringLiteral("\x1d") + r.sub
                    + (r.translate ? u't' : u'v') + (r.removable ? u'x' : u'-')
                    + QString::number(reinterpret_cast<quintptr>(r.icon), 16);
        }
    }
    if (made == key && !flat.isEmpty() == !rows.isEmpty())
        return;
    key = made;
    rows = flat;
    // The layout is laid again in the new order; the rows' widgets stay.
    while (QLayoutItem *item = box->takeAt(0))
        delete item;
    for (QWidget *head : std::as_const(heads))
        Kit::dispose(head);
    heads.clear();
    // The button sat on a heading that was just disposed of; makeHead sets a new one if a section
    // with rows asks for it.
    clearBtn = nullptr;
    if (none) {
        Kit::dispose(none);
        none = nullptr;
    }
    int index = 0;
    for (const FoundSection &s : sections) {
        // Without rows a section gets no heading, and so no clearing button either.
        if (s.rows.isEmpty())
            continue;
        QWidget *head = makeHead(s);
        heads.append(head);
        box->addWidget(head);
        for (const FoundRow &r : s.rows) {
            // index runs on across the sections: when the first has 2 rows and the second 3, the
            // second takes slots 2 to 4, the places its rows hold in flat.
            Slot &slot = slotAt(index++);
            fill(slot, r);
            box->addWidget(slot.whole);
            slot.whole->show();
        }
    }
    // Slots past the end wait hidden for a longer list: going from 8 rows to 5 hides slots 5 to 7.
    for (std::size_t i = std::size_t(index); i < slots_.size(); ++i)
        slots_[i]->whole->hide();
    if (rows.isEmpty() && !empty.isEmpty()) {
        const FoundStyle &st = FOUND();
        none = Kit::text(empty, st.empty, st.muted, {.parent = card});
        none->setContentsMargins(st.emptyPad, st.emptyPad, st.emptyPad, st.emptyPad);
        box->addWidget(none);
    }
    // A highlight past the end is dropped. setAt then runs even if lit is unchanged, because a
    // slot coming back into use may still carry the picked state of an earlier list.
    if (lit && *lit >= count())
        lit.reset();
    setAt(lit);
    setVisible(!rows.isEmpty() || !empty.isEmpty());
    adjustSize();
}

QWidget *MFoundList::makeHead(const FoundSection &section)
{
    const FoundStyle &st = FOUND();
    auto *head = new QWidget(card);
    auto *line = new QHBoxLayout(head);
    line->setContentsMargins(st.rowPadH, st.headPadTop, st.rowPadH, st.headPadBottom);
    line->setSpacing(st.headGap);
    line->addWidget(Kit::text(section.head, st.head, st.muted, {.parent = head}));
    line->addStretch(1);
    if (section.clear) {
        const QString label = I18n::t(QStringLiteral("ניקוי"));
        const QFont font = Kit::font(st.clear);
        // The size is fixed from the translated word: an advance of 31.4 rounds up to 32, and
        // clearRoom makes it 34. Rounding down could clip the word.
        auto *b = new MPaintButton(
            QSize(int(std::ceil(Kit::textWidth(label, font))) + st.clearRoom, int(std::ceil(QFontMetricsF(font).height()))),
            [label, font](QPainter &p, const QRectF &r, bool) {
                p.setFont(font);
                p.setPen(FOUND().link.now());
                p.drawText(r, Qt::AlignCenter, label);
            },
            [this] { Q_EMIT cleared(); }, head);
        b->setObjectName(QStringLiteral("foundClear"));
        clearBtn = b;
        line->addWidget(b);
    }
    return head;
}

// A new slot goes to the end of slots_, so index may be at most slots_.size(). setSections keeps
// to this by counting up from 0.
MFoundList::Slot &MFoundList::slotAt(int index)
{
    if (std::size_t(index) < slots_.size())
        return *slots_[std::size_t(index)];
    const FoundStyle &st = FOUND();
    // The lambdas below hold the slot's address. Growing slots_ moves the unique_ptrs but not the
    // slots they own, so that address stays valid.
    auto made = std::make_unique<Slot>();
    Slot *slot = made.get();
    // The row is the whole line, remove mark included: the mark has to stay while
    // the pointer moves from the row onto it, or it could never be clicked.
    slot->whole = new MHover(0, card);
    auto *holder = new QWidget(slot->whole);
    slot->whole->setContent(holder);
    auto *line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(st.rowGap);
    slot->button = new MRowButton(st.rowRadius, st.lit, holder);
    slot->button->setObjectName(QStringLiteral("foundRow"));
    auto *label = new QWidget(slot->button);
    slot->labelLine = new QHBoxLayout(label);
    slot->labelLine->setContentsMargins(st.rowPadH, st.rowPadV, st.rowPadH, st.rowPadV);
    slot->labelLine->setSpacing(st.iconGap);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(st.lineGap);
    slot->title = Kit::text(QString(), st.title, st.ink, {.parent = label});
    texts->addWidget(slot->title);
    slot->sub = Kit::text(QString(), st.sub, st.muted, {.verbatim = true, .parent = label});
    texts->addWidget(slot->sub);
    slot->labelLine->addLayout(texts, 1);
    slot->button->setLabel(label);
    // The number is captured once, and stays right because slots never change place; only their
    // content does.
    slot->button->setAction([this, index] { Q_EMIT picked(index); });
    line->addWidget(slot->button, 1);

    slot->remove = new MPaintButton(
        st.remove,
        [](QPainter &p, const QRectF &r, bool) {
            const FoundStyle &s = FOUND();
            // Centres the mark: in a 22 by 22 button the centre is 11, less half of 10, so it
            // starts at 6, 6.
            Icon{Icons::Close(), s.removeMark, s.muted.now(), false}.paint(
                p, r.center() - QPointF(s.removeMark / 2, s.removeMark / 2));
        },
        [this, index] { Q_EMIT removed(index); }, holder);
    slot->remove->setObjectName(QStringLiteral("foundRemove"));
    Kit::tip(slot->remove, QStringLiteral("הסרה"));
    slot->remove->setVisible(false);
    // The mark needs both a removable row and a highlighted button or a pointer over the line.
    // Either of the two can change alone, so both signals run this.
    const auto show = [slot] {
        slot->remove->setVisible(slot->removable && (slot->button->highlight() || slot->whole->on()));
    };
    connect(slot->button, &MRowButton::highlightChanged, slot->remove, show);
    connect(slot->whole, &MHover::hoverChanged, slot->remove, show);
    line->addWidget(slot->remove);
    slots_.push_back(std::move(made));
    return *slot;
}

void MFoundList::fill(Slot &slot, const FoundRow &row)
{
    const FoundStyle &st = FOUND();
    if (row.icon) {
        if (!slot.icon) {
            // The texts are already in the line, hence the insertion at 0 to put the icon ahead of
            // them.
            slot.icon = new MIcon(*row.icon, st.icon, st.muted, false, slot.labelLine->parentWidget());
            slot.labelLine->insertWidget(0, slot.icon);
        } else {
            slot.icon->setIcon(*row.icon);
        }
        slot.icon->show();
    } else if (slot.icon) {
        slot.icon->hide();
    }
    // Set on every fill, since the slot may last have held a title of the other kind.
    slot.title->setVerbatim(!row.translate);
    slot.title->setText(row.title);
    slot.sub->setText(row.sub);
    slot.sub->setVisible(!row.sub.isEmpty());
    // A row without the mark gives its room to the texts; one with it keeps the
    // room while the mark is hidden, so the texts do not move under the pointer.
    slot.removable = row.removable;
    QSizePolicy keep = slot.remove->sizePolicy();
    keep.setRetainSizeWhenHidden(row.removable);
    slot.remove->setSizePolicy(keep);
    // The pointer may already rest on the line when its row changes, with no hover signal to
    // follow, so the rule of slotAt is applied here as well.
    slot.remove->setVisible(row.removable && (slot.button->highlight() || slot.whole->on()));
}

// Clears the other rows in the same pass. An index out of range is stored as given and lights
// nothing, so readers of at() check it against count().
void MFoundList::setAt(std::optional<int> index)
{
    lit = index;
    for (int i = 0; i < count(); ++i)
        slots_[std::size_t(i)]->button->setPicked(lit == i);
}

MRowButton *MFoundList::rowButton(int index) const
{
    // Checked against count() and not slots_.size(), since slots beyond the list are hidden
    // leftovers.
    return index >= 0 && index < count() ? slots_[std::size_t(index)]->button : nullptr;
}

MHandButton *MFoundList::clearButton() const
{
    return clearBtn.data();
}

MHandButton *MFoundList::removeButton(int index) const
{
    if (index < 0 || index >= count() || !slots_[std::size_t(index)]->removable)
        return nullptr;
    return slots_[std::size_t(index)]->remove;
}

void MFoundList::paintEvent(QPaintEvent *)
{
    const FoundStyle &st = FOUND();
    QPainter p(this);
    Kit::HighQuality hq(p);
    // The card is a child, painted after this widget, so its rows land on top of what is drawn
    // here. The fill comes last to cover the shadows inside the shape.
    const QRectF shape = card->geometry();
    Kit::paintShadow(p, shape, st.radius, st.far);
    Kit::paintShadow(p, shape, st.radius, st.near);
    p.fillPath(Kit::rounded(shape, st.radius), st.fill.now());
}
