#pragma once

// A screen shown in a language other than Hebrew keeps no Hebrew of its own: a
// missing table entry, a phrase put together word by word from Hebrew pieces or a
// part of the screen that never asks the tables all show Hebrew letters. Data and
// names (a business's name, a client's, a language's own name) stay as they are:
// those the server handed out are taken from its answers (AnsweredTexts), and the
// caller lists any others. A text put together from the entries of single words
// (the lookup's fallback when a phrase has no entry of its own: "Client New") fails
// as well, whatever its letters.
//
//     const QStringList faults = ViewkitTest::hebrewFaults(window, {QStringLiteral("עסק לדוגמה")});
//     QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));

#include "Core/data/I18n.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/MToast.h"
#include "desktop/LayoutCheck.h"
#include "tests/core/ui/AnsweredTexts.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <algorithm>

namespace ViewkitTest {

namespace LangCheckInternal {

inline bool hebrewLetter(QChar c)
{
    return c.unicode() >= 0x0590 && c.unicode() <= 0x05FF;
}

// The text without the marks that set a run's direction: a screen isolates a name
// or puts a mark inside a file's name, and the name is still the name.
inline QString unmarked(QString text)
{
    static const QRegularExpression marks(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]"));
    return text.remove(marks);
}

// The text with every allowed name taken out, longest first so that a name
// holding a shorter one goes whole.
inline QString withoutAllowed(QString text, QStringList allowed)
{
    text = unmarked(text);
    std::sort(allowed.begin(), allowed.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &name : std::as_const(allowed))
        if (!name.isEmpty())
            text.remove(unmarked(name));
    return text;
}

// A text that is a piece of an allowed name: a run the painter drew alone, an
// avatar's first letter. A run that crosses the separator a line puts between
// two names (", חיפה · דירה " of "הגפן 12, חיפה · דירה 3") is a piece when each
// of its parts is; a part without Hebrew is no name's and no fault.
inline bool pieceOf(const QString &text, const QStringList &allowed)
{
    static const QRegularExpression separators(QStringLiteral("\\s*[·•|,–:]\\s*"));
    const QStringList parts = unmarked(text).split(separators);
    bool any = false;
    for (QString run : parts) {
        qsizetype from = 0, to = run.size();
        while (from < to && !run.at(from).isLetterOrNumber())
            ++from;
        while (to > from && !run.at(to - 1).isLetterOrNumber())
            --to;
        run = run.mid(from, to - from);
        if (!std::any_of(run.cbegin(), run.cend(), hebrewLetter))
            continue;
        any = true;
        const bool named = std::any_of(allowed.cbegin(), allowed.cend(), [&run](const QString &name) {
            return unmarked(name).contains(run);
        });
        if (!named)
            return false;
    }
    return any;
}

inline void widgetTexts(QWidget *w, QStringList &texts, const QStringList &allowed)
{
    if (!LayoutCheckInternal::shownOnScreen(w))
        return;
    const auto add = [&texts, &allowed, w](const QString &kind, const QString &text) {
        if (!text.trimmed().isEmpty() && !pieceOf(text, allowed))
            texts.append(QStringLiteral("%1 of %2: \"%3\"").arg(kind, QString::fromLatin1(w->metaObject()->className()), text));
    };
    if (auto *t = qobject_cast<MText *>(w))
        add(QStringLiteral("text"), t->shown());
    if (auto *l = qobject_cast<QLabel *>(w))
        add(QStringLiteral("text"), l->text());
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        add(QStringLiteral("text"), b->text());
    if (auto *e = qobject_cast<QLineEdit *>(w))
        add(QStringLiteral("placeholder"), e->placeholderText());
    // A toast is read as it will show, whether or not its fade has begun.
    if (auto *toast = qobject_cast<MToast *>(w); toast && toast->toast()) {
        add(QStringLiteral("toast"), I18n::t(toast->toast()->text));
        if (toast->toast()->action)
            add(QStringLiteral("toast's action"), I18n::t(*toast->toast()->action));
    }
    add(QStringLiteral("tool tip"), w->toolTip());
    add(QStringLiteral("accessible name"), w->accessibleName());
    for (QObject *o : w->children())
        if (auto *kid = qobject_cast<QWidget *>(o); kid && !kid->isWindow())
            widgetTexts(kid, texts, allowed);
}

// The windows a screen opened over itself that are on screen now: its context
// and follow-up menus, a field's calendar, a toast. They are windows of their
// own, so the walk of the screen's children does not reach them.
inline QList<QWidget *> popupsOf(QWidget *root)
{
    QList<QWidget *> found;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        if (w == root || !w->isVisible())
            continue;
        for (QWidget *up = w->parentWidget(); up; up = up->parentWidget()) {
            if (up == root) {
                found.append(w);
                break;
            }
        }
    }
    return found;
}

// The texts of a menu's entries, its headings and its sub-menus' titles included.
inline void menuTexts(const QMenu *menu, QStringList &texts, const QStringList &allowed)
{
    const QList<QAction *> actions = menu->actions();
    for (const QAction *a : actions) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        if (!a->text().trimmed().isEmpty() && !pieceOf(a->text(), allowed))
            texts.append(QStringLiteral("menu entry: \"%1\"").arg(a->text()));
        if (!a->toolTip().trimmed().isEmpty() && a->toolTip() != a->text() && !pieceOf(a->toolTip(), allowed))
            texts.append(QStringLiteral("menu entry's tool tip: \"%1\"").arg(a->toolTip()));
    }
}

} // namespace LangCheckInternal

