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
// too, each telling which row it acts on; no two buttons, boxes or choices of one
// kind in two rows or cards of one list are heard alike (the same role, name and
// description). What a screen shows a reader hears: every text its widgets paint, and
// every figure, status and key of the kit's, is said by the control it lies in
// (as the focus on it reads it) or, outside any control, by what holds it; a
// chart says its months' figures. The walk also opens the screens reached from
// others (the books' lists and ledger, a payroll month, the add-ons, a name, the
// forms of an existing case and lease), the accountant's, the tabs of a
// client's page, a case and the document settings (the chosen one pressed again
// too), the import's steps of a backup, a spreadsheet and a source read through
// its sign-in, every report's sheet, a lease's and a case's sheets and the
// register's reconciliation with the bank's balance typed, the sheets and
// dialogs the settings' pages open over themselves (the business's, the
// account's, the users' and the year summary's), the accountant's sheets of the
// add-on, the application's settings and the support chat; the date field's
// calendar and a choice's menu are walked in both languages as well. The
// languages' own names, which the language setting shows untranslated, are
// allowed in either language.

#include "Core/LocalDate.h"
#include "Core/data/I18n.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/cases/CaseModel.h"
#include "Core/ui/cases/RegisterModel.h"
#include "Core/ui/import/ImportModel.h"
#include "Core/ui/rentals/LeasePane.h"
#include "Core/data/records/TrustBook.h"
#include "Desktop/Books/BooksKit.h"
#include "Desktop/Cases/MCase.h"
#include "Desktop/Cases/MCaseTrust.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Import/MImport.h"
#include "Desktop/Rentals/MLeaseFig.h"
#include "Desktop/Rentals/MRentalPane.h"
#include "Desktop/Reports/MReportSheet.h"
#include "Desktop/Components/AgorotAmount.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Components/MAmount.h"
#include "Desktop/Components/MChoiceChip.h"
#include "Desktop/Components/MDateField.h"
#include "Desktop/Components/MFloatMenu.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MPill.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MTag.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Desk/MDeskChip.h"
#include "Desktop/Desk/MDeskKV.h"
#include "Desktop/Desk/MDeskTable.h"
#include "Desktop/Desk/MPaintButton.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Security/MLangList.h"
#include "Desktop/Security/MThemeOpt.h"
#include "Desktop/Settings/BusinessKit.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Window/MScreenView.h"
#include "Desktop/Window/MShell.h"
#include "Desktop/Window/MTopBar.h"
#include "desktop/AppTestSupport.h"
#include "desktop/LangCheck.h"
#include "desktop/LayoutCheck.h"
#include "desktop/window/WindowLayers.h"
#include "desktop/window/ReaderScreens.h"
#include "tests/DemoCalendar.h"
#include "tests/TestMain.h"
#include "tests/server/DemoAccountant.h"
#include "tests/server/DemoService.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

#include <functional>

using namespace AppTest;
using namespace ReaderScreens;

