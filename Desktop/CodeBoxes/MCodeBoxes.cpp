/*
 * Turns edits of one invisible text field into a code of up to six digits and paints it as a row
 * of boxes. Each edit reaches edited(), where codeNext() compares the field's text with the stored
 * code; the result goes back into the field, so the two stay equal. The owner's writes arrive
 * through setCode() and its verdict through setState(), which changes how the boxes are painted
 * and whether the next digit starts a new code.
 */
#include "Desktop/CodeBoxes/MCodeBoxes.h"

#include "Core/data/I18n.h"
#include "Desktop/CodeBoxes/MCodeField.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Style/Palette.h"

#include <QPainter>
#include <QTextBoundaryFinder>

namespace {
// `boxes` and `maxDigits` have to stay equal, since painting goes by the first and editing by the
// second.
struct CodeStyle
{
    int boxes = 6;
    qreal gap = 8;
    qreal height = 52;
    qreal radius = 10;
    Type::Face digit = Type::Face{22, Type::SEMIBOLD};
    qreal line = 1;
    qreal strongLine = 2;
    int maxDigits = 6;
    qreal minBox = 36;
    qreal box = 48;    // a box's width before the row gives it less
};
const CodeStyle CODE;

QStringList graphemes(const QString &text)
{
    QStringList out;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    // Each boundary closes one piece that runs from the previous boundary; empty text gives an
    // empty list.
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        out.append(text.mid(start, end - start));
        start = end;
    }
    return out;
}

// The characters that are one ASCII digit each, in order, at most six.
QString codeDigits(const QStringList &chars, qsizetype count)
{
    QString out;
    for (qsizetype i = 0; i < count && out.size() < CODE.maxDigits; ++i) {
        const QString &c = chars.at(i);
        // The length test rejects a digit with a combining mark and keeps at(0) in range.
        if (c.size() == 1 && c.at(0) >= u'0' && c.at(0) <= u'9')
            out.append(c);
    }
    return out;
}
} // namespace

// Finds the edit by stripping the common start and end. From "1234" to "1x4", p is 1 and s is 1,
// so "x" was inserted and two characters removed: "x" adds nothing, two come off the end, and "12"
// is left.
QString codeNext(const QString &raw, const QString &last, bool bad)
{
    const QStringList now = graphemes(raw);
    const QStringList before = graphemes(last);
    qsizetype p = 0;
    while (p < now.size() && p < before.size() && now.at(p) == before.at(p))
        ++p;
    qsizetype s = 0;
    // Only what lies past the common start is compared, so repeated digits aren't counted twice:
    // "11" to "111" gives p 2, s 0 and one inserted "1".
    while (s < now.size() - p && s < before.size() - p
           && now.at(now.size() - 1 - s) == before.at(before.size() - 1 - s))
        ++s;
    const QStringList inserted = now.mid(p, now.size() - s - p);
    const QString fresh = codeDigits(inserted, inserted.size());
    const qsizetype removed = before.size() - p - s;
    // Deleting from a rejected code inserts nothing, so it falls through and shortens that code.
    if (bad && !fresh.isEmpty())
        return fresh;
    const QString kept = codeDigits(before, before.size() - removed);
    // With six digits already there, a seventh is cut off and the code doesn't change.
    return QString(kept + fresh).left(CODE.maxDigits);
}

MCodeBoxes::MCodeBoxes(const QString &label, QWidget *parent) : QWidget(parent), input(new MCodeField(this))
{
    // The first digit is the leftmost box in every language.
    setLayoutDirection(Qt::LeftToRight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusProxy(input);
    Kit::speak(input, label);
    connect(input, &QLineEdit::textEdited, this, &MCodeBoxes::edited);
    connect(input, &MCodeField::returnKey, this, [this] {
        if (submit)
            submit();
        Q_EMIT submitted();
    });
}

void MCodeBoxes::edited(const QString &raw)
{
    const QString next = codeNext(raw, value, check == MCodeState::bad);
    // QLineEdit::setText() doesn't emit textEdited, so writing back can't call this method again.
    if (input->text() != next)
        input->setText(next);
    if (input->hasFocus())
        input->pinCaret();
    if (value == next)
        return;
    value = next;
    update();
    Q_EMIT codeChanged(value);
}

void MCodeBoxes::setCode(const QString &code)
{
    if (input->text() != code) {
        input->setText(code);
        input->pinCaret();
    }
    if (value == code)
        return;
    // Stored before the signal, so a handler that reads code() sees the new value, and one that
    // sets the same code again stops at the check above.
    value = code;
    update();
    Q_EMIT codeChanged(value);
}

void MCodeBoxes::setState(MCodeState state)
{
    if (state == check)
        return;
    check = state;
    update();
}

void MCodeBoxes::setSubmit(std::function<void()> action)
{
    submit = std::move(action);
}

int MCodeBoxes::currentBox() const
{
    // Three digits mark box 3, the next to fill; a full code keeps the mark on box 5.
    return qMin(int(value.size()), CODE.boxes - 1);
}

std::optional<QColor> MCodeBoxes::stateColor() const
{
    if (check == MCodeState::good)
        return QColor(W::c().ok);
    if (check == MCodeState::bad)
        return QColor(W::c().danger);
    return std::nullopt;
}

QRectF MCodeBoxes::boxRect(int i) const
{
    // The gaps come off first: a width of 328 less five gaps of 8 leaves 288, or 48 for each box.
    const qreal w = (width() - (CODE.boxes - 1) * CODE.gap) / CODE.boxes;
    const qreal y = (height() - CODE.height) / 2;
    return QRectF(i * (w + CODE.gap), y, w, CODE.height);
}

qreal MCodeBoxes::borderWidth(int i) const
{
    // A good or bad verdict makes all the borders strong, so the current box no longer stands out.
    if (stateColor())
        return CODE.strongLine;
    return i == currentBox() ? CODE.strongLine : CODE.line;
}

QColor MCodeBoxes::borderColor(int i) const
{
    if (const auto c = stateColor())
        return *c;
    return i == currentBox() ? QColor(W::c().ink) : QColor(W::c().stroke);
}

QColor MCodeBoxes::digitColor() const
{
    return stateColor().value_or(QColor(W::c().ink));
}

QSize MCodeBoxes::sizeHint() const
{
    return QSize(int(CODE.boxes * CODE.box + (CODE.boxes - 1) * CODE.gap), int(CODE.height));
}

QSize MCodeBoxes::minimumSizeHint() const
{
    return QSize(int(CODE.boxes * CODE.minBox + (CODE.boxes - 1) * CODE.gap), int(CODE.height));
}

void MCodeBoxes::resizeEvent(QResizeEvent *)
{
    // The field covers the whole row, so a click on any box reaches it.
    input->setGeometry(rect());
}

void MCodeBoxes::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    const QStringList digits = graphemes(value);
    const QFont f = Kit::font(CODE.digit);
    p.setFont(f);
    for (int i = 0; i < CODE.boxes; ++i) {
        const QRectF box = boxRect(i);
        Kit::strokeRounded(p, box, CODE.radius, borderWidth(i), borderColor(i), true);
        if (i < digits.size()) {
            p.setPen(digitColor());
            p.drawText(box, Qt::AlignCenter, digits.at(i));
        }
    }
}
