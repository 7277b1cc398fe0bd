/*
 * Gives the client sheets their shared colours, a titled form box and a field with a warning line.
 * The box lays an icon tile and a title above the caller's rows and paints its own rounded ground.
 * The field wraps an MField, passes its text and focus signals on to the owner and adds the
 * warning and the focus rules. Sizes come from one style that is built on first use.
 */
#include "Desktop/Clients/ClientSheetKit.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/TypeScale.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Security/MSecTile.h"
#include "Desktop/Style/Theme.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace {

struct ClientKitStyle
{
    int boxRadius = 14;
    int boxPadLight = 14;
    int boxPadDark = 16;
    int headTop = 14;
    int headBottom = 12;
    int headGap = 12;
    int rowsGap = 14;
    int rowsTop = 8;
    int rowsBottom = 16;
    int fieldGap = 5;
    Type::Face boxTitle = Type::headline;
    Type::Face below = Type::fine;
};

const ClientKitStyle &kitStyle()
{
    static const ClientKitStyle s;
    return s;
}

} // namespace

namespace MClientLook {

// Like the accessors below, it copies its palette entry into a static on the first call, so the
// returned reference stays valid for the whole run.
const Color &sheet()
{
    static const Color c = W::c().clientSheet;
    return c;
}

const Color &box()
{
    static const Color c = W::c().lift;
    return c;
}

const Tint &blue()
{
    static const Tint t{W::c().clientBlue, W::c().clientBlueWash};
    return t;
}

const Tint &green()
{
    static const Tint t{W::c().check, W::c().clientGreenWash};
    return t;
}

const Tint &violet()
{
    static const Tint t{W::c().clientViolet, W::c().clientVioletWash};
    return t;
}

const Tint &rose()
{
    static const Tint t{W::c().clientRose, W::c().clientRoseWash};
    return t;
}

const Color &chip()
{
    static const Color c = W::c().clientChip;
    return c;
}

const Color &pop()
{
    static const Color c = W::c().clientPop;
    return c;
}

const Color &ring()
{
    static const Color c = W::c().clientRing;
    return c;
}

const Color &track()
{
    static const Color c = W::c().tintGreyWash;
    return c;
}

} // namespace MClientLook

void clientTip(QWidget *view, const std::optional<QString> &text)
{
    // The tests run left to right, so the text is read only when there is one.
    if (!view || !text || text->isEmpty())
        return;
    Kit::tip(view, *text);
}

MFormBox::MFormBox(const IconDef &icon, const MClientLook::Tint &tint, const QString &title, QWidget *parent)
    : QWidget(parent), head(new MText(title)), body(new QVBoxLayout)
{
    const ClientKitStyle &st = kitStyle();
    auto *column = new QVBoxLayout(this);
    // Chosen once, as the box is built: 16 at each side in the dark appearance, 14 in the light.
    const int pad = Theme::shared().dark() ? st.boxPadDark : st.boxPadLight;
    column->setContentsMargins(pad, 0, pad, 0);
    column->setSpacing(0);

    auto *headRow = new QHBoxLayout;
    headRow->setContentsMargins(0, st.headTop, 0, st.headBottom);
    headRow->setSpacing(st.headGap);
    headRow->addWidget(new MSecTile(icon, SecKit::Tint{tint.strong, tint.wash}, this));
    head->setFont(st.boxTitle);
    head->setColor(W::c().ink);
    // The stretch gives the title all the width that the tile leaves.
    headRow->addWidget(head, 1);
    column->addLayout(headRow);

    body->setContentsMargins(0, st.rowsTop, 0, st.rowsBottom);
    body->setSpacing(st.rowsGap);
    column->addLayout(body);
}

void MFormBox::add(QWidget *row)
{
    body->addWidget(row);
}

void MFormBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.setPen(Qt::NoPen);
    // The colour is asked for at each paint rather than kept in the box.
    p.setBrush(MClientLook::box().now());
    p.drawPath(Kit::rounded(rect(), kitStyle().boxRadius));
}

MClientField::MClientField(std::optional<QString> label, const QString &placeholder, bool ltr, QWidget *parent)
    : QWidget(parent), input(new MField(std::move(label), placeholder, this)), under(new MText)
{
    const ClientKitStyle &st = kitStyle();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(st.fieldGap);
    input->setLtr(ltr);
    column->addWidget(input);
    under->setFont(st.below);
    under->setColor(W::c().danger);
    // Hidden until setBelow() gets a text; a hidden widget takes no room in the layout, so the gap
    // above it goes too.
    under->setVisible(false);
    column->addWidget(under);
    connect(input, &MField::textChanged, this, &MClientField::textChanged);
    connect(input, &MField::focusedChanged, this, &MClientField::focusedChanged);
}

QString MClientField::text() const
{
    return input->text();
}

void MClientField::setText(const QString &text)
{
    // An owner can write back the text it just got from textChanged without the field being set
    // again in the middle of typing.
    if (text != input->text())
        input->setText(text);
}

void MClientField::setLabel(const QString &label)
{
    // A field built without a label has no caption, and the call then does nothing.
    if (input->caption())
        input->caption()->setText(label);
}

void MClientField::setPlaceholder(const QString &placeholder)
{
    input->setPlaceholder(placeholder);
}

void MClientField::setBelow(const std::optional<QString> &below)
{
    warning = below;
    under->setText(below.value_or(QString()));
    // Only a missing value hides the line; an empty string counts as a value and shows an empty
    // line.
    under->setVisible(below.has_value());
}

void MClientField::setFocusAsk(int value)
{
    // The count starts at 0, so 0 on a new field asks for nothing; 1 then takes the focus, and a
    // second 1 does not take it again.
    if (value == ask)
        return;
    ask = value;
    input->edit()->setFocus(Qt::OtherFocusReason);
}

void MClientField::setAutofocus(bool on)
{
    autofocus = on;
}

void MClientField::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The flag is set only when the focus is really taken, so autofocus turned on after a first
    // showing still works at the next one. After that, hiding and showing the field leaves the
    // focus alone.
    if (shownOnce || !autofocus)
        return;
    shownOnce = true;
    // At once, as the field shows: a sheet shows its content before itself, so the
    // sheet finds the focus given and opens on the field (no other control takes
    // it first, and nothing moves it a moment later).
    input->edit()->setFocus(Qt::OtherFocusReason);
}
