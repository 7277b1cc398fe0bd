/*
 * Wraps a line edit in a captioned box and keeps the field's value apart from the text in the
 * edit. User edits pass through stored() into the value and out as textChanged; setText() brings
 * the owner's writes in from the other side. The outline is painted by the field itself around the
 * inner frame, following a focus flag that the event filter keeps. Theme and language changes both
 * go through restyle().
 */
#include "Desktop/Components/MField.h"

#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Desktop/Components/FieldAlign.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Style/Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {
struct FieldStyle
{
    int gap = 5;
    int boxHeight = 42;
    int padH = 10;
    qreal radius = 7;
    qreal line = 1;
    qreal focusLine = 2;
    Type::Face caption = Type::caption;
    Type::Face value = Type::body;
};
const FieldStyle FIELD;
} // namespace

// The class declares `frame` before `line`, so the frame already exists when the line takes it as
// parent.
MField::MField(std::optional<QString> label, const QString &placeholder, QWidget *parent)
    : QWidget(parent), hint(placeholder), frame(new QWidget(this)), line(new QLineEdit(frame))
{
    // The height comes from the layout alone: 42 without a caption, or the caption's height plus 5
    // plus 42 with one.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(FIELD.gap);
    if (label) {
        cap = new MText(*label, this);
        cap->setFont(FIELD.caption);
        cap->setColor(W::c().sub);
        stack->addWidget(cap);
    }
    frame->setFixedHeight(FIELD.boxHeight);
    frame->setCursor(Qt::IBeamCursor);
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(FIELD.padH, 0, FIELD.padH, 0);
    row->addWidget(line);
    stack->addWidget(frame);

    line->setFrame(false);
    line->setAttribute(Qt::WA_MacShowFocusRect, false);
    line->setFont(Kit::font(FIELD.value));
    line->setContextMenuPolicy(Qt::DefaultContextMenu);
    fieldAlign(line, false, false);
    // Focus changes reach the line and presses on the padding reach the frame, not this widget, so
    // both are watched from here.
    line->installEventFilter(this);
    frame->installEventFilter(this);
    setFocusProxy(line);

    // textEdited comes only from the user's edits, so the line->setText() in setText() does not
    // return through edited().
    connect(line, &QLineEdit::textEdited, this, &MField::edited);
    connect(line, &QLineEdit::returnPressed, this, [this] {
        if (submit) {
            submit();
            Q_EMIT submitted();
        }
    });
    connect(&Theme::shared(), &Theme::changed, this, [this] { restyle(); });
    restyle();
}

// The line's background is transparent so that only the field's own painting shows behind the
// text. The outline reads its colours while painting, so an update() is enough for it.
void MField::restyle()
{
    QPalette pal = line->palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Window, Qt::transparent);
    pal.setColor(QPalette::Text, W::c().ink);
    pal.setColor(QPalette::PlaceholderText, W::c().muted);
    line->setPalette(pal);
    Kit::placeholder(line, hint);
    nameBox();
    update();
}

// Secure wins over amount: a password made of digits is kept exactly as typed.
QString MField::stored(const QString &raw) const
{
    return (isAmount && !isSecure) ? amountText(raw) : raw;
}

void MField::edited(const QString &raw)
{
    const QString next = stored(raw);
    // In an amount field two spellings can normalise to the same value; such an edit stays visible
    // in the box but is not announced.
    if (next == value)
        return;
    value = next;
    Q_EMIT textChanged(value);
}

void MField::setText(const QString &text)
{
    // The box keeps what the user typed while it stands for the same value.
    if (stored(line->text()) != text)
        line->setText(text);
    // The text is kept as given, without stored(). The value is set before the signal, so a
    // listener that writes the same text back ends here instead of looping.
    if (text == value)
        return;
    value = text;
    Q_EMIT textChanged(value);
}

void MField::setPlaceholder(const QString &placeholder)
{
    hint = placeholder;
    Kit::placeholder(line, hint);
    nameBox();
}

void MField::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The placeholder and the box's name, in the new language.
    if (event->type() == QEvent::LanguageChange)
        restyle();
}

void MField::setSpokenName(const QString &name)
{
    setAccessibleName(name);
    nameBox();
}

void MField::nameBox()
{
    // A reader names the box by the field's own name, else its caption, else
    // what it asks for, in the interface's language.
    QString name = accessibleName();
    if (name.isEmpty() && cap)
        name = cap->shown();
    // Only the hint is translated here; the other two names are taken as they stand.
    if (name.isEmpty())
        name = I18n::t(hint);
    line->setAccessibleName(name);
}

void MField::setSecure(bool secure)
{
    isSecure = secure;
    line->setEchoMode(secure ? QLineEdit::Password : QLineEdit::Normal);
}

void MField::setLtr(bool ltr)
{
    isLtr = ltr;
    fieldAlign(line, ltr, false);
}

// Takes effect from the next edit or setText(); a value already held is not normalised again.
void MField::setAmount(bool amount)
{
    isAmount = amount;
}

// An empty action switches submitting off: Return then passes on to the parents, and submitted()
// is not emitted.
void MField::setSubmit(std::function<void()> action)
{
    submit = std::move(action);
}

qreal MField::outlineWidth() const
{
    return hasFocusNow ? FIELD.focusLine : FIELD.line;
}

QColor MField::outlineColor() const
{
    return hasFocusNow ? W::c().blue : W::c().stroke;
}

bool MField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == line) {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            const bool now = event->type() == QEvent::FocusIn;
            // The flag changes before the signal goes out, so a listener asking focused() or the
            // outline gets the new state.
            if (now != hasFocusNow) {
                hasFocusNow = now;
                update();
                Q_EMIT focusedChanged(now);
            }
        } else if (event->type() == QEvent::Show) {
            Kit::placeholder(line, hint);
            nameBox();
        }
    } else if (watched == frame && event->type() == QEvent::MouseButtonPress) {
        // The whole box, padding and outline included, focuses the field.
        line->setFocus(Qt::MouseFocusReason);
        // The press ends here. Events of the line are only observed and go on to it, so its own
        // focus and cursor handling still run.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MField::keyPressEvent(QKeyEvent *event)
{
    // The line leaves Return to its parents after announcing it; a field with a
    // submit has used it.
    if (submit && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MField::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    const QRectF box = QRectF(frame->geometry());
    // A line centred on the box's edge; the outer half of a 2-wide line would be cut
    // at the widget's edge, so the box is inset by half the widest line.
    const qreal inset = FIELD.focusLine / 2;
    QPen pen(outlineColor(), outlineWidth());
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(10);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(Kit::rounded(box.adjusted(inset, inset, -inset, -inset), FIELD.radius));
}
