// The editor's shared form parts driven through the real widgets: the floating
// label field (Return and blur, Tab ownership between fields, alignment), the
// menu, the date field's face and calendar (minimum day, picking, Hebrew), the
// section card with its head, the chip; and pictures of them all in Hebrew and
// English, light and dark, under <build>/shots/editor.

#include "desktop/LangCheck.h"
#include "desktop/LayoutCheck.h"
#include "desktop/ViewkitTest.h"

#include "Desktop/Components/FloatFrame.h"
#include "Desktop/Components/Kit.h"
#include "Core/data/I18n.h"
#include "Desktop/Components/MDateField.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/MChoiceChip.h"
#include "Desktop/Components/MFloatField.h"
#include "Desktop/Components/MFloatMenu.h"
#include "Desktop/Editor/MSecCard.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Components/TabOrder.h"
#include "Shared/Icons.h"
#include "tests/TestMain.h"

#include <QAction>
#include <QApplication>
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QScopeGuard>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTextCharFormat>
#include <QVBoxLayout>

using namespace ViewkitTest;

namespace {

// Asked afresh for each key, so every key goes to wherever the previous one left the focus. It is
// null while no window of the program is active, hence the showActive() check before the first
// key.
QWidget *focused()
{
    return QApplication::focusWidget();
}

// Three fields in a row-less column: the middle ones claim Tab.
struct Fields
{
    // Held by value and parent to the three fields, which therefore die with it; the raw pointers
    // below are never deleted by hand.
    QWidget window;
    MFloatField *first;
    MFloatField *second;
    MFloatField *third;
    int tabs2 = 0;
    int tabs3 = 0;
    // Counts runs of the second field's blur handler. Return runs it too, so the number can grow
    // while the focus stays put.
    int blurs = 0;

    // The handlers capture this, so a Fields has to stay where it was built; the QWidget member
    // already rules out copying. The direction is read from the language in force now, so a test
    // that wants another language switches before building one.
    Fields()
    {
        auto *col = new QVBoxLayout(&window);
        first = new MFloatField(QStringLiteral("תיאור"), W::c().card, &window);
        second = new MFloatField(QStringLiteral("כמות"), W::c().card, &window);
        third = new MFloatField(QStringLiteral("מחיר"), W::c().card, &window);
        col->addWidget(first);
        col->addWidget(second);
        col->addWidget(third);
        // The first field gets no handler on purpose: it is the plain neighbour from which Tab has
        // to move on by itself.
        second->setOnTab([this] { ++tabs2; });
        third->setOnTab([this] { ++tabs3; });
        second->setOnBlur([this] { ++blurs; });
        window.setLayoutDirection(Theme::direction());
        window.resize(360, 240);
    }
};

} // namespace

class TstFormParts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs the private slots itself: this one once at the start, init() before each test
    // and each data row, and a slot ending in _data as the table for the test of the same name.
    void initTestCase();
    void init();
    void fieldLabelAndText();
    void returnAndBlur();
    void tabOwnership();
    void hiddenFieldGivesTabBack();
    void alignment_data();
    void alignment();
    void menu();
    void dateFace_data();
    void dateFace();
    void calendar();
    void calendarInEachLanguage_data();
    void calendarInEachLanguage();
    void typedDate_data();
    void typedDate();
    void typedDateErrorLine();
    void cardAndHead_data();
    void cardAndHead();
    void chip();
    void shots_data();
    void shots();
};

void TstFormParts::initTestCase()
{
    setUp();
    // Installed once for the whole run, before any window is shown: the Tab tests send real keys
    // and count on the fields' claims being honoured.
    MTabOrder::install();
}

// Resets language and theme before every row. A failed check returns from its test at once, so a
// test's own clean-up at the end can't be relied on to restore them.
void TstFormParts::init()
{
    useLang(QStringLiteral("he"));
    useDark(false);
}

void TstFormParts::fieldLabelAndText()
{
    MFloatField field(QStringLiteral("כמות"), W::c().card);
    // Connected before the first setText(), so a signal sent by that write would be counted and
    // fail the check for zero below.
    QSignalSpy edits(&field, &MFloatField::textChanged);
    // The caption belongs to the frame around the edit. Given to the edit as a placeholder as
    // well, it would be there twice.
    QVERIFY(field.edit()->placeholderText().isEmpty());
    field.setText(QStringLiteral("3"));
    QCOMPARE(field.edit()->text(), QStringLiteral("3"));
    QCOMPARE(edits.count(), 0); // the owner's own write
    // Typing appends to what setText() left: "3" and then the key 5 make "35", with one signal for
    // the one key.
    typeText(field.edit(), QStringLiteral("5"));
    QCOMPARE(field.text(), QStringLiteral("35"));
    QCOMPARE(edits.count(), 1);
    // The field asks for room above its box, into which the label rises; a layout that gave it the
    // box height alone would cut the label off.
    QCOMPARE(field.sizeHint().height(), FloatFrame::style().labelRise + FloatFrame::style().height);
}

