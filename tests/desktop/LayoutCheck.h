#pragma once

// What a person looks for in a picture of a screen, checked over its widget tree:
// text cut short with "…", a child widget lying over a sibling, texts one widget
// painted over each other (a painted table's cells that overlap or run into a
// neighbour), text a widget painted under one of its own children (a caption under
// its button's spinner), and text that stands against the reading direction (a
// line hugging the far edge of a widget with room to spare, in either direction).
// Every test that renders a screen runs it.
//
//     const QStringList faults = ViewkitTest::layoutFaults(window);
//     QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));

#include <QAbstractScrollArea>
#include <QEvent>
#include <QApplication>
#include <QLayout>
#include <QLineEdit>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QScrollBar>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>

namespace ViewkitTest {

// One piece of text as the painter drew it, in the coordinates of the rendered root.
struct DrawnText
{
    QString text;
    QRectF box;
    bool rtl = false; // laid out right to left
    QRectF seen;      // the part of the box the clip let through
    const QWidget *painter = nullptr; // the widget whose paint event drew it
};

namespace LayoutCheckInternal {

class RecordingEngine : public QPaintEngine
{
public:
    QList<DrawnText> texts;
    QList<DrawnText> all; // every text drawn, the ones the clip hid whole as well (nothing seen)
    const QWidget *painting = nullptr; // whose paint event runs now

    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath &) override {}
    void drawRects(const QRectF *, int) override {}
    void drawLines(const QLineF *, int) override {}
    void drawEllipse(const QRectF &) override {}
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override {}
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        const QString text = item.text();
        if (text.trimmed().isEmpty())
            return;
        const QRectF local(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent());
        // The state's matrix holds the offset of the widget being drawn as well.
        const QTransform matrix = state ? state->transform() : painter()->combinedTransform();
        const QRectF box = matrix.mapRect(local);
        // What the clip hides was not drawn for a person to see.
        QRectF seen = box;
        const bool rtl = item.renderFlags().testFlag(QTextItem::RightToLeft);
        if (painter()->hasClipping()) {
            const QRectF clip = matrix.mapRect(painter()->clipBoundingRect());
            if (!clip.intersects(box)) {
                all.append({text, box, rtl, QRectF(), painting});
                return;
            }
            seen = box & clip;
        }
        all.append({text, box, rtl, seen, painting});
        texts.append({text, box, rtl, seen, painting});
    }
    Type type() const override { return QPaintEngine::User; }
};

// Tells the engine whose paint event draws: render() paints the widgets one after
// another, each through its own paint event.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(RecordingEngine &engine) : engine(engine) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType())
            engine.painting = static_cast<QWidget *>(watched);
        return false;
    }

private:
    RecordingEngine &engine;
};

class RecordingDevice : public QPaintDevice
{
public:
    explicit RecordingDevice(QSize size) : size_(size) {}
    QPaintEngine *paintEngine() const override { return &engine; }
    mutable RecordingEngine engine;

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return size_.width();
        case PdmHeight:
            return size_.height();
        case PdmWidthMM:
            return size_.width() * 254 / 960;
        case PdmHeightMM:
            return size_.height() * 254 / 960;
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    QSize size_;
};

// The direction of a text by its first strong letter, as a reader sees it.
inline std::optional<bool> firstStrongIsRtl(const QString &text)
{
    for (const QChar c : text) {
        switch (c.direction()) {
        case QChar::DirL:
            return false;
        case QChar::DirR:
        case QChar::DirAL:
            return true;
        default:
            break;
        }
    }
    return std::nullopt;
}

inline bool shownOnScreen(const QWidget *w)
{
    return w->isVisibleTo(w->window()) || w->isVisible();
}

// A child that lies over its siblings on purpose: a layer covering its whole
// parent (sheets, scrims, peeks, prompts), a window of its own, or one that lets
// the pointer through.
inline bool overlay(const QWidget *w)
{
    if (w->isWindow() || w->testAttribute(Qt::WA_TransparentForMouseEvents))
        return true;
    const QWidget *parent = w->parentWidget();
    return parent && w->geometry().contains(parent->rect());
}