namespace {

// The role a reader is to hear for the kit's controls, by class.
const QHash<QString, QAccessible::Role> ROLE_OF{
    {QStringLiteral("SelectBox"), QAccessible::ComboBox},   {QStringLiteral("MDateField"), QAccessible::ComboBox},
    {QStringLiteral("MSwitch"), QAccessible::CheckBox},     {QStringLiteral("MTabItem"), QAccessible::PageTab},
    {QStringLiteral("MSideRow"), QAccessible::ListItem},    {QStringLiteral("QLineEdit"), QAccessible::EditableText},
    {QStringLiteral("MSheet"), QAccessible::Dialog},        {QStringLiteral("MQRow"), QAccessible::ListItem},
    {QStringLiteral("MFloatMenu"), QAccessible::ComboBox},  {QStringLiteral("ReportMonthField"), QAccessible::ComboBox},
    {QStringLiteral("TabSegment"), QAccessible::PageTab},   {QStringLiteral("MDeskTable"), QAccessible::Table},
    {QStringLiteral("MChoicePill"), QAccessible::ComboBox}, {QStringLiteral("MDeskFilter"), QAccessible::ComboBox},
    {QStringLiteral("MAmountFilter"), QAccessible::ComboBox}, {QStringLiteral("MDeskToggle"), QAccessible::CheckBox},
    {QStringLiteral("BookChip"), QAccessible::RadioButton}, {QStringLiteral("MRentalsPill"), QAccessible::ComboBox},
    {QStringLiteral("MChoiceChip"), QAccessible::RadioButton}, {QStringLiteral("MThemeOpt"), QAccessible::RadioButton},
    {QStringLiteral("MLangRow"), QAccessible::RadioButton},
};

// The kit's chips that show one choice of several as chosen, by class, with
// whether one is: a reader hears a checked state that follows it.
const QHash<QString, std::function<bool(const QWidget *)>> CHOSEN_OF{
    {QStringLiteral("BookChip"), [](const QWidget *w) { return static_cast<const BookChip *>(w)->on(); }},
    {QStringLiteral("MChoiceChip"), [](const QWidget *w) { return static_cast<const MChoiceChip *>(w)->on(); }},
    {QStringLiteral("MThemeOpt"), [](const QWidget *w) { return static_cast<const MThemeOpt *>(w)->on(); }},
    {QStringLiteral("MLangRow"), [](const QWidget *w) { return static_cast<const MLangRow *>(w)->current(); }},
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
    // The buttons, boxes and choices a person works with, with what a reader hears
    // of each (its role, name and description), to find those repeated in a list.
    QList<std::pair<QWidget *, QString>> worked;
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
    const bool clickable = widget && !widget->testAttribute(Qt::WA_TransparentForMouseEvents)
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
        switch (face->role()) {
        case QAccessible::Button:
        case QAccessible::CheckBox:
        case QAccessible::RadioButton:
        case QAccessible::ComboBox:
        case QAccessible::EditableText:
        case QAccessible::Link:
        case QAccessible::SpinBox:
            if (!name.isEmpty())
                w.worked.append({widget, QStringLiteral("%1|%2|%3").arg(int(face->role())).arg(
                                             name, face->text(QAccessible::Description).trimmed())});
            break;
        default:
            break;
        }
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
            // Its name says what it chooses, beside the value it shows.
            if (!value.isEmpty() && name == value.trimmed())
                w.faults.append(QStringLiteral("a choice named by its value: ") + describe(face) + QStringLiteral(" \"")
                                + name + u'"');
        }
        if (CHOSEN_OF.contains(cls) && (!state.checkable || bool(state.checked) != CHOSEN_OF.value(cls)(widget)))
            w.faults.append(QStringLiteral("a chip whose chosen state a reader does not hear: ") + describe(face)
                            + QStringLiteral(" \"") + name + u'"');
        if ((cls == u"MSwitch" || face->role() == QAccessible::CheckBox) && !state.checkable)
            w.faults.append(QStringLiteral("a switch that is not checkable: \"") + name + u'"');
        if (face->role() == QAccessible::Dialog && !state.modal)
            w.faults.append(QStringLiteral("a dialog that is not modal: \"") + name + u'"');
    }
    // A name says words: an arrow or a tick written into them is said as a symbol
    // ("right arrow", "check mark"); a mark is drawn apart from the words.
    if (widget && widget->isVisible() && !state.invisible) {
        const QString name = face->text(QAccessible::Name);
        const bool marked = std::any_of(name.cbegin(), name.cend(), [](QChar c) {
            const char16_t u = c.unicode();
            return (u >= 0x2190 && u <= 0x21FF) || u == 0x2713 || u == 0x2714;
        });
        if (marked)
            w.faults.append(QStringLiteral("a name that says a mark: ") + describe(face) + QStringLiteral(" \"") + name
                            + u'"');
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
                    said = !QString(cell->text(QAccessible::Value) + cell->text(QAccessible::Name)).trimmed().isEmpty();
            if (!said)
                w.faults.append(QStringLiteral("a column blank in every row of %1, column %2").arg(cls).arg(c));
        }
        return; // its cells were read above
    }
    for (int i = 0; i < face->childCount(); ++i)
        walk(face->child(i), w, depth + 1);
}

