// What a screen reader finds on the main screens of each of the demo's areas and
// in their sheets, in Hebrew and English: the tree of accessible objects as the
// platform's bridge walks it. Every control that shows has a name in the
// interface's language and the role of what it is (a pop-up choice
// whose value it gives as its text, a text box, a switch, a tab in a tab list with
// one chosen, a row of a list, a table whose every cell says what it holds), and
// while a sheet is open it is a modal dialog named by its title, with nothing of
// the page behind it left. Every button, and whatever shows the pointing hand as
// one, is reached by the keyboard, and no control takes the focus by a click
// alone. A list with a row picked shows the row's actions in the top bar, named
// too.

#include "Core/data/I18n.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Desk/MDeskTable.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Settings/BusinessKit.h"
#include "Desktop/Window/MScreenView.h"
#include "Desktop/Window/MShell.h"
#include "desktop/AppTestSupport.h"
#include "desktop/LangCheck.h"
#include "desktop/window/WindowLayers.h"
#include "tests/DemoCalendar.h"
#include "tests/TestMain.h"
#include "tests/server/DemoService.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>

#include <functional>

using namespace AppTest;

namespace {

// The role a reader is to hear for the kit's controls, by class.
const QHash<QString, QAccessible::Role> ROLE_OF{
    {QStringLiteral("SelectBox"), QAccessible::ComboBox},   {QStringLiteral("MDateField"), QAccessible::ComboBox},
    {QStringLiteral("MSwitch"), QAccessible::CheckBox},     {QStringLiteral("MTabItem"), QAccessible::PageTab},
    {QStringLiteral("MSideRow"), QAccessible::ListItem},    {QStringLiteral("QLineEdit"), QAccessible::EditableText},
    {QStringLiteral("MSheet"), QAccessible::Dialog},        {QStringLiteral("MQRow"), QAccessible::ListItem},
    {QStringLiteral("MFloatMenu"), QAccessible::ComboBox},  {QStringLiteral("ReportMonthField"), QAccessible::ComboBox},
    {QStringLiteral("TabSegment"), QAccessible::PageTab},   {QStringLiteral("MDeskTable"), QAccessible::Table},
};

// Roles of the controls a person works with: each is to have a name.
bool control(QAccessible::Role r)
{
    switch (r) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::PageTab:
    case QAccessible::ListItem:
    case QAccessible::Link:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::Dialog:
    case QAccessible::Table:
        return true;
    default:
        return false;
    }
}

struct Walk
{
    QStringList blankAllowed; // heads (source texts) of columns the demo's data leaves empty
    QStringList faults;
    QStringList names; // every control's name, for the language check
    QList<QObject *> reached;
};

// The control's class, role and the classes it stands in, to find it by.
QString describe(QAccessibleInterface *face)
{
    QObject *o = face->object();
    QStringList within;
    for (QObject *up = o ? o->parent() : nullptr; up && within.size() < 3; up = up->parent())
        within.append(QString::fromLatin1(up->metaObject()->className())
                      + (up->objectName().isEmpty() ? QString() : u'#' + up->objectName()));
    return QStringLiteral("%1%4 (role %2) in %3")
        .arg(o ? QString::fromLatin1(o->metaObject()->className()) : QStringLiteral("?"))
        .arg(int(face->role()))
        .arg(within.join(QStringLiteral(" < ")), o && !o->objectName().isEmpty() ? u' ' + o->objectName() : QString());
}

