/*
 * A title field with a floating label and a menu of suggestions, and the row that sets a document
 * line's parts in fixed columns. Typing, setText(), a chosen suggestion and a focus change all
 * lead to raisedMaybeChanged(), which decides whether the label belongs up and starts its glide.
 * The glide writes liftNow, from 0 (label at rest inside the field) to 1 (up on the frame), and
 * paintEvent() draws from that value. Typing and choosing a suggestion emit textChanged; setText()
 * does not, so a caller can fill the field without hearing its own text back.
 */
#include "Desktop/Editor/MTitleCombo.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/FieldAlign.h"
#include "Desktop/Components/FloatFrame.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/PointingHand.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Style/Theme.h"
#include "Shared/Icon.h"
#include "Shared/Icons.h"

#include <QEasingCurve>
#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVariantAnimation>

namespace {
struct TitleComboStyle
{
    int padLeading = 10;
    int padTrailing = 6;
    int button = 29;
    qreal chevron = 19;
    qreal buttonRadius = 6;
    int glideMs = 150;
    qreal restPx = 11.73; // the label inside the field (Type::caption)
    int qtyWidth = 64;
    int priceWidth = 150;
    int totalWidth = 150;
    int actsWidth = 84;
    int colGap = 24;
    int width = 240;   // before its row gives it its width
};
const TitleComboStyle TITLE_COMBO;

const char *const LABEL = "כותרת המסמך";
const char *const PROMPT = "הזנה או בחירה מהדוגמאות";

// The suggestions button: the green chevron on a hover wash.
class SuggestButton : public QToolButton
{
public:
    explicit SuggestButton(QWidget *parent) : QToolButton(parent)
    {
        setFixedSize(TITLE_COMBO.button, TITLE_COMBO.button);
        // Makes Qt send the HoverEnter and HoverLeave events that event() turns into repaints;
        // without them the wash could stay behind the pointer.
        setAttribute(Qt::WA_Hover);
        PointingHand::apply(this, true);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        if (underMouse()) {
            p.setPen(Qt::NoPen);
            p.setBrush(W::c().hover.now());
            p.drawPath(Kit::rounded(QRectF(rect()), TITLE_COMBO.buttonRadius));
        }
        // Centres the chevron: (29 - 19) / 2 = 5 on each side.
        const qreal at = (TITLE_COMBO.button - TITLE_COMBO.chevron) / 2;
        Icon{Icons::Chevron(), TITLE_COMBO.chevron, W::c().check.now()}.paint(p, QPointF(at, at));
    }
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::HoverEnter || e->type() == QEvent::HoverLeave)
            update();
        return QToolButton::event(e);
    }
};

// A column of a fixed width holding its view against the trailing edge.
QWidget *fixedColumn(QWidget *view, int width, QWidget *parent)
{
    auto *holder = new QWidget(parent);
    holder->setFixedWidth(width);
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    // The stretch comes first, so the view is pushed to the end of the row: the right in a
    // left-to-right layout, the left in Hebrew. Adding the view also makes the holder its parent.
    row->addStretch(1);
    row->addWidget(view, 0, Qt::AlignVCenter);
    return holder;
}
} // namespace

MTitleCombo::MTitleCombo(QWidget *parent)
    : QWidget(parent), line(new QLineEdit(this)), button(new SuggestButton(this)), popup(new QMenu(this)),
      glide(new QVariantAnimation(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::IBeamCursor);
    line->setFrame(false);
    line->setAttribute(Qt::WA_MacShowFocusRect, false);
    line->setFont(Kit::font(FloatFrame::style().value));
    fieldAlign(line, false, false);
    line->installEventFilter(this);
    // Focus given to the combo goes to the line, which is why focus is watched through an event
    // filter on the line and not on the combo itself.
    setFocusProxy(line);
    Kit::tip(button, QStringLiteral("הצעות לכותרת"));
    button->setAccessibleName(button->toolTip());
    // Set on the button itself, which would otherwise inherit the text cursor given to the whole
    // combo above.
    button->setCursor(Qt::PointingHandCursor);
    // The menu opens as a pop-up that answers through its items (a press, Space,
    // or a reader's press), never in a loop of its own.
    connect(button, &QAbstractButton::clicked, this, &MTitleCombo::openSuggestions);
    // textEdited comes from the user's edits only, not from QLineEdit::setText(). The label's
    // state is brought up to date before listeners are told.
    connect(line, &QLineEdit::textEdited, this, [this](const QString &t) {
        raisedMaybeChanged();
        Q_EMIT textChanged(t);
    });
    glide->setDuration(TITLE_COMBO.glideMs);
    glide->setEasingCurve(QEasingCurve::OutCubic);
    connect(glide, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        liftNow = v.toReal();
        update();
    });
    const auto restyle = [this] {
        QPalette pal = line->palette();
        // The line lies over the label that the combo paints, so its background has to be
        // transparent or the label at rest would be hidden.
        pal.setColor(QPalette::Base, Qt::transparent);
        pal.setColor(QPalette::Window, Qt::transparent);
        pal.setColor(QPalette::Text, W::c().ink.now());
        pal.setColor(QPalette::PlaceholderText, W::c().muted.now());
        line->setPalette(pal);
        update();
    };
    // The palette holds resolved colours, so they have to be set again on each theme change; the
    // direct call below sets them the first time.
    connect(&Theme::shared(), &Theme::changed, this, restyle);
    restyle();
}

