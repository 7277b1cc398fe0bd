// The title combo (label inside or on the border, the prompt, the suggestions
// menu), the line columns and the line icon button, driven through the real
// widgets; and their pictures in Hebrew and English, light and dark, under
// <build>/shots/editor.

#include "desktop/ViewkitTest.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Editor/LineIconBtn.h"
#include "Desktop/Editor/MSecCard.h"
#include "Desktop/Editor/MTitleCombo.h"
#include "Desktop/Style/Palette.h"
#include "Shared/Icons.h"
#include "tests/TestMain.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace ViewkitTest;

namespace {

// Two of the groups of ready-made titles, as the editor passes them.
QList<SuggestionGroup> titles()
{
    // The first text is what the menu shows, the second is what a choice writes into the title.
    // Both are Hebrew source texts that also serve as translation keys.
    const auto item = [](const char *button, const char *title) {
        return Suggestion{QString::fromUtf8(button), QString::fromUtf8(title)};
    };
    return {
        {QStringLiteral("שעות עבודה, ייעוץ ושירותים"),
         QString(),
         {item("שירות חודשי", "שירותי [סוג השירות] לחודש [חודש]"),
          item("בנק שעות", "בנק של [מספר] שעות עבור שירותי תמיכה / פיתוח / עיצוב")}},
        {QStringLiteral("החזרי הוצאות ושונות"),
         QString(),
         {item("קופה קטנה", "החזר הוצאות קופה קטנה: רכישות שוטפות למשרד (מגובה בקבלות)")}},
    };
}

// A small window with the combo and a plain line edit, which is there to take the focus away from
// the combo. Both are children of the window and are destroyed with it. The layout direction is
// read once here, so the language must be set before a Form is made.
struct Form
{
    QWidget window;
    MTitleCombo *combo;
    QLineEdit *other;

    Form()
    {
        auto *col = new QVBoxLayout(&window);
        combo = new MTitleCombo(&window);
        combo->setSuggestions(titles());
        other = new QLineEdit(&window);
        col->addWidget(combo);
        col->addWidget(other);
        window.setLayoutDirection(Theme::direction());
        window.resize(420, 160);
    }
};


} // namespace

class TstTitleCombo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void labelGlides();
    void typedTextKeepsItUp();
    void suggestions_data();
    void suggestions();
    void columnsKeepTheirPlaces();
    void iconButton();
    void shots_data();
    void shots();
};

void TstTitleCombo::initTestCase()
{
    setUp();
}

// Runs before each test function and each data row, so a test may change language or theme without
// putting them back.
void TstTitleCombo::init()
{
    useLang(QStringLiteral("he"));
    useDark(false);
}

void TstTitleCombo::labelGlides()
{
    Form f;
    QVERIFY(showActive(f.window));
    // Focus is moved away first, because a focused combo raises its label and the test has to
    // start from rest.
    f.other->setFocus();
    QVERIFY(!f.combo->raised());
    // lift runs from 0, the label inside the field, to 1, the label on the border. The prompt
    // shares the label's place, so it is empty while the label is down.
    QCOMPARE(f.combo->lift(), 0.0);
    QVERIFY(f.combo->edit()->placeholderText().isEmpty());

    // The click goes to the combo itself, not to its line edit, and must still bring the focus to
    // the edit.
    QTest::mouseClick(f.combo, Qt::LeftButton, {}, QPoint(f.combo->width() / 2, f.combo->height() / 2));
    QVERIFY(f.combo->focused());
    QVERIFY(f.combo->raised());
    QCOMPARE(f.combo->edit()->placeholderText(), QStringLiteral("הזנה או בחירה מהדוגמאות"));
    // This has to be read right after the click, before the event loop has time to finish the
    // animation.
    QVERIFY(f.combo->lift() < 1.0); // on its way
    // Hang::MS is just the upper limit of the wait, which ends as soon as lift reaches exactly 1.
    QVERIFY(QTest::qWaitFor([&] { return f.combo->lift() == 1.0; }, Hang::MS));

    f.other->setFocus();
    QVERIFY(QTest::qWaitFor([&] { return f.combo->lift() == 0.0; }, Hang::MS));
    QVERIFY(f.combo->edit()->placeholderText().isEmpty());
}

// The label stays up while the combo is focused or holds text. Leaving it with one letter keeps
// the label raised; leaving it after that letter is deleted lets it fall.
void TstTitleCombo::typedTextKeepsItUp()
{
    Form f;
    QVERIFY(showActive(f.window));
    QSignalSpy edits(f.combo, &MTitleCombo::textChanged);
    f.combo->edit()->setFocus();
    typeText(f.combo->edit(), QStringLiteral("א"));
    // One typed letter must be reported once, not again by the combo's own handling.
    QCOMPARE(edits.count(), 1);
    f.other->setFocus();
    QVERIFY(f.combo->raised());
    QVERIFY(QTest::qWaitFor([&] { return f.combo->lift() == 1.0; }, Hang::MS));

    f.combo->edit()->setFocus();
    QTest::keyClick(f.combo->edit(), Qt::Key_Backspace);
    f.other->setFocus();
    QVERIFY(!f.combo->raised());
    QVERIFY(QTest::qWaitFor([&] { return f.combo->lift() == 0.0; }, Hang::MS));
}

