/*
 * Keeps inherited values as dynamic properties on widgets and finds them by walking up the
 * parents. The setters share set(), which skips an equal value, stores a new one and then emits
 * changedAt on the single notifier. watch() filters that signal by key and by ancestry, so a
 * reader hears of changes above it without knowing who made them.
 */
#include "Desktop/Screens/DeskEnv.h"

#include <QVariant>
#include <QWidget>

namespace {

const char *propertyName(DeskEnv::Key key)
{
    switch (key) {
    case DeskEnv::Key::deskTab:
        return "_pelvo_deskTab";
    case DeskEnv::Key::deskActive:
        return "_pelvo_deskActive";
    case DeskEnv::Key::deskWidth:
        return "_pelvo_deskWidth";
    case DeskEnv::Key::pageHeight:
        return "_pelvo_pageHeight";
    }
    return "";
}

// The value set on the widget or its nearest ancestor; invalid when none set it.
// A tab id set to none is stored as a null id, which still ends the search.
QVariant lookup(const QWidget *widget, DeskEnv::Key key)
{
    const char *name = propertyName(key);
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const QVariant value = w->property(name);
        if (value.isValid())
            return value;
    }
    return {};
}

// A widget counts as under itself, so a value set directly on the reader is reported too.
bool isUnder(const QWidget *reader, const QWidget *where)
{
    for (const QWidget *w = reader; w; w = w->parentWidget()) {
        if (w == where)
            return true;
    }
    return false;
}

} // namespace

DeskEnv &DeskEnv::notifier()
{
    static DeskEnv *env = new DeskEnv; // lives as long as the process
    return *env;
}

std::optional<QUuid> DeskEnv::deskTab(const QWidget *widget)
{
    // An invalid variant converts to a null id, so "never set" and "set to none" both read as no
    // tab.
    const QUuid id = lookup(widget, Key::deskTab).toUuid();
    if (id.isNull())
        return std::nullopt;
    return id;
}

bool DeskEnv::deskActive(const QWidget *widget)
{
    const QVariant value = lookup(widget, Key::deskActive);
    // An unset value would convert to false, so validity is tested first to give the default of
    // true.
    return value.isValid() ? value.toBool() : true;
}

qreal DeskEnv::deskWidth(const QWidget *widget)
{
    return lookup(widget, Key::deskWidth).toReal();
}

qreal DeskEnv::pageHeight(const QWidget *widget)
{
    return lookup(widget, Key::pageHeight).toReal();
}

void DeskEnv::set(QWidget *widget, Key key, const QVariant &value)
{
    if (!widget)
        return;
    const char *name = propertyName(key);
    // An unset property reads as invalid and differs from any real value, so a first set to 0 is
    // still stored and announced.
    if (widget->property(name) == value)
        return;
    // Stored before the signal, so a callback that reads the key gets the new value.
    widget->setProperty(name, value);
    Q_EMIT notifier().changedAt(widget, key);
}

void DeskEnv::setDeskTab(QWidget *widget, std::optional<QUuid> tab)
{
    set(widget, Key::deskTab, QVariant::fromValue(tab.value_or(QUuid())));
}

void DeskEnv::setDeskActive(QWidget *widget, bool active)
{
    set(widget, Key::deskActive, QVariant(active));
}

void DeskEnv::setDeskWidth(QWidget *widget, qreal width)
{
    set(widget, Key::deskWidth, QVariant(width));
}

void DeskEnv::setPageHeight(QWidget *widget, qreal height)
{
    set(widget, Key::pageHeight, QVariant(height));
}

QMetaObject::Connection DeskEnv::watch(QWidget *reader, Key key, std::function<void()> changed)
{
    return connect(&notifier(), &DeskEnv::changedAt, reader,
                   [reader, key, changed = std::move(changed)](QWidget *where, DeskEnv::Key k) {
                       // A nearer ancestor's own value may hide the one just set; the callback
                       // then runs although the reader's value is unchanged.
                       if (k == key && isUnder(reader, where))
                           changed();
                   });
}
