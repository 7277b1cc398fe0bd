/*
 * Draws the year-end page from YearEndModel and turns clicks into calls on that model or the
 * router. Showing the page calls load(), and the model's changed signal leads to redraw(), which
 * builds the whole content again from data() and then lets syncSheets() open or close the two
 * sheets to match the model. Downloads and saves are handed to the model with a saver from
 * FilePanels, and their progress comes back as busy() and saving(). The page holds no year data of
 * its own, so a new state belongs in the model, followed by changed.
 */
#include "Desktop/Accountant/MYearEnd.h"

#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/ui/accountant/YearEndModel.h"
#include "Core/ui/accountant/YearEndTexts.h"
#include "Core/ui/expenses/ExpenseSheetLogic.h"
#include "Desktop/Accountant/MAccountantChip.h"
#include "Desktop/Accountant/MAccountantNote.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MCard.h"
#include "Desktop/Components/MError.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MLoading.h"
#include "Desktop/Components/MPage.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MSelect.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Expenses/MExpenses.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Sizes and type faces of the page and its sheets in one place; the functions below read them
// through yeStyle().
struct YearEndStyle
{
    int gap = 16;
    int columnsGap = 20;
    qreal cardPad = 22;
    int rowHeight = 44;
    Type::Face rowText = Type::body;
    Type::Face rowBold = Type::body.at(Type::BOLD);
    Type::Face amount = Type::control.at(650);
    Type::Face amountBold = Type::control.at(Type::BOLD);
    Type::Face head{13.175, 650};
    Type::Face headEnd = Type::compact;
    Type::Face note{11.475, Type::REGULAR};
    Type::Face notice = Type::caption;
    int noticePadX = 14;
    int noticePadY = 11;
    qreal noticeRadius = 12;
    int actionsGap = 10;
    qreal sheetWidth = 440;
    // Above and below a sheet's opening text: a painted text keeps no margins of
    // its own, so the sheet's column holds the room.
    int sheetTextPad = 12;
    int sheetFieldGap = 14;
    int lineGap = 12;   // between a row's or a head's texts
    int headBelow = 6;  // under a column's head
    int chipGap = 8;    // between the years' chips
    int kindGap = 4;    // between the business kind's label and its value
    int buttonGap = 9;  // between the partial sheet's buttons
};

// Built at the first call and shared from then on, so its faces are copied from the Type constants
// when a view is first made and not while the program loads.
const YearEndStyle &yeStyle()
{
    static const YearEndStyle s;
    return s;
}

// One line of the summary or of the form sections: the title takes the spare width and wraps, the
// amount keeps its own width at the end. The row height is a minimum, so a title that wraps makes
// the row taller instead of being cut. A row with sign set has its title in the secondary colour,
// while its amount stays in the primary one.
QWidget *yeRowView(const YeRow &row)
{
    const YearEndStyle &st = yeStyle();
    auto *w = new QWidget;
    w->setMinimumHeight(st.rowHeight);
    auto *line = new QHBoxLayout(w);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(st.lineGap);
    line->addWidget(Kit::text(row.title, row.bold ? st.rowBold : st.rowText, row.sign ? W::c().sub : W::c().ink,
                              {.verbatim = true, .lines = 0}),
                    1);
    MText *amount = Kit::text(yeAmount(row), row.bold ? st.amountBold : st.amount, W::c().ink, {.verbatim = true});
    // The interface can run right to left; the amount is pinned left to right so that a minus or a
    // currency mark stays on its proper side of the digits.
    amount->setLayoutDirection(Qt::LeftToRight);
    line->addWidget(amount);
    return w;
}

// A card's heading, with an optional second text at the far end. An empty end adds no label, so no
// spacing is left for it either.
QWidget *yeHead(const QString &title, const QString &end = QString())
{
    const YearEndStyle &st = yeStyle();
    auto *w = new QWidget;
    auto *line = new QHBoxLayout(w);
    line->setContentsMargins(0, 0, 0, st.headBelow);
    line->setSpacing(st.lineGap);
    line->addWidget(Kit::text(title, st.head, W::c().ink), 1);
    if (!end.isEmpty())
        line->addWidget(Kit::text(end, st.headEnd, W::c().muted));
    return w;
}

} // namespace