void TstTitleCombo::suggestions_data()
{
    QTest::addColumn<QString>("lang");
    QTest::newRow("he") << "he";
    QTest::newRow("en") << "en";
}

void TstTitleCombo::suggestions()
{
    QFETCH(QString, lang);
    useLang(lang);
    Form f;
    QVERIFY(showActive(f.window));
    // The text is set before the spy is made, so the count below covers the chosen suggestion
    // alone. It also shows that a suggestion replaces what was there.
    f.combo->setText(QStringLiteral("כותרת שהוקלדה"));
    QCOMPARE(f.combo->menuButton()->toolTip(), I18n::t(QStringLiteral("הצעות לכותרת")));
    QSignalSpy edits(f.combo, &MTitleCombo::textChanged);

    QMenu *menu = f.combo->suggestionsMenu();
    f.combo->menuButton()->click(); // opens it at once, made in the language in force
    QVERIFY(menu->isVisible());
    QStringList sections;
    QStringList items;
    QAction *hours = nullptr;
    // Section headings are separators with a text, so separators and choices are gathered apart.
    for (QAction *a : menu->actions()) {
        if (a->isSeparator()) {
            sections.append(a->text());
        } else {
            items.append(a->text());
            // The Hebrew text is the translation key, so the same comparison finds the item in
            // both languages.
            if (a->text() == I18n::t(QStringLiteral("בנק שעות")))
                hours = a;
        }
    }
    QCOMPARE(sections, (QStringList{I18n::t(QStringLiteral("שעות עבודה, ייעוץ ושירותים")),
                                    I18n::t(QStringLiteral("החזרי הוצאות ושונות"))}));
    // Two titles from the first group and one from the second.
    QCOMPARE(items.size(), 3);
    QVERIFY(hours);
    // The menu is closed before the action is triggered directly, so no open popup holds the focus
    // when it is checked at the end.
    menu->close();
    hours->trigger();
    const QString chosen = I18n::t(QStringLiteral("בנק של [מספר] שעות עבור שירותי תמיכה / פיתוח / עיצוב"));
    QCOMPARE(f.combo->text(), chosen);
    QCOMPARE(edits.count(), 1);
    QCOMPARE(edits.first().first().toString(), chosen);
    QVERIFY(f.combo->focused());
}

void TstTitleCombo::columnsKeepTheirPlaces()
{
    // Builds a row of 900 by 40 outside any window. Sending the posted events and activating the
    // layout settles the geometry at once. The row has no parent, so the caller deletes it.
    const auto row = [](const QString &desc) {
        auto *name = new MText(desc);
        name->setVerbatim(true);
        auto *qty = new MText(QStringLiteral("2"));
        auto *price = new MText(QStringLiteral("100.00"));
        auto *total = new MText(QStringLiteral("200.00"));
        auto *acts = new QWidget();
        acts->setFixedSize(72, 36);
        auto *cols = new LineCols(name, qty, price, total, acts);
        cols->setLayoutDirection(Qt::RightToLeft);
        cols->resize(900, 40);
        cols->show();
        QCoreApplication::sendPostedEvents();
        cols->layout()->activate();
        return std::make_pair(cols, QList<QWidget *>{name, qty, price, total, acts});
    };
    auto [shortRow, shortParts] = row(QStringLiteral("ייעוץ"));
    auto [longRow, longParts] = row(QString(40, QChar(u'א')) + QStringLiteral(" תיאור ארוך מאוד של שירות"));
    // Column 0, the description, takes the width that is left and is skipped. The parent of each
    // part is its cell, and the cells must match however long the description is.
    for (int i = 1; i < 5; ++i) {
        const QRect a = shortParts[i]->parentWidget()->geometry();
        const QRect b = longParts[i]->parentWidget()->geometry();
        QCOMPARE(a, b);
    }
    // Right to left: the description at the right, the actions at the left, each
    // fixed column's view against its trailing (left) edge.
    QVERIFY(shortParts[0]->geometry().right() > shortParts[1]->parentWidget()->geometry().right());
    QCOMPARE(shortParts[4]->parentWidget()->geometry().left(), 0);
    // The cell is 84 wide around actions of 72, which leaves 12 spare.
    QCOMPARE(shortParts[4]->parentWidget()->width(), 84);
    QCOMPARE(shortParts[2]->parentWidget()->width(), 150);
    QCOMPARE(shortParts[1]->parentWidget()->width(), 64);
    // Measured within its own cell: a left of 0 puts the price against the cell's trailing edge in
    // a right-to-left row.
    QCOMPARE(shortParts[2]->geometry().left(), 0);
    delete shortRow;
    delete longRow;
}

