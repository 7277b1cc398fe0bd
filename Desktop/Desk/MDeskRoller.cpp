/*
 * Steps through periods by handing each arrow's click to a callback; the roller itself holds no
 * period, just a label. The owner works out the new period and answers with setLabel and
 * setCanNext, or with showIn when it has only the box around the roller. Every new label is also
 * copied to both arrows as their spoken description. forwardOk goes together with the forward
 * arrow's enabled state.
 */
#include "Desktop/Desk/MDeskRoller.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>

namespace {
struct RollerStyle
{
    int arrowW = 22, arrowH = 24;
    qreal arrow = 10;
    int gap = 2;
    int pad = 2;
    int labelMin = 96;
    qreal radius = 6;
    Type::Face text = Type::deskControl.at(Type::SEMIBOLD);
    qreal offOpacity = 0.35;
};
const RollerStyle ROLLER;

class Arrow : public QAbstractButton
{
public:
    Arrow(Kit::Symbol symbol, const QString &name, QWidget *parent) : QAbstractButton(parent), sym(symbol)
    {
        setFocusPolicy(Qt::TabFocus);
        Kit::speak(this, name);
        setFixedSize(ROLLER.arrowW, ROLLER.arrowH);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setOpacity(isEnabled() ? 1.0 : ROLLER.offOpacity);
        Kit::paintSymbol(p, sym, QRectF(rect()), ROLLER.arrow, W::c().ink, true,
                         layoutDirection() == Qt::RightToLeft);
    }

private:
    Kit::Symbol sym;
};
} // namespace

MDeskRoller::MDeskRoller(const QString &label, bool canNext, const QString &backName, const QString &forwardName,
                         std::function<void()> prev, std::function<void()> next, QWidget *parent)
    : QWidget(parent), forwardOk(canNext), back(new Arrow(Kit::Symbol::ChevronBack, backName, this)),
      caption(new MText(label, this)), forward(new Arrow(Kit::Symbol::ChevronForward, forwardName, this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(ROLLER.pad, 0, ROLLER.pad, 0);
    row->setSpacing(ROLLER.gap);
    caption->setFont(ROLLER.text);
    caption->setColor(W::c().ink);
    caption->setAlign(MText::Align::Center);
    // With a label of 96 or less the whole is 2 + 22 + 2 + 96 + 2 + 22 + 2 = 148 wide, so the
    // arrows do not move between short labels; a wider label widens the roller's size hint.
    caption->setMinimumWidth(ROLLER.labelMin);
    caption->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    row->addWidget(back);
    row->addWidget(caption);
    row->addWidget(forward);
    forward->setEnabled(canNext);
    describe();
    connect(back, &QAbstractButton::clicked, this, [prev] {
        if (prev)
            prev();
    });
    // The flag is tested as well as the arrow's own state, and an empty callback is passed over.
    connect(forward, &QAbstractButton::clicked, this, [this, next] {
        if (forwardOk && next)
            next();
    });
}

void MDeskRoller::setLabel(const QString &label)
{
    caption->setText(label);
    // After setText, since describe reads the text back from the caption.
    describe();
}

void MDeskRoller::setCanNext(bool canNext)
{
    // Turned off, the arrow would drop the keyboard to whatever comes next.
    const bool handBack = !canNext && forward->hasFocus();
    forwardOk = canNext;
    // The focus is read before this line because Qt moves it away from a widget that is disabled.
    forward->setEnabled(canNext);
    forward->update();
    if (handBack)
        back->setFocus(Qt::OtherFocusReason);
}

void MDeskRoller::showIn(QWidget *box, const QString &label, bool canNext)
{
    // Takes the first roller at any depth under the box; a null box, or one without a roller, is
    // left alone.
    if (auto *roller = box ? box->findChild<MDeskRoller *>() : nullptr) {
        roller->setLabel(label);
        roller->setCanNext(canNext);
    }
}

void MDeskRoller::describe()
{
    // A reader resting on an arrow after a step hears the period it came to.
    const QString shown = caption->shown();
    // Qt sends a change event for each description set, even an equal one, so an unchanged text is
    // not set again.
    for (QAbstractButton *arrow : {back, forward})
        if (arrow->accessibleDescription() != shown)
            arrow->setAccessibleDescription(shown);
}

void MDeskRoller::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.fillPath(Kit::rounded(QRectF(rect()), ROLLER.radius), QColor(W::c().deskFill));
}