void walk(QAccessibleInterface *face, Walk &w, int depth = 0)
{
    if (!face || !face->isValid() || depth > 60)
        return;
    auto *widget = qobject_cast<QWidget *>(face->object());
    const QAccessible::State state = face->state();
    if (widget)
        w.reached.append(widget);
    // A control that shows and works but that no key reaches: a button, or what
    // shows the pointing hand as one does.
    const bool clickable = widget
                           && (qobject_cast<QAbstractButton *>(widget)
                               || (widget->testAttribute(Qt::WA_SetCursor)
                                   && widget->cursor().shape() == Qt::PointingHandCursor));
    if (clickable && widget->isVisible() && widget->isEnabled() && !state.invisible && !state.focusable)
        w.faults.append(QStringLiteral("mouse only: ") + describe(face) + QStringLiteral(" \"")
                        + face->text(QAccessible::Name) + u'"');
    // A control that a click gives the focus to and Tab never does (a table).
    if (widget && widget->isVisible() && widget->isEnabled() && control(face->role()) && state.focusable
        && !(widget->focusPolicy() & Qt::TabFocus))
        w.faults.append(QStringLiteral("click focus only: ") + describe(face) + QStringLiteral(" \"")
                        + face->text(QAccessible::Name) + u'"');
    if (widget && widget->isVisible() && !state.invisible && control(face->role())
        && (state.focusable || face->role() == QAccessible::Dialog)) {
        const QString name = face->text(QAccessible::Name).trimmed();
        const QString cls = QString::fromLatin1(widget->metaObject()->className());
        if (name.isEmpty())
            w.faults.append(QStringLiteral("nameless: ") + describe(face));
        else
            w.names.append(name);
        // The screens' own tab strips name their tabs "tab:…" or "tab-…".
        const bool tab = widget->objectName().startsWith(u"tab:") || widget->objectName().startsWith(u"tab-");
        if (tab && face->role() != QAccessible::PageTab)
            w.faults.append(QStringLiteral("a tab that is no page tab: ") + describe(face) + QStringLiteral(" \"") + name + u'"');
        if (ROLE_OF.contains(cls) && ROLE_OF.value(cls) != face->role())
            w.faults.append(QStringLiteral("wrong role: ") + describe(face) + QStringLiteral(" \"") + name + u'"');
        if (face->role() == QAccessible::ListItem && (!face->parent() || face->parent()->role() != QAccessible::List))
            w.faults.append(QStringLiteral("a row outside a list: ") + describe(face) + QStringLiteral(" \"") + name + u'"');
        if (face->role() == QAccessible::PageTab
            && (!face->parent() || face->parent()->role() != QAccessible::PageTabList))
            w.faults.append(QStringLiteral("a tab outside a tab list: ") + describe(face) + QStringLiteral(" \"") + name
                            + u'"');
        // The bridge carries a choice's value as its text: a value text alone
        // never reaches a reader.
        if (face->role() == QAccessible::ComboBox) {
            QAccessibleTextInterface *text = face->textInterface();
            const QString value = face->text(QAccessible::Value);
            if (!text || text->text(0, text->characterCount()) != value)
                w.faults.append(QStringLiteral("a choice whose value a reader cannot read: ") + describe(face)
                                + QStringLiteral(" \"") + name + u'"');
        }
        if (cls == u"MSwitch" && !state.checkable)
            w.faults.append(QStringLiteral("a switch that is not checkable: \"") + name + u'"');
        if (face->role() == QAccessible::Dialog && !state.modal)
            w.faults.append(QStringLiteral("a dialog that is not modal: \"") + name + u'"');
    }
    // A tab list: exactly one of its tabs is the chosen one.
    if (face->role() == QAccessible::PageTabList && widget && widget->isVisible()) {
        int chosen = 0;
        for (int i = 0; i < face->childCount(); ++i)
            if (QAccessibleInterface *tab = face->child(i); tab && tab->role() == QAccessible::PageTab)
                chosen += tab->state().selected ? 1 : 0;
        if (chosen != 1)
            w.faults.append(QStringLiteral("a tab list with %1 chosen tabs: ").arg(chosen) + describe(face));
    }
    // A table: each column's head says what the column is, no column is silent
    // in every row, and every cell has a name (an empty one says it is empty).
    if (QAccessibleTableInterface *table = face->tableInterface(); table && widget && widget->isVisible()) {
        const QString cls = QString::fromLatin1(widget->metaObject()->className());
        bool nameless = false;
        for (int r = 0; r < table->rowCount() && !nameless; ++r)
            for (int c = 0; c < table->columnCount() && !nameless; ++c)
                if (QAccessibleInterface *cell = table->cellAt(r, c); cell && cell->text(QAccessible::Name).trimmed().isEmpty()) {
                    nameless = true;
                    w.faults.append(QStringLiteral("a nameless cell in %1, row %2, column %3").arg(cls).arg(r).arg(c));
                }
        for (int c = 0; c < table->columnCount(); ++c) {
            QAccessibleInterface *head = face->child(c);
            if (head && head->role() == QAccessible::ColumnHeader && head->text(QAccessible::Name).trimmed().isEmpty())
                w.faults.append(QStringLiteral("a column head without text in %1, column %2").arg(cls).arg(c));
            const QString title = head ? head->text(QAccessible::Name) : QString();
            bool said = table->rowCount() == 0
                        || std::any_of(w.blankAllowed.cbegin(), w.blankAllowed.cend(),
                                       [&](const QString &t) { return I18n::t(t) == title; });
            for (int r = 0; r < table->rowCount() && !said; ++r)
                if (QAccessibleInterface *cell = table->cellAt(r, c))
                    said = !cell->text(QAccessible::Value).trimmed().isEmpty();
            if (!said)
                w.faults.append(QStringLiteral("a column blank in every row of %1, column %2").arg(cls).arg(c));
        }
        return; // its cells were read above
    }
    for (int i = 0; i < face->childCount(); ++i)
        walk(face->child(i), w, depth + 1);
}