// A child its parent's layout placed partly outside the parent: the parent cuts
// it off (a box shorter than its rows). What a scroll area holds is left alone.
inline void laidOut(QLayout *layout, QList<QWidget *> &out)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (QWidget *kid = item->widget())
            out.append(kid);
        else if (QLayout *inner = item->layout())
            laidOut(inner, out);
    }
}

inline void cutOff(QWidget *w, QStringList &faults)
{
    QLayout *layout = w->layout();
    if (!layout || qobject_cast<QAbstractScrollArea *>(w))
        return;
    const QRect inside = w->rect();
    QList<QWidget *> kids;
    laidOut(layout, kids);
    for (QWidget *kid : std::as_const(kids)) {
        if (!shownOnScreen(kid) || kid->size().isEmpty())
            continue;
        const QRect g = kid->geometry();
        if (g.bottom() > inside.bottom() + 1 || g.right() > inside.right() + 1 || g.left() < inside.left() - 1
            || g.top() < inside.top() - 1)
            faults.append(QStringLiteral("cut off: %1 %2 reaches past %3")
                              .arg(QString::fromLatin1(kid->metaObject()->className()), kid->objectName(),
                                   QString::fromLatin1(w->metaObject()->className())));
    }
}

inline void overlaps(QWidget *w, QStringList &faults)
{
    cutOff(w, faults);
    // A scroll area's frame, viewport and bars are placed by Qt itself.
    const bool scrollArea = qobject_cast<QAbstractScrollArea *>(w) != nullptr;
    QList<QWidget *> kids;
    for (QObject *o : w->children()) {
        auto *kid = qobject_cast<QWidget *>(o);
        if (!kid || !shownOnScreen(kid) || kid->isWindow())
            continue;
        kids.append(kid);
        overlaps(kid, faults);
    }
    if (scrollArea)
        return;
    for (qsizetype i = 0; i < kids.size(); ++i) {
        for (qsizetype j = i + 1; j < kids.size(); ++j) {
            QWidget *a = kids.at(i);
            QWidget *b = kids.at(j);
            if (overlay(a) || overlay(b) || a->size().isEmpty() || b->size().isEmpty())
                continue;
            const QRect both = a->geometry() & b->geometry();
            if (both.width() > 1 && both.height() > 1)
                faults.append(QStringLiteral("overlap: %1 %2 and %3 %4 in %5")
                                  .arg(QString::fromLatin1(a->metaObject()->className()), a->objectName(),
                                       QString::fromLatin1(b->metaObject()->className()), b->objectName(),
                                       QString::fromLatin1(w->metaObject()->className())));
        }
    }
}

// The deepest shown widget under a point of the root, the topmost sibling first;
// unlike QWidget::childAt it also finds widgets that let the pointer through.
inline QWidget *widgetAt(QWidget *w, const QPoint &at)
{
    const QObjectList &kids = w->children();
    for (auto it = kids.crbegin(); it != kids.crend(); ++it) {
        auto *kid = qobject_cast<QWidget *>(*it);
        if (!kid || kid->isWindow() || !kid->isVisibleTo(w) || !kid->geometry().contains(at))
            continue;
        QWidget *found = widgetAt(kid, at - kid->pos());
        if (found == kid && overlay(kid))
            continue; // an empty layer over the rest: look beneath it
        return found;
    }
    return w;
}

} // namespace LayoutCheckInternal