// The first redraw runs before anything is loaded here, so the page starts with the loading or
// error view if the model has no data yet; loading itself waits for showEvent.
MYearEnd::MYearEnd(AppModel &app, MRouter &router, QWidget *parent)
    : QWidget(parent), app(app), router(router), m(new YearEndModel(app))
{
    setObjectName(QStringLiteral("MYearEnd"));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    page = new MPage(router, MScreen(MScreen::Kind::yearend).title(), this);
    page->setShowNew(true);
    page->setBack(false);
    box->addWidget(page);
    connect(m.get(), &YearEndModel::changed, this, &MYearEnd::redraw);
    redraw();
    // What it put together of translated words is put together again in a new language.
    Kit::redoOnLang(this, [this] { redraw(); });
}

MYearEnd::~MYearEnd()
{
    // The signal is cut before the members go, so a change sent out during teardown cannot run
    // redraw() on a half-destroyed page.
    m->disconnect(this);
}

MField *MYearEnd::branchField() const
{
    // Null until the settings sheet has been opened once, and null again when the field is
    // destroyed along with its sheet. Callers must check it.
    return branch.data();
}

MSelect *MYearEnd::kindSelect() const
{
    return kind.data();
}

void MYearEnd::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The load is asked for at each show and not once in the constructor, so coming back to the
    // page asks the model again.
    m->load();
}

// Runs after each change of the model and after a change of language. The content is built anew
// each time, so widgets inside it must keep no state of their own; the sheets are handled apart,
// by syncSheets(), and survive a redraw.
void MYearEnd::redraw()
{
    const QString title = MScreen(MScreen::Kind::yearend).title();
    // With data for 2024 the title reads as the translated name, a dot and 2024; the joined string
    // is translated piece by piece, since the whole of it is no translation key. Without data the
    // bare key is passed on.
    page->setTitle(m->data() ? I18n::t(title) + QStringLiteral(" · ") + QString::number(m->data()->year) : title);
    page->setContent(content());
    syncSheets();
}

// Returns a new widget without a parent, which redraw() hands to the page. Data wins over an
// error: once there is data it is drawn even if err() is set, and the error view appears only
// while there is none. With neither, the page counts as loading.
QWidget *MYearEnd::content()
{
    const YearEndStyle &st = yeStyle();
    if (!m->data()) {
        if (m->err())
            return new MError(*m->err());
        return new MLoading;
    }
    // A reference into the model, good only while this build runs. The click handlers below
    // therefore capture plain values such as the year, because they run later, when the model may
    // hold other data.
    const YearEndData &d = *m->data();
    auto *col = new QWidget;
    auto *box = new QVBoxLayout(col);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(st.gap);
    // A single year leaves nothing to choose, so the chips start at two. The chip of the year on
    // show is the marked one.
    if (d.years.size() >= 2) {
        auto *chips = new QHBoxLayout;
        chips->setSpacing(st.chipGap);
        for (qint64 y : d.years) {
            auto *chip = new MAccountantChip(QString::number(y), y == d.year, MAccountantChip::Look::year, [this, y] { m->pickYear(y); });
            chip->setObjectName(QStringLiteral("year%1").arg(y));
            chips->addWidget(chip);
        }
        chips->addStretch(1);
        box->addLayout(chips);
    }
    // startsAt is filled when the year's figures begin part way through; empty means no notice.
    if (!d.startsAt.isEmpty()) {
        auto *notice = new MAccountantNote(yeNotice(d.startsAt), st.notice, st.noticePadX, st.noticePadY, st.noticeRadius);
        notice->setObjectName(QStringLiteral("partialNotice"));
        box->addWidget(notice);
    }
    auto *columns = new QHBoxLayout;
    columns->setSpacing(st.columnsGap);
    auto *lead = new QVBoxLayout;
    lead->setSpacing(st.gap);
    auto *summary = new MCard(st.cardPad);
    const QList<YeRow> rows = yeSummary(d);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // The line goes before each row but the first, so three rows get two lines and none hangs
        // under the last.
        if (i)
            summary->addWidget(new MRowLine);
        summary->addWidget(yeRowView(rows[i]));
    }
    lead->addWidget(summary);
    auto *sections = new MCard(st.cardPad);
    sections->addWidget(yeHead(QStringLiteral("לפי סעיפי 6111"), QStringLiteral("טופס 6111")));
    for (qsizetype i = 0; i < d.sections.size(); ++i) {
        if (i)
            sections->addWidget(new MRowLine);
        // A section is shown through the same row view as the summary, with both flags off:
        // regular weight and the primary title colour.
        sections->addWidget(yeRowView({yeSectionTitle(d.sections[i]), d.sections[i].amount, false, false}));
    }
    lead->addWidget(sections);
    // The stretch at the foot of each column takes the spare height, so the cards of the shorter
    // column stay at the top and are not pulled apart.
    lead->addStretch(1);
    auto *trail = new QVBoxLayout;
    trail->setSpacing(st.gap);
    trail->addWidget(missingCard());
    trail->addWidget(actions());
    trail->addStretch(1);
    columns->addLayout(lead, 1);
    columns->addLayout(trail, 1);
    box->addLayout(columns);
    box->addStretch(1);
    return col;
}

