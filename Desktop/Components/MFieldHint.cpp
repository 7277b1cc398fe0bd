/*
 * Draws a muted hint as a child widget covering its host field, and lends the same text to the
 * field as its accessible name. The constructor filters the host's events: a change of size,
 * direction or contents rectangle leads to follow(), which takes the new geometry, and a show or
 * language change leads to nameField(). attach() ties visibility to a line edit's text, while for
 * another host the caller drives setShow(). The source text is stored untranslated and goes
 * through I18n::t whenever it is painted or used as a name.
 */
#include "Desktop/Components/MFieldHint.h"

#include "Core/data/I18n.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Style/RubikFont.h"
#include "Desktop/Style/Theme.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>

namespace {
constexpr qreal HINT_WEIGHT = 400;
}

MFieldHint::MFieldHint(QWidget *host, const QString &text, qreal textSize)
    : QWidget(host), field(host), hint(text), size(textSize)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    host->installEventFilter(this);
    follow();
    nameField();
}

void MFieldHint::nameField()
{
    // A field that has no name of its own is named by its hint, in the
    // interface's language, as a reader would otherwise say only "text".
    if (!field || (!field->accessibleName().isEmpty() && field->accessibleName() != named))
        return;
    // Remembering the name given here lets a later call tell it from the caller's own: a field
    // still reading the old hint takes the new one, a field reading something else is left alone.
    named = I18n::t(hint);
    field->setAccessibleName(named);
}

MFieldHint *MFieldHint::attach(QLineEdit *lineEdit, const QString &text, qreal textSize)
{
    auto *hint = new MFieldHint(lineEdit, text, textSize);
    // The margins are read once, so a later change of them needs a call to setInsets().
    const QMargins m = lineEdit->textMargins();
    hint->setInsets(m);
    hint->setShow(lineEdit->text().isEmpty());
    QObject::connect(lineEdit, &QLineEdit::textChanged, hint,
                     [hint](const QString &now) { hint->setShow(now.isEmpty()); });
    return hint;
}

void MFieldHint::setShow(bool on)
{
    if (show == on)
        return;
    show = on;
    update();
}

void MFieldHint::setHint(const QString &text)
{
    hint = text;
    nameField();
    update();
}

void MFieldHint::setInsets(const QMargins &m)
{
    insets = m;
    follow();
}

void MFieldHint::follow()
{
    if (!field)
        return;
    setGeometry(field->contentsRect().marginsRemoved(insets));
    // Children added to the host later would otherwise be stacked above the hint.
    raise();
}

bool MFieldHint::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == field && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutDirectionChange
                             || event->type() == QEvent::ContentsRectChange))
        follow();
    else if (watched == field && (event->type() == QEvent::Show || event->type() == QEvent::LanguageChange))
        nameField(); // a field left shown across a change of language is named in the new one
    return QWidget::eventFilter(watched, event);
}

void MFieldHint::paint(QPainter &p, const QRect &r, const QString &source, qreal textSize,
                       Qt::LayoutDirection dir)
{
    const QFont font = RubikFont::pageFont(textSize, HINT_WEIGHT);
    const QString text = QFontMetricsF(font).elidedText(I18n::t(source), Qt::ElideRight, r.width());
    p.save();
    p.setFont(font);
    p.setPen(W::c().muted.now());
    p.setLayoutDirection(dir);
    // The result is marked absolute, so drawText() does not flip the side a second time.
    const Qt::Alignment side = QStyle::visualAlignment(dir, Qt::AlignLeft);
    p.drawText(r, int(side | Qt::AlignVCenter | Qt::TextSingleLine), text);
    p.restore();
}

void MFieldHint::paintEvent(QPaintEvent *)
{
    if (!show)
        return;
    QPainter p(this);
    paint(p, rect(), hint, size, Theme::direction());
}