// The blur handler means "the user is done with this value". It runs on Return with the focus
// kept, then again when the focus leaves, though nothing was edited in between, so an owner's
// handler must bear being run twice for one value.
void TstFormParts::returnAndBlur()
{
    Fields f;
    // Focus moves and key events need an active window; without this the focus checks below would
    // fail for reasons that have nothing to do with the field.
    QVERIFY(showActive(f.window));
    f.second->setFocused(true);
    QVERIFY(f.second->focused());
    QCOMPARE(f.second->outlineWidth(), FloatFrame::style().focusLine);
    QCOMPARE(f.second->outlineColor(), W::c().blue.now());
    QTest::keyClick(f.second->edit(), Qt::Key_Return);
    QCOMPARE(f.blurs, 1);
    QVERIFY(f.second->focused());
    f.first->setFocused(true);
    QCOMPARE(f.blurs, 2);
    // The outline falls back from its focus width to its resting width as soon as the neighbour
    // takes the focus.
    QCOMPARE(f.second->outlineWidth(), FloatFrame::style().line);
}

// Walks one claim on Tab through its life: taken on focus, passed over by Shift-Tab, handed to the
// next owner, and kept against a late release. The two counters tell which handler ran, and
// focused() tells whether the focus moved as well.
void TstFormParts::tabOwnership()
{
    Fields f;
    QVERIFY(showActive(f.window));
    // Tab in an owning field runs its handler and stays.
    f.second->setFocused(true);
    QTest::keyClick(focused(), Qt::Key_Tab);
    QCOMPARE(f.tabs2, 1);
    // What holds the focus is the line edit inside the field, not the MFloatField around it, so
    // the comparison is with edit().
    QCOMPARE(focused(), f.second->edit());
    // Shift-Tab moves back without the handler.
    QTest::keyClick(focused(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(f.tabs2, 1);
    QCOMPARE(focused(), f.first->edit());
    // A field without a handler moves on in reading order.
    QTest::keyClick(focused(), Qt::Key_Tab);
    QCOMPARE(focused(), f.second->edit());
    // From one owner to the next: the second owns Tab, whatever order the focus
    // changes are reported in.
    f.third->setFocused(true);
    QTest::keyClick(focused(), Qt::Key_Tab);
    QCOMPARE(f.tabs3, 1);
    QCOMPARE(f.tabs2, 1);
    QCOMPARE(focused(), f.third->edit());
    // A late release of the former owner does not clear the new claim.
    MTabOrder::release(f.second->tabId());
    QTest::keyClick(focused(), Qt::Key_Tab);
    QCOMPARE(f.tabs3, 2);
}

// A claim must not outlive the field's visibility. Otherwise Tab in the first field would run the
// hidden field's handler, and the focus would never reach the third.
void TstFormParts::hiddenFieldGivesTabBack()
{
    Fields f;
    QVERIFY(showActive(f.window));
    f.second->setFocused(true);
    // Hidden while it still has the focus, which is the moment its claim on Tab is live.
    f.second->hide(); // its card closes
    f.first->setFocused(true);
    QTest::keyClick(focused(), Qt::Key_Tab);
    QCOMPARE(f.tabs2, 0);
    QCOMPARE(focused(), f.third->edit());
}

// Each row gives the horizontal flag expected from three inputs. The order of strength shows in
// the rows: amount beats ltr, and ltr beats the side of the language.
void TstFormParts::alignment_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("ltr");
    QTest::addColumn<bool>("amount");
    QTest::addColumn<int>("align");
    QTest::newRow("he text at the right") << "he" << false << false << int(Qt::AlignRight);
    QTest::newRow("he account number at the left") << "he" << true << false << int(Qt::AlignLeft);
    QTest::newRow("he amount centred") << "he" << false << true << int(Qt::AlignHCenter);
    QTest::newRow("en text at the left") << "en" << false << false << int(Qt::AlignLeft);
    // Both flags are set here, and amount wins: the text is centred, not put at the left.
    QTest::newRow("en amount centred") << "en" << true << true << int(Qt::AlignHCenter);
}

void TstFormParts::alignment()
{
    QFETCH(QString, lang);
    QFETCH(bool, ltr);
    QFETCH(bool, amount);
    QFETCH(int, align);
    useLang(lang);
    MFloatField field(QStringLiteral("מספר חשבון"), W::c().card);
    field.setLtr(ltr);
    field.setAmount(amount);
    field.setText(QStringLiteral("123456"));
    field.show();
    // alignment() also carries vertical flags. Masking leaves the horizontal one, so the
    // comparison with a single flag from the table holds.
    const Qt::Alignment side = field.edit()->alignment() & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter);
    QCOMPARE(int(side), align);
}