// The child of `top` that `w` lies in (`w` itself when it is one).
QWidget *childOfIn(QWidget *w, const QWidget *top)
{
    while (w && w->parentWidget() != top)
        w = w->parentWidget();
    return w;
}

// Controls that a reader hears alike (the same role, name and description) among
// the rows or cards of one list: two of one kind whose nearest common holder
// holds them in two of its parts of one kind (two rows, two cards, two chips),
// where a reader on either cannot tell which one it acts on.
QStringList repeatedInOneList(const QList<std::pair<QWidget *, QString>> &worked)
{
    QStringList faults;
    QHash<QString, QList<QWidget *>> alike;
    for (const auto &[widget, heard] : worked)
        alike[heard].append(widget);
    for (auto it = alike.cbegin(); it != alike.cend(); ++it) {
        const QList<QWidget *> &ws = it.value();
        bool found = false;
        for (qsizetype i = 0; i < ws.size() && !found; ++i)
            for (qsizetype j = i + 1; j < ws.size() && !found; ++j) {
                QWidget *a = ws[i], *b = ws[j];
                if (a->metaObject() != b->metaObject())
                    continue;
                const QWidget *common = a->parentWidget();
                while (common && !common->isAncestorOf(b))
                    common = common->parentWidget();
                QWidget *partA = childOfIn(a, common);
                QWidget *partB = childOfIn(b, common);
                if (common && partA && partB && partA != partB && partA->metaObject() == partB->metaObject()) {
                    found = true;
                    const QStringList said = it.key().split(u'|');
                    faults.append(QStringLiteral("%1 controls in one list said alike: \"%2\"%3 (%4 in %5)")
                                      .arg(ws.size())
                                      .arg(said.value(1),
                                           said.value(2).isEmpty() ? QString() : QStringLiteral(" \"") + said.value(2) + u'"',
                                           QString::fromLatin1(a->metaObject()->className()),
                                           QString::fromLatin1(common->metaObject()->className())
                                               + (common->objectName().isEmpty() ? QString() : u'#' + common->objectName())));
                }
            }
    }
    faults.sort();
    return faults;
}

// A text without the marks that only hold its direction, its white space made one.
QString plainWords(QString text)
{
    text.removeIf([](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 0x2066 && u <= 0x2069) || (u >= 0x202A && u <= 0x202E) || u == 0x200E || u == 0x200F;
    });
    return text.simplified();
}

// What a reader hears of a control: its name, value and description.
QString heardOf(QAccessibleInterface *face)
{
    return plainWords(face->text(QAccessible::Name) + u' ' + face->text(QAccessible::Value) + u' '
                      + face->text(QAccessible::Description));
}

// The kit's painted figures and labels, by class, with what each shows now.
QStringList paintedTexts(const QWidget *w)
{
    if (const auto *a = qobject_cast<const MAmount *>(w))
        return {a->text()};
    if (const auto *a = qobject_cast<const AgorotAmount *>(w))
        return {a->text()};
    if (const auto *a = qobject_cast<const MLeaseFig *>(w))
        return {a->spoken()};
    if (const auto *pill = qobject_cast<const MPill *>(w))
        return {I18n::t(pill->text())};
    if (const auto *tag = qobject_cast<const MTag *>(w))
        return {tag->shown()};
    if (const auto *chip = qobject_cast<const MDeskChip *>(w))
        return {I18n::t(chip->text())};
    if (const auto *kv = qobject_cast<const MDeskKV *>(w))
        return {I18n::t(kv->key()), kv->value()};
    return {};
}

// Charts, which draw their figures as bars: a reader hears each month's (their
// axes' marks are a scale, not a figure).
const QStringList CHARTS{QStringLiteral("MBarChart"), QStringLiteral("MClientChart")};

// Marks that picture a name said beside them: a brand's logo, a person's or a
// business's initial.
bool mark(const QWidget *w)
{
    static const QStringList MARKS{QStringLiteral("MAddonMark"), QStringLiteral("MAvatar"), QStringLiteral("MBrandTile")};
    return MARKS.contains(QString::fromLatin1(w->metaObject()->className()));
}