// A name of the program's own left in the other language: Hebrew on an English
// screen (the demo's data aside), a Latin word alone on a Hebrew one.
QStringList languageFaults(const QStringList &names, const QString &lang)
{
    QStringList faults;
    static const QRegularExpression latinOnly(QStringLiteral("^[A-Za-z][A-Za-z ]+$"));
    // The names of products, which stay as they are in every language, and the
    // demo's clients named in Latin letters.
    const QStringList allowed = ViewkitTest::DEMO_DATA + AnsweredTexts::hebrew()
                                + QStringList{QStringLiteral("Bixol"), QStringLiteral("Pelvo"), QStringLiteral("SUMIT"),
                                              QStringLiteral("iCount"), QStringLiteral("Acme Israel Ltd"),
                                              QStringLiteral("Globex GmbH")};
    for (const QString &name : names) {
        if (lang == u"he") {
            if (latinOnly.match(name).hasMatch() && !allowed.contains(name))
                faults.append(QStringLiteral("English in Hebrew: \"") + name + u'"');
        } else {
            const QString rest = ViewkitTest::LangCheckInternal::withoutAllowed(name, allowed);
            if (std::any_of(rest.cbegin(), rest.cend(), ViewkitTest::LangCheckInternal::hebrewLetter))
                faults.append(QStringLiteral("Hebrew in English: \"") + name + u'"');
        }
    }
    faults.removeDuplicates();
    return faults;
}

struct Screen
{
    const char *name;
    const char *business; // the demo's business the screen belongs to; null: the first
    MScreen screen;
    // A sheet the screen opens, over the shell's screens; none for the screen alone.
    WindowLayers::Make sheet;
    // The heads of its table's columns that the demo's data leaves empty.
    QStringList blankColumns{};
    // What the user does on the screen before a reader looks (none: nothing).
    std::function<void(MShell &)> prepare{};
};

// The first row of the list on the screen picked, as a reader picks it: the top
// bar shows the row's actions.
void pickFirstRow(MShell &shell)
{
    for (MDeskTable *table : shell.screensArea()->findChildren<MDeskTable *>())
        if (table->isVisible() && table->rowCount() > 0) {
            QAccessible::queryAccessibleInterface(table)->tableInterface()->selectRow(0);
            return;
        }
}

} // namespace

class TestReaderTree : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        DemoCalendar::set(QDateTime(QDate(2026, 12, 15), QTime(10, 0), Qt::UTC));
        setUp();
    }
    void cleanupTestCase() { DemoCalendar::clear(); }

    void everyControlNamed_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("he") << QStringLiteral("he");
        QTest::newRow("en") << QStringLiteral("en");
    }
    void everyControlNamed();

    // The kit's own words a reader hears are those of the interface's language,
    // asked for when the reader asks: a row of the business settings, a sheet's
    // close button.
    void kitWordsFollowTheLanguage();
};