// The menu doesn't decide what is chosen. It reports a key through setPick(), and its owner writes
// the shown text back with setText(), as the test does between the two triggers.
void TstFormParts::menu()
{
    MFloatMenu menu(QStringLiteral("תנאי תשלום"), W::c().card);
    QStringList picked;
    menu.setPick([&](const QString &key) { picked.append(key); });
    QVERIFY(menu.optionsMenu()->actions().isEmpty()); // no options: an empty list
    // Each option is a key and the text shown for it. The pick handler receives the key, "30",
    // never the text.
    menu.setOptions({{QStringLiteral("0"), QStringLiteral("מיידי")}, {QStringLiteral("30"), QStringLiteral("שוטף + 30")}});
    menu.setText(QStringLiteral("שוטף + 17")); // not an option: shown as given
    QCOMPARE(menu.currentText(), QStringLiteral("שוטף + 17"));
    const QList<QAction *> items = menu.optionsMenu()->actions();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items[1]->text(), QStringLiteral("שוטף + 30"));
    items[1]->trigger();
    menu.setText(QStringLiteral("שוטף + 30"));
    // Choosing the option already shown is reported like any other, so the list ends up with "30"
    // twice. An owner that wants changes alone has to compare for itself.
    items[1]->trigger(); // the current one again
    QCOMPARE(picked, (QStringList{QStringLiteral("30"), QStringLiteral("30")}));
    QCOMPARE(menu.currentText(), QStringLiteral("שוטף + 30"));
    // A click opens the menu at once, and returns: the menu answers through its items.
    menu.show();
    menu.click();
    QVERIFY(menu.optionsMenu()->isVisible());
    // Closed by hand, since an open popup would go on taking the mouse and keyboard.
    menu.optionsMenu()->close();
}

void TstFormParts::dateFace_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<std::optional<LocalDate>>("date");
    QTest::addColumn<QString>("face");
    // With no date the face shows the pattern to type, not an empty box.
    QTest::newRow("none") << "he" << std::optional<LocalDate>() << "dd/mm/yyyy";
    QTest::newRow("fifth of March") << "he" << std::optional<LocalDate>(LocalDate(2025, 3, 5)) << "05/03/2025";
    // LocalDate takes year, month, day, while the face reads day, month, year in both languages. 5
    // March would pass for 3 May if English turned the two round.
    QTest::newRow("English keeps the order") << "en" << std::optional<LocalDate>(LocalDate(2025, 3, 5))
                                             << "05/03/2025";
    // The year is padded to four digits and not moved into a century: year 25 reads 0025, never
    // 2025.
    QTest::newRow("year below 1000") << "he" << std::optional<LocalDate>(LocalDate(25, 12, 1)) << "01/12/0025";
}

void TstFormParts::dateFace()
{
    QFETCH(QString, lang);
    QFETCH(std::optional<LocalDate>, date);
    QFETCH(QString, face);
    useLang(lang);
    MDateField field(QStringLiteral("תאריך המסמך"), W::c().card);
    field.setDate(date);
    QCOMPARE(field.faceText(), face);
}

