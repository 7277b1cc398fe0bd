#include "Desktop/Components/TabOrder.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/AppWatch.h"
#include "Desktop/Components/FocusRing.h"
#include "Desktop/Components/MenuStart.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Components/MHandButton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGraphicsOpacityEffect>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSet>
#include <QTextEdit>
#include <QToolButton>
#include <QVariant>

#include <algorithm>
#include <optional>

namespace MTabOrder {
namespace {

struct Owner
{
    QUuid id;
    std::function<void()> next;
};

std::optional<Owner> &own()
{
    static std::optional<Owner> value;
    return value;
}

bool editableText(QWidget *w)
{
    if (auto *edit = qobject_cast<QTextEdit *>(w))
        return !edit->isReadOnly();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(w))
        return !plain->isReadOnly();
    return false;
}

constexpr const char *STOP = "pelvoTabStop";

// A button, link, switch, segment, radio row, side-navigation row, tab or table
// (setStop) that Tab reaches.
bool control(const QWidget *w)
{
    return (qobject_cast<const QAbstractButton *>(w) || w->property(STOP).toBool()) && (w->focusPolicy() & Qt::TabFocus);
}

bool faded(QWidget *w)
{
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(w->graphicsEffect());
    return effect && effect->opacity() < 0.01;
}

// What Tab makes of a child widget: passed over (with all it holds), a field
// it stops at, or a widget to look into.
enum class Seen : quint8 { skip, field, inside };

Seen seen(QWidget *v)
{
    if (!v || v->isWindow() || v->isHidden() || faded(v))
        return Seen::skip;
    if (auto *line = qobject_cast<QLineEdit *>(v))
        return !line->isReadOnly() && line->isEnabled() ? Seen::field : Seen::skip;
    if (editableText(v) || control(v))
        return v->isEnabled() ? Seen::field : Seen::skip;
    return Seen::inside;
}

void collect(QWidget *w, QList<QWidget *> &out)
{
    for (QObject *child : w->children()) {
        auto *v = qobject_cast<QWidget *>(child);
        switch (seen(v)) {
        case Seen::field:
            out.append(v);
            break;
        case Seen::inside:
            collect(v, out);
            break;
        case Seen::skip:
            break;
        }
    }
}

constexpr const char *REGION = "pelvoTabRegion";
constexpr const char *ONE_STOP = "pelvoOneStop";
constexpr const char *CURRENT = "pelvoStopCurrent";
constexpr const char *GROUP = "pelvoTabGroup";

// A stop of Tab inside a frame: one field, or a block of them taken whole (a
// region of the window, the content of a scroll view) in its own order.
struct Unit
{
    QRectF rect; // in the frame's own coordinates, as if nothing were scrolled
    int rank = 0; // a region's rank plus one; 0 for the others
    QList<QWidget *> fields;
};

QList<QWidget *> ordered(QWidget *frame);

void units(QWidget *w, QWidget *frame, QList<Unit> &out)
{
    for (QObject *child : w->children()) {
        auto *v = qobject_cast<QWidget *>(child);
        const Seen s = seen(v);
        if (s == Seen::skip)
            continue;
        const QRectF rect(QPointF(v->mapTo(frame, QPoint(0, 0))), QSizeF(v->size()));
        if (s == Seen::field) {
            out.append({rect, 0, {v}});
            continue;
        }
        if (const int rank = v->property(REGION).toInt(); rank > 0) {
            out.append({rect, rank, ordered(v)});
            continue;
        }
        if (v->property(GROUP).toBool()) {
            out.append({rect, 0, ordered(v)});
            continue;
        }
        // A scroll view's content keeps its order while it scrolls: its fields are
        // placed where they stand in the content and go as one block.
        if (auto *scroll = qobject_cast<QScrollArea *>(v); scroll && scroll->widget()) {
            out.append({rect, 0, ordered(scroll->widget())});
            continue;
        }
        units(v, frame, out);
    }
}

// Rows from the top, each row in the reading direction; equal tops keep their order.
template <typename T>
void sortReading(QList<T> &items, const std::function<QRectF(const T &)> &rectOf)
{
    std::stable_sort(items.begin(), items.end(), [&](const T &a, const T &b) { return rectOf(a).top() < rectOf(b).top(); });
    QList<QList<T>> rows;
    QRectF opener;
    for (const T &item : std::as_const(items)) {
        const QRectF r = rectOf(item);
        const qreal mid = r.center().y();
        if (!rows.isEmpty() && mid >= opener.top() && mid <= opener.bottom()) {
            rows.last().append(item);
        } else {
            rows.append({item});
            opener = r;
        }
    }
    const QString lang = I18n::lang();
    const bool rtl = lang == u"he" || lang == u"ar";
    items.clear();
    for (QList<T> &row : rows) {
        std::stable_sort(row.begin(), row.end(), [&](const T &a, const T &b) {
            return rtl ? rectOf(a).center().x() > rectOf(b).center().x() : rectOf(a).center().x() < rectOf(b).center().x();
        });
        items += row;
    }
}

// The fields under a frame in Tab's order: the regions first, by rank, then the
// rest in reading order.
QList<QWidget *> ordered(QWidget *frame)
{
    QList<Unit> all;
    units(frame, frame, all);
    QList<Unit> regions, rest;
    for (Unit &u : all)
        (u.rank > 0 ? regions : rest).append(std::move(u));
    std::stable_sort(regions.begin(), regions.end(), [](const Unit &a, const Unit &b) { return a.rank < b.rank; });
    sortReading<Unit>(rest, [](const Unit &u) { return u.rect; });
    QList<QWidget *> out;
    for (const Unit &u : std::as_const(regions) + rest)
        out += u.fields;
    return out;
}

// The text field or control a focused widget belongs to (the viewport of a text box).
QWidget *fieldOf(QWidget *focus)
{
    for (QWidget *w = focus; w; w = w->parentWidget()) {
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QTextEdit *>(w) || qobject_cast<QPlainTextEdit *>(w)
            || control(w))
            return w;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

constexpr const char *SCOPE = "pelvoTabScope";
constexpr const char *PAGE_SCOPE = "pelvoTabPageScope";

bool isScope(const QWidget *w)
{
    return w->property(SCOPE).toBool();
}

bool isPageScope(const QWidget *w)
{
    return w->property(PAGE_SCOPE).toBool();
}

// The last scope shown in the tree under w, depth first: the one stacked on top.
QWidget *topScope(QWidget *w)
{
    QWidget *found = nullptr;
    for (QObject *child : w->children()) {
        auto *v = qobject_cast<QWidget *>(child);
        if (!v || v->isWindow() || v->isHidden())
            continue;
        if (QWidget *inner = topScope(v))
            found = inner;
        else if (isScope(v))
            found = v;
    }
    return found;
}

// A window of the program's own views, not a panel or an alert of the platform.
bool ours(QWidget *w)
{
    return w && !qobject_cast<QDialog *>(w->window());
}

// Return or Enter on a button of the program's own that leaves them alone (a
// plain QAbstractButton takes only Space): pressed, once per key, as the kit's
// buttons press themselves. Qt's own buttons keep a dialog's meaning of the key.
bool pressOnEnter(QWidget *target, QKeyEvent *key)
{
    auto *button = qobject_cast<QAbstractButton *>(target);
    if (!button || qobject_cast<MHandButton *>(button) || qobject_cast<QPushButton *>(button)
        || qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button)
        || qobject_cast<QToolButton *>(button) || !ours(button) || !button->isEnabled())
        return false;
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    key->accept();
    if (!key->isAutoRepeat())
        button->click();
    return true;
}

class Watch : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab && !enter)
            return false;
        // Only the press as it reaches the focused widget, once.
        auto *target = qobject_cast<QWidget *>(watched);
        if (!target || target != QApplication::focusWidget())
            return false;
        if (enter)
            return pressOnEnter(target, key);
        const bool shift = key->key() == Qt::Key_Backtab || key->modifiers().testFlag(Qt::ShiftModifier);
        return handleTab(target, shift, key->modifiers());
    }
};

} // namespace