// Every text a screen shows (what its widgets hold and what the painter drew, its
// open menus and popups included) that still has Hebrew letters once the server's data and the allowed names are taken
// out.
inline QStringList hebrewFaults(QWidget *root, const QStringList &given = {})
{
    using namespace LangCheckInternal;
    const QStringList allowed = given + AnsweredTexts::hebrew();
    QStringList shown;
    QList<QWidget *> shownRoots{root};
    shownRoots += popupsOf(root);
    for (QWidget *w : std::as_const(shownRoots)) {
        widgetTexts(w, shown, allowed);
        if (const auto *menu = qobject_cast<QMenu *>(w))
            menuTexts(menu, shown, allowed);
        // The painter draws a line in runs, an avatar a name's first letter alone: a
        // piece of an allowed name is that name.
        for (const DrawnText &t : drawnTexts(w))
            if (!pieceOf(t.text, allowed))
                shown.append(QStringLiteral("drawn: \"%1\"").arg(t.text));
    }
    QStringList faults;
    for (const QString &line : std::as_const(shown)) {
        const QString rest = withoutAllowed(line, allowed);
        const QString fault = QStringLiteral("Hebrew: ") + line;
        if (std::any_of(rest.cbegin(), rest.cend(), hebrewLetter) && !faults.contains(fault))
            faults.append(fault);
    }
    const QHash<QString, QString> byWords = I18n::wordByWord();
    for (auto it = byWords.cbegin(); it != byWords.cend(); ++it) {
        const QString &made = it.key();
        const bool seen = std::any_of(shown.cbegin(), shown.cend(), [&made](const QString &line) { return line.contains(made); });
        const QString fault = QStringLiteral("word by word: \"%1\" from \"%2\" (no entry of its own)").arg(made, it.value());
        if (seen && !faults.contains(fault))
            faults.append(fault);
    }
    return faults;
}

// The faults of a screen shown in `lang`, headed by `file`; empty in Hebrew, where
// Hebrew is what should show, and when there are none.
inline QString hebrewReport(QWidget *root, const QString &lang, const QString &file, const QStringList &allowed = {})
{
    if (lang == QLatin1String("he"))
        return QString();
    const QStringList faults = hebrewFaults(root, allowed);
    return faults.isEmpty() ? QString() : file + u'\n' + faults.join(u'\n');
}

// What a screen test checks of a picture: the layout (layoutFaults()) and, in a
// language other than Hebrew, the screen's own Hebrew, the server's data and the
// given names allowed.
inline QStringList screenFaults(QWidget *root, const LayoutAllow &allow = {}, const QStringList &data = {})
{
    QStringList faults = layoutFaults(root, allow);
    if (I18n::lang() != QLatin1String("he"))
        faults += hebrewFaults(root, data);
    return faults;
}

// The same as one report headed by the picture's file; empty when there are none.
inline QString screenReport(QWidget *root, const QString &file, const LayoutAllow &allow = {}, const QStringList &data = {})
{
    const QStringList faults = screenFaults(root, allow, data);
    return faults.isEmpty() ? QString() : file + u'\n' + faults.join(u'\n');
}

// The data and names the demo server hands out, which a screen shows as they are
// in any language: users, businesses, clients, roles, document names.
inline const QStringList DEMO_DATA{
    QStringLiteral("משתמש הדגמה"), QStringLiteral("דנה לוי"),     QStringLiteral("סטודיו הדגמה"),
    QStringLiteral("עיצוב גרפי"),  QStringLiteral("הדגמה בע״מ"),  QStringLiteral("בעלים"),
    QStringLiteral("לקוח הדגמה"),  QStringLiteral("לקוחה שנייה"), QStringLiteral("כרמל עיצובים"),
    QStringLiteral("אורן ושות׳"),  QStringLiteral("רון"),         QStringLiteral("הרצל 1"),
    QStringLiteral("תל אביב"),     QStringLiteral("שחר ושות׳ עורכי דין"), QStringLiteral("עריכת דין"),
    // The landlord business and its trade.
    QStringLiteral("נכסי גפן"), QStringLiteral("נכסי גפן בע״מ"), QStringLiteral("השכרת נכסים"),
    // The clients of the demo business and their documents' lines.
    QStringLiteral("מאפיית השכונה בע״מ"), QStringLiteral("דנה כהן - עיצוב פנים"), QStringLiteral("גלבוע הנדסה"),
    QStringLiteral("קפה על הים"), QStringLiteral("עמותת יד ללב"), QStringLiteral("משרד עו״ד לוי ושות׳"),
    QStringLiteral("סטודיו אור"), QStringLiteral("מוסך המרכז"), QStringLiteral("יוסי אברהם"),
    QStringLiteral("ברק שירותי ניקיון"), QStringLiteral("נגריית העמק"),
    // The demo's new business, its details still pending.
    QStringLiteral("סטודיו גל"), QStringLiteral("העסק שלי"),
};

// The languages a screen is checked in besides Hebrew and English, in the light
// appearance only: the check reads texts, not colours.
inline const QStringList MORE_LANGS{QStringLiteral("ar"), QStringLiteral("ru")};

} // namespace ViewkitTest