// Takes one field through three openings: with no date, with a date before the minimum, and after
// a switch to English. The set list records what the field hands to its owner.
void TstFormParts::calendar()
{
    QWidget window;
    auto *col = new QVBoxLayout(&window);
    auto *field = new MDateField(QStringLiteral("תאריך המסמך"), W::c().card, &window);
    col->addWidget(field);
    window.resize(320, 120);
    QVERIFY(showActive(window));
    QList<LocalDate> set;
    // The handler records the day and deliberately doesn't call setDate(). That is how the check
    // after the pick can tell that the field leaves its own date alone.
    field->setSet([&](LocalDate d) { set.append(d); });

    // No date: today shown, nothing set when it closes.
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() / 2, field->height() / 2));
    QVERIFY(field->isOpen());
    QCOMPARE(field->calendar()->locale().name(), QStringLiteral("he_IL"));
    QVERIFY(field->calendar()->selectedDate().isValid());
    // With no setMin() the calendar must not stop at some recent day; old dates stay within reach.
    QCOMPARE(field->calendar()->minimumDate() < QDate(1900, 1, 1), true);
    // Israel's weekend, Friday and Saturday, stands apart from the working days.
    const auto ink = [&](Qt::DayOfWeek day) { return field->calendar()->weekdayTextFormat(day).foreground().color(); };
    QCOMPARE(ink(Qt::Friday), ink(Qt::Saturday));
    for (const Qt::DayOfWeek day : {Qt::Sunday, Qt::Monday, Qt::Thursday}) {
        QVERIFY(ink(day) != ink(Qt::Saturday));
        QCOMPARE(ink(day), ink(Qt::Sunday));
    }
    // The calendar sits in a popup that is its parent, and closing the popup is what closes the
    // picker. Closing without a click must neither report today nor store it.
    field->calendar()->parentWidget()->close();
    QVERIFY(set.isEmpty());
    QVERIFY(!field->date());

    // A stored date before the minimum: shown, but only days from the minimum on pick.
    field->setDate(LocalDate(2025, 1, 10));
    field->setMin(LocalDate(2025, 2, 1));
    QCalendarWidget *cal = field->openCalendar();
    QCOMPARE(cal->selectedDate(), QDate(2025, 2, 1)); // the calendar clamps what it shows
    QCOMPARE(cal->minimumDate(), QDate(2025, 2, 1));
    // The signal is sent by hand, so the field's own check is reached whatever the calendar widget
    // would let through. 31 January is one day short of the minimum: nothing is reported and the
    // popup stays open for another try.
    Q_EMIT cal->clicked(QDate(2025, 1, 31));
    QVERIFY(set.isEmpty());
    QVERIFY(field->isOpen());
    Q_EMIT cal->clicked(QDate(2025, 2, 1)); // the minimum itself
    QCOMPARE(set, QList<LocalDate>{LocalDate(2025, 2, 1)});
    // The popup may close a little after the click, so this waits, at most Hang::MS, instead of
    // looking once.
    QVERIFY(QTest::qWaitFor([&] { return !field->isOpen(); }, Hang::MS));
    QCOMPARE(*field->date(), LocalDate(2025, 1, 10)); // the caller's date, not the field's

    // In English the calendar's month and weekday names are English, and it reads
    // from the left.
    useLang(QStringLiteral("en"));
    window.setLayoutDirection(Theme::direction());
    // Opened again after the switch, as the language has to reach a calendar that was already used
    // in Hebrew. The language alone is compared, leaving the territory open.
    QCOMPARE(field->openCalendar()->locale().language(), QLocale::English);
    QCOMPARE(field->calendar()->layoutDirection(), Qt::LeftToRight);
    // The week starts on Sunday in English too; it doesn't follow the habit of the locale.
    QCOMPARE(field->calendar()->firstDayOfWeek(), Qt::Sunday);
    field->calendar()->parentWidget()->close();
    useLang(QStringLiteral("he"));
}

// The calendar names its month in the interface's language and writes the year,
// as every number of the program, in Latin digits (Arabic's too): its year button
// and the box that edits it.
void TstFormParts::calendarInEachLanguage_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("month");
    QTest::newRow("he") << "he" << QStringLiteral("מרץ");
    QTest::newRow("en") << "en" << QStringLiteral("March");
    QTest::newRow("ar") << "ar" << QStringLiteral("مارس");
    QTest::newRow("ru") << "ru" << QStringLiteral("Март");
}

void TstFormParts::calendarInEachLanguage()
{
    QFETCH(QString, lang);
    QFETCH(QString, month);
    useLang(lang);
    // The checks below return from the function when they fail. The guard puts Hebrew back on
    // every way out, not just the last line.
    const auto hebrew = qScopeGuard([] { useLang(QStringLiteral("he")); });
    QWidget window;
    window.setLayoutDirection(Theme::direction());
    auto *col = new QVBoxLayout(&window);
    auto *field = new MDateField(QStringLiteral("תאריך המסמך"), W::c().card, &window);
    col->addWidget(field);
    window.resize(320, 120);
    QVERIFY(showActive(window));
    field->setDate(LocalDate(2025, 3, 10));
    QCalendarWidget *cal = field->openCalendar();
    QVERIFY(cal);
    QStringList shown;
    // Gathers the text of every button inside the calendar. Those without text, such as ones that
    // carry an icon alone, are skipped.
    for (const QAbstractButton *b : cal->findChildren<QAbstractButton *>())
        if (!b->text().isEmpty())
            shown.append(b->text());
    // findChildren() returns hidden widgets too, so the year's box is read although it shows
    // itself only while the year is being edited.
    for (const QAbstractSpinBox *box : cal->findChildren<QAbstractSpinBox *>())
        shown.append(box->text());
    const QString all = shown.join(u" | ");
    // Case is ignored because locales differ in it: Russian may write the month with a small
    // letter where the table has a capital.
    QVERIFY2(shown.contains(month, Qt::CaseInsensitive), qPrintable(all));
    // count() matches whole entries. A year in other digits, or written 2,025 with a separator,
    // isn't counted and brings the number below two.
    QVERIFY2(shown.count(QStringLiteral("2025")) == 2, qPrintable(all)); // the button and the box
    cal->parentWidget()->close();
}

