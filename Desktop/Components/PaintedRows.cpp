/*
 * Gives a list that paints its own rows an accessibility tree and key handling. A factory answers
 * Qt's request for the list's interface; that interface makes a row's item when the row is first
 * asked for, registers it and keeps its id. Items and keys both work through the virtual methods
 * the concrete list supplies. Replacing the rows has to be followed by tellReaderRows, which drops
 * the cached items and announces the new order.
 */
#include "Desktop/Components/PaintedRows.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/LeafAccess.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollArea>
#include <QWindow>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// One row as a reader finds it: an item of the list that holds only its place;
// words, state and rectangle are read from the list when asked.
class PaintedRowAccess : public LeafAccess, public QAccessibleActionInterface
{
public:
    PaintedRowAccess(PaintedRows *list, int row) : owner(list), row(row) {}

    // The count is read anew on each call, so an item outlives a shrink without harm: with 5 rows
    // left, row 4 is valid and row 5 is not. The guarded pointer covers a list already destroyed.
    bool isValid() const override { return owner && row >= 0 && row < owner->rowTotal(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return owner && owner->window() ? owner->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(owner.data()); }
    int index() const { return row; }

    QString text(QAccessible::Text t) const override
    {
        return isValid() && t == QAccessible::Name ? owner->rowSaid(row) : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        // rowPlace answers in the list's coordinates while a reader expects screen ones; only the
        // corner needs mapping, as the size stays the same.
        const QRect box = owner->rowPlace(row);
        return QRect(owner->mapToGlobal(box.topLeft()), box.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const bool live = owner->rowsOpen();
        s.focusable = live;
        s.selectable = live;
        // The keyboard's highlight: the row Return would open.
        s.focused = live && owner->hasFocus() && owner->highlight() == row;
        s.selected = s.focused;
        // visibleRegion leaves out what ancestors clip, so a row scrolled out of sight counts as
        // invisible though it still exists.
        s.invisible = !owner->visibleRegion().intersects(owner->rowPlace(row));
        s.offscreen = s.invisible;
        return s;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast matters: with two base classes the action part lies at another address than the
        // object, and Qt reads the returned void pointer as exactly that part.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        return isValid() && owner->rowsOpen() ? QStringList{pressAction()} : QStringList();
    }
    void doAction(const QString &name) override
    {
        if (name == pressAction() && isValid())
            owner->openRow(row); // may close the page and the list with it: touch nothing after
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<PaintedRows> owner;
    int row;
};

// The rows as a reader finds them: a list, its rows its items.
class PaintedRowsAccess : public QAccessibleWidget
{
public:
    explicit PaintedRowsAccess(PaintedRows *list) : QAccessibleWidget(list, QAccessible::List) {}
    ~PaintedRowsAccess() override { dropItems(); }

    PaintedRows *list() const { return static_cast<PaintedRows *>(widget()); }
    // Items of the rows before would stand for other rows now: they are made again.
    void dropItems()
    {
        // Qt's registry owns the items, so deleting by id both frees the item and forgets the id.
        for (const QAccessible::Id id : std::as_const(items))
            QAccessible::deleteAccessibleInterface(id);
        items.clear();
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && list()->hasReaderName() && widget()->accessibleName().isEmpty())
            return list()->readerName();
        return QAccessibleWidget::text(t);
    }
    int childCount() const override
    {
        // Qt counts children in int, so a larger row total is capped instead of wrapping to a
        // negative count.
        return int(std::min<qsizetype>(list()->rowTotal(), std::numeric_limits<int>::max()));
    }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // A row asked for twice gives the same item, so a reader can recognise it by identity.
        if (const auto found = items.constFind(index); found != items.cend())
            return QAccessible::accessibleInterface(*found);
        auto *made = new PaintedRowAccess(list(), index);
        items.insert(index, QAccessible::registerAccessibleInterface(made));
        return made;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // The cast turns away interfaces of other kinds, and the parent check turns away rows of
        // another painted list, whose index would mean nothing here.
        const auto *item = dynamic_cast<const PaintedRowAccess *>(child);
        return item && child->parent() == this ? item->index() : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const qsizetype row = list()->rowUnder(list()->mapFromGlobal(QPoint(x, y)));
        return row < 0 ? nullptr : child(int(row));
    }
    QAccessibleInterface *focusChild() const override
    {
        const PaintedRows *l = list();
        return l->hasFocus() && l->rowsOpen() && l->highlight() >= 0 ? child(int(l->highlight())) : nullptr;
    }

private:
    mutable QHash<int, QAccessible::Id> items; // row → registered item
};

// Answers for a painted list of its very class only, so that a class between
// (a subclass's own interface) is never passed over.
QAccessibleInterface *paintedRowsFactory(const QString &className, QObject *object)
{
    // Qt asks with the object's own class name first and then with those of its bases. A subclass
    // is answered on the first request; a later one under the name PaintedRows gets null.
    if (!object || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    auto *list = qobject_cast<PaintedRows *>(object);
    return list ? new PaintedRowsAccess(list) : nullptr;
}

} // namespace

PaintedRows::PaintedRows(QWidget *parent) : QWidget(parent)
{
    // The static's initialiser runs once per process, so further lists don't install the factory
    // again.
    static const bool installed = (QAccessible::installFactory(&paintedRowsFactory), true);
    Q_UNUSED(installed);
}

void PaintedRows::setReaderName(const QString &source)
{
    nameSource = source;
    namedForReader = true;
}

QString PaintedRows::readerName() const
{
    return I18n::t(nameSource);
}

void PaintedRows::keyPressEvent(QKeyEvent *event)
{
    const qsizetype rows = rowTotal();
    // Keypad arrows and Enter carry the keypad modifier, so it is masked out; Shift+Down still
    // counts as modified and goes to QWidget.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (!rowsOpen() || rows <= 0 || !plain) {
        QWidget::keyPressEvent(event);
        return;
    }
    const qsizetype hot = highlight();
    qsizetype to = -1;
    switch (event->key()) {
    case Qt::Key_Up:
        // With no highlight (-1), Up gives max(0, -2) = 0 and Down gives min(rows - 1, 0) = 0, so
        // both start at the first row. At the ends the highlight stays put instead of wrapping.
        to = std::max<qsizetype>(0, hot - 1);
        break;
    case Qt::Key_Down:
        to = std::min(rows - 1, hot + 1);
        break;
    case Qt::Key_Home:
        to = 0;
        break;
    case Qt::Key_End:
        to = rows - 1;
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Without a highlighted row there is nothing to open: the target stays -1 and the key is
        // passed on below.
        if (hot >= 0) {
            event->accept();
            openRow(hot); // the last thing: opening may close the page and this list with it
            return;
        }
        break;
    default:
        break;
    }
    if (to < 0) {
        // QWidget's handler ignores the key, which lets it travel on to the parent widget.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    moveHighlight(to);
}

void PaintedRows::scrollPageTo(qsizetype index, int margin)
{
    // Stops at the nearest scroll area whose content holds this list; with none around it, nothing
    // happens.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (auto *area = qobject_cast<QScrollArea *>(w); area && area->widget() && area->widget()->isAncestorOf(this)) {
            const QPoint mid = mapTo(area->widget(), rowPlace(index).center());
            area->ensureVisible(mid.x(), mid.y(), 0, margin);
            return;
        }
}

void PaintedRows::tellReaderHighlight(qsizetype index, bool picked)
{
    // With no reader active the events are spared, and a cleared highlight (-1) has no child to
    // name.
    if (!QAccessible::isActive() || index < 0)
        return;
    QAccessibleEvent focus(this, QAccessible::Focus);
    // The event is sent on the list with a child index, as a row has no QObject of its own; Qt
    // finds the item through child().
    focus.setChild(int(index));
    QAccessible::updateAccessibility(&focus);
    if (!picked)
        return;
    QAccessibleEvent selection(this, QAccessible::Selection);
    selection.setChild(int(index));
    QAccessible::updateAccessibility(&selection);
}

void PaintedRows::tellReaderRows()
{
    if (!QAccessible::isActive())
        return;
    // The old items go before the event is sent, so a reader that rereads the rows in answer to it
    // gets new ones. The dynamic cast skips a list that has a different interface.
    if (auto *access = dynamic_cast<PaintedRowsAccess *>(QAccessible::queryAccessibleInterface(this)))
        access->dropItems();
    QAccessibleEvent reorder(this, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reorder);
}
