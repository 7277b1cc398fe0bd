/*
 * Draws the controls for picking several expenses: the numbered tick, the bar with the count, the
 * floating menu of actions and the sheet that asks for a confirmation. The bar is tied to the
 * shared ExpPick: its buttons change the selection there, and its texts follow from the change
 * signal, not from the click. The tick and the menu know nothing of the selection; their state is
 * set from outside, and they report clicks by signal or callback. Measures come from the one style
 * object, so painting and layout use the same numbers.
 */
#include "Desktop/Expenses/ExpPickViews.h"

#include "Core/data/I18n.h"
#include "Core/ui/expenses/ExpPick.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Expenses/ExpControls.h"
#include "Desktop/Icons/MIcon.h"
#include "Desktop/Style/Palette.h"
#include "Shared/Icons.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

const ExpPickStyle &EXP_PICK()
{
    static const ExpPickStyle style;
    return style;
}

namespace {

// Accent blue, the same in both appearances.
const Color &accentBlue()
{
    static const Color c = W::c().blue;
    return c;
}

// A hand button that draws only its children.
class BareHand : public MHandButton
{
public:
    using MHandButton::MHandButton;

protected:
    void paintEvent(QPaintEvent *) override {}
};

} // namespace

// ---- ExpTick ----

ExpTick::ExpTick(QWidget *parent) : QWidget(parent)
{
    setFixedSize(sizeHint());
}

QSize ExpTick::sizeHint() const
{
    const int side = int(EXP_PICK().tick);
    return QSize(side, side);
}

void ExpTick::set(int number, bool isShown, bool isHover)
{
    // Setting the state again without a change costs no repaint, so an owner may pass it on
    // freely.
    if (num == number && shown == isShown && hover == isHover)
        return;
    num = number;
    shown = isShown;
    hover = isHover;
    update();
}

void ExpTick::paintEvent(QPaintEvent *)
{
    // Just the painting is skipped. The widget keeps its size, and the mouse handlers below do not
    // ask visibleMark().
    if (!visibleMark())
        return;
    const ExpPickStyle &st = EXP_PICK();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, st.tick, st.tick);
    // From 1 up the number is the pick's place and is drawn on a filled disc; 0 or less leaves the
    // empty ring.
    if (num >= 1) {
        p.setPen(Qt::NoPen);
        p.setBrush(accentBlue().now());
        p.drawEllipse(box);
        p.setFont(Kit::font(st.tickNumber));
        p.setPen(W::c().white.now());
        p.drawText(box, Qt::AlignCenter, QString::number(num));
        return;
    }
    // A pen is centred on its path, so the circle is drawn in by half the ring's width. A ring 2
    // px wide, for example, moves in by 1 px; without that its outer half would be cut at the
    // widget's edge.
    const qreal half = st.tickRing / 2;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(hover ? accentBlue().now() : W::c().muted.now(), st.tickRing));
    p.drawEllipse(box.adjusted(half, half, -half, -half));
}

void ExpTick::mousePressEvent(QMouseEvent *event)
{
    // Qt passes an ignored press on to the parent widget, so without this the row would take it as
    // its own click.
    event->accept(); // the click is the tick's, not the row's
}