QString MTitleCombo::text() const
{
    return line->text();
}

void MTitleCombo::setText(const QString &text)
{
    // Setting the same text again would still move the cursor to the end and drop the selection
    // and the undo history, so equal text is left alone.
    if (line->text() != text)
        line->setText(text);
    raisedMaybeChanged();
}

void MTitleCombo::setSuggestions(QList<SuggestionGroup> list)
{
    // Only stored: the menu is built from the groups at its next opening.
    groups = std::move(list);
}

bool MTitleCombo::raised() const
{
    return hasFocusNow || !line->text().isEmpty();
}

void MTitleCombo::openSuggestions()
{
    // Rebuilding would delete the actions of a menu that is still open.
    if (popup->isVisible())
        return;
    rebuildMenu();
    Kit::popUnder(popup, button);
}

void MTitleCombo::rebuildMenu()
{
    // Deletes the old actions together with their connections. Building afresh at each opening
    // picks up the current groups and language.
    popup->clear();
    for (const SuggestionGroup &group : groups) {
        popup->addSection(I18n::t(group.name));
        for (const Suggestion &item : group.items) {
            QAction *choice = popup->addAction(I18n::t(item.title.value_or(item.text)));
            // The menu shows the item's title when it has one, but its text is what goes into the
            // field. The text is copied because setSuggestions() may replace the groups while the
            // action lives.
            const QString title = item.text;
            connect(choice, &QAction::triggered, this, [this, title] {
                const QString chosen = I18n::t(title);
                line->setText(chosen);
                line->setFocus(Qt::OtherFocusReason);
                raisedMaybeChanged();
                // QLineEdit::setText() does not emit textEdited, so the choice has to be announced
                // here.
                Q_EMIT textChanged(chosen);
            });
        }
    }
}

// The prompt is set before the early return, since its language can change while the raised state
// does not. At rest it is empty, or it would be drawn over the label lying in the same place.
void MTitleCombo::raisedMaybeChanged()
{
    const bool now = raised();
    // The prompt shows only while raised (and, by the platform, only while empty).
    line->setPlaceholderText(now ? I18n::t(QString::fromUtf8(PROMPT)) : QString());
    if (now == wasRaised)
        return;
    wasRaised = now;
    glide->stop();
    // Starts from where the label is now: one turned back at 0.4 glides from 0.4 to 0 without a
    // jump.
    glide->setStartValue(liftNow);
    glide->setEndValue(now ? 1.0 : 0.0);
    // A hidden field takes its end state at once, so one filled before it is shown appears with
    // its label already up.
    if (isVisible()) {
        glide->start();
    } else {
        liftNow = now ? 1.0 : 0.0;
        update();
    }
}

bool MTitleCombo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == line && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        hasFocusNow = event->type() == QEvent::FocusIn;
        raisedMaybeChanged();
        // A field with text stays raised when the focus changes, so no glide repaints it, yet its
        // outline still has to be redrawn.
        update();
    }
    return QWidget::eventFilter(watched, event);
}

void MTitleCombo::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        raisedMaybeChanged();
    QWidget::changeEvent(event);
}

void MTitleCombo::mousePressEvent(QMouseEvent *event)
{
    // A press that reaches the combo itself, on the frame's padding or the label above it, starts
    // editing as a press on the line does.
    line->setFocus(Qt::MouseFocusReason);
    event->accept();
}

