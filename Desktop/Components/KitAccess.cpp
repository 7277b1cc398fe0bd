#include "Desktop/Components/KitAccess.h"

#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MScrimLayer.h"
#include "Desktop/Components/MText.h"

#include "Core/data/I18n.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

namespace KitAccess {
namespace {

constexpr const char *HOST = "pelvoScrimHost";
constexpr const char *LIST = "pelvoListName";
constexpr const char *DIALOG = "pelvoDialog";

bool dialog(const QObject *o)
{
    return qobject_cast<const MScrimLayer *>(o) || o->property(DIALOG).toBool();
}

// A widget whose interface is made again, now that the factory has something to say of it.
void remake(QWidget *w)
{
    if (QAccessibleInterface *before = QAccessible::queryAccessibleInterface(w))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(before));
}

QAccessible::Role roleOf(MHandButton::Speaks speaks)
{
    switch (speaks) {
    case MHandButton::Speaks::pageTab:
        return QAccessible::PageTab;
    case MHandButton::Speaks::listItem:
        return QAccessible::ListItem;
    case MHandButton::Speaks::comboBox:
        return QAccessible::ComboBox;
    case MHandButton::Speaks::checkBox:
        return QAccessible::CheckBox;
    case MHandButton::Speaks::button:
        break;
    }
    return QAccessible::Button;
}

// A painted text reads as the words it shows.
class TextAccess : public QAccessibleWidget
{
public:
    explicit TextAccess(MText *text) : QAccessibleWidget(text, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const MText *>(widget())->shown();
        return QAccessibleWidget::text(t);
    }
};

// A hand button: the role, name, value and state it speaks, pressed (or toggled)
// as a click would.
class HandAccess : public QAccessibleWidget
{
public:
    explicit HandAccess(MHandButton *button) : QAccessibleWidget(button, roleOf(button->speaks())) {}

    MHandButton *button() const { return static_cast<MHandButton *>(widget()); }

    QAccessible::Role role() const override { return roleOf(button()->speaks()); }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return button()->spokenName();
        case QAccessible::Value:
            return button()->spokenValue();
        case QAccessible::Description:
            // The tooltip when it is not already the name.
            if (button()->toolTip() == button()->spokenName())
                return widget()->accessibleDescription();
            return QAccessibleWidget::text(t);
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        switch (button()->speaks()) {
        case MHandButton::Speaks::pageTab:
        case MHandButton::Speaks::listItem:
            s.selectable = true;
            s.selected = button()->spokenOn();
            break;
        case MHandButton::Speaks::checkBox:
            s.checkable = true;
            s.checked = button()->spokenOn();
            break;
        case MHandButton::Speaks::comboBox:
            s.hasPopup = true;
            break;
        case MHandButton::Speaks::button:
            break;
        }
        if (const std::optional<bool> open = button()->spokenExpanded()) {
            s.expandable = true;
            s.expanded = *open;
            s.collapsed = !*open;
        }
        return s;
    }

    QStringList actionNames() const override
    {
        if (!widget()->isEnabled())
            return {};
        return {button()->speaks() == MHandButton::Speaks::checkBox ? toggleAction() : pressAction()};
    }
    void doAction(const QString &name) override
    {
        if (widget()->isEnabled() && (name == pressAction() || name == toggleAction()))
            button()->click();
    }
};

// A modal layer is a dialog named by its title.
class LayerAccess : public QAccessibleWidget
{
public:
    explicit LayerAccess(QWidget *layer) : QAccessibleWidget(layer, QAccessible::Dialog) {}

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name)
            return QAccessibleWidget::text(t);
        if (const auto *scrim = qobject_cast<const MScrimLayer *>(widget()))
            return scrim->spokenTitle();
        if (!widget()->accessibleName().isEmpty())
            return widget()->accessibleName();
        const auto *title = widget()->findChild<MText *>();
        return title ? title->shown() : QString();
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.modal = true;
        return s;
    }
};