void ExpTick::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // Dragging off the tick before letting go cancels the click.
    if (rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

// ---- ExpPickBar ----

ExpPickBar::ExpPickBar(ExpPick &p, QWidget *parent) : QWidget(parent), pick(p)
{
    // The bar keeps a reference to the pick, which therefore has to outlive it.
    const ExpPickStyle &st = EXP_PICK();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(st.barGap));

    leave = new BareHand(this);
    leave->setFixedSize(int(st.leaveBox), int(st.leaveBox));
    auto *leaveBox = new QHBoxLayout(leave);
    leaveBox->setContentsMargins(0, 0, 0, 0);
    leaveBox->addWidget(new MIcon(Icons::Close(), st.leaveIcon, W::c().muted, false, leave), 0, Qt::AlignCenter);
    const QString leaveText = I18n::t(QStringLiteral("יציאה מהבחירה"));
    leave->setToolTip(leaveText);
    leave->setAccessibleName(leaveText);
    // Leaving means emptying the selection; whatever else should end with it has to react to the
    // pick's change.
    leave->setAction([this] { pick.setOn({}); });
    row->addWidget(leave, 0, Qt::AlignVCenter);

    count = new MText(QString(), this);
    // The count arrives already translated, with its number filled in, unlike the label of the
    // select-all button, which is given its source phrase.
    count->setVerbatim(true);
    count->setFont(st.count);
    count->setColor(W::c().ink);
    row->addWidget(count, 1, Qt::AlignVCenter);

    allBtn = new BareHand(this);
    auto *allBox = new QHBoxLayout(allBtn);
    allBox->setContentsMargins(st.allPadH, st.allPadV, st.allPadH, st.allPadV);
    allLabel = new MText(QString(), allBtn);
    allLabel->setFont(st.all);
    allLabel->setColor(W::c().link);
    allBox->addWidget(allLabel);
    // ids is read at the click, so the button works on the list last given to setAll().
    allBtn->setAction([this] { pick.toggleAll(ids); });
    row->addWidget(allBtn, 0, Qt::AlignVCenter);

    connect(&pick, &ExpPick::onChanged, this, &ExpPickBar::follow);
    // No signal has come yet, so the texts are filled once by hand.
    follow();
}

void ExpPickBar::setAll(QStringList all)
{
    ids = std::move(all);
    // The label depends on the length of the list, so a new list can change it while the selection
    // stays the same.
    follow();
}

void ExpPickBar::follow()
{
    count->setText(I18n::t(QStringLiteral("נבחרו {0}"), {QString::number(pick.on().size())}));
    // Sizes are compared, not ids: 3 picked of 3 offers to clear, 2 of 3 offers to pick all. This
    // relies on the selection holding nothing from outside the list.
    allLabel->setText(pick.on().size() == ids.size() ? QStringLiteral("בטל הכול") : QStringLiteral("בחר הכול"));
    // The two phrases differ in width, so the layout is asked to measure the button again.
    allBtn->updateGeometry();
}

// ---- ExpPickMenu ----

ExpPickEntry::ExpPickEntry(const IconDef &i, const QString &text, bool isDanger, QWidget *parent)
    : QAbstractButton(parent), icon(i), source(text), danger(isDanger)
{
    // The name is painted translated; the button's own text would reach a screen
    // reader in Hebrew, so only the translated name is handed out.
    Kit::speak(this, source);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Changes the look alone: the button stays enabled and clicked() still reaches the menu's
// callback, so the callback's owner must expect clicks on a dimmed entry.
void ExpPickEntry::setActive(bool active)
{
    if (on == active)
        return;
    on = active;
    update();
}

QSize ExpPickEntry::sizeHint() const
{
    const ExpPickStyle &st = EXP_PICK();
    const QFontMetricsF fm(Kit::font(st.entryText));
    // Rounded up, so a fractional font height does not cut the text: 60.2 becomes 61.
    return QSize(int(st.entryWidth),
                 int(std::ceil(st.entryTop + st.entryIcon + st.entryLineGap + fm.height() + st.entryBottom)));
}

void ExpPickEntry::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    update();
}

void ExpPickEntry::paintEvent(QPaintEvent *)
{
    const ExpPickStyle &st = EXP_PICK();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!on)
        p.setOpacity(st.dimmed);
    // Being inactive wins over danger: a dimmed delete entry is muted, not red. The opacity set
    // above fades the icon and the text alike.
    const QColor tint = !on ? W::c().muted.now() : danger ? W::c().danger.now() : W::c().ink.now();
    const QRectF iconBox((width() - st.entryIcon) / 2, st.entryTop, st.entryIcon, st.entryIcon);
    Kit::paintIcon(p, icon, iconBox, tint, false);
    p.setFont(Kit::font(st.entryText));
    p.setPen(tint);
    const QRectF textBox(0, iconBox.bottom() + st.entryLineGap, width(), height() - iconBox.bottom() - st.entryLineGap);
    // Translated at each paint from the kept source text, so a repaint after a change of language
    // shows the new wording.
    p.drawText(textBox, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, I18n::t(source));
}

