#pragma once

// The language switch's walk, shared by its tests: a business's pages opened in
// Hebrew, each in a tab of its own as a user keeps them, in the program's own
// frame, then the language switched to English as the app settings switch it.
// Each page, shown again, has no Hebrew of the program's own left, neither in
// what it shows (its texts, counts, tool tips, placeholders, what its painter
// draws, the windows it opened over itself) nor in what a reader hears of it
// (every name, value and description in the tree of accessible objects); the
// businesses' data, which the server handed out, and the names listed in
// keptNames() stay as they are.

#include "Core/data/I18n.h"
#include "Core/LocalDate.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/cases/CaseWork.h"
#include "Core/ui/home/Sample.h"
#include "Desktop/App/MRoot.h"
#include "Core/ui/editor/EditorModel.h"
#include "Desktop/Desk/MDeskTable.h"
#include "Desktop/Editor/MEditor.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Window/MMainWindow.h"
#include "Desktop/Window/MScreenView.h"
#include "Desktop/Window/MShell.h"
#include "desktop/AppTestSupport.h"
#include "desktop/LangCheck.h"
#include "tests/DemoCalendar.h"
#include "tests/TestMain.h"
#include "tests/server/DemoAccountant.h"
#include "tests/server/DemoService.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

namespace LangSwitchWalk {

using namespace AppTest;

// What the search page is opened on: the user's words.
inline const QString SEARCHED = QStringLiteral("דנה");

// The demo's accountant, signed in to the files of the businesses it keeps.
inline constexpr const char *ACCOUNTANT = "accountant";

struct Page
{
    const char *name;
    MScreen screen;
    // What the user does on the page before the switch (none: nothing).
    std::function<void(QWidget &)> prepare{};
};

struct Group
{
    const char *business; // null: the demo's first business
    QList<Page> pages;
};

// A tab of a page picked, as a reader presses it: the pages' own tab strips name
// their tabs "tab:<key>" or "tab-<key>".
inline std::function<void(QWidget &)> openTab(const char *key)
{
    return [key](QWidget &page) {
        const QString name = QString::fromLatin1(key);
        for (auto *tab : page.findChildren<QAbstractButton *>())
            if (tab->objectName() == u"tab:" + name || tab->objectName() == u"tab-" + name) {
                QAccessibleInterface *face = QAccessible::queryAccessibleInterface(tab);
                if (QAccessibleActionInterface *act = face->actionInterface())
                    act->doAction(QAccessibleActionInterface::pressAction());
                return;
            }
        QFAIL(qPrintable(QStringLiteral("no tab ") + name));
    };
}

// The controls shown under `face` that a reader can press.
inline void pressables(QAccessibleInterface *face, QList<QAccessibleInterface *> &out, int depth = 0)
{
    if (!face || !face->isValid() || depth > 60 || face->state().invisible)
        return;
    if (auto *w = qobject_cast<QWidget *>(face->object()); w && !w->isVisible())
        return;
    if (QAccessibleActionInterface *act = face->actionInterface();
        act && act->actionNames().contains(QAccessibleActionInterface::pressAction()))
        out.append(face);
    for (int i = 0; i < face->childCount(); ++i)
        pressables(face->child(i), out, depth + 1);
}

// The page's controls named so pressed one after the other, as a reader presses
// them, each once it shows (a sheet opened by the one before, a form's next step);
// a name is the Hebrew source of the control's words, and a row's name may go on
// past them (its detail line). Where one never shows, the names the page offers
// are told.
inline std::function<void(QWidget &)> press(QStringList names)
{
    return [names](QWidget &page) {
        for (const QString &name : names) {
            const QString said = I18n::t(name);
            QAccessibleInterface *found = nullptr;
            const auto seek = [&] {
                QList<QAccessibleInterface *> all;
                pressables(QAccessible::queryAccessibleInterface(&page), all);
                QStringList offered;
                for (QAccessibleInterface *face : std::as_const(all)) {
                    const QString heard = face->text(QAccessible::Name).trimmed();
                    if (heard == said || heard.startsWith(said + u' ')) {
                        found = face;
                        break;
                    }
                    offered.append(heard);
                }
                return offered;
            };
            const bool shown = until([&] {
                seek();
                return found != nullptr;
            });
            if (!shown)
                QFAIL(qPrintable(QStringLiteral("nothing to press named \"%1\"; offered: %2").arg(name, seek().join(u" | "))));
            found->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            QVERIFY(settle());
            QVERIFY(ViewkitTest::atRest());
        }
    };
}

// The importer's review of a run read from another program by its credentials
// (the demo's iCount account).
inline void importReview(QWidget &page)
{
    press({"iCount"})(page);
    const std::pair<const char *, const char *> typed[] = {{"field:email", "dana@studio.co.il"}, {"field:password", "demo1234"}};
    for (const auto &[key, text] : typed) {
        auto *field = page.findChild<QWidget *>(QString::fromLatin1(key));
        QVERIFY2(field, key);
        auto *edit = field->findChild<QLineEdit *>();
        QVERIFY2(edit, key);
        QTest::keyClicks(edit, QString::fromLatin1(text));
    }
    press({"התחברות וקריאה"})(page);
    QVERIFY(until([&] { return page.findChild<QWidget *>(QStringLiteral("reviewSummary")) != nullptr; }));
    QVERIFY(settle());
}

// The first row of the page's list picked, as a reader picks it.
inline void pickFirstRow(QWidget &page)
{
    for (MDeskTable *table : page.findChildren<MDeskTable *>())
        if (table->isVisible() && table->rowCount() > 0) {
            QAccessible::queryAccessibleInterface(table)->tableInterface()->selectRow(0);
            return;
        }
}


// Names that stay as they are in every language: the languages' own names (the
// language menu lists each in its own), the demo's people and businesses, the
// names the security lists give devices, which stay Hebrew in every language, and
// the name of the hours report a case's billing attaches to the client's document,
// which is part of that document, and the made-up clients of the home's sample
// documents, which the guide's preview shows too.
inline QStringList keptNames()
{
    QStringList names;
    for (const I18n::LangName &n : I18n::NAMES)
        names.append(n.name.toString());
    for (int i = 1; i <= 5; ++i)
        names.append(Sample::clientName(QStringLiteral("sample-c%1").arg(i)));
    return names + ViewkitTest::DEMO_DATA
           + QStringList{QStringLiteral("נועם"), QStringLiteral("האפליקציה"), QStringLiteral("דפדפן"), SEARCHED,
                         issueReportName(israelToday())};
}

// What a reader hears of every object shown in the tree under `face`: its name,
// its description and the value it gives (a text box's value is what was typed
// or read from the server, and is left to the data's own check), each with what
// says it.
inline void heard(QAccessibleInterface *face, QList<std::pair<QString, QString>> &out, int depth = 0)
{
    if (!face || !face->isValid() || depth > 60 || face->state().invisible)
        return;
    if (auto *w = qobject_cast<QWidget *>(face->object()); w && !w->isVisible())
        return;
    const QString cls = face->object() ? QString::fromLatin1(face->object()->metaObject()->className()) : QStringLiteral("?");
    const auto add = [&](const char *what, const QString &text) {
        if (!text.trimmed().isEmpty())
            out.append({QStringLiteral("reader's %1 of %2").arg(QString::fromLatin1(what), cls), text});
    };
    add("name", face->text(QAccessible::Name));
    add("description", face->text(QAccessible::Description));
    if (face->role() != QAccessible::EditableText)
        add("value", face->text(QAccessible::Value));
    // A table's cells are its children too.
    for (int i = 0; i < face->childCount(); ++i)
        heard(face->child(i), out, depth + 1);
}

inline QStringList readerFaults(QWidget *root, const QStringList &kept)
{
    using namespace ViewkitTest::LangCheckInternal;
    QList<std::pair<QString, QString>> said;
    heard(QAccessible::queryAccessibleInterface(root), said);
    const QStringList allowed = kept + AnsweredTexts::hebrew();
    QStringList faults;
    for (const auto &[what, text] : std::as_const(said)) {
        // A piece of a name (an avatar's initial) is the name.
        if (pieceOf(text, allowed))
            continue;
        const QString rest = withoutAllowed(text, allowed);
        const QString fault = QStringLiteral("Hebrew: %1: \"%2\"").arg(what, text);
        if (std::any_of(rest.cbegin(), rest.cend(), hebrewLetter) && !faults.contains(fault))
            faults.append(fault);
    }
    return faults;
}

// The demo signed in for a group's business, brought to ready; null when it fails.
inline AppModel *signedIn(Fixture &f, const char *business)
{
    if (business && QLatin1String(business) == QLatin1String(ACCOUNTANT)) {
        if (!f.startDemo())
            return nullptr;
        AppModel &m = f.make();
        if (!outcomeOf(m.login(QString::fromLatin1(DemoAccountant::ACCOUNTANT_EMAIL), QStringLiteral("x"))).isEmpty())
            return nullptr;
        if (!until([&] { return m.phase() == Phase::ready && BusinessStore::of(m).business(); }))
            return nullptr;
        return &m;
    }
    return business ? readyDemoIn(f, QString::fromLatin1(business)) : readyDemo(f);
}

// The page a tab shows, once it has been made.
inline QWidget *pageOf(MShell &shell, const QUuid &tab)
{
    MScreenView *view = shell.screenOf(tab);
    return view ? view->current() : nullptr;
}

// The group's pages opened in Hebrew, each in a tab of its own, the language
// switched to English as the app settings switch it, and each page shown again:
// the faults of what it shows and of what a reader hears of it.
inline void walkGroup(const Group &g)
{
    Fixture f;
    AppModel *app = signedIn(f, g.business);
    QVERIFY(app);
    MRouter router;
    // In the program's own frame, as the program shows it: a question box stands
    // over the frame, not over the root view.
    MMainWindow frame;
    auto *view = new MRoot(*app, router, &frame);
    frame.setCentralWidget(view);
    MRoot &root = *view;
    frame.resize(1280, 820);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QVERIFY(until([&] { return root.screen() == MRoot::Screen::shell && root.findChild<MShell *>(); }));
    MShell &shell = *root.findChild<MShell *>();
    QCOMPARE(I18n::lang(), QStringLiteral("he"));

    // Every page opened in Hebrew, each in a tab of its own.
    QList<QUuid> tabs;
    for (const Page &p : g.pages) {
        router.newTab(p.screen);
        const QUuid tab = router.active();
        QVERIFY2(until([&] { return pageOf(shell, tab); }), p.name);
        QVERIFY(settle());
        if (p.prepare) {
            p.prepare(*pageOf(shell, tab));
            QVERIFY(settle());
        }
        tabs.append(tab);
    }

    // The switch, as the app settings make it; the pages stay as they are.
    QList<QPointer<QWidget>> before;
    for (const QUuid &tab : std::as_const(tabs))
        before.append(pageOf(shell, tab));
    app->chooseLang(QStringLiteral("en"));
    QVERIFY(until([&] { return I18n::lang() == u"en"; }));
    // The application's own direction follows, as the program's start has it do.
    QApplication::setLayoutDirection(Theme::direction());
    QVERIFY(settle());

    const QStringList kept = keptNames();
    QStringList faults;
    for (qsizetype i = 0; i < tabs.size(); ++i) {
        const Page &p = g.pages.at(i);
        QVERIFY2(pageOf(shell, tabs.at(i)) == before.at(i).data(), p.name);
        router.select(tabs.at(i));
        QVERIFY(settle());
        QVERIFY(ViewkitTest::atRest());
        const QString where = QString::fromLatin1(p.name) + QStringLiteral(": ");
        for (const QString &fault : ViewkitTest::hebrewFaults(&frame, kept) + readerFaults(&frame, kept))
            faults.append(where + fault);
    }
    app->chooseLang(QStringLiteral("he"));
    QVERIFY(until([&] { return I18n::lang() == u"he"; }));
    faults.removeDuplicates();
    for (const QString &fault : std::as_const(faults))
        qWarning("%s", qPrintable(fault)); // the whole list: the failure's own message is cut short
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

} // namespace LangSwitchWalk
