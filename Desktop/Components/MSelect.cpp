/*
 * Builds a pop-up choice from an optional caption and a painted box. The chosen key is what is
 * stored, and its title is looked up in the option list when it is painted, measured or spoken, so
 * a new key or list only has to refresh the box. A click opens a fresh menu whose actions go
 * through setValue(), the one place that announces and signals a change.
 */
#include "Desktop/Components/MSelect.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"

#include <QMenu>
#include <QPainter>
#include <QProxyStyle>
#include <QVBoxLayout>

namespace {
struct SelectStyle
{
    int gap = 5;
    int boxHeight = 42;
    qreal padH = 10;
    qreal radius = 7;
    qreal line = 1;
    qreal chevron = 19;
    qreal minSpace = 8;
    Type::Face caption = Type::caption;
    Type::Face value = Type::body;
    int menuMax = 360; // a long list scrolls in one column instead of filling the screen
};
const SelectStyle SELECT;

// Qt lays a menu too tall for the screen out in columns side by side; a choice
// among many (the clients as tenants) scrolls in one column instead.
class ScrollingMenuStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == QStyle::SH_Menu_Scrollable)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

class SelectBox : public MHandButton
{
public:
    explicit SelectBox(MSelect *owner) : MHandButton(owner), select(owner)
    {
        setFixedHeight(SELECT.boxHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    // A reader hears a pop-up choice named by the caption (or the name given
    // to the select), the option shown as its value.
    Speaks speaks() const override { return Speaks::comboBox; }
    // The first source that exists wins: the box's own name, the select's name, the caption, then
    // the select's tooltip.
    QString spokenName() const override
    {
        if (!accessibleName().isEmpty())
            return accessibleName();
        if (!select->accessibleName().isEmpty())
            return select->accessibleName();
        return select->caption() ? select->caption()->shown() : select->toolTip();
    }
    QString spokenValue() const override { return select->currentTitle(); }
    // A closed menu deletes itself a little later, so the pointer can outlast the pop-up;
    // visibility gives the answer.
    std::optional<bool> spokenExpanded() const override { return select->menu() && select->menu()->isVisible(); }

    QSize sizeHint() const override
    {
        const qreal tw = Kit::textWidth(select->currentTitle(), Kit::font(SELECT.value));
        // The fixed parts come to 2 × 10 + 8 + 19 = 47, so a title 100 wide asks for 147.
        return QSize(int(2 * SELECT.padH + tw + SELECT.minSpace + SELECT.chevron), SELECT.boxHeight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const qreal w = width();
        Kit::strokeRounded(p, QRectF(rect()), SELECT.radius, SELECT.line, W::c().stroke, true);
        const qreal cy = height() / 2.0;
        // Placed as for left-to-right, then passed through mirrored() with the direction flag: in
        // a box 200 wide the chevron starts at 200 − 10 − 19 = 171.
        const QRectF chevron = Kit::mirrored(
            QRectF(w - SELECT.padH - SELECT.chevron, cy - SELECT.chevron / 2, SELECT.chevron, SELECT.chevron), w, rtl);
        Kit::paintIcon(p, Icons::Chevron(), chevron, W::c().icon, false);
        const QFont f = Kit::font(SELECT.value);
        // What padding, chevron and the least space leave for the title: 153 in a box 200 wide.
        // Below 47 this goes negative, hence the clamp in the rectangle's width.
        const qreal room = w - 2 * SELECT.padH - SELECT.chevron - SELECT.minSpace;
        const QRectF title = Kit::mirrored(QRectF(SELECT.padH, 0, qMax<qreal>(0, room), height()), w, rtl);
        p.setFont(f);
        p.setPen(QColor(W::c().ink));
        p.drawText(title, int(Qt::AlignLeading | Qt::AlignVCenter),
                   Kit::elide(select->currentTitle(), f, room));
    }

private:
    MSelect *select;
};
} // namespace

MSelect::MSelect(std::optional<QString> label, QList<Option> options, QWidget *parent)
    : QWidget(parent), list(std::move(options)), button(new SelectBox(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(SELECT.gap);
    if (label) {
        cap = new MText(*label, this);
        cap->setFont(SELECT.caption);
        cap->setColor(W::c().sub);
        stack->addWidget(cap);
    }
    stack->addWidget(button);
    connect(button, &QAbstractButton::clicked, this, [this] { openMenu(); });
}

void MSelect::setValue(const QString &key)
{
    // Picking the current option again neither announces nor signals. A key outside the list is
    // still stored.
    if (key == chosen)
        return;
    chosen = key;
    button->updateGeometry();
    button->update();
    // The key is already stored here, so currentTitle() gives the new title, and slots of the
    // signal below read the new value too.
    KitAccess::announceValue(button, currentTitle());
    Q_EMIT valueChanged(chosen);
}

void MSelect::setOptions(QList<Option> options)
{
    // The chosen key stays and no signal goes out, even when the new list gives it another title
    // or none.
    list = std::move(options);
    button->updateGeometry();
    button->update();
}

QString MSelect::currentTitle() const
{
    // With duplicate keys the first entry gives the title.
    for (const Option &o : list) {
        if (o.first == chosen)
            return I18n::t(o.second);
    }
    return QString();
}

QMenu *MSelect::openMenu()
{
    if (open)
        open->close();
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setLayoutDirection(layoutDirection());
    for (const Option &o : list) {
        // Each action holds its own copy of the key, so replacing the options while the menu is
        // open does not disturb it.
        const QString key = o.first;
        menu->addAction(I18n::t(o.second), this, [this, key] { setValue(key); });
    }
    auto *scrolling = new ScrollingMenuStyle;
    // QWidget::setStyle() does not take ownership, so the menu is made the parent and the style
    // goes when the menu does.
    scrolling->setParent(menu);
    menu->setStyle(scrolling);
    menu->setMaximumHeight(SELECT.menuMax);
    open = menu;
    menu->setMinimumWidth(button->width());
    Kit::popUnder(menu, button);
    return menu;
}
