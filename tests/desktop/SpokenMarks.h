#pragma once

#include <QAccessible>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <functional>

// What a reader hears under a widget, as the platform's bridge walks its
// accessible tree: the name of every object that shows. A name is to say words:
// an arrow or a tick written into it is said as a symbol ("right arrow", "check
// mark"), so a screen draws such a mark apart from its words.
namespace SpokenMarks {

inline bool marked(const QString &name)
{
    return std::any_of(name.cbegin(), name.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 0x2190 && u <= 0x21FF) || u == 0x2713 || u == 0x2714;
    });
}

// The names heard under root, in the tree's order, empty ones left out.
inline QStringList heardNames(QWidget *root)
{
    QStringList out;
    const std::function<void(QAccessibleInterface *, int)> walk = [&](QAccessibleInterface *face, int depth) {
        if (!face || !face->isValid() || depth > 40 || face->state().invisible)
            return;
        if (auto *w = qobject_cast<QWidget *>(face->object()); w && !w->isVisible())
            return;
        if (const QString name = face->text(QAccessible::Name).trimmed(); !name.isEmpty())
            out.append(name);
        for (int i = 0; i < face->childCount(); ++i)
            walk(face->child(i), depth + 1);
    };
    walk(QAccessible::queryAccessibleInterface(root), 0);
    return out;
}

// The names heard under root that say a mark.
inline QStringList markedNames(QWidget *root)
{
    QStringList out;
    for (const QString &name : heardNames(root))
        if (marked(name))
            out.append(name);
    return out;
}

} // namespace SpokenMarks
