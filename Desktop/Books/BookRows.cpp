#include "Desktop/Books/BookRows.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitSizes.h"
#include "Desktop/Components/LeafAccess.h"
#include "Desktop/Style/Palette.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPointer>
#include <QScrollArea>
#include <QWindow>

namespace {

constexpr const char *LIST_NAME = "pelvoBookRowsName";

// One row as a reader finds it: an item of the list that holds only its place
// and reads the list when asked.
class BookRowAccess : public LeafAccess, public QAccessibleActionInterface
{
public:
    BookRowAccess(BookRows *list, int row) : owner(list), row(row) {}

    bool isValid() const override { return owner && row >= 0 && row < owner->count(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return owner && owner->window() ? owner->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(owner.data()); }
    int index() const { return row; }

    QString text(QAccessible::Text t) const override
    {
        return isValid() && t == QAccessible::Name ? owner->rowWords(row) : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect box = owner->rowRect(row);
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
        const bool live = owner->opens();
        s.focusable = live;
        s.selectable = live;
        s.focused = live && owner->hasFocus() && owner->current() == row;
        s.selected = s.focused;
        s.invisible = !owner->visibleRegion().intersects(owner->rowRect(row));
        s.offscreen = s.invisible;
        return s;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        return isValid() && owner->opens() ? QStringList{pressAction()} : QStringList();
    }
    void doAction(const QString &name) override
    {
        if (name == pressAction() && isValid())
            owner->open(row); // may close the page and the list with it: touch nothing after
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<BookRows> owner;
    int row;
};

// The rows as a reader finds them: a list named by its source text in the
// interface's language, its rows its items.
class BookRowsAccess : public QAccessibleWidget
{
public:
    explicit BookRowsAccess(BookRows *list) : QAccessibleWidget(list, QAccessible::List) {}
    ~BookRowsAccess() override
    {
        for (const QAccessible::Id id : std::as_const(items))
            QAccessible::deleteAccessibleInterface(id);
    }

    BookRows *list() const { return static_cast<BookRows *>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return I18n::t(widget()->property(LIST_NAME).toString());
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return list()->count(); }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        if (const auto found = items.constFind(index); found != items.cend())
            return QAccessible::accessibleInterface(*found);
        auto *made = new BookRowAccess(list(), index);
        items.insert(index, QAccessible::registerAccessibleInterface(made));
        return made;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const auto *item = dynamic_cast<const BookRowAccess *>(child);
        return item && child->parent() == this ? item->index() : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const int row = list()->rowAt(list()->mapFromGlobal(QPoint(x, y)));
        return row < 0 ? nullptr : child(row);
    }
    QAccessibleInterface *focusChild() const override
    {
        const BookRows *l = list();
        return l->hasFocus() && l->opens() && l->current() >= 0 ? child(l->current()) : nullptr;
    }

private:
    mutable QHash<int, QAccessible::Id> items; // row → registered item
};

QAccessibleInterface *bookRowsFactory(const QString &className, QObject *object)
{
    if (!object || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    auto *list = qobject_cast<BookRows *>(object);
    return list ? new BookRowsAccess(list) : nullptr;
}

struct BookRowsStyle
{
    int width = 200; // the rows before their card gives them its width
};
const BookRowsStyle BOOK_ROWS;

} // namespace

QRectF BookRowBox::cell(qreal fromLeading, qreal width) const
{
    const qreal x = rtl ? row.right() - fromLeading - width : row.left() + fromLeading;
    return QRectF(x, row.top(), width, row.height());
}

QRectF BookRowBox::tail(qreal fromTrailing, qreal width) const
{
    return cell(row.width() - fromTrailing - width, width);
}

BookRows::BookRows(int count, int rowHeight, bool lineBeforeFirst, Paint paint, Words words, std::function<void(int)> open,
                   const QString &listName, QWidget *parent)
    : QWidget(parent), rows(count), height(rowHeight), lineFirst(lineBeforeFirst), paint(std::move(paint)),
      words(std::move(words)), onOpen(std::move(open))
{
    static const bool installed = (QAccessible::installFactory(&bookRowsFactory), true);
    Q_UNUSED(installed);
    setProperty(LIST_NAME, listName);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A hairline between rows, and before the first when asked.
    setFixedHeight(rows > 0 ? rows * (height + KitSizes::hairline) - (lineFirst ? 0 : KitSizes::hairline) : 0);
    if (onOpen && rows > 0) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
    }
}

QString BookRows::rowWords(int index) const
{
    return words && index >= 0 && index < rows ? words(index) : QString();
}

void BookRows::setCurrent(int index)
{
    if (index == hot)
        return;
    hot = index;
    update();
    if (hot < 0)
        return;
    // The page scrolls to the highlighted row.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (auto *area = qobject_cast<QScrollArea *>(w); area && area->widget() && area->widget()->isAncestorOf(this)) {
            const QPoint mid = mapTo(area->widget(), rowRect(hot).center());
            area->ensureVisible(mid.x(), mid.y(), 0, height);
            break;
        }
    if (hasFocus() && QAccessible::isActive()) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(hot);
        QAccessible::updateAccessibility(&focus);
    }
}