// Whether a reader hears the text a widget shows: the first control at or above
// it says it (as the focus on the control reads it), or, outside any control, the
// widget or a part it lies in names it; a table's cells and heads speak for what
// the table paints.
bool heard(const QWidget *painter, const QString &shown, const QWidget *root)
{
    // An arrow drawn in a line (a link's that leaves the program) is no word to hear.
    QString words = plainWords(shown).remove(QChar(0x2026));
    words.removeIf([](QChar c) { return c.unicode() >= 0x2190 && c.unicode() <= 0x21FF; });
    words = words.trimmed();
    // A mark with no letter or figure (a separator, a close cross), or an initial
    // drawn as the picture of a name said beside it.
    const qsizetype letters = std::count_if(words.cbegin(), words.cend(), [](QChar c) { return c.isLetterOrNumber(); });
    if (letters <= 1)
        return true;
    // What the widget paints for the items a reader finds in it: a field's label
    // names the text box it lies around, a painted list's rows are its items.
    const std::function<bool(QAccessibleInterface *, int)> within = [&](QAccessibleInterface *face, int depth) {
        for (int i = 0; face && depth < 8 && i < face->childCount(); ++i)
            if (QAccessibleInterface *kid = face->child(i);
                kid && ((control(kid->role()) && heardOf(kid).contains(words)) || within(kid, depth + 1)))
                return true;
        return false;
    };
    if (within(QAccessible::queryAccessibleInterface(const_cast<QWidget *>(painter)), 0))
        return true;
    // Inside a control, the control says it: the focus on it reads its name.
    for (const QWidget *w = painter; w; w = w->parentWidget()) {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(const_cast<QWidget *>(w));
        if (!face)
            continue;
        // A table's cells are read above; its group and day lines only draw (a
        // row says its date in a column of its own, or each cell its row's day).
        if (face->tableInterface())
            return true;
        if (control(face->role()) && face->role() != QAccessible::Dialog && face->state().focusable)
            return heardOf(face).contains(words);
        if (w == root)
            break;
    }
    // Outside any control, the widget or a part it lies in names it.
    for (const QWidget *w = painter; w; w = w->parentWidget()) {
        if (QAccessibleInterface *face = QAccessible::queryAccessibleInterface(const_cast<QWidget *>(w));
            face && heardOf(face).contains(words))
            return true;
        if (w == root)
            break;
    }
    return false;
}

// The texts a screen shows that no reader hears: the words its widgets paint and
// the kit's figures and labels.
QStringList unheard(QWidget *root)
{
    QStringList faults;
    for (const ViewkitTest::DrawnText &t : ViewkitTest::drawnTexts(root))
        if (t.painter && t.painter->isVisible() && !t.seen.isEmpty() && !mark(t.painter)
            && !CHARTS.contains(QString::fromLatin1(t.painter->metaObject()->className())) && !heard(t.painter, t.text, root))
            faults.append(QStringLiteral("shown, not heard: \"%1\" of %2").arg(plainWords(t.text), QString::fromLatin1(t.painter->metaObject()->className())));
    for (QWidget *w : root->findChildren<QWidget *>())
        if (w->isVisible()) {
            if (CHARTS.contains(QString::fromLatin1(w->metaObject()->className()))
                && QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name).trimmed().isEmpty())
                faults.append(QStringLiteral("a chart a reader hears nothing of: ") + QString::fromLatin1(w->metaObject()->className()));
            for (const QString &shown : paintedTexts(w))
                if (!heard(w, shown, root))
                    faults.append(QStringLiteral("shown, not heard: \"%1\" of %2")
                                      .arg(plainWords(shown), QString::fromLatin1(w->metaObject()->className())));
        }
    return faults;
}

// The languages' own names, which the language setting shows untranslated.
QStringList languageNames()
{
    QStringList names;
    for (const auto &lang : I18n::NAMES)
        names.append(lang.name.toString());
    return names;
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
                                              QStringLiteral("Globex GmbH"), QStringLiteral("Google Drive"),
                                              QStringLiteral("Shopify"), QStringLiteral("Claude"), QStringLiteral("ChatGPT"),
                                              QStringLiteral("IBAN"), QStringLiteral("נועם")}
                                + languageNames();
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
    // A painted text or figure that comes to show other words tells a reader so,
    // and so does the button that says it among its words.
    void changedWordsAreTold_data();
    void changedWordsAreTold();

    // The pop-ups a field opens, walked as a reader walks them: the date field's
    // calendar and a choice's menu, in the interface's language.
    void popUpsInTheLanguage_data() { everyControlNamed_data(); }
    void popUpsInTheLanguage();
};

