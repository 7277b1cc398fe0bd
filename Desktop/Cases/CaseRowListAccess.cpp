/*
 * Gives a list that paints its own rows a child object for each row that is asked about. Qt calls
 * the installed factory for a list and gets the list's interface, whose child() makes a row item
 * on the first request and registers it with Qt. The items hash keeps the registered ids, so
 * repeated requests meet the same object until dropItems() clears them. New rows must be announced
 * after the list holds them, since the old items are dropped first and clients then read the list
 * again.
 */
#include "Desktop/Cases/CaseRowListAccess.h"

#include "Desktop/Cases/MCaseRowList.h"
#include "Desktop/Components/LeafAccess.h"

#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// One row of a painted list. It holds only its place: text, state and rectangle
// are read from the list when asked.
class CaseRowAccess : public LeafAccess, public QAccessibleActionInterface
{
public:
    CaseRowAccess(MCaseRowList *list, int row) : owner(list), row(row) {}

    // The list can shrink or be destroyed while a client still holds the item. With 5 rows, places
    // 0 to 4 are valid and 5 is not.
    bool isValid() const override { return owner && row >= 0 && row < owner->count(); }
    // A row has no QObject of its own, so Qt can find the item only by the id it is registered
    // under.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override
    {
        // The native window belongs to the top-level widget, and its handle is null until that
        // window has been created.
        return owner && owner->window() ? owner->window()->windowHandle() : nullptr;
    }
    // Qt caches one interface per object, so this is the same pointer that indexOfChild compares
    // with itself.
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(owner.data()); }
    int index() const { return row; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid() || t != QAccessible::Name)
            return {};
        return owner->rowText(row);
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect box = owner->rowRect(row);
        // Accessibility works in screen coordinates. A 300 by 48 row at (0, 48) in a list whose
        // corner is at (100, 200) on screen gives (100, 248) with the size unchanged.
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
        // Without an action the rows are plain text to read, so none can be focused or selected.
        const bool live = owner->hasAction();
        s.focusable = live;
        s.selectable = live;
        // The keyboard's highlight: the row Return would open.
        s.focused = live && owner->hasFocus() && owner->current() == row;
        s.selected = s.focused;
        // visibleRegion() leaves out what parents clip, so a row scrolled away counts as invisible
        // while one showing even a strip does not.
        s.invisible = !owner->visibleRegion().intersects(owner->rowRect(row));
        s.offscreen = s.invisible;
        return s;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    // QAccessibleActionInterface
    QStringList actionNames() const override
    {
        if (!isValid() || !owner->hasAction())
            return {};
        return {pressAction()};
    }
    void doAction(const QString &name) override
    {
        if (name == pressAction() && isValid())
            owner->press(row); // may close the page and the list with it: touch nothing after
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    // Becomes null by itself when the list is destroyed, which makes isValid() false.
    QPointer<MCaseRowList> owner;
    int row;
};

} // namespace

void CaseRowListAccess::install()
{
    // The static's initializer runs on the first call only, so each new list can call this freely.
    static const bool installed = [] {
        QAccessible::installFactory(&CaseRowListAccess::factory);
        return true;
    }();
    Q_UNUSED(installed);
}

QAccessibleInterface *CaseRowListAccess::factory(const QString &className, QObject *object)
{
    // Qt asks with the object's class name and then with those of its base classes; only the
    // request for its own class is answered.
    if (!object || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    auto *list = qobject_cast<MCaseRowList *>(object);
    return list ? new CaseRowListAccess(list) : nullptr;
}

void CaseRowListAccess::announceFocus(MCaseRowList *list, qsizetype index)
{
    // A negative index means no row is highlighted. Two events follow because the state reports
    // the highlight as both focused and selected.
    if (!QAccessible::isActive() || index < 0)
        return;
    QAccessibleEvent focus(list, QAccessible::Focus);
    focus.setChild(int(index));
    QAccessible::updateAccessibility(&focus);
    QAccessibleEvent picked(list, QAccessible::Selection);
    picked.setChild(int(index));
    QAccessible::updateAccessibility(&picked);
}

void CaseRowListAccess::announceRows(MCaseRowList *list)
{
    if (!QAccessible::isActive())
        return;
    // Items of the rows before would stand for other rows now: they are made again.
    if (auto *access = dynamic_cast<CaseRowListAccess *>(QAccessible::queryAccessibleInterface(list)))
        access->dropItems();
    // Sent after the items are dropped, so a client that reads the children in response gets new
    // ones.
    QAccessibleEvent reorder(list, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reorder);
}

CaseRowListAccess::CaseRowListAccess(MCaseRowList *list) : QAccessibleWidget(list, QAccessible::List) {}

CaseRowListAccess::~CaseRowListAccess()
{
    // The hash holds ids, not objects, so the registered items have to be deleted explicitly.
    dropItems();
}

MCaseRowList *CaseRowListAccess::list() const
{
    // The constructor takes nothing but an MCaseRowList, which is what makes the unchecked cast
    // correct.
    return static_cast<MCaseRowList *>(widget());
}

void CaseRowListAccess::dropItems()
{
    // Deletes the item objects too: a pointer got from child() earlier must not be used after
    // this.
    for (const QAccessible::Id id : std::as_const(items))
        QAccessible::deleteAccessibleInterface(id);
    items.clear();
}

int CaseRowListAccess::childCount() const
{
    // Qt counts children in int while the list counts in qsizetype, so a larger count is capped
    // rather than wrapped to a negative number.
    return int(std::min<qsizetype>(list()->count(), std::numeric_limits<int>::max()));
}

QAccessibleInterface *CaseRowListAccess::child(int index) const
{
    // Tested against the present count: in a list of 3 rows, child(2) gives an item and child(3)
    // gives null.
    if (index < 0 || index >= childCount())
        return nullptr;
    const auto found = items.constFind(index);
    if (found != items.cend())
        return QAccessible::accessibleInterface(*found);
    auto *made = new CaseRowAccess(list(), index);
    // Registering hands the item to Qt and yields the id that later lookups and dropItems() use.
    items.insert(index, QAccessible::registerAccessibleInterface(made));
    return made;
}

int CaseRowListAccess::indexOfChild(const QAccessibleInterface *child) const
{
    // Items of another list are turned away here, before their index could be mistaken for one of
    // ours.
    if (!child || child->parent() != this)
        return -1;
    const auto *item = dynamic_cast<const CaseRowAccess *>(child);
    return item ? item->index() : -1;
}

QAccessibleInterface *CaseRowListAccess::childAt(int x, int y) const
{
    // The point arrives in screen coordinates; a negative row means it lies on no row.
    const qsizetype row = list()->rowAt(list()->mapFromGlobal(QPoint(x, y)));
    return row < 0 ? nullptr : child(int(row));
}

QAccessibleInterface *CaseRowListAccess::focusChild() const
{
    const MCaseRowList *l = list();
    // These are the conditions under which a row's state says focused; keep the two in step, or
    // clients get conflicting answers.
    if (!l->hasFocus() || !l->hasAction() || l->current() < 0)
        return nullptr;
    return child(int(l->current()));
}
