/*
 * Builds the start card once, in the constructor, and afterwards changes only chip and button
 * states in place. The chosen year is the shared state: a chip sets it through pickYear, and both
 * ways onward read it when they run. Going on to the opening balances only navigates. Starting
 * without balances passes through a question, then startConfirmed, then the books store, whose
 * answer runs the owner's callback and frees the button.
 */
#include "Desktop/Books/MBooksOff.h"

#include "Core/LocalDate.h"
#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/books/BooksStore.h"
#include "Desktop/Books/BooksKit.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MCard.h"
#include "Desktop/Components/MCardHead.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"

#include <QDate>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Sizes used by this card alone; paddings and gaps shared with the other books pages come from
// booksStyle().
struct BooksOffStyle
{
    int maxWidth = 560;
    int chipPad = 12;
    int chipH = 30;
    int textGap = 6;
    int hintGap = 8;
    Type::Face chip{11.475, Type::REGULAR};
    Type::Face note = Type::caption;
};
const BooksOffStyle BOOKS_OFF;

// "01/01/" and the year's digits, as the chips and the question write the first day.
QString firstDay(qint64 year)
{
    // 2025 gives "01/01/2025": number() writes plain digits, with no thousands separator.
    return QStringLiteral("01/01/") + QString::number(year);
}

} // namespace

// Inside the body app, router and onStarted name the parameters, and onStarted has already been
// moved from, so only the member may be called later.
MBooksOff::MBooksOff(AppModel &app, MRouter &router, std::function<void()> onStarted, QWidget *parent)
    : QWidget(parent), app(app), router(router), onStarted(std::move(onStarted)),
      chosen(int(israelToday().year()))
{
    // The device's calendar: this year first, then the one before.
    years = {chosen, chosen - 1};
    const BooksStyle &s = booksStyle();
    setMaximumWidth(BOOKS_OFF.maxWidth);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(s.columnGap);

    auto *about = new MCard(s.cardPad);
    about->addWidget(new MCardHead(QStringLiteral("הנהלת חשבונות כפולה"), QStringLiteral("כבויה")));
    about->addWidget(bookText(QStringLiteral("כשמפעילים, כל מסמך, הוצאה, התאמת בנק וחודש שכר נרשמים בספרים לבד."), s.text,
                            W::c().sub, false, 0));
    about->contentLayout()->addSpacing(BOOKS_OFF.textGap);
    about->addWidget(bookText(QStringLiteral("מאותו יום הקובץ במבנה אחיד כולל את פקודות היומן, וקובץ 6111 כולל מאזן."),
                            s.text, W::c().sub, false, 0));
    box->addWidget(about);

    auto *when = new MCard(s.cardPad);
    when->addWidget(new MCardHead(QStringLiteral("מאיזה יום מתחילים")));
    auto *chipRow = new QWidget;
    auto *chipBox = new QHBoxLayout(chipRow);
    chipBox->setContentsMargins(0, 0, 0, 0);
    chipBox->setSpacing(s.chipGap);
    // Chips are appended in the order of years, so yearChips[i] stands for years[i]; pickYear
    // depends on the two lists staying in step.
    for (const qint64 y : years) {
        auto *chip = new BookChip(firstDay(y), y == chosen, BOOKS_OFF.chip, BOOKS_OFF.chipPad, BOOKS_OFF.chipH, true);
        chip->setAction([this, y] { pickYear(y); });
        chipBox->addWidget(chip, 0, Qt::AlignVCenter);
        yearChips.append(chip);
    }
    chipBox->addStretch(1);
    when->addWidget(chipRow);
    when->contentLayout()->addSpacing(BOOKS_OFF.hintGap);
    when->addWidget(bookText(QStringLiteral("הספרים מתחילים ביום הראשון של שנה. מה שלפניו נכנס כיתרות פתיחה."), s.text,
                           W::c().sub, false, 0));
    box->addWidget(when);

    // The right is read once, while building. With it both buttons exist and who stays null;
    // without it the buttons stay null and the note is made.
    if (app.hasPermission(QStringLiteral("books.close"))) {
        onward = new MBtn(QStringLiteral("להמשיך ליתרות הפתיחה"), MBtnKind::blue, [this] { continueToOpening(); });
        start = new MBtn(QStringLiteral("עסק חדש, בלי יתרות"), MBtnKind::grey, [this] { startEmpty(); });
        auto *buttons = new QWidget;
        auto *row = new QHBoxLayout(buttons);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(s.actionGap);
        row->addWidget(onward, 0, Qt::AlignVCenter);
        row->addWidget(start, 0, Qt::AlignVCenter);
        row->addStretch(1);
        box->addWidget(buttons);
    } else {
        who = bookText(QStringLiteral("את הנהלת החשבונות מפעילים הבעלים, שותף, מנהל החשבונות או רואה החשבון."),
                     BOOKS_OFF.note, W::c().muted, false, 0);
        box->addWidget(who);
    }
}

// With 2025 and 2024 offered, picking 2024 turns the first chip off and the second on. Pass one of
// the offered years: another would be stored with no chip lit.
void MBooksOff::pickYear(qint64 year)
{
    chosen = year;
    for (qsizetype i = 0; i < yearChips.size(); ++i)
        yearChips[i]->setOn(years[i] == year);
}

void MBooksOff::continueToOpening()
{
    router.go(MScreen::bookOpen(int(chosen)));
}

void MBooksOff::startEmpty()
{
    // No button means no right to start; a busy one means a start is already running.
    if (!start || start->busy())
        return;
    const QString question = I18n::t(QStringLiteral("להפעיל את הנהלת החשבונות מ-{0}, בלי יתרות פתיחה?"),
                                     {firstDay(chosen)});
    // The answer comes through a callback, so the button is tested again there: its state may have
    // changed since the question was put.
    bookConfirm(this, question, I18n::t(QStringLiteral("הפעלה")), [this] {
        if (start && !start->busy())
            startConfirmed();
    });
}

void MBooksOff::startConfirmed()
{
    // Needs the start button, which startEmpty has tested. It turns busy before the store is
    // called, so another press meanwhile stops at startEmpty's check.
    start->setBusy(true);
    // The start ends after the card: the home hears of it through onStarted even
    // when the card went; only a card still there takes input again.
    AppStores::of(app).feature<BooksStore>().start(chosen, {}, [self = QPointer<MBooksOff>(this), done = onStarted](bool ok) {
        // A failed start skips the callback and only frees the button, leaving the card ready for
        // another try.
        if (ok && done)
            done();
        // Tested after done(), not before, because the callback may itself remove this card.
        if (self && self->start)
            self->start->setBusy(false);
    });
}
