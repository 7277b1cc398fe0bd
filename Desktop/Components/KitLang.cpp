#include "Desktop/Components/KitLang.h"

#include "Core/data/I18n.h"

#include <QEvent>
#include <QLineEdit>
#include <QList>
#include <QMetaObject>
#include <QString>
#include <QWidget>

#include <utility>

namespace {

enum class Part : quint8 { name, description, tip, placeholder };

// A text given to a widget from its source, and the words it was given last: a
// widget showing other words since was given them by someone else.
struct Bound
{
    Part part;
    QString source;
    QStringList args;
    QString given;
};

QString translated(const QString &source, const QStringList &args)
{
    return args.isEmpty() ? I18n::t(source) : I18n::t(source, args);
}

QString partOf(const QWidget *w, Part part)
{
    switch (part) {
    case Part::name:
        return w->accessibleName();
    case Part::description:
        return w->accessibleDescription();
    case Part::tip:
        return w->toolTip();
    case Part::placeholder:
        if (const auto *edit = qobject_cast<const QLineEdit *>(w))
            return edit->placeholderText();
        return {};
    }
    return {};
}

void setPart(QWidget *w, Part part, const QString &text)
{
    switch (part) {
    case Part::name:
        w->setAccessibleName(text);
        break;
    case Part::description:
        w->setAccessibleDescription(text);
        break;
    case Part::tip:
        w->setToolTip(text);
        break;
    case Part::placeholder:
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            edit->setPlaceholderText(text);
        break;
    }
}

// Lives as a child of the widget it follows, which hands it the language's change
// after its own handling of it; no widget, so no layout or walk of the widgets
// sees it, and no filter, so the widget's other events never pass through it.
class Follower final : public QObject
{
public:
    explicit Follower(QWidget *widget) : QObject(widget), widget(widget) {}

    void bind(Part part, const QString &source, const QStringList &args)
    {
        const QString text = translated(source, args);
        setPart(widget, part, text);
        for (Bound &b : texts)
            if (b.part == part) {
                b = Bound{part, source, args, text};
                return;
            }
        texts.append(Bound{part, source, args, text});
    }

    void compose(std::function<void()> run)
    {
        composer = std::move(run);
        composer();
    }

    void redo(std::function<void()> run) { again = std::move(run); }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::LanguageChange)
            follow();
        return QObject::event(event);
    }

private:
    void follow()
    {
        for (qsizetype i = texts.size() - 1; i >= 0; --i) {
            Bound &b = texts[i];
            if (partOf(widget, b.part) != b.given) {
                texts.removeAt(i);
                continue;
            }
            b.given = translated(b.source, b.args);
            setPart(widget, b.part, b.given);
        }
        if (composer)
            composer();
        // Queued: a redraw replaces widgets, and the change is still on its way
        // through them. Two changes in one turn redraw once.
        if (again && !queued) {
            queued = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    queued = false;
                    if (again)
                        again();
                },
                Qt::QueuedConnection);
        }
    }

    QWidget *widget;
    QList<Bound> texts;
    std::function<void()> composer;
    std::function<void()> again;
    bool queued = false;
};

Follower *followerOf(QWidget *w)
{
    for (QObject *child : w->children())
        if (auto *known = dynamic_cast<Follower *>(child))
            return known;
    return new Follower(w);
}

} // namespace

namespace Kit {

void speak(QWidget *widget, const QString &source, const QStringList &args)
{
    followerOf(widget)->bind(Part::name, source, args);
}

void describe(QWidget *widget, const QString &source, const QStringList &args)
{
    followerOf(widget)->bind(Part::description, source, args);
}

void tip(QWidget *widget, const QString &source, const QStringList &args)
{
    followerOf(widget)->bind(Part::tip, source, args);
}

void placeholder(QLineEdit *edit, const QString &source, const QStringList &args)
{
    followerOf(edit)->bind(Part::placeholder, source, args);
}

void followLang(QWidget *owner, std::function<void()> compose)
{
    followerOf(owner)->compose(std::move(compose));
}

void redoOnLang(QWidget *owner, std::function<void()> again)
{
    followerOf(owner)->redo(std::move(again));
}

} // namespace Kit