void install()
{
    if (!appWatch<Watch>())
        return;
    FocusRing::install();
    MenuStart::install();
}

void take(const QUuid &id, std::function<void()> next)
{
    own() = Owner{id, std::move(next)};
}

void release(const QUuid &id)
{
    if (own() && own()->id == id)
        own().reset();
}

void setScope(QWidget *layer)
{
    layer->setProperty(SCOPE, true);
    // What Tab keeps to is a modal layer: a reader is told so, too.
    KitAccess::markDialog(layer);
}

void setPageScope(QWidget *page)
{
    page->setProperty(PAGE_SCOPE, true);
}

QWidget *scopeFor(QWidget *focus)
{
    if (!focus)
        return nullptr;
    QWidget *page = nullptr;
    for (QWidget *w = focus; w && !w->isWindow(); w = w->parentWidget()) {
        if (isScope(w) && w->isVisible())
            return w;
        if (!page && isPageScope(w) && w->isVisible())
            page = w;
    }
    // A layer over the page wins: the page behind it keeps no Tab of its own.
    if (QWidget *top = topScope(focus->window()))
        return top;
    return page;
}

QList<QWidget *> fields(QWidget *root)
{
    QList<QWidget *> out;
    if (root)
        collect(root, out);
    return out;
}

QList<QWidget *> readingOrder(const QList<QWidget *> &views)
{
    QList<QWidget *> out = views;
    sortReading<QWidget *>(out, [](QWidget *const &v) {
        return QRectF(QPointF(v->mapTo(v->window(), QPoint(0, 0))), QSizeF(v->size()));
    });
    return out;
}