// Every text the widget and its children draw, in the widget's coordinates;
// with `hidden`, also the texts the clip hid whole (their `seen` empty).
inline QList<DrawnText> drawnTexts(QWidget *root, bool hidden = false)
{
    root->ensurePolished();
    QCoreApplication::sendPostedEvents();
    LayoutCheckInternal::RecordingDevice device(root->size());
    LayoutCheckInternal::PaintWatch watch(device.engine);
    QCoreApplication::instance()->installEventFilter(&watch);
    {
        QPainter p(&device);
        // The widgets paint through this painter and keep its direction: the root's,
        // as when the window paints itself on the screen.
        p.setLayoutDirection(root->layoutDirection());
        root->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    QCoreApplication::instance()->removeEventFilter(&watch);
    return hidden ? device.engine.all : device.engine.texts;
}

// Lines a widget drew past its own edges, where its bounds cut them without a
// "…": the later lines of a wrapped text in a widget one line high, a line wider
// than its widget. A scroll area's viewport shows its rows as far as it reaches.
inline void cutByOwnBounds(QWidget *root, const QList<DrawnText> &all, QStringList &faults)
{
    for (const DrawnText &t : all) {
        const QWidget *w = t.painter;
        if (!w || t.box.isEmpty() || !w->isVisibleTo(root))
            continue;
        if (const auto *area = qobject_cast<const QAbstractScrollArea *>(w->parentWidget()); area && area->viewport() == w)
            continue;
        const QRectF own(w->mapTo(root, QPoint(0, 0)), QSizeF(w->size()));
        const QRectF in = t.box & own;
        // A line's descent may touch the edge; most of a line or of its ink outside is lost.
        const bool lostLine = in.height() < t.box.height() / 2;
        const bool lostEnd = in.width() < t.box.width() - 4;
        if (lostLine || lostEnd)
            faults.append(QStringLiteral("cut by its bounds: \"%1\" in %2 (%3x%4, the text %5x%6 at %7,%8)")
                              .arg(t.text, QString::fromLatin1(w->metaObject()->className()))
                              .arg(w->width()).arg(w->height())
                              .arg(qRound(t.box.width())).arg(qRound(t.box.height()))
                              .arg(qRound(t.box.left() - own.left())).arg(qRound(t.box.top() - own.top())));
    }
}

// Texts one widget painted over each other: the cells of a painted table that
// overlap or run into a neighbour. Two runs of one line touch at most; the same
// text drawn twice in one place is one text. Texts of two widgets, one lying over
// the other (a dialog over its page), are not one widget's fault: what lies beneath
// is hidden, and widgets over each other are the sibling check's.
inline void paintedOverlaps(QWidget *root, const QList<DrawnText> &drawn, QStringList &faults)
{
    QList<QWidget *> owners;
    owners.reserve(drawn.size());
    for (const DrawnText &t : drawn)
        owners.append(LayoutCheckInternal::widgetAt(root, t.seen.center().toPoint()));
    for (qsizetype i = 0; i < drawn.size(); ++i) {
        for (qsizetype j = i + 1; j < drawn.size(); ++j) {
            const DrawnText &a = drawn.at(i);
            const DrawnText &b = drawn.at(j);
            if (owners.at(i) != owners.at(j) || a.painter != b.painter)
                continue;
            const QRectF both = a.seen & b.seen;
            if (both.width() <= 2 || both.height() <= 3)
                continue;
            if (a.text == b.text && (a.seen.center() - b.seen.center()).manhattanLength() < 3)
                continue;
            faults.append(QStringLiteral("texts over each other: \"%1\" and \"%2\" in %3")
                              .arg(a.text, b.text, QString::fromLatin1(owners.at(i)->metaObject()->className())));
        }
    }
}

// Texts a widget painted where one of its own children lies (a caption squeezed
// under its button's spinner or icon): the child hides them. A child that covers
// its whole parent is a layer over it, not a part of it; a field's edit lets its
// label through (the label floats on the field's border, over the edit's margin).
inline void textsUnderChildren(QWidget *root, const QList<DrawnText> &drawn, QStringList &faults)
{
    for (const DrawnText &t : drawn) {
        if (!t.painter)
            continue;
        for (QObject *o : t.painter->children()) {
            auto *kid = qobject_cast<QWidget *>(o);
            if (!kid || kid->isWindow() || !kid->isVisibleTo(root) || kid->size().isEmpty()
                || kid->geometry().contains(t.painter->rect()) || qobject_cast<QLineEdit *>(kid)
                || qobject_cast<QAbstractScrollArea *>(kid))
                continue;
            const QRectF both = t.seen & QRectF(kid->mapTo(root, QPoint(0, 0)), QSizeF(kid->size()));
            if (both.width() > 2 && both.height() > 3)
                faults.append(QStringLiteral("text under a child: \"%1\" under %2 in %3")
                                  .arg(t.text, QString::fromLatin1(kid->metaObject()->className()),
                                       QString::fromLatin1(t.painter->metaObject()->className())));
        }
    }
}

// Exceptions a screen's own design makes: texts that may be cut (a long name in a
// narrow row), and widgets whose texts stand at the trailing edge on purpose.
struct LayoutAllow
{
    std::function<bool(const QString &text, const QWidget *w)> mayCut;
    std::function<bool(const QWidget *w)> trailing;
};

inline QStringList layoutFaults(QWidget *root, const LayoutAllow &allow = {})
{
    using namespace LayoutCheckInternal;
    QStringList faults;
    const bool rtl = root->layoutDirection() == Qt::RightToLeft;
    const QList<DrawnText> every = drawnTexts(root, true);
    QList<DrawnText> drawn;
    for (const DrawnText &t : every)
        if (!t.seen.isEmpty())
            drawn.append(t);
    for (const DrawnText &t : drawn) {
        const QPoint mid = t.box.center().toPoint();
        QWidget *at = widgetAt(root, mid);
        const QString where = QString::fromLatin1(at->metaObject()->className());
        if (t.text.contains(QChar(0x2026)) && !(allow.mayCut && allow.mayCut(t.text, at)))
            faults.append(QStringLiteral("cut: \"%1\" in %2").arg(t.text, where));
        // Against the reading direction: a text of the window's direction (Latin
        // or Cyrillic on a left-to-right screen, Hebrew or Arabic on a right-to-left
        // one) that hugs the far edge of a widget with room to spare. The painter
        // reports where each run stands as drawn, in either direction: a Hebrew
        // line aligned "left" in a right-to-left paragraph stands on the right.
        // A wrapped paragraph's later lines and runs after a mark are placed by the
        // paragraph, not by themselves.
        const std::optional<bool> textRtl = firstStrongIsRtl(t.text);
        if (!t.text.at(0).isLetterOrNumber() || t.text.contains(QChar(0x2026)) || !textRtl || *textRtl != rtl || (allow.trailing && allow.trailing(at)))
            continue;
        if (qobject_cast<QLineEdit *>(at))
            continue; // a field's side is checked where it is set
        const QRectF own = QRectF(at->mapTo(root, QPoint(0, 0)), QSizeF(at->size()));
        // A run that does not start its line (Latin inside Cyrillic, a name inside
        // a Hebrew sentence) stands where the line puts it: another run of the same
        // line stands before it, on its left in a left-to-right line, on its right
        // in a right-to-left one.
        const bool midLine = std::any_of(drawn.cbegin(), drawn.cend(), [&](const DrawnText &u) {
            if (&u == &t || std::abs(u.box.center().y() - t.box.center().y()) >= t.box.height() / 2)
                return false;
            return rtl ? u.box.left() >= t.box.right() - 1 && u.box.right() <= own.right()
                       : u.box.right() <= t.box.left() + 1 && u.box.left() >= own.left();
        });
        if (midLine)
            continue;
        const qreal leftGap = t.box.left() - own.left();
        const qreal rightGap = own.right() - t.box.right();
        const qreal slack = leftGap + rightGap;
        if (slack < 24 || std::min(leftGap, rightGap) > slack / 4)
            continue; // no room to stand anywhere else, or about the middle
        const bool nearLeft = leftGap < rightGap;
        if (nearLeft == rtl)
            faults.append(QStringLiteral("against the reading direction: \"%1\" in %2").arg(t.text, where));
    }
    LayoutCheckInternal::overlaps(root, faults);
    paintedOverlaps(root, drawn, faults);
    textsUnderChildren(root, drawn, faults);
    cutByOwnBounds(root, every, faults);
    return faults;
}

// The faults of a rendered picture, one a line, headed by the picture's file; empty
// when there are none.
inline QString layoutReport(QWidget *root, const QString &file, const LayoutAllow &allow = {})
{
    const QStringList faults = layoutFaults(root, allow);
    return faults.isEmpty() ? QString() : file + u'\n' + faults.join(u'\n');
}

} // namespace ViewkitTest