void TestReaderTree::everyControlNamed()
{
    QFETCH(QString, lang);
    const QList<Screen> screens = walkedScreens();
    QStringList faults;
    QString business;
    std::unique_ptr<Fixture> f;
    AppModel *app = nullptr;
    for (const Screen &s : screens) {
        const QString wanted = s.business ? QString::fromLatin1(s.business) : QString();
        if (!f || wanted != business) {
            app = nullptr;
            f = std::make_unique<Fixture>();
            if (wanted == QLatin1String(ACCOUNTANT)) {
                QVERIFY(f->startDemo());
                AppModel &m = f->make();
                QVERIFY(outcomeOf(m.login(QString::fromLatin1(DemoAccountant::ACCOUNTANT_EMAIL), QStringLiteral("x"))).isEmpty());
                QVERIFY(until([&] { return m.phase() == Phase::ready && BusinessStore::of(m).business(); }));
                app = &m;
            } else {
                app = wanted.isEmpty() ? readyDemo(*f) : readyDemoIn(*f, wanted);
            }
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
            QVERIFY2(sheet, s.name);
            sheet->show();
            QVERIFY(settle());
        }
        QVERIFY(ViewkitTest::atRest());
        const QString where = QString::fromLatin1(s.name) + QStringLiteral(" (") + lang + QStringLiteral("): ");
        Walk w;
        w.blankAllowed = s.blankColumns;
        walk(QAccessible::queryAccessibleInterface(&shell), w);
        for (const QString &fault : unheard(sheet ? sheet.data() : shell.screensArea()))
            w.faults.append(fault);
        for (const QString &fault : repeatedInOneList(w.worked))
            w.faults.append(fault);
        if (w.reached.size() < 10)
            faults.append(where + QStringLiteral("the tree holds almost nothing"));
        using Pick = void (*)(MShell &);
        const Pick *pick = s.prepare.target<Pick>();
        if (pick && *pick == &pickFirstRow && router.acts().value(router.active()).isEmpty())
            faults.append(where + QStringLiteral("no row's actions in the top bar"));
        // Away from their row, a picked row's actions tell a reader which row they act on.
        if (pick && *pick == &pickFirstRow)
            for (QWidget *act : shell.topBar()->actButtons())
                if (QAccessibleInterface *face = QAccessible::queryAccessibleInterface(act);
                    face->text(QAccessible::Description).trimmed().isEmpty())
                    faults.append(where + QStringLiteral("a row's action in the top bar says not which row: \"")
                                  + face->text(QAccessible::Name) + u'"');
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

void TestReaderTree::popUpsInTheLanguage()
{
    QFETCH(QString, lang);
    useLang(lang);
    QWidget layer;
    layer.setLayoutDirection(lang == u"he" ? Qt::RightToLeft : Qt::LeftToRight);
    layer.resize(800, 600);
    auto *date = new MDateField(QStringLiteral("תאריך המסמך"), W::c().card, &layer);
    date->setDate(LocalDate(2026, 12, 15));
    auto *choice = new MFloatMenu(QStringLiteral("תנאי תשלום"), W::c().card, &layer);
    choice->move(0, 100);
    choice->setOptions({{QStringLiteral("0"), QStringLiteral("מיידי")}, {QStringLiteral("30"), QStringLiteral("שוטף + 30")}});
    choice->setText(QStringLiteral("מיידי"));
    layer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&layer));
    QStringList faults;
    const QList<std::pair<const char *, std::function<QWidget *()>>> popUps{
        {"the date field's calendar",
         [&]() -> QWidget * {
             QCalendarWidget *calendar = date->openCalendar();
             return calendar ? calendar->window() : nullptr;
         }},
        {"a choice's menu",
         [&]() -> QWidget * {
             choice->openMenu();
             return choice->optionsMenu();
         }},
    };
    for (const auto &[what, open] : popUps) {
        QPointer<QWidget> popUp = open();
        QVERIFY2(popUp, what);
        QVERIFY(QTest::qWaitForWindowExposed(popUp));
        Walk w;
        walk(QAccessible::queryAccessibleInterface(popUp), w);
        // Every name a reader meets in it, a menu's items and a calendar's days too.
        QStringList heard;
        const std::function<void(QAccessibleInterface *, int)> names = [&](QAccessibleInterface *face, int depth) {
            if (!face || depth > 12)
                return;
            if (const QString name = face->text(QAccessible::Name).trimmed(); !name.isEmpty())
                heard.append(name);
            for (int i = 0; i < face->childCount(); ++i)
                names(face->child(i), depth + 1);
        };
        names(QAccessible::queryAccessibleInterface(popUp), 0);
        if (heard.isEmpty())
            faults.append(QString::fromLatin1(what) + QStringLiteral(": a reader hears nothing"));
        for (const QString &fault : std::as_const(w.faults) + languageFaults(heard, lang))
            faults.append(QString::fromLatin1(what) + QStringLiteral(" (") + lang + QStringLiteral("): ") + fault);
        popUp->close();
        QVERIFY(until([&] { return !popUp || !popUp->isVisible(); }));
    }
    useLang(QStringLiteral("he"));
    for (const QString &fault : std::as_const(faults))
        qWarning("%s", qPrintable(fault));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

namespace {

QList<std::pair<const QObject *, QAccessible::Event>> &toldNames()
{
    static QList<std::pair<const QObject *, QAccessible::Event>> told;
    return told;
}

void hearNames(QAccessibleEvent *event)
{
    if (event->type() == QAccessible::NameChanged)
        toldNames().append({event->object(), event->type()});
}

// A row the painted pieces lie in: it says their words as its name.
class SayingRow : public MHandButton
{
protected:
    void paintEvent(QPaintEvent *) override {}
};

} // namespace

void TestReaderTree::changedWordsAreTold_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("text") << QStringLiteral("text");
    QTest::newRow("amount") << QStringLiteral("amount");
    QTest::newRow("agorot amount") << QStringLiteral("agorot");
    QTest::newRow("pill") << QStringLiteral("pill");
}