// Needs data to be present, as it is when content() calls it. An empty list gives one line saying
// that all is ready, and the loop then adds nothing.
QWidget *MYearEnd::missingCard()
{
    const YearEndStyle &st = yeStyle();
    const YearEndData &d = *m->data();
    auto *card = new MCard(st.cardPad);
    card->setObjectName(QStringLiteral("missing"));
    card->addWidget(yeHead(QStringLiteral("מה עוד חסר לשנה")));
    const QList<YeMissing> items = yeMissing(d);
    if (items.isEmpty()) {
        MText *ready = Kit::text(QStringLiteral("הכול מוכן לשנה"), st.rowText, W::c().ink);
        ready->setMinimumHeight(st.rowHeight);
        card->addWidget(ready);
    }
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i)
            card->addWidget(new MRowLine);
        // Item and year are copied for the click handler, because the list is local and the data
        // reference may be stale by the time of the click.
        const YeMissing item = items[i];
        const qint64 year = d.year;
        auto *row = new MBtn(I18n::t(item.text) + QStringLiteral("  ·  ") + QString::number(item.count), MBtnKind::plain,
                             [this, item, year] {
                                 // The year and state for the expenses screen are left in a static
                                 // of MExpenses, and this comes before the router moves, so they
                                 // are in place when that screen is opened. An item without a
                                 // state leaves the static untouched.
                                 if (!item.state.isEmpty())
                                     MExpenses::openYear = ExpYearView{year, item.state};
                                 // Two screens are matched by name; any other value, an empty one
                                 // included, leads to the expenses.
                                 if (item.screen == u"classes")
                                     router.go(MScreen::Kind::classes);
                                 else if (item.screen == u"cash")
                                     router.go(MScreen::Kind::cash);
                                 else
                                     router.go(MScreen::Kind::expenses);
                             });
        row->setObjectName(QStringLiteral("missing-") + item.screen + item.state);
        card->addWidget(row);
    }
    return card;
}