// The expected result of typing keys over 1 March 2026 with 1 February 2025 as the minimum. A row
// has either a date to be set or an error, never both.
void TstFormParts::typedDate_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("byReturn"); // else by leaving the field
    QTest::addColumn<QString>("set");   // YYYY-MM-DD, "" for nothing set
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("atOnce"); // set while typing: a whole date, its year in four digits
    const QString none;
    const QString notADate = QStringLiteral("התאריך אינו תקין");
    // Eight digits need no separators: 28, 12 and 2026 are day, month and year.
    QTest::newRow("digits alone, Return") << "28122026" << true << "2026-12-28" << none << true;
    QTest::newRow("slashes, leaving") << "28/12/2026" << false << "2026-12-28" << none << true;
    // A year of two digits could still grow to four, so nothing is set while typing; Return
    // settles it, and 26 becomes 2026.
    QTest::newRow("dots and a short year") << "28.12.26" << true << "2026-12-28" << none << false;
    // All the digits are there, but the day doesn't exist. It must be refused, not rolled over
    // into March.
    QTest::newRow("31 February") << "31/02/2027" << true << "" << notADate << false;
    // 1 January 2025 is a real date one month too early, so it gets a message of its own that
    // names the first day allowed.
    QTest::newRow("before the minimum") << "01012025" << true << ""
                                        << QStringLiteral("אפשר לבחור תאריך מ-01/02/2025 והלאה") << false;
    QTest::newRow("the minimum itself") << "01/02/2025" << false << "2025-02-01" << none << true;
}

void TstFormParts::typedDate()
{
    QFETCH(QString, keys);
    QFETCH(bool, byReturn);
    QFETCH(QString, set);
    QFETCH(QString, error);
    QFETCH(bool, atOnce);
    QWidget window;
    auto *col = new QVBoxLayout(&window);
    auto *field = new MDateField(QStringLiteral("תאריך המסמך"), W::c().card, &window);
    auto *next = new MFloatField(QStringLiteral("כותרת המסמך"), W::c().card, &window);
    col->addWidget(field);
    col->addWidget(next);
    window.resize(320, 160);
    QVERIFY(showActive(window));
    // A starting date, so that a refused text has something to leave untouched.
    field->setDate(LocalDate(2026, 3, 1));
    field->setMin(LocalDate(2025, 2, 1));
    QList<LocalDate> given;
    // Here the owner writes the day back, as a real form would, and the last check of the face
    // depends on it. It also shows that calling setDate() from inside the handler, in the middle
    // of typing, doesn't disturb the keys.
    field->setSet([&](LocalDate d) {
        given.append(d);
        field->setDate(d);
    });
    field->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(field->hasFocus());
    QTest::keyClicks(field, keys);
    QCOMPARE(field->faceText(), keys); // the face shows the typing
    // A button that takes no focus may be pressed now: a whole date counts already.
    QCOMPARE(given.isEmpty() ? QString() : given.first().toString(), atOnce ? set : QString());
    if (byReturn)
        QTest::keyClick(field, Qt::Key_Return);
    else
        next->setFocused(true);
    // Either way of finishing drops the raw typing, even when the text was refused; the face then
    // shows the stored date again.
    QTRY_VERIFY(field->typedText().isEmpty());
    QCOMPARE(given.isEmpty() ? QString() : given.first().toString(), set);
    QVERIFY(given.size() <= 1); // once, whether while typing or at the end
    QCOMPARE(field->error(), error);
    QCOMPARE(field->bad(), !error.isEmpty());
    QVERIFY(!field->isOpen());
    if (set.isEmpty())
        QCOMPARE(*field->date(), LocalDate(2026, 3, 1)); // a wrong text leaves the date as it was
    // Whatever was typed, the face ends up in its one form: "28.12.26" turns into 28/12/2026, and
    // a refused text gives way to 01/03/2026.
    QCOMPARE(field->faceText(), QStringLiteral("%1/%2/%3")
                                    .arg(field->date()->dayOfMonth(), 2, 10, QLatin1Char('0'))
                                    .arg(field->date()->monthValue(), 2, 10, QLatin1Char('0'))
                                    .arg(field->date()->year()));
}