void TestReaderTree::changedWordsAreTold()
{
    QFETCH(QString, kind);
    KitAccess::listener() = hearNames; // no bridge runs here: the test hears in its place
    const auto restore = qScopeGuard([] { KitAccess::listener() = nullptr; });
    SayingRow row;
    QWidget *painted = nullptr;
    std::function<void(const QString &)> show;
    if (kind == u"text") {
        auto *w = new MText(QStringLiteral("12 מסמכים"), &row);
        show = [w](const QString &t) { w->setText(t); };
        painted = w;
    } else if (kind == u"amount") {
        auto *w = new MAmount(QStringLiteral("₪120.00"), 14, 400, W::c().ink, &row);
        show = [w](const QString &t) { w->setText(t); };
        painted = w;
    } else if (kind == u"agorot") {
        auto *w = new AgorotAmount(QStringLiteral("₪120.00"), 14, 400, &row);
        show = [w](const QString &t) { w->setText(t); };
        painted = w;
    } else {
        auto *w = new MPill(QStringLiteral("פתוח"), Tone::warn, &row);
        show = [w](const QString &t) { w->setText(t); };
        painted = w;
    }
    row.show(); // a reader rests on what shows
    toldNames().clear();
    show(QStringLiteral("₪95.50"));
    QVERIFY2(toldNames().contains({painted, QAccessible::NameChanged}), "the painted piece's new words untold");
    QVERIFY2(toldNames().contains({&row, QAccessible::NameChanged}), "the button saying them untold");
    toldNames().clear();
    show(QStringLiteral("₪95.50"));
    QVERIFY2(toldNames().isEmpty(), "the same words told again");
}

PELVO_TEST_MAIN(TestReaderTree)
#include "tst_readertree.moc"