// Builds the download buttons, the line with the business kind and the notes under them. Needs
// data, like missingCard(). A finished or started task shows only through a redraw, since busy()
// is read once, here.
QWidget *MYearEnd::actions()
{
    const YearEndStyle &st = yeStyle();
    const YearEndData &d = *m->data();
    const QString busy = m->busy();
    auto *w = new QWidget;
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(st.actionsGap);
    // A package in parts reads as the whole set: the note first, then every part
    // by its number, the first of them the main button.
    const auto partTitle = [&d](qint64 n) {
        // For the second of three parts the key's {0} and {1} become 2 and 3. The lambda holds the
        // data by reference and is used only within this call, so it must not be passed to a
        // button's handler.
        return I18n::t(QStringLiteral("חלק {0} מתוך {1}"), {QString::number(n), QString::number(d.parts)});
    };
    if (d.parts >= 2) {
        col->addWidget(Kit::text(I18n::plural(d.parts, QStringLiteral("החשבוניות גדולות לקובץ אחד, ולכן החבילה ב-{0} חלקים:"),
                                              QStringLiteral("החשבוניות גדולות לקובץ אחד, ולכן החבילה ב-{0} חלקים:")),
                                 st.note, W::c().muted, {.verbatim = true, .lines = 0}));
    }
    const QString packTitle = QStringLiteral("חבילת סוף שנה לרואה החשבון");
    // At least one button is made, even when parts is 0. With 0 or 1 the button has the plain
    // package title; with 3 the titles are the package with part 1 of 3, then part 2 of 3 and part
    // 3 of 3.
    for (qint64 n = 1; n <= std::max<qint64>(d.parts, 1); ++n) {
        const QString title = d.parts < 2 ? packTitle
                              : n == 1    ? I18n::t(packTitle) + QStringLiteral(" · ") + partTitle(n)
                                          : partTitle(n);
        auto *part = new MBtn(title, n == 1 ? MBtnKind::blue : MBtnKind::grey,
                              [this, n] { m->package(n, FilePanels::taskSaver(this)); });
        // The same key names the button and is compared with busy(), so the busy look falls on the
        // part being made and not on its neighbours.
        part->setObjectName(yePackKey(n));
        part->setWide(true);
        part->setBusy(busy == yePackKey(n));
        col->addWidget(part);
    }
    auto *form = new MBtn(QStringLiteral("קובץ 6111 להגשה"), MBtnKind::grey,
                          [this] { m->form6111(FilePanels::taskSaver(this)); });
    form->setObjectName(YE_6111_KEY);
    form->setWide(true);
    form->setBusy(busy == YE_6111_KEY);
    col->addWidget(form);
    // A kind without a label has not been set to a known value, so there is nothing to show or
    // change and the line is left out; the settings sheet can still be opened by the model.
    if (const auto label = yeKindLabel(d.kind)) {
        auto *line = new QHBoxLayout;
        line->setSpacing(st.kindGap);
        // Made of data and translated pieces, hence verbatim: the finished line must not be looked
        // up as a key.
        line->addWidget(Kit::text(I18n::t(QStringLiteral("ענף")) + u' ' + d.branch + QStringLiteral(" · ") + I18n::t(*label)
                                      + QStringLiteral(" ·"),
                                  st.note, W::c().muted, {.verbatim = true}));
        auto *change = new MBtn(QStringLiteral("שינוי"), MBtnKind::link, [this] { m->openSettings(); });
        change->setObjectName(QStringLiteral("changeSettings"));
        line->addWidget(change);
        line->addStretch(1);
        col->addLayout(line);
    }
    const auto fine = [&](const QString &text) {
        col->addWidget(Kit::text(text, st.note, W::c().muted, {.lines = 0}));
    };
    // The two balance notes exclude each other: the first needs balance to be off, the second on.
    // A business that is no company and has no balance gets neither.
    if (d.company && !d.balance)
        fine(QStringLiteral("חברה: הקובץ יוצא בלי המאזן. רואה החשבון משלים אותו."));
    if (d.balance)
        fine(QStringLiteral("המאזן בקובץ מהנהלת החשבונות."));
    // Shown only while the year is not over the limit. The limit in the sentence is the fixed
    // 300000 written here, whereas the test is the model's own over flag, so a change of the limit
    // has to be made in both.
    if (!d.over) {
        // Both amounts as every amount of the page is written.
        auto *note = Kit::text(I18n::t(QStringLiteral("המחזור של השנה:")) + u' ' + money0(d.turnover, u"ILS")
                                   + QStringLiteral(". ")
                                   + I18n::t(QStringLiteral("עד {0} אין חובה להגיש 6111."), {money0(Decimal(300000), u"ILS")}),
                               st.note, W::c().muted, {.verbatim = true, .lines = 0});
        note->setObjectName(QStringLiteral("turnoverNote"));
        col->addWidget(note);
    }
    return w;
}

// Brings the open sheets in line with the model. A sheet that is already open is left alone, so
// typed text outlives the redraws that saving and loading cause. The model's requests are the only
// reason to open or dispose a sheet here; handlers ask the model to close and do not touch the
// sheet themselves.
void MYearEnd::syncSheets()
{
    // Data is required as well as the request, because the sheet fills its fields from it. If data
    // goes away, the sheet closes.
    const bool wantSettings = m->settings().has_value() && m->data().has_value();
    if (!wantSettings && settingsShown) {
        Kit::dispose(settingsShown.data());
        // Nulled by hand, so the next request opens a fresh sheet even if the old widget is still
        // waiting to be destroyed.
        settingsShown = nullptr;
    }
    if (wantSettings && !settingsShown)
        openSettingsSheet(*m->settings());
    const bool wantPartial = m->partial().has_value();
    if (!wantPartial && partialShown) {
        Kit::dispose(partialShown.data());
        partialShown = nullptr;
    }
    if (wantPartial && !partialShown)
        openPartialSheet();
}

