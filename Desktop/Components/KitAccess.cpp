#include "Desktop/Components/KitAccess.h"

#include "Desktop/Components/LeafAccess.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MScrimLayer.h"
#include "Desktop/Components/MText.h"

#include "Core/data/I18n.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QByteArray>
#include <QHash>
#include <QMenu>
#include <QPointer>

#include <algorithm>
#include <functional>

namespace KitAccess {
namespace {

constexpr const char *HOST = "pelvoScrimHost";
constexpr const char *LIST = "pelvoListName";
constexpr const char *TABS = "pelvoTabListName";
constexpr const char *DIALOG = "pelvoDialog";
constexpr const char *COVERED = "pelvoCovered";
constexpr const char *MESSAGE = "pelvoMessage";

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
    case MHandButton::Speaks::radioButton:
        return QAccessible::RadioButton;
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

    // A message is a notification, which a reader speaks as it shows.
    QAccessible::Role role() const override
    {
        return widget()->property(MESSAGE).toBool() ? QAccessible::Notification : QAccessible::StaticText;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const MText *>(widget())->shown();
        return QAccessibleWidget::text(t);
    }
};

// The painted classes that speak their words (speakAs), by class name.
QHash<QByteArray, Words> &spokenClasses()
{
    static QHash<QByteArray, Words> classes;
    return classes;
}

Words wordsOf(const QObject *o)
{
    return spokenClasses().value(QByteArray(o->metaObject()->className()));
}

// A painted figure or label reads as the words it shows.
class PaintedAccess : public QAccessibleWidget
{
public:
    PaintedAccess(QWidget *w, Words words) : QAccessibleWidget(w, QAccessible::StaticText), words(words) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return words(widget());
        return QAccessibleWidget::text(t);
    }

private:
    Words words;
};

// A text a reader reads and cannot change: the value a pop-up choice shows.
// The platform's bridge carries a text, where a value text alone never reaches it.
class ValueText : public QAccessibleTextInterface
{
public:
    virtual QString shownText() const = 0;

    void selection(int, int *start, int *end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override
    {
        const QString all = shownText();
        const int size = int(all.size());
        const int from = qBound(0, start, size);
        const int to = end < 0 ? size : qBound(from, end, size);
        return all.mid(from, to - from);
    }
    int characterCount() const override { return int(shownText().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int *start, int *end) const override
    {
        *start = 0;
        *end = characterCount();
        return {};
    }
};

// A hand button: the role, name, value and state it speaks, pressed (or toggled)
// as a click would; a pop-up choice gives its value as its text too, and opens
// its menu by its show-menu action as by a press.
class HandAccess : public QAccessibleWidget, public ValueText
{
public:
    explicit HandAccess(MHandButton *button) : QAccessibleWidget(button, roleOf(button->speaks())) {}

    MHandButton *button() const { return static_cast<MHandButton *>(widget()); }
    bool choice() const { return button()->speaks() == MHandButton::Speaks::comboBox; }

    QAccessible::Role role() const override { return roleOf(button()->speaks()); }

    using ValueText::text; // the text interface's, beside the accessible's below
    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return button()->spokenName();
        case QAccessible::Value:
            return button()->spokenValue();
        case QAccessible::Description: {
            // The tooltip when it is not already the name, else the words the
            // button shows beyond a name given to it (a row's lines under its title).
            const QString name = button()->spokenName();
            const QString given = button()->toolTip() == name ? widget()->accessibleDescription() : QAccessibleWidget::text(t);
            if (!given.isEmpty())
                return given;
            const QString shown = shownWords(button());
            return shown == name ? QString() : shown;
        }
        default:
            return QAccessibleWidget::text(t);
        }
    }
    QString shownText() const override { return button()->spokenValue(); }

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
        case MHandButton::Speaks::radioButton:
            s.checkable = true;
            s.checked = button()->spokenOn();
            break;
        case MHandButton::Speaks::comboBox:
            s.hasPopup = true;
            break;
        case MHandButton::Speaks::button:
            // A segment or a toggle that keeps its own checked state.
            if (button()->isCheckable()) {
                s.checkable = true;
                s.checked = button()->isChecked();
            }
            break;
        }
        if (const std::optional<bool> open = button()->spokenExpanded()) {
            s.expandable = true;
            s.expanded = *open;
            s.collapsed = !*open;
        }
        return s;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return choice() ? static_cast<QAccessibleTextInterface *>(this) : nullptr;
        return QAccessibleWidget::interface_cast(type);
    }

    QStringList actionNames() const override
    {
        if (!widget()->isEnabled())
            return {};
        if (choice())
            return {showMenuAction(), pressAction()};
        return {button()->speaks() == MHandButton::Speaks::checkBox ? toggleAction() : pressAction()};
    }
    void doAction(const QString &name) override
    {
        const bool known = name == pressAction() || name == toggleAction() || (choice() && name == showMenuAction());
        if (widget()->isEnabled() && known)
            button()->click();
    }
};