// A list of rows, named by its source text in the interface's language.
class ListAccess : public QAccessibleWidget
{
public:
    explicit ListAccess(QWidget *list) : QAccessibleWidget(list, QAccessible::List) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return I18n::t(widget()->property(LIST).toString());
        return QAccessibleWidget::text(t);
    }
};

// The widget a modal layer covers: while a layer is shown over it, the layer is
// all a reader finds there, as the page behind takes no input.
class HostAccess : public QAccessibleWidget
{
public:
    explicit HostAccess(QWidget *host) : QAccessibleWidget(host) {}

    QWidget *shownLayer() const
    {
        QWidget *top = nullptr;
        for (QObject *o : widget()->children())
            if (auto *layer = qobject_cast<QWidget *>(o); layer && dialog(layer) && !layer->isHidden())
                top = layer;
        return top;
    }
    int childCount() const override { return shownLayer() ? 1 : QAccessibleWidget::childCount(); }
    QAccessibleInterface *child(int index) const override
    {
        if (QWidget *layer = shownLayer())
            return index == 0 ? QAccessible::queryAccessibleInterface(layer) : nullptr;
        return QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (QWidget *layer = shownLayer())
            return child && child->object() == layer ? 0 : -1;
        return QAccessibleWidget::indexOfChild(child);
    }
};

void wordsUnder(const QWidget *w, QStringList &out)
{
    for (QObject *o : w->children()) {
        auto *kid = qobject_cast<QWidget *>(o);
        if (!kid || kid->isWindow() || kid->isHidden() || qobject_cast<QAbstractButton *>(kid))
            continue;
        if (auto *text = qobject_cast<MText *>(kid)) {
            const QString shown = text->shown().simplified();
            if (!shown.isEmpty())
                out.append(shown);
        }
        wordsUnder(kid, out);
    }
}

} // namespace

void install()
{
    static const bool installed = [] {
        QAccessible::installFactory(&KitAccess::factory);
        return true;
    }();
    Q_UNUSED(installed);
}

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    // Asked once per class from the object's own upwards: a class of the kit's
    // answers here unless a factory of its subclass answered first.
    if (className == QLatin1String("MHandButton"))
        return new HandAccess(static_cast<MHandButton *>(object));
    if (className == QLatin1String("MText"))
        return new TextAccess(static_cast<MText *>(object));
    if (className == QLatin1String("MScrimLayer"))
        return new LayerAccess(static_cast<MScrimLayer *>(object));
    if (className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    if (object->property(DIALOG).toBool() && !qobject_cast<MScrimLayer *>(object))
        return new LayerAccess(static_cast<QWidget *>(object));
    if (object->property(HOST).toBool())
        return new HostAccess(static_cast<QWidget *>(object));
    if (object->property(LIST).isValid())
        return new ListAccess(static_cast<QWidget *>(object));
    return nullptr;
}

void markHost(QWidget *host)
{
    if (!host || host->property(HOST).toBool())
        return;
    host->setProperty(HOST, true);
    remake(host);
}

void markDialog(QWidget *layer)
{
    install();
    if (layer->property(DIALOG).toBool())
        return;
    layer->setProperty(DIALOG, true);
    remake(layer);
    markHost(layer->parentWidget());
}

void markList(QWidget *list, const QString &name)
{
    install();
    list->setProperty(LIST, name);
    remake(list);
}

QString shownWords(const QWidget *root)
{
    QStringList out;
    if (root)
        wordsUnder(root, out);
    return out.join(u' ');
}

void announceState(QWidget *widget, bool checked)
{
    if (!QAccessible::isActive())
        return;
    QAccessible::State changed;
    if (checked)
        changed.checked = true;
    else
        changed.selected = true;
    QAccessibleStateChangeEvent event(widget, changed);
    QAccessible::updateAccessibility(&event);
}

void announceValue(QWidget *widget, const QString &value)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleValueChangeEvent event(widget, value);
    QAccessible::updateAccessibility(&event);
}

} // namespace KitAccess