// The flag changes only the button's label, between saving and saving with a download; the call to
// the model is the same for both. The caller must have checked that data is present.
void MYearEnd::openSettingsSheet(bool then)
{
    const YearEndStyle &st = yeStyle();
    const YearEndData &d = *m->data();
    auto *sheet = new MSheet(QStringLiteral("פרטים לקובץ 6111"), st.sheetWidth, [this] { m->closeSettings(); }, this);
    sheet->setObjectName(QStringLiteral("settingsSheet"));
    auto *note = Kit::text(QStringLiteral("רשות המיסים מבקשת אותם בראש הקובץ. מספר הענף מופיע בשומה, ורואה החשבון יודע אותו."),
                           st.rowText, W::c().sub, {.lines = 0});
    // The same space is added above and below the text, in the sheet's own column.
    sheet->contentLayout()->addSpacing(st.sheetTextPad);
    sheet->addContent(note);
    sheet->contentLayout()->addSpacing(st.sheetTextPad);
    branch = new MField(QStringLiteral("מספר הענף"));
    branch->setLtr(true);
    branch->setText(d.branch);
    sheet->addContent(branch);
    sheet->contentLayout()->addSpacing(st.sheetFieldGap);
    // The first option is empty and stands for no choice, so a business without a kind does not
    // appear to have the first real one.
    QList<MSelect::Option> options{{QString(), QString()}};
    for (const YeKind &k : YE_KIND_OPTIONS)
        options.append({QString::fromLatin1(k.value), QString::fromUtf16(k.label)});
    kind = new MSelect(QStringLiteral("סוג העסק"), options);
    // Kinds count from 1; a kind of 0 selects the empty option, a kind of 2 the option whose value
    // is "2".
    kind->setValue(d.kind >= 1 ? QString::number(d.kind) : QString());
    sheet->addContent(kind);
    // Shared by the field's submit and the button, so both save the same way. The fields are
    // guarded pointers and are checked first, since the handler may be called once they are gone.
    const auto save = [this] {
        if (branch && kind)
            m->saveSettings(branch->text(), kind->value(), FilePanels::taskSaver(this));
    };
    branch->setSubmit(save);
    auto *button = new MBtn(then ? QStringLiteral("שמירה והורדה") : QStringLiteral("שמירה"), MBtnKind::blue, save);
    button->setObjectName(QStringLiteral("saveSettings"));
    button->setWide(true);
    // redraw() does not rebuild an open sheet, so its button follows saving() through a connection
    // of its own. With the button as context, Qt drops the connection when the button is
    // destroyed.
    connect(m.get(), &YearEndModel::changed, button, [this, button] { button->setBusy(m->saving()); });
    sheet->setActions(button);
    sheet->show();
    settingsShown = sheet;
}

// Asks before downloading a year that starts late: go on, or cancel. partial() must hold a value,
// which syncSheets() has checked, because the start date in the text is read from it.
void MYearEnd::openPartialSheet()
{
    const YearEndStyle &st = yeStyle();
    auto *sheet = new MSheet(QStringLiteral("השנה ב-Pelvo לא שלמה"), st.sheetWidth, [this] { m->closePartial(); }, this);
    sheet->setObjectName(QStringLiteral("partialSheet"));
    auto *text = Kit::text(I18n::t(QStringLiteral("קובץ 6111 יכלול רק את מה שב-Pelvo מ-{0}."), {yeStartDate(m->partial()->startsAt)})
                               + u' ' + I18n::t(QStringLiteral("רואה החשבון צריך להוסיף את החודשים שלפני לפני ההגשה.")),
                           st.rowText, W::c().sub, {.verbatim = true, .lines = 0});
    sheet->contentLayout()->addSpacing(st.sheetTextPad);
    sheet->addContent(text);
    sheet->contentLayout()->addSpacing(st.sheetTextPad);
    auto *buttons = new QWidget;
    auto *col = new QVBoxLayout(buttons);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(st.buttonGap);
    auto *anyway = new MBtn(QStringLiteral("הורדה בכל זאת"), MBtnKind::grey,
                            [this] { m->downloadPartial(FilePanels::taskSaver(this)); });
    anyway->setObjectName(QStringLiteral("downloadAnyway"));
    anyway->setWide(true);
    col->addWidget(anyway);
    auto *cancel = new MBtn(QStringLiteral("ביטול"), MBtnKind::plain, [this] { m->closePartial(); });
    cancel->setWide(true);
    col->addWidget(cancel);
    sheet->setActions(buttons);
    sheet->show();
    partialShown = sheet;
}