ExpPickMenu::ExpPickMenu(std::function<void()> onDelete, std::function<void()> onOk, std::function<void()> onJoin,
                         QWidget *parent)
    : QWidget(parent)
{
    const ExpPickStyle &st = EXP_PICK();
    auto *row = new QHBoxLayout(this);
    const int pad = int(st.menuPad);
    // The card and the free space under it.
    row->setContentsMargins(pad, pad, pad, pad + int(st.menuBelow));
    row->setSpacing(int(st.entryGap));
    del = new ExpPickEntry(Icons::Trash(), QStringLiteral("מחיקה"), true, this);
    ok = new ExpPickEntry(Icons::Check(), QStringLiteral("אשר"), false, this);
    join = new ExpPickEntry(Icons::Join(), QStringLiteral("איחוד"), false, this);
    // The three callbacks are called without a test, so the caller has to supply all of them.
    connect(del, &QAbstractButton::clicked, this, [onDelete] { onDelete(); });
    connect(ok, &QAbstractButton::clicked, this, [onOk] { onOk(); });
    connect(join, &QAbstractButton::clicked, this, [onJoin] { onJoin(); });
    for (ExpPickEntry *e : {del, ok, join})
        row->addWidget(e);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ExpPickMenu::setOkOn(bool on)
{
    ok->setActive(on);
}

void ExpPickMenu::setJoinOn(bool on)
{
    join->setActive(on);
}

void ExpPickMenu::paintEvent(QPaintEvent *)
{
    const ExpPickStyle &st = EXP_PICK();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The height left off here is the menuBelow that the constructor added to the bottom margin.
    // The two must change together, or the entries would no longer sit evenly in the card.
    const QRectF card(0, 0, width(), height() - st.menuBelow);
    QColor shade = W::c().shade.now();
    // Replaces the alpha of the palette's shade with the menu's own. The shadow is painted before
    // the card, which then covers its inner part.
    shade.setAlphaF(float(st.shadowAlpha));
    Kit::paintShadow(p, card, st.menuRadius,
                     Kit::Shadow{Color::fixed(shade.rgba()), st.shadowBlur, QPointF(0, st.shadowDown)});
    p.setPen(Qt::NoPen);
    p.setBrush(W::c().card.now());
    p.drawRoundedRect(card, st.menuRadius, st.menuRadius);
}

// ---- ExpAskSheet ----

ExpAskSheet::ExpAskSheet(const QString &title, const QString &line, const QString &yes, bool danger,
                         std::function<void()> onYes, std::function<void()> onNo, QWidget *layer)
    : MSheet(title, EXP_PICK().askWidth, onNo, layer)
{
    const ExpPickStyle &st = EXP_PICK();
    auto *text = new MText(line);
    text->setVerbatim(true);
    text->setFont(st.askLine);
    text->setColor(W::c().muted);
    text->setMaxLines(0);
    auto *holder = new QWidget;
    auto *box = new QVBoxLayout(holder);
    box->setContentsMargins(0, st.askLineTop, 0, 0);
    box->addWidget(text);
    addContent(holder);

    auto *actions = new QWidget;
    auto *col = new QVBoxLayout(actions);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(st.askButtonGap);
    auto *confirm = new MBtn(yes, danger ? MBtnKind::danger : MBtnKind::blue, [onYes] { onYes(); });
    confirm->setWide(true);
    // The same onNo was given to MSheet as its close callback, so closing the sheet and pressing
    // this button are one answer. Neither button closes the sheet itself; that is left to the
    // callbacks.
    auto *cancel = new ExpSoftBtn(QStringLiteral("ביטול"), [onNo] { onNo(); });
    cancel->setWide(true);
    col->addWidget(confirm);
    col->addWidget(cancel);
    setActions(actions);
    yesBtn = confirm;
    noBtn = cancel;
}
