#include "Desktop/Components/MText.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Style/Palette.h"

#include <algorithm>
#include <QCache>
#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QResizeEvent>
#include <QTextLayout>
#include <QtMath>

namespace {

// A layout of the text that wraps at word boundaries (anywhere in a word longer
// than the line) in the given direction; its lines are still to be made.
void wrapIn(QTextLayout &layout, Qt::LayoutDirection dir)
{
    QTextOption opt;
    opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    opt.setTextDirection(dir);
    layout.setTextOption(opt);
}

// The text as a layout takes it: a line break in it ends its line there (a
// layout breaks only at the line separator, and runs over a plain '\n').
QString withBreaks(QString text)
{
    text.replace(u'\n', QChar::LineSeparator);
    return text;
}

} // namespace

size_t qHash(const MText::WrapKey &k, size_t seed) noexcept
{
    return qHashMulti(seed, k.font, k.text, k.width, int(k.dir), k.maxLines);
}

MText::MText(const QString &text, QWidget *parent) : QWidget(parent), source(text), ink(W::c().ink)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    KitAccess::install();
}

void MText::setText(const QString &text)
{
    composer = nullptr;
    showText(text);
}

void MText::compose(std::function<QString()> make)
{
    composer = std::move(make);
    verbatim = true;
    showText(composer());
}

void MText::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && composer)
        showText(composer());
}

void MText::showText(const QString &text)
{
    if (text == source)
        return;
    source = text;
    updateGeometry();
    update();
    KitAccess::announceWords(this);
}

void MText::setVerbatim(bool v)
{
    verbatim = v;
    updateGeometry();
    update();
}

void MText::setFont(qreal size, qreal w)
{
    px = size;
    weight = w;
    updateGeometry();
    update();
}

void MText::setColor(const Color &color)
{
    ink = color;
    update();
}

void MText::setMaxLines(int lines)
{
    maxLines = qMax(0, lines);
    QSizePolicy sp = sizePolicy();
    sp.setHeightForWidth(maxLines != 1);
    setSizePolicy(sp);
    updateGeometry();
    update();
}

void MText::setAlign(Align a)
{
    align = a;
    update();
}

Qt::LayoutDirection MText::readingDirection() const
{
    return directionOf(shown());
}

Qt::LayoutDirection MText::directionOf(const QString &text) const
{
    // The program's own words in a right-to-left language read right to left
    // even where they open with a Latin name ("Zapier ו-Make", "Pelvo בוואטסאפ").
    if (!verbatim && Kit::rtlLang())
        for (const QChar c : text)
            if (c.direction() == QChar::DirR || c.direction() == QChar::DirAL)
                return Qt::RightToLeft;
    return Kit::ownDirection(text, layoutDirection());
}

QString MText::shown() const
{
    return verbatim ? source : I18n::t(source);
}

QFont MText::textFont() const
{
    return Kit::font(px, weight);
}

QSize MText::sizeHint() const
{
    const QFont f = textFont();
    const QFontMetricsF fm(f);
    const QString text = shown();
    const bool lines = text.contains(u'\n');
    // A text of several lines is as wide as its widest line.
    qreal widest = 0;
    if (lines) {
        for (const QStringView part : QStringView(text).split(u'\n'))
            widest = qMax(widest, Kit::textWidth(part.toString(), f));
    } else {
        widest = Kit::textWidth(text, f);
    }
    const int natural = qCeil(widest);
    const bool breaks = maxLines != 1 && lines;
    const QMargins pad = contentsMargins();
    const int padH = pad.left() + pad.right();
    const int padV = pad.top() + pad.bottom();
    // A wrapped text's fixed height is the one its present width needs: box layouts
    // cap a fixed item at its hint's height, whatever height-for-width says.
    if (maxLines != 1 && ((width() > 0 && width() - padH < natural) || breaks))
        return QSize(natural + padH, linesHeight(width() > 0 ? width() - padH : natural) + padV);
    return QSize(natural + padH, qCeil(fm.height()) + padV);
}

QSize MText::minimumSizeHint() const
{
    const QFontMetricsF fm(textFont());
    const QMargins pad = contentsMargins();
    return QSize(pad.left() + pad.right(), qCeil(fm.height()) + pad.top() + pad.bottom());
}

bool MText::hasHeightForWidth() const
{
    return maxLines != 1;
}