// Follows one field through Escape, Return and a bad date, in both languages, and measures the
// room the error line takes. The order matters: the plain height is read before any error, and
// compared again once a picked day has cleared it.
void TstFormParts::typedDateErrorLine()
{
    for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
        useLang(lang);
        QWidget window;
        window.setLayoutDirection(Theme::direction());
        window.setAutoFillBackground(true);
        QPalette pal = window.palette();
        pal.setColor(QPalette::Window, W::c().card.now());
        window.setPalette(pal);
        auto *col = new QVBoxLayout(&window);
        col->setContentsMargins(16, 16, 16, 16);
        auto *field = new MDateField(QStringLiteral("תאריך המסמך"), W::c().card, &window);
        col->addWidget(field);
        col->addStretch(1);
        window.resize(320, 120);
        QVERIFY(showActive(window));
        QList<LocalDate> given;
        // The day isn't written back, so the field has no date of its own throughout; what it
        // reports is judged from the list alone.
        field->setSet([&](LocalDate d) { given.append(d); });
        const int plain = field->sizeHint().height();
        field->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(field->hasFocus());
        // Escape drops a typing short of a date, and keeps a whole date typed (it
        // counted as it was typed); Return without typing opens the calendar.
        QTest::keyClicks(field, QStringLiteral("12"));
        QTest::keyClick(field, Qt::Key_Escape);
        QVERIFY(field->typedText().isEmpty());
        QVERIFY(field->error().isEmpty());
        QVERIFY(given.isEmpty());
        // Pressed while nothing is typed. It must leave no stray character, or the ten keys that
        // follow would not make a whole date.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, QStringLiteral("12/03/2026"));
        QTest::keyClick(field, Qt::Key_Escape);
        QVERIFY(field->typedText().isEmpty());
        QCOMPARE(given, QList<LocalDate>{LocalDate(2026, 3, 12)}); // once
        // Emptied so that the later checks see just what is reported from here on.
        given.clear();
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(field->isOpen());
        field->calendar()->parentWidget()->close();
        QTRY_VERIFY(!field->isOpen());
        // The popup had the focus while it was open, so it is asked for again before more keys are
        // sent.
        field->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(field->hasFocus());
        // 2027 is not a leap year, as 2027 leaves 3 when divided by 4, so 29 February has the
        // right form but names no day.
        QTest::keyClicks(field, QStringLiteral("29/02/2027"));
        QTest::keyClick(field, Qt::Key_Return);
        // Compared through the translation, as this loop also runs in English; typedDate() can use
        // the Hebrew text directly because init() sets Hebrew.
        QCOMPARE(field->error(), I18n::t(QStringLiteral("התאריך אינו תקין")));
        QVERIFY(given.isEmpty());
        QVERIFY(field->sizeHint().height() > plain); // the line takes its own row
        // The new size hint reaches the widget only when the layout runs again from the event
        // loop. Without the wait, the layout check and the picture would catch the old height.
        QTRY_VERIFY(field->height() == field->sizeHint().height());
        QApplication::processEvents();
        const QStringList faults = screenFaults(&window);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it is filled before anything is drawn on it.
        image.fill(W::c().card.now());
        window.render(&image);
        QVERIFY(image.save(shotFile(shotsDir(QStringLiteral("editor")), QStringLiteral("datefield-typed-error"), lang, false)));
        // A day picked afterwards clears the line.
        Q_EMIT field->openCalendar()->clicked(QDate(2027, 2, 28));
        QCOMPARE(given, QList<LocalDate>{LocalDate(2027, 2, 28)});
        QVERIFY(field->error().isEmpty());
        QCOMPARE(field->sizeHint().height(), plain);
    }
    useLang(QStringLiteral("he"));
}

void TstFormParts::cardAndHead_data()
{
    QTest::addColumn<QString>("lang");
    QTest::newRow("he") << "he";
    QTest::newRow("en") << "en";
}

