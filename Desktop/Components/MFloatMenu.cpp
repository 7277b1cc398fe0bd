/*
 * Shows the current choice in a painted frame and offers the options in a QMenu. setOptions() and
 * the menu's aboutToShow both lead to rebuild(), which turns each key and title into an action,
 * and triggering one hands its key to onPick. The displayed text is separate state that a pick
 * leaves alone until the caller answers with setText(). Pointer clicks count only inside the
 * frame, as hitButton() decides.
 */
#include "Desktop/Components/MFloatMenu.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/FloatFrame.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Style/Palette.h"
#include "Shared/Icon.h"
#include "Shared/Icons.h"

#include <QMenu>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

MFloatMenu::MFloatMenu(QString label, Color bg, QWidget *parent)
    : MHandButton(parent), caption(std::move(label)), surface(bg), popup(new QMenu(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Filling the menu again at each opening gives titles in the present language, even when the
    // options have not changed since.
    connect(popup, &QMenu::aboutToShow, this, &MFloatMenu::rebuild);
    connect(this, &QAbstractButton::clicked, this, &MFloatMenu::openMenu);
    rebuild();
}

void MFloatMenu::openMenu()
{
    if (popup->isVisible())
        return;
    popup->setLayoutDirection(layoutDirection());
    Kit::popUnder(popup, this);
}

QString MFloatMenu::spokenName() const
{
    return accessibleName().isEmpty() ? I18n::t(caption) : accessibleName();
}

QString MFloatMenu::spokenValue() const
{
    return I18n::t(current);
}

std::optional<bool> MFloatMenu::spokenExpanded() const
{
    return popup->isVisible();
}

void MFloatMenu::setLabel(const QString &label)
{
    caption = label;
    update();
}

void MFloatMenu::setText(const QString &text)
{
    // Compared before the assignment, so that setting the same text again repaints but announces
    // nothing to a reader.
    const bool changed = text != current;
    current = text;
    update();
    if (changed)
        KitAccess::announceValue(this, spokenValue());
}

void MFloatMenu::setOptions(QList<Option> options)
{
    list = std::move(options);
    rebuild();
}

void MFloatMenu::setBg(const Color &bg)
{
    surface = bg;
    update();
}

void MFloatMenu::setPick(std::function<void(const QString &)> pick)
{
    onPick = std::move(pick);
}

void MFloatMenu::rebuild()
{
    // The old items go later, not at once: a pick may bring new options while its
    // own item is still being triggered.
    for (QAction *item : popup->actions()) {
        // Removal takes effect at once, so old and new items never show together. The loop runs
        // over the list returned by actions(), a copy that removal does not disturb.
        popup->removeAction(item);
        item->deleteLater();
    }
    for (const Option &option : list) {
        QAction *item = popup->addAction(I18n::t(option.second));
        // The handler holds its own copy of the key, as a later setOptions() may replace the list
        // while the action still exists.
        const QString key = option.first;
        connect(item, &QAction::triggered, this, [this, key] {
            if (onPick)
                onPick(key);
        });
    }
}

QSize MFloatMenu::sizeHint() const
{
    return QSize(FloatFrame::style().width, FloatFrame::style().labelRise + FloatFrame::style().height);
}

int MFloatMenu::fittingWidth() const
{
    const FloatFrame::Style &st = FloatFrame::style();
    const QFontMetricsF metrics(Kit::font(st.value));
    qreal widest = 0;
    // Titles are measured as translated and in the font paintEvent() uses. An empty list leaves
    // zero, and the width is then padding, gap and chevron alone.
    for (const Option &option : list)
        widest = std::max(widest, metrics.horizontalAdvance(I18n::t(option.second)));
    // As paintEvent lays it out: padding, the text, a gap and the chevron, padding.
    return int(std::ceil(2 * st.padH + widest + 4 + st.chevron + 1));
}

bool MFloatMenu::hitButton(const QPoint &pos) const
{
    return FloatFrame::box(width()).contains(pos);
}

void MFloatMenu::paintEvent(QPaintEvent *)
{
    const FloatFrame::Style &st = FloatFrame::style();
    QPainter p(this);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRectF b = FloatFrame::box(width());
    FloatFrame::paintOutline(p, b, false);
    // Leading: the current text on one line; trailing: the chevron.
    const QRectF inner = b.adjusted(st.padH, 0, -st.padH, 0);
    // Positions are worked out from left to right, then passed through Kit::mirrored with rtl for
    // the other direction.
    const QRectF chevron(inner.right() - st.chevron, inner.center().y() - st.chevron / 2, st.chevron, st.chevron);
    const QRectF chevronAt = Kit::mirrored(chevron.translated(-b.left(), 0), b.width(), rtl);
    const QFont font = Kit::font(st.value);
    const qreal textWidth = inner.width() - st.chevron - st.chevronGap;
    const QRectF textBox = Kit::mirrored(QRectF(st.padH, b.top(), textWidth, b.height()), b.width(), rtl);
    p.setFont(font);
    p.setPen(W::c().ink.now());
    // The side is already chosen from rtl, and AlignAbsolute stops Qt from flipping it again.
    // Eliding to textWidth keeps a long title clear of the chevron.
    p.drawText(textBox, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute,
               Kit::elide(I18n::t(current), font, textWidth));
    Icon{Icons::Chevron(), st.chevron, W::c().icon.now()}.paint(p, chevronAt.topLeft());
    FloatFrame::paintLabel(p, b, caption, surface, rtl);
}