// The classes of buttons that speak as pop-up choices (speakAsChoice), by class name.
QHash<QByteArray, Words> &choiceClasses()
{
    static QHash<QByteArray, Words> classes;
    return classes;
}

// A plain button that opens a menu of choices: named by its accessible name, its
// value the choice it shows, pressed or opened as a click does.
class ChoiceAccess : public QAccessibleWidget, public ValueText
{
public:
    ChoiceAccess(QAbstractButton *button, Words value) : QAccessibleWidget(button, QAccessible::ComboBox), value(value) {}

    using ValueText::text;
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return shownText();
        return QAccessibleWidget::text(t);
    }
    QString shownText() const override { return value(widget()); }

    // Expanded while the menu it opened (a pop-up of its own) shows.
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.hasPopup = true;
        s.expandable = true;
        const QList<QMenu *> menus = widget()->findChildren<QMenu *>(Qt::FindDirectChildrenOnly);
        s.expanded = std::any_of(menus.cbegin(), menus.cend(), [](const QMenu *m) { return m->isVisible(); });
        s.collapsed = !s.expanded;
        return s;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QStringList actionNames() const override
    {
        return widget()->isEnabled() ? QStringList{showMenuAction(), pressAction()} : QStringList{};
    }
    void doAction(const QString &name) override
    {
        if (widget()->isEnabled() && (name == showMenuAction() || name == pressAction()))
            static_cast<QAbstractButton *>(widget())->click();
    }

private:
    Words value;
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

// A list of rows (or a strip of tabs), named by its source text in the
// interface's language.
class ListAccess : public QAccessibleWidget
{
public:
    ListAccess(QWidget *list, QAccessible::Role role, const char *nameKey)
        : QAccessibleWidget(list, role), nameKey(nameKey)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return I18n::t(widget()->property(nameKey).toString());
        return QAccessibleWidget::text(t);
    }

private:
    const char *nameKey;
};

// The menu a menu item lies in.
QMenu *menuOf(const QAction *action)
{
    for (QObject *o : action->associatedObjects())
        if (auto *menu = qobject_cast<QMenu *>(o))
            return menu;
    return nullptr;
}

// An item's words without the marks of its mnemonic ("&&" is an ampersand).
QString withoutMnemonics(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'&') {
            if (i + 1 < text.size() && text.at(i + 1) == u'&')
                out.append(u'&');
            ++i;
            if (i < text.size() && text.at(i) != u'&')
                out.append(text.at(i));
            continue;
        }
        out.append(text.at(i));
    }
    return out;
}

// A menu item whose text shows its keys after a tab: named by the words before
// it, the keys (in plain text) its accelerator and its press's key binding.
class MenuItemAccess : public LeafAccess, public QAccessibleActionInterface
{
public:
    explicit MenuItemAccess(QAction *action) : act(action) {}