bool BookRows::event(QEvent *e)
{
    if (e->type() == QEvent::FocusIn && onOpen && rows > 0) {
        if (hot < 0)
            setCurrent(0);
        else
            setCurrent(hot);
        update();
    } else if (e->type() == QEvent::FocusOut) {
        update();
    }
    return QWidget::event(e);
}

void BookRows::keyPressEvent(QKeyEvent *event)
{
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (!onOpen || rows == 0 || !plain) {
        QWidget::keyPressEvent(event);
        return;
    }
    int to = -1;
    switch (event->key()) {
    case Qt::Key_Up:
        to = std::max(0, hot - 1);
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
        if (hot >= 0) {
            event->accept();
            open(hot); // the last thing: opening may close the page and this list with it
            return;
        }
        break;
    default:
        break;
    }
    if (to < 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    setCurrent(to);
}

QRect BookRows::rowRect(int index) const
{
    const int top = index * (height + 1) + (lineFirst ? 1 : 0);
    return QRect(0, top, width(), height);
}

int BookRows::rowAt(const QPoint &pos) const
{
    if (pos.y() < 0 || pos.x() < 0 || pos.x() >= width())
        return -1;
    const int index = (pos.y() - (lineFirst ? 1 : 0)) / (height + 1);
    return index >= 0 && index < rows ? index : -1;
}

void BookRows::open(int index)
{
    if (onOpen && index >= 0 && index < rows)
        onOpen(index);
}

QSize BookRows::sizeHint() const
{
    return QSize(BOOK_ROWS.width, maximumHeight());
}

QSize BookRows::minimumSizeHint() const
{
    return QSize(0, maximumHeight());
}

void BookRows::paintEvent(QPaintEvent *event)
{
    if (rows == 0)
        return;
    QPainter p(this);
    Kit::HighQuality hq(p);
    const QRect clip = event->rect();
    const int pitch = height + 1;
    const int first = std::max(0, clip.top() / pitch - 1);
    const int last = std::min(rows - 1, clip.bottom() / pitch + 1);
    const QColor line(W::c().divider);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    for (int i = first; i <= last; ++i) {
        const QRect r = rowRect(i);
        if (lineAbove(i))
            p.fillRect(QRect(0, r.top() - 1, width(), 1), line);
        if (i == hot && hasFocus())
            p.fillRect(r, W::c().wash.now());
        p.save();
        paint(p, BookRowBox{QRectF(r), rtl}, i);
        p.restore();
    }
}

void BookRows::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        open(rowAt(event->position().toPoint()));
    QWidget::mouseReleaseEvent(event);
}