// Checks the card's insets in both directions. They are leading and trailing, not left and right,
// so the same 53 and 30 change sides with the language.
void TstFormParts::cardAndHead()
{
    QFETCH(QString, lang);
    useLang(lang);
    MSecCard card;
    card.setLayoutDirection(Theme::direction());
    card.setHead(sectionHead(QStringLiteral("פרטי מסמך *"), std::nullopt, Icons::Calendar(), {0xFF2F7FE0, 0xFF2F7FE0}));
    auto *field = new MFloatField(QStringLiteral("כמות"), W::c().card, &card);
    card.content()->addWidget(field);
    card.resize(500, 200);
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    const bool rtl = lang == u"he";
    const QRect head = card.head()->geometry();
    const QRect body = field->geometry();
    // The head stands 35 out into the leading margin; the content keeps 53 / 30.
    if (rtl) {
        // QRect::right() is the last column inside the rectangle, hence the extra 1. In the card
        // of 500, a body from 30 to 446 leaves 500 - 446 - 1 = 53 at the right.
        QCOMPARE(card.width() - body.right() - 1, 53);
        QCOMPARE(body.left(), 30);
        // 53 - 35 leaves the head 18 from the card's edge.
        QCOMPARE(card.width() - head.right() - 1, 53 - 35);
    } else {
        QCOMPARE(body.left(), 53);
        QCOMPARE(card.width() - body.right() - 1, 30);
        QCOMPARE(head.left(), 53 - 35);
    }
    QCOMPARE(head.top(), 30);
    QVERIFY(body.top() >= head.bottom());
    // Without a subtitle the label isn't created at all, rather than left there empty; a later
    // head with one shows that the name looked for is right.
    QVERIFY(!card.head()->findChild<MText *>(QStringLiteral("sub")));
    QWidget *withSub =
        sectionHead(QStringLiteral("אפשרויות נוספות"), QStringLiteral("הערות, תזכורות ותשלום אונליין"),
                    Icons::Sliders(), {0xFF8B5CF6, 0xFF8B5CF6}, &card);
    QVERIFY(withSub->findChild<MText *>(QStringLiteral("sub")));
}

void TstFormParts::chip()
{
    int clicks = 0;
    // The :: is needed: inside this class the plain name means the test slot. The chip has no
    // parent, so the test deletes it at the end.
    MChoiceChip *c = ::chip(QStringLiteral("ביטול העסקה"), false, [&] { ++clicks; });
    // No layout holds the chip, so it gets its preferred size by hand before its height is
    // measured.
    c->resize(c->sizeHint());
    c->show();
    QCOMPARE(c->height(), 32);
    QCOMPARE(c->fillColor(), W::c().soft.now());
    QCOMPARE(c->textColor(), W::c().ink.now());
    // The weight of the callout font is the baseline when off; once on, the chip must be heavier
    // than that.
    QCOMPARE(c->titleFont().weight(), Kit::font(Type::callout).weight());
    QTest::mouseClick(c, Qt::LeftButton);
    QCOMPARE(clicks, 1);
    c->setOn(true); // fill, colour and weight change together
    QCOMPARE(c->fillColor(), W::c().blue.now());
    QCOMPARE(c->textColor(), W::c().white.now());
    QVERIFY(c->titleFont().weight() > Kit::font(Type::callout).weight());
    delete c;
}

// Two languages by two themes make four rows, named like "he-light", each with pictures of its
// own.
void TstFormParts::shots_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("dark");
    for (const char *lang : {"he", "en"}) {
        QTest::newRow(QByteArray(lang).append("-light").constData()) << QString::fromLatin1(lang) << false;
        QTest::newRow(QByteArray(lang).append("-dark").constData()) << QString::fromLatin1(lang) << true;
    }
}