int MText::heightForWidth(int width) const
{
    if (maxLines == 1)
        return sizeHint().height();
    // A box layout asks an item aligned in its cell for the cell's width; the
    // lines break at the width the text is given, which its maximum caps.
    width = qBound(minimumWidth(), width, maximumWidth());
    const QMargins pad = contentsMargins();
    return linesHeight(width - pad.left() - pad.right()) + pad.top() + pad.bottom();
}

int MText::linesHeight(int width, int *lineCount) const
{
    const QFont f = textFont();
    const QFontMetricsF fm(f);
    const QString text = shown();
    const Qt::LayoutDirection dir = directionOf(text);
    // A layout pass asks each text for its height at a few widths, and a rebuilt
    // screen asks again for the same texts: the wrapped line counts are kept by
    // font, direction, width and text. Main thread only, as every widget.
    static QCache<WrapKey, int> counts(4000);
    const WrapKey key{f, text, qMax(1, width), dir};
    int n = 0;
    if (const int *known = counts.object(key)) {
        n = *known;
    } else {
        QTextLayout layout(withBreaks(text), f);
        wrapIn(layout, dir);
        layout.beginLayout();
        while (true) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(qMax(1, width));
            ++n;
        }
        layout.endLayout();
        counts.insert(key, new int(n));
    }
    n = qMax(1, n);
    if (maxLines > 0)
        n = qMin(n, maxLines);
    if (lineCount)
        *lineCount = n;
    return qCeil(n * fm.lineSpacing() - fm.leading());
}

void MText::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A wrapped text given a new width may need another height than the one its
    // layout settled on before (a layout pass can run before the final width is
    // known): ask again, once, when the height no longer fits.
    if (maxLines != 1 && event->size().width() != event->oldSize().width() && height() != heightForWidth(width()))
        updateGeometry();
}

void MText::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    const QFont f = textFont();
    const QFontMetricsF fm(f);
    p.setFont(f);
    p.setPen(QColor(ink));
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    Qt::Alignment h = Qt::AlignLeft;
    if (align == Align::Center)
        h = Qt::AlignHCenter;
    else if ((align == Align::Leading) == rtl)
        h = Qt::AlignRight;
    const QString text = shown();
    // The text keeps inside the widget's contents margins, its padding.
    const QRect area = contentsRect();
    const int room = qMax(1, area.width());

    if (maxLines == 1) {
        const QString cut = Kit::elide(text, f, room);
        const int force = directionOf(text) == Qt::RightToLeft ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight;
        Kit::drawLine(p, QRectF(area), int(h | Qt::AlignAbsolute | Qt::AlignVCenter) | force, cut);
        return;
    }

    // A message reads in its own direction (its first strong letter): a Hebrew
    // message from the server in an English window keeps its full stop at its end.
    const Qt::LayoutDirection own = directionOf(text);
    const int force = own == Qt::RightToLeft ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight;
    // The lines are broken again only when the text, its font, direction or the
    // width change; a screen made again paints the same texts in new widgets, so
    // the broken lines are also kept by what they were broken for. Main thread only.
    static QCache<WrapKey, QStringList> brokenTexts(2000);
    const WrapKey key{f, text, room, own, maxLines};
    const QStringList *known = key == brokenKey ? nullptr : brokenTexts.object(key);
    if (known) {
        brokenKey = key;
        brokenLines = *known;
    } else if (!(key == brokenKey)) {
        brokenKey = key;
        brokenLines.clear();
        QTextLayout layout(withBreaks(text), f);
        wrapIn(layout, own);
        layout.beginLayout();
        QList<QTextLine> lines;
        while (true) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(room);
            lines.append(line);
        }
        layout.endLayout();
        const int shownLines = maxLines > 0 ? qMin<int>(lines.size(), maxLines) : int(lines.size());
        for (int i = 0; i < shownLines; ++i) {
            const QTextLine &line = lines.at(i);
            QString part = text.mid(line.textStart(), line.textLength());
            if (i == shownLines - 1 && shownLines < lines.size())
                part = Kit::elide(part.trimmed() + text.mid(line.textStart() + line.textLength()), f, room);
            else
                part = part.trimmed();
            brokenLines.append(part);
        }
        brokenTexts.insert(key, new QStringList(brokenLines));
    }
    qreal y = area.top();
    for (const QString &part : std::as_const(brokenLines)) {
        Kit::drawLine(p, QRectF(area.left(), y, room, fm.height()), int(h | Qt::AlignAbsolute | Qt::AlignTop) | force, part);
        y += fm.lineSpacing();
    }
}