QSize MTitleCombo::sizeHint() const
{
    // Adds labelRise to the frame's height, the room the raised label needs above the frame's top
    // edge.
    return QSize(TITLE_COMBO.width, FloatFrame::style().labelRise + FloatFrame::style().height);
}

void MTitleCombo::place()
{
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // For a frame 300 wide the line gets 300 - 10 - 6 - 29 = 255, from 10 to 265, and the button
    // follows from 265 to 294, leaving 6. Mirroring both within the same width keeps them from
    // overlapping in Hebrew.
    const QRectF b = FloatFrame::box(width());
    const qreal editWidth = b.width() - TITLE_COMBO.padLeading - TITLE_COMBO.padTrailing - TITLE_COMBO.button;
    line->setGeometry(Kit::mirrored(QRectF(TITLE_COMBO.padLeading, b.top(), editWidth, b.height()), b.width(), rtl)
                          .toRect());
    const QRectF chevron(b.width() - TITLE_COMBO.padTrailing - TITLE_COMBO.button,
                         b.center().y() - TITLE_COMBO.button / 2.0, TITLE_COMBO.button, TITLE_COMBO.button);
    button->setGeometry(Kit::mirrored(chevron, b.width(), rtl).toRect());
}

void MTitleCombo::resizeEvent(QResizeEvent *event)
{
    place();
    QWidget::resizeEvent(event);
}

void MTitleCombo::paintEvent(QPaintEvent *)
{
    const FloatFrame::Style &st = FloatFrame::style();
    QPainter p(this);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRectF b = FloatFrame::box(width());
    FloatFrame::paintOutline(p, b, hasFocusNow);
    if (liftNow >= 1) {
        FloatFrame::paintLabel(p, b, QString::fromUtf8(LABEL), W::c().card, rtl);
        return;
    }
    // On its way (or at rest): size, place and backing follow the lift.
    const QString text = I18n::t(QString::fromUtf8(LABEL));
    // Each measure runs from its resting value at 0 to the frame style's value at 1; halfway, the
    // size is midway between 11.73 and labelPx. At rest the label starts at 10, the line's own
    // leading edge.
    const qreal px = TITLE_COMBO.restPx + (st.labelPx - TITLE_COMBO.restPx) * liftNow;
    const QFont font = Kit::font(px, Type::REGULAR);
    const QFontMetricsF fm(font);
    const qreal pad = st.labelPad * liftNow;
    const qreal w = fm.horizontalAdvance(text) + 2 * pad;
    const qreal h = fm.height();
    const qreal restX = TITLE_COMBO.padLeading;
    const qreal restY = b.center().y() - h / 2;
    const qreal upX = st.labelInset;
    const qreal upY = b.top() - st.labelRise;
    const QRectF logical(restX + (upX - restX) * liftNow, restY + (upY - restY) * liftNow, w, h);
    const QRectF r = Kit::mirrored(logical, b.width(), rtl);
    // The backing hides the outline where the rising label crosses it; at rest the label lies
    // inside the frame and needs none.
    if (liftNow > 0)
        p.fillRect(r, W::c().card.now());
    p.setFont(font);
    p.setPen(W::c().sub.now());
    p.drawText(r, Qt::AlignCenter, text);
}

// The fixed columns take 64 + 150 + 150 + 84 = 448 and the four gaps 96, so in a row 1000 wide the
// description gets the remaining 456. Rows of equal width therefore line up whatever they hold.
// The row becomes the owner of all five widgets, none of which may be null.
LineCols::LineCols(QWidget *desc, QWidget *qty, QWidget *price, QWidget *total, QWidget *acts, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(TITLE_COMBO.colGap);
    desc->setParent(this);
    // Ignored drops the description's own width hint, so a long text does not ask for a wider row;
    // its vertical policy is kept.
    desc->setSizePolicy(QSizePolicy::Ignored, desc->sizePolicy().verticalPolicy());
    row->addWidget(desc, 1);
    row->addWidget(fixedColumn(qty, TITLE_COMBO.qtyWidth, this));
    row->addWidget(fixedColumn(price, TITLE_COMBO.priceWidth, this));
    row->addWidget(fixedColumn(total, TITLE_COMBO.totalWidth, this));
    row->addWidget(fixedColumn(acts, TITLE_COMBO.actsWidth, this));
}