    bool isValid() const override { return act && menuOf(act); }
    QObject *object() const override { return act; }
    QWindow *window() const override
    {
        QMenu *menu = act ? menuOf(act) : nullptr;
        return menu ? menu->windowHandle() : nullptr;
    }
    QAccessibleInterface *parent() const override
    {
        QMenu *menu = act ? menuOf(act) : nullptr;
        return menu ? QAccessible::queryAccessibleInterface(menu) : nullptr;
    }

    QString text(QAccessible::Text t) const override
    {
        if (!act)
            return {};
        switch (t) {
        case QAccessible::Name:
            return withoutMnemonics(act->text().section(u'\t', 0, 0));
        case QAccessible::Accelerator: {
            // The keys as the menu shows them, without the marks that keep them
            // left to right on a right-to-left line.
            QString keys = act->text().section(u'\t', 1);
            keys.removeIf([](QChar c) {
                const char16_t u = c.unicode();
                return (u >= 0x2066 && u <= 0x2069) || (u >= 0x202A && u <= 0x202E) || u == 0x200E || u == 0x200F;
            });
            return keys;
        }
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override
    {
        QMenu *menu = act ? menuOf(act) : nullptr;
        if (!menu)
            return {};
        const QRect r = menu->actionGeometry(act);
        return QRect(menu->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override
    {
        return act && act->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        QMenu *menu = act ? menuOf(act) : nullptr;
        if (!menu) {
            s.invalid = true;
            return s;
        }
        s.invisible = !menu->isVisible() || !act->isVisible();
        s.focused = menu->activeAction() == act;
        s.disabled = act->isSeparator() || !act->isEnabled();
        s.checkable = act->isCheckable();
        s.checked = act->isChecked();
        return s;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        return act && act->isEnabled() && !act->isSeparator() ? QStringList{pressAction()} : QStringList();
    }
    void doAction(const QString &name) override
    {
        if (name == pressAction() && act && act->isEnabled())
            act->trigger();
    }
    QStringList keyBindingsForAction(const QString &name) const override
    {
        const QString keys = text(QAccessible::Accelerator);
        return name == pressAction() && !keys.isEmpty() ? QStringList{keys} : QStringList();
    }

private:
    QPointer<QAction> act;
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

// A mark drawn beside words (a chevron, an arrow, a dot), which a reader would
// say as a symbol: it says nothing the words do not.
bool drawnMark(const QString &shown)
{
    return std::all_of(shown.cbegin(), shown.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return c.isSpace() || (u >= 0x2190 && u <= 0x21FF) || u == 0x2039 || u == 0x203A || u == 0x00AB
               || u == 0x00BB || u == 0x2022 || u == 0x00B7;
    });
}

void wordsUnder(const QWidget *w, QStringList &out)
{
    for (QObject *o : w->children()) {
        auto *kid = qobject_cast<QWidget *>(o);
        if (!kid || kid->isWindow() || (kid->isHidden() && !kid->property(COVERED).toBool())
            || qobject_cast<QAbstractButton *>(kid))
            continue;
        if (auto *text = qobject_cast<MText *>(kid)) {
            const QString shown = text->shown().simplified();
            if (!shown.isEmpty() && !drawnMark(shown))
                out.append(shown);
        } else if (const Words words = wordsOf(kid)) {
            const QString shown = words(kid).simplified();
            if (!shown.isEmpty())
                out.append(shown);
        } else if (!kid->accessibleName().isEmpty() && !kid->findChild<QWidget *>()) {
            // A painted piece that names what it shows (a status chip).
            out.append(kid->accessibleName().simplified());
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
    if (className == QLatin1String("QAction")) {
        auto *action = qobject_cast<QAction *>(object);
        if (action && action->text().contains(u'\t') && menuOf(action))
            return new MenuItemAccess(action);
        return nullptr;
    }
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
    if (const Words value = choiceClasses().value(className.toLatin1()); value && qobject_cast<QAbstractButton *>(object))
        return new ChoiceAccess(static_cast<QAbstractButton *>(object), value);
    if (className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    if (const Words words = wordsOf(object))
        return new PaintedAccess(static_cast<QWidget *>(object), words);
    if (object->property(DIALOG).toBool() && !qobject_cast<MScrimLayer *>(object))
        return new LayerAccess(static_cast<QWidget *>(object));
    if (object->property(HOST).toBool())
        return new HostAccess(static_cast<QWidget *>(object));
    if (object->property(MESSAGE).toBool())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Notification);
    if (object->property(LIST).isValid())
        return new ListAccess(static_cast<QWidget *>(object), QAccessible::List, LIST);
    if (object->property(TABS).isValid())
        return new ListAccess(static_cast<QWidget *>(object), QAccessible::PageTabList, TABS);
    return nullptr;
}

void speakAs(const char *className, Words words)
{
    install();
    spokenClasses().insert(QByteArray(className), words);
}

void speakAsChoice(const char *className, Words value)
{
    install();
    choiceClasses().insert(QByteArray(className), value);
}

namespace {

// Marks the widget with the flag once and has a reader meet it anew; false when
// it was marked already (or there is none).
bool markOnce(QWidget *widget, const char *flag)
{
    if (!widget || widget->property(flag).toBool())
        return false;
    widget->setProperty(flag, true);
    remake(widget);
    return true;
}

} // namespace

void markHost(QWidget *host)
{
    markOnce(host, HOST);
}

void markDialog(QWidget *layer)
{
    install();
    if (markOnce(layer, DIALOG))
        markHost(layer->parentWidget());
}

void markMessage(QWidget *message)
{
    install();
    markOnce(message, MESSAGE);
}

void announceMessage(QWidget *message)
{
    if (!heard() || !message || !message->isVisible())
        return;
    QAccessibleEvent event(message, QAccessible::ObjectShow);
    tell(&event);
}

void markList(QWidget *list, const QString &name)
{
    install();
    list->setProperty(LIST, name);
    remake(list);
}

void markTabList(QWidget *strip, const QString &name)
{
    install();
    strip->setProperty(TABS, name);
    remake(strip);
}

void setCovered(QWidget *piece, bool covered)
{
    piece->setProperty(COVERED, covered);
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
    if (!heard())
        return;
    QAccessible::State changed;
    if (checked)
        changed.checked = true;
    else
        changed.selected = true;
    QAccessibleStateChangeEvent event(widget, changed);
    tell(&event);
}

void announceExpanded(QWidget *widget)
{
    if (!heard())
        return;
    QAccessible::State changed;
    changed.expanded = true;
    changed.collapsed = true;
    QAccessibleStateChangeEvent event(widget, changed);
    tell(&event);
}

std::function<void(QAccessibleEvent *)> &listener()
{
    static std::function<void(QAccessibleEvent *)> value;
    return value;
}

bool heard()
{
    return QAccessible::isActive() || listener();
}

void tell(QAccessibleEvent *event)
{
    if (listener())
        listener()(event);
    QAccessible::updateAccessibility(event);
}

void announceWords(QWidget *widget)
{
    // A hidden widget has no reader resting on it: nothing is told, and no
    // interface is made for it.
    if (!heard() || !widget || !widget->isVisible())
        return;
    QAccessibleEvent own(widget, QAccessible::NameChanged);
    tell(&own);
    // The button that says these words with its others (a row, a card) has a new
    // name too: a reader resting on it is told.
    for (QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (auto *button = qobject_cast<MHandButton *>(up)) {
            QAccessibleEvent said(button, QAccessible::NameChanged);
            tell(&said);
            return;
        }
        if (up->isWindow())
            return;
    }
}

void announceValue(QWidget *widget, const QString &value)
{
    if (!heard())
        return;
    QAccessibleValueChangeEvent event(widget, value);
    tell(&event);
}

} // namespace KitAccess