namespace {

// The one stop a field belongs to (setOneStop): the object that stands for it, or none.
const QObject *stopOf(const QWidget *field)
{
    for (const QWidget *w = field; w && !w->isWindow(); w = w->parentWidget())
        if (const QVariant stop = w->property(ONE_STOP); stop.isValid())
            return stop.value<QObject *>();
    return nullptr;
}

// The fields of each one stop made one: the field of it that has the focus, else
// its current one, else its first, at the place of its first.
QList<QWidget *> oneStopEach(const QList<QWidget *> &all)
{
    QHash<const QObject *, QList<QWidget *>> members;
    for (QWidget *w : all)
        if (const QObject *stop = stopOf(w))
            members[stop].append(w);
    if (members.isEmpty())
        return all;
    QWidget *focus = fieldOf(QApplication::focusWidget());
    QList<QWidget *> out;
    QSet<const QObject *> placed;
    for (QWidget *w : all) {
        const QObject *stop = stopOf(w);
        if (!stop) {
            out.append(w);
            continue;
        }
        if (placed.contains(stop))
            continue;
        placed.insert(stop);
        const QList<QWidget *> &its = members.value(stop);
        QWidget *chosen = its.contains(focus) ? focus : nullptr;
        for (qsizetype i = 0; !chosen && i < its.size(); ++i)
            if (its.at(i)->property(CURRENT).toBool())
                chosen = its.at(i);
        out.append(chosen ? chosen : its.first());
    }
    return out;
}

} // namespace

QList<QWidget *> order(QWidget *root)
{
    return root ? oneStopEach(ordered(root)) : QList<QWidget *>();
}

void setOneStop(QWidget *part, QObject *stop)
{
    part->setProperty(ONE_STOP, QVariant::fromValue(stop));
}

void setCurrent(QWidget *field, bool current)
{
    field->setProperty(CURRENT, current);
}

void setRegion(QWidget *region, int rank)
{
    region->setProperty(REGION, rank + 1);
}

void setGroup(QWidget *group)
{
    group->setProperty(GROUP, true);
}

void setStop(QWidget *widget)
{
    widget->setProperty(STOP, true);
}

bool move(QWidget *from, bool back)
{
    if (!from || !from->window())
        return false;
    const QList<QWidget *> all = order(from->window());
    const qsizetype n = all.size();
    if (n < 2)
        return false;
    const qsizetype i = all.indexOf(from);
    if (i < 0)
        return false;
    QWidget *target = all[back ? (i + n - 1) % n : (i + 1) % n];
    target->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    if (auto *line = qobject_cast<QLineEdit *>(target))
        line->selectAll();
    // Bring it into view inside any scroll area around it.
    for (QWidget *w = target->parentWidget(); w; w = w->parentWidget()) {
        if (auto *scroll = qobject_cast<QScrollArea *>(w))
            scroll->ensureWidgetVisible(target);
    }
    return true;
}

// Tab inside a scope: round its own fields; from outside them, to its first (or
// last) field. The press is taken whatever the scope holds.
static bool moveInScope(QWidget *scope, QWidget *field, bool back)
{
    const QList<QWidget *> all = order(scope);
    const qsizetype n = all.size();
    if (n == 0)
        return true;
    const qsizetype i = field ? all.indexOf(field) : -1;
    if (i >= 0 && n < 2)
        return true;
    QWidget *target = i < 0 ? all[back ? n - 1 : 0] : all[back ? (i + n - 1) % n : (i + 1) % n];
    target->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    if (auto *line = qobject_cast<QLineEdit *>(target))
        line->selectAll();
    for (QWidget *w = target->parentWidget(); w && w != scope; w = w->parentWidget()) {
        if (auto *scroll = qobject_cast<QScrollArea *>(w))
            scroll->ensureWidgetVisible(target);
    }
    return true;
}

bool handleTab(QWidget *focus, bool shift, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (!ours(focus))
        return false;
    if (QWidget *scope = scopeFor(focus)) {
        QWidget *field = fieldOf(focus);
        if (field && !scope->isAncestorOf(field))
            field = nullptr; // behind the layer: Tab goes into it
        if (field && !shift && own()) {
            const auto next = own()->next;
            if (next)
                next();
            return true;
        }
        return moveInScope(scope, field, shift);
    }
    QWidget *field = fieldOf(focus);
    if (!field || !ours(field))
        return false;
    if (!shift && own()) {
        const auto next = own()->next;
        if (next)
            next();
        return true;
    }
    return move(field, shift);
}

} // namespace MTabOrder
