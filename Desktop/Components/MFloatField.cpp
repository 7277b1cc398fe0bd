/*
 * Wraps a frameless QLineEdit in a painted frame with a label, and turns the editor's focus into
 * outline, Tab claim and callbacks. An event filter on the editor passes focus changes to
 * focusMoved(), which updates hasFocusNow, takes or releases Tab under tabKey, runs blur on
 * leaving and then emits focusedChanged. resizeEvent() and paintEvent() both take the frame from
 * FloatFrame::box, so the editor keeps to the painted outline.
 */
#include "Desktop/Components/MFloatField.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/FieldAlign.h"
#include "Desktop/Components/FloatFrame.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Components/TabOrder.h"
#include "Desktop/Style/Theme.h"

#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

MFloatField::MFloatField(QString label, Color bg, QWidget *parent)
    : QWidget(parent), caption(std::move(label)), surface(bg), line(new QLineEdit(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::IBeamCursor);
    line->setFrame(false);
    line->setAttribute(Qt::WA_MacShowFocusRect, false);
    line->setFont(Kit::font(FloatFrame::style().value));
    fieldAlign(line, false, false);
    line->installEventFilter(this);
    setFocusProxy(line);
    // textEdited fires for the user's edits alone, so a caller may answer textChanged with
    // setText() without setting off a loop.
    connect(line, &QLineEdit::textEdited, this, &MFloatField::textChanged);
    connect(line, &QLineEdit::returnPressed, this, [this] {
        if (blur)
            blur();
    });
    // The palette stores resolved colours, so it has to be filled again at each theme change. The
    // transparent base lets the wash painted by this widget show through the editor.
    const auto restyle = [this] {
        QPalette pal = line->palette();
        pal.setColor(QPalette::Base, Qt::transparent);
        pal.setColor(QPalette::Window, Qt::transparent);
        pal.setColor(QPalette::Text, W::c().ink.now());
        // A field the user may not change reads greyed: muted text on a washed box.
        pal.setColor(QPalette::Disabled, QPalette::Text, W::c().muted.now());
        line->setPalette(pal);
        update();
    };
    connect(&Theme::shared(), &Theme::changed, this, restyle);
    restyle();
    nameBox();
}

MFloatField::~MFloatField()
{
    // The claim carries the caller's callback and must not remain once the field is gone.
    MTabOrder::release(tabKey);
}

void MFloatField::setLabel(const QString &label)
{
    caption = label;
    nameBox();
    update();
}

void MFloatField::nameBox()
{
    // A reader names the box by the field's own name, else by its label.
    line->setAccessibleName(accessibleName().isEmpty() ? I18n::t(caption) : accessibleName());
}

QString MFloatField::text() const
{
    return line->text();
}

void MFloatField::setText(const QString &text)
{
    // QLineEdit::setText() moves the cursor to the end and drops the selection, so writing back an
    // unchanged value while the user types must do nothing.
    if (line->text() != text)
        line->setText(text);
}

void MFloatField::setBg(const Color &bg)
{
    surface = bg;
    update();
}

void MFloatField::setAmount(bool amount)
{
    isAmount = amount;
    // Both flags go along on each call, so setting one keeps the other's choice.
    fieldAlign(line, isLtr, isAmount);
}

void MFloatField::setLtr(bool ltr)
{
    isLtr = ltr;
    fieldAlign(line, isLtr, isAmount);
}

void MFloatField::setOnBlur(std::function<void()> onBlur)
{
    blur = std::move(onBlur);
}

void MFloatField::setOnTab(std::function<void()> onTab)
{
    tab = std::move(onTab);
}

void MFloatField::setFocused(bool focused)
{
    if (focused)
        line->setFocus(Qt::OtherFocusReason);
    else if (line->hasFocus())
        line->clearFocus();
}

qreal MFloatField::outlineWidth() const
{
    return hasFocusNow ? FloatFrame::style().focusLine : FloatFrame::style().line;
}

QColor MFloatField::outlineColor() const
{
    return hasFocusNow ? W::c().blue.now() : W::c().stroke.now();
}

QSize MFloatField::sizeHint() const
{
    return QSize(FloatFrame::style().width, FloatFrame::style().labelRise + FloatFrame::style().height);
}

void MFloatField::focusMoved(bool now)
{
    if (now == hasFocusNow)
        return;
    hasFocusNow = now;
    update();
    if (now) {
        if (tab) {
            // The claim keeps its own copy: a setOnTab() made while the field has focus counts
            // only from the next time focus arrives.
            const std::function<void()> next = tab;
            MTabOrder::take(tabKey, [next] { next(); });
        } else {
            MTabOrder::release(tabKey);
        }
    } else {
        // Another field may already own Tab: the release only clears our own claim.
        MTabOrder::release(tabKey);
        // hasFocusNow is already false here, so the callback reads focused() as false; it runs
        // before focusedChanged goes out.
        if (blur)
            blur();
    }
    Q_EMIT focusedChanged(now);
}

bool MFloatField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == line && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        focusMoved(event->type() == QEvent::FocusIn);
    else if (watched == line && (event->type() == QEvent::Show || event->type() == QEvent::LanguageChange))
        nameBox(); // a box left shown across a change of language is named in the new one
    return QWidget::eventFilter(watched, event);
}

void MFloatField::changeEvent(QEvent *event)
{
    // The wash is drawn from isEnabled(), so the frame is repainted along with the editor.
    if (event->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(event);
}

void MFloatField::hideEvent(QHideEvent *event)
{
    MTabOrder::release(tabKey);
    QWidget::hideEvent(event);
}

void MFloatField::mousePressEvent(QMouseEvent *event)
{
    // The whole frame, padding and outline included, focuses the field.
    line->setFocus(Qt::MouseFocusReason);
    event->accept();
}

void MFloatField::placeLine()
{
    const QRectF b = FloatFrame::box(width());
    const int pad = FloatFrame::style().padH;
    // The padding comes off both sides: with a box 200 wide and a padding of 12, the editor gets
    // 176.
    line->setGeometry(QRect(int(b.left()) + pad, int(b.top()), int(b.width()) - 2 * pad, int(b.height())));
}

void MFloatField::resizeEvent(QResizeEvent *event)
{
    placeLine();
    QWidget::resizeEvent(event);
}

void MFloatField::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRectF b = FloatFrame::box(width());
    // The wash goes first so that the outline and label stay on top of it, and the label comes
    // last because it sits over the top border.
    if (!isEnabled())
        FloatFrame::paintWash(p, b);
    FloatFrame::paintOutline(p, b, hasFocusNow);
    FloatFrame::paintLabel(p, b, caption, surface, layoutDirection() == Qt::RightToLeft);
}