void TestReaderTree::everyControlNamed()
{
    QFETCH(QString, lang);
    const QList<Screen> screens{
        {"home", nullptr, MScreen(MScreen::Kind::home), {}},
        {"income documents", nullptr, MScreen(MScreen::Kind::docs), {}},
        {"income documents, a row picked", nullptr, MScreen(MScreen::Kind::docs), {}, {}, pickFirstRow},
        {"new document, client step", nullptr, MScreen(MScreen::Kind::wclient), {}},
        {"new document, type step", nullptr, MScreen::wtype(), {}},
        {"document editor", nullptr, MScreen::editor(), {}},
        {"clients", nullptr, MScreen(MScreen::Kind::clients), {}},
        {"new-client sheet", nullptr, MScreen(MScreen::Kind::clients), WindowLayers::newClient},
        {"client page", nullptr, MScreen::client(QStringLiteral("c-demo-1")), {}},
        {"statement sheet", nullptr, MScreen(MScreen::Kind::clients), WindowLayers::statement},
        {"bank's document window", nullptr, MScreen(MScreen::Kind::cash), WindowLayers::bankDocument},
        {"e-mail dialog", nullptr, MScreen(MScreen::Kind::appsettings), WindowLayers::emailDialog},
        {"business settings", nullptr, MScreen(MScreen::Kind::settings), {}},
        {"drafts", nullptr, MScreen(MScreen::Kind::drafts), {}},
        {"catalogue", nullptr, MScreen(MScreen::Kind::items), {}},
        {"expenses", nullptr, MScreen(MScreen::Kind::expenses), {}, {QStringLiteral("תיאור")}},
        {"receipts", nullptr, MScreen(MScreen::Kind::receipts), {}},
        {"suppliers", nullptr, MScreen(MScreen::Kind::suppliers), {}},
        {"expense classes", nullptr, MScreen(MScreen::Kind::classes), {}},
        {"open charges", nullptr, MScreen(MScreen::Kind::due), {}},
        {"reports", nullptr, MScreen::reports(), {}},
        {"VAT report sheet", nullptr, MScreen::reports(), WindowLayers::vatSheet},
        {"licensed dealer", nullptr, MScreen(MScreen::Kind::settings), WindowLayers::licensedDialog},
        {"bank", nullptr, MScreen(MScreen::Kind::cash), {}},
        {"VAT report", nullptr, MScreen(MScreen::Kind::vat), {}},
        {"account and app settings", nullptr, MScreen(MScreen::Kind::appsettings), {}},
        {"document settings", nullptr, MScreen(MScreen::Kind::docsettings), {}},
        {"books settings", nullptr, MScreen(MScreen::Kind::acctsettings), {}},
        {"users", nullptr, MScreen(MScreen::Kind::users), {}},
        {"business names", nullptr, MScreen(MScreen::Kind::names), {}},
        {"tax authority", nullptr, MScreen(MScreen::Kind::itaconnect), {}},
        {"received invoices", nullptr, MScreen(MScreen::Kind::received), {}},
        {"allocation check", nullptr, MScreen(MScreen::Kind::allocheck), {}},
        {"importer", nullptr, MScreen(MScreen::Kind::importer), {}},
        {"payroll", nullptr, MScreen(MScreen::Kind::payroll), {}},
        {"year summary", nullptr, MScreen(MScreen::Kind::yearend), {}},
        {"books", nullptr, MScreen(MScreen::Kind::books), {}},
        {"new journal entry", nullptr, MScreen(MScreen::Kind::bookNew), {}},
        {"opening balances", nullptr, MScreen::bookOpen(2026), {}},
        {"search", nullptr, MScreen::search(QStringLiteral("דנה")), {}},
        {"a document", nullptr, MScreen::doc(QStringLiteral("d-0001")), {}},
        {"cases", DemoService::LAW_BUSINESS, MScreen(MScreen::Kind::cases), {}},
        {"trust book", DemoService::LAW_BUSINESS, MScreen(MScreen::Kind::caseTrust), {}},
        {"a case", DemoService::LAW_BUSINESS, MScreen::lcase(QStringLiteral("case-1")), {}},
        {"new case", DemoService::LAW_BUSINESS, MScreen::caseForm(QString()), {}},
        {"rentals", DemoService::LANDLORD_BUSINESS, MScreen(MScreen::Kind::rentals), {}},
        {"new tenant", DemoService::LANDLORD_BUSINESS, MScreen::rentalForm(QString()), {}},
        {"new building", DemoService::LANDLORD_BUSINESS, MScreen::rentalBuilding(QStringLiteral("new")), {}},
        {"a lease", DemoService::LANDLORD_BUSINESS, MScreen::rental(QStringLiteral("rg-1")), {}},
        {"a building", DemoService::LANDLORD_BUSINESS, MScreen::rentalBuilding(QStringLiteral("bg1")), {}},
    };
    QStringList faults;
    QString business;
    std::unique_ptr<Fixture> f;
    AppModel *app = nullptr;
    for (const Screen &s : screens) {
        const QString wanted = s.business ? QString::fromLatin1(s.business) : QString();
        if (!f || wanted != business) {
            app = nullptr;
            f = std::make_unique<Fixture>();
            app = wanted.isEmpty() ? readyDemo(*f) : readyDemoIn(*f, wanted);
            QVERIFY2(app, s.name);
            business = wanted;
            useLang(lang);
            app->chooseLang(lang);
            QVERIFY(until([&] { return I18n::lang() == lang; }));
        }
        MRouter router;
        MShell shell(*app, router);
        shell.resize(1280, 820);
        shell.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shell));
        router.go(s.screen);
        QVERIFY2(until([&] { return shell.screenOf(router.active()) && shell.screenOf(router.active())->current(); }),
                 s.name);
        QVERIFY(settle());
        if (s.prepare) {
            s.prepare(shell);
            QVERIFY(settle());
        }
        QPointer<QWidget> sheet;
        if (s.sheet) {
            sheet = s.sheet(*app, router, shell.screensArea());
            sheet->show();
            QVERIFY(settle());
        }
        QVERIFY(ViewkitTest::atRest());
        const QString where = QString::fromLatin1(s.name) + QStringLiteral(" (") + lang + QStringLiteral("): ");
        Walk w;
        w.blankAllowed = s.blankColumns;
        walk(QAccessible::queryAccessibleInterface(&shell), w);
        if (w.reached.size() < 10)
            faults.append(where + QStringLiteral("the tree holds almost nothing"));
        if (s.prepare && router.acts().value(router.active()).isEmpty())
            faults.append(where + QStringLiteral("no row's actions in the top bar"));
        for (const QString &fault : std::as_const(w.faults) + languageFaults(w.names, lang))
            faults.append(where + fault);
        if (sheet) {
            // The sheet is the dialog a reader finds, and the page behind is gone from the tree.
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(sheet);
            if (face->role() != QAccessible::Dialog || face->text(QAccessible::Name).isEmpty())
                faults.append(where + QStringLiteral("the sheet is no named dialog"));
            for (QObject *o : std::as_const(w.reached)) {
                auto *v = qobject_cast<QWidget *>(o);
                if (v && v->isVisible() && (v->focusPolicy() & Qt::TabFocus) && !sheet->isAncestorOf(v)
                    && shell.screensArea()->isAncestorOf(v)) {
                    faults.append(where + QStringLiteral("the page behind the sheet is in the tree: ")
                                  + QString::fromLatin1(v->metaObject()->className()));
                    break;
                }
            }
            delete sheet;
        }
    }
    app = nullptr;
    f.reset();
    useLang(QStringLiteral("he"));
    faults.removeDuplicates();
    for (const QString &fault : std::as_const(faults))
        qWarning("%s", qPrintable(fault)); // the whole list: the failure's own message is cut short
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

void TestReaderTree::kitWordsFollowTheLanguage()
{
    QWidget layer;
    layer.resize(800, 600);
    BusinessKit::BlueRow row(QStringLiteral("מעבר מעוסק פטור לעוסק מורשה"), QStringLiteral("פרטים"), &layer);
    MSheet sheet(QStringLiteral("פרטים"), 420, [] {}, &layer);
    layer.show();
    const QList<std::pair<const char *, QWidget *>> named{{"licensed-dealer row", &row},
                                                          {"sheet's close button", sheet.closeButton()}};
    for (const QString &lang : {QStringLiteral("en"), QStringLiteral("he")}) {
        useLang(lang);
        for (const auto &[what, widget] : named) {
            const QString name = QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
            const bool hebrew = std::any_of(name.cbegin(), name.cend(), ViewkitTest::LangCheckInternal::hebrewLetter);
            QVERIFY2(!name.isEmpty() && hebrew == (lang == u"he"),
                     qPrintable(QStringLiteral("%1 in %2: \"%3\"").arg(QString::fromLatin1(what), lang, name)));
        }
    }
}

PELVO_TEST_MAIN(TestReaderTree)
#include "tst_readertree.moc"