// The third argument marks a button as destructive. It changes the hover colour to danger instead
// of ink, while at rest such a button is muted and has no fill.
void TstTitleCombo::iconButton()
{
    int clicks = 0;
    LineIconBtn plain(Icons::Edit(), QString(), false, [&] { ++clicks; });
    LineIconBtn remove(Icons::Trash(), QStringLiteral("מחיקה"), true, [] {});
    QVERIFY(plain.toolTip().isEmpty());
    QCOMPARE(remove.toolTip(), QStringLiteral("מחיקה"));
    QCOMPARE(remove.iconColor(), W::c().muted.now());
    QCOMPARE(remove.fillColor().alpha(), 0);
    hover(&remove, true);
    QCOMPARE(remove.iconColor(), W::c().danger.now());
    QVERIFY(remove.fillColor().alpha() > 0);
    hover(&remove, false);
    QCOMPARE(remove.iconColor(), W::c().muted.now());
    hover(&plain, true);
    QCOMPARE(plain.iconColor(), W::c().ink.now());
    plain.show();
    QTest::mouseClick(&plain, Qt::LeftButton);
    QCOMPARE(clicks, 1);
    // Two buttons side by side take 72, the width given to the actions in the column test.
    QCOMPARE(plain.size(), QSize(36, 36));
}

void TstTitleCombo::shots_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("dark");
    for (const char *lang : {"he", "en"}) {
        QTest::newRow(QByteArray(lang).append("-light").constData()) << QString::fromLatin1(lang) << false;
        QTest::newRow(QByteArray(lang).append("-dark").constData()) << QString::fromLatin1(lang) << true;
    }
}

void TstTitleCombo::shots()
{
    QFETCH(QString, lang);
    QFETCH(bool, dark);
    useLang(lang);
    useDark(dark);
    QWidget page;
    page.setLayoutDirection(Theme::direction());
    auto *col = new QVBoxLayout(&page);
    col->setContentsMargins(24, 24, 24, 24);
    auto *card = new MSecCard(&page);
    card->setHead(sectionHead(QStringLiteral("פריטים או שירותים *"), std::nullopt, Icons::Box(), {0xFFEE8420, 0xFFEE8420}));
    auto *empty = new MTitleCombo(card);
    auto *filled = new MTitleCombo(card);
    filled->setText(QStringLiteral("שירותי עיצוב לחודש מרץ"));
    card->content()->addSpacing(14);
    card->content()->addWidget(empty);
    card->content()->addSpacing(10);
    card->content()->addWidget(filled);
    card->content()->addSpacing(14);
    const auto header = [&](const char *text) {
        auto *t = new MText(QString::fromUtf8(text), card);
        t->setFont(Type::footnote);
        t->setColor(W::c().sub);
        return t;
    };
    // The header passes an empty widget for the actions, so its columns are laid out like those of
    // the row below and line up with them.
    card->content()->addWidget(new LineCols(header("תיאור"), header("כמות"), header("מחיר ליחידה"), header("סה״כ"),
                                            new QWidget(), card));
    auto *acts = new QWidget(card);
    auto *actRow = new QHBoxLayout(acts);
    actRow->setContentsMargins(0, 0, 0, 0);
    // Without margins or spacing the two 36-wide buttons fill exactly 72 and fit the 84 of the
    // actions column.
    actRow->setSpacing(0);
    auto *edit = new LineIconBtn(Icons::Edit(), QStringLiteral("עריכה"), false, [] {}, acts);
    auto *trash = new LineIconBtn(Icons::Trash(), QStringLiteral("מחיקה"), true, [] {}, acts);
    actRow->addWidget(edit);
    actRow->addWidget(trash);
    const auto cell = [&](const QString &text) {
        auto *t = new MText(text, card);
        t->setVerbatim(true);
        t->setFont(Type::body);
        return t;
    };
    card->content()->addWidget(new LineCols(cell(QStringLiteral("עיצוב לוגו")), cell(QStringLiteral("1")),
                                            cell(QStringLiteral("₪1,200.00")), cell(QStringLiteral("₪1,200.00")),
                                            acts, card));
    col->addWidget(card);
    page.resize(760, 330);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // The empty combo at rest (label inside), the filled one raised.
    if (QWidget *f = QApplication::focusWidget())
        f->clearFocus();
    // Both labels may still be moving after the window appears, and a picture taken too early
    // would catch them halfway.
    QVERIFY(QTest::qWaitFor([&] { return empty->lift() == 0.0 && filled->lift() == 1.0; }, Hang::MS));
    // Hovering comes last so that the picture includes the destructive button in its highlighted
    // state.
    hover(trash, true);
    // Rendering into an image of the page's own size at ratio 1 gives 760 by 330 pixels whatever
    // the scale of the screen.
    QImage image(page.size(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(1);
    // A new QImage starts with undefined pixels, so it is filled before the page is drawn over it.
    image.fill(W::c().bg.now());
    page.render(&image);
    // More than 20 colours shows that text and icons were painted, not just the background and the
    // card.
    QVERIFY(sampledColours(image) > 20);
    QVERIFY(image.save(shotFile(shotsDir(QStringLiteral("editor")), QStringLiteral("titlecombo"), lang, dark)));
}

// As the Q_OBJECT class lives in this .cpp, its moc output has to be included after it.
PELVO_TEST_MAIN(TstTitleCombo)
#include "tst_titlecombo.moc"
#include "tests/server/Hang.h"