// Builds a page with every part in several states, saves it and its calendar as pictures, then
// looks over the page's language once with the calendar open and once with the menu open.
void TstFormParts::shots()
{
    QFETCH(QString, lang);
    QFETCH(bool, dark);
    // Language and theme are set before any widget exists, so texts and colours are right from the
    // start.
    useLang(lang);
    useDark(dark);
    QWidget page;
    page.setLayoutDirection(Theme::direction());
    page.setAutoFillBackground(true);
    QPalette pal = page.palette();
    pal.setColor(QPalette::Window, W::c().bg.now());
    page.setPalette(pal);
    auto *col = new QVBoxLayout(&page);
    col->setContentsMargins(24, 24, 24, 24);
    col->setSpacing(16);

    auto *details = new MSecCard(&page);
    details->setHead(sectionHead(QStringLiteral("פרטי מסמך *"), std::nullopt, Icons::Calendar(), {0xFF2F7FE0, 0xFF2F7FE0}));
    auto *row = new QHBoxLayout();
    row->setSpacing(12);
    auto *title = new MFloatField(QStringLiteral("כותרת המסמך"), W::c().card, details);
    title->setText(QStringLiteral("ייעוץ לחודש מרץ"));
    auto *date = new MDateField(QStringLiteral("תאריך המסמך"), W::c().card, details);
    date->setDate(LocalDate(2025, 3, 5));
    auto *terms = new MFloatMenu(QStringLiteral("תנאי תשלום"), W::c().card, details);
    terms->setOptions({{QStringLiteral("30"), QStringLiteral("שוטף + 30")}});
    terms->setText(QStringLiteral("שוטף + 30"));
    row->addWidget(title, 2);
    row->addWidget(date, 1);
    row->addWidget(terms, 1);
    details->content()->addSpacing(16);
    details->content()->addLayout(row);
    auto *row2 = new QHBoxLayout();
    row2->setSpacing(12);
    auto *qty = new MFloatField(QStringLiteral("כמות"), W::c().card, details);
    qty->setAmount(true);
    qty->setText(QStringLiteral("2"));
    auto *account = new MFloatField(QStringLiteral("מספר חשבון"), W::c().card, details);
    account->setLtr(true);
    account->setText(QStringLiteral("123456"));
    // Never given a date, so the picture also shows the empty face beside the filled one.
    auto *empty = new MDateField(QStringLiteral("תאריך פירעון"), W::c().card, details);
    row2->addWidget(qty, 1);
    row2->addWidget(account, 2);
    row2->addWidget(empty, 1);
    details->content()->addSpacing(14);
    details->content()->addLayout(row2);
    col->addWidget(details);

    auto *credit = new MSecCard(&page);
    credit->setHead(sectionHead(QStringLiteral("אפשרויות נוספות"), QStringLiteral("הערות, תזכורות ותשלום אונליין"),
                                Icons::Sliders(), {0xFF8B5CF6, 0xFF8B5CF6}));
    auto *chips = new QHBoxLayout();
    chips->setSpacing(8);
    chips->addWidget(::chip(QStringLiteral("ביטול העסקה"), true, [] {}, credit));
    chips->addWidget(::chip(QStringLiteral("החזרת סחורה"), false, [] {}, credit));
    chips->addWidget(::chip(QStringLiteral("טעות בחשבונית"), false, [] {}, credit));
    chips->addStretch(1);
    credit->content()->addSpacing(16);
    credit->content()->addLayout(chips);
    col->addWidget(credit);
    col->addWidget(new MSecCard(&page)); // empty: padding and background alone

    page.resize(760, 480);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Puts the focus outline into the picture; done after the window is exposed, as the focus
    // needs a shown window.
    qty->setFocused(true);
    QApplication::processEvents();
    QImage image(page.size(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(1);
    image.fill(W::c().bg.now());
    page.render(&image);
    // Guards against a blank or half drawn page, which would still save without an error.
    QVERIFY(sampledColours(image) > 20);
    const QString file = shotFile(shotsDir(QStringLiteral("editor")), QStringLiteral("formparts"), lang, dark);
    QVERIFY(image.save(file));

    // The calendar popup on its own.
    QCalendarWidget *cal = date->openCalendar();
    QWidget *popup = cal->parentWidget();
    QApplication::processEvents();
    QImage calImage(popup->size(), QImage::Format_ARGB32_Premultiplied);
    calImage.fill(W::c().card.now());
    popup->render(&calImage);
    QVERIFY(calImage.save(shotFile(shotsDir(QStringLiteral("editor")), QStringLiteral("calendar"), lang, dark)));
    // The page with its calendar open, then with a field's menu open, speaks the
    // page's language; the typed title and the second date's caption are this
    // page's own.
    const QStringList own{title->text(), QStringLiteral("תאריך פירעון")};
    QStringList reports{hebrewReport(&page, lang, file + QStringLiteral(" with its calendar"), own)};
    // The calendar must be gone before the menu opens, so that each report sees one popup and a
    // fault is put down to the right one.
    popup->close();
    QVERIFY(QTest::qWaitFor([&] { return !date->isOpen(); }, Hang::MS));
    // popup() returns at once, where exec() would hold the test until the menu closed. The point
    // is the field's lower left corner.
    terms->optionsMenu()->popup(terms->mapToGlobal(QPoint(0, terms->height())));
    QVERIFY(QTest::qWaitFor([&] { return terms->optionsMenu()->isVisible(); }, Hang::MS));
    reports.append(hebrewReport(&page, lang, file + QStringLiteral(" with its menu"), own));
    terms->optionsMenu()->close();
    // A report with nothing to tell is an empty string. Dropping those makes an empty list mean
    // that both looks passed, and leaves just the real findings in the message.
    reports.removeAll(QString());
    QVERIFY2(reports.isEmpty(), qPrintable(reports.join(u'\n')));
}

PELVO_TEST_MAIN(TstFormParts)
#include "tst_formparts.moc"
#include "tests/server/Hang.h"
