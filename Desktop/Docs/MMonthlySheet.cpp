/*
 * Lists a client's open notes under month headings and keeps a set of picked note ids. The
 * constructor lays out the fixed parts, load() brings in the notes or an error, and showState()
 * then shows a status text or builds the rows and the footer, each just once. The picked set is
 * the one source for the ticks, the count, the sum and the blue button: toggle() and pickMonth()
 * change it, and refreshPicks() brings the widgets in line. The blue button reads the picks afresh
 * when clicked, closes the sheet and hands them on.
 */
#include "Desktop/Docs/MMonthlySheet.h"

#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/docs/DocRules.h"
#include "Core/ui/docs/DocsStore.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MAmount.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MRowButton.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Docs/DiFootBtn.h"
#include "Desktop/Docs/DocSheetKit.h"
#include "Desktop/Docs/MTickMark.h"
#include "Desktop/Style/Palette.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QVBoxLayout>

namespace {
// Sizes used across the sheet. The int members feed layout margins, spacings and the total row's
// height; the qreal ones are the sheet's width, the text sizes and the weights.
struct MonthlyStyle
{
    qreal width = 460;
    qreal line = 11.73;
    int headTop = 8, headBottom = 10, stateGap = 6;
    qreal month = 12.75;
    int monthTop = 10, monthBottom = 6, monthSpacer = 8;
    qreal name = 13.6, sub = 11.475, amount = 16, amountWeight = Type::MEDIUM;
    int rowGap = 12, rowTopBottom = 11, rowSide = 4, rowLines = 3;
    qreal total = 13.6, totalWeight = Type::HEAVY;
    int totalTop = 6, totalHeight = 46, totalGap = 12;
};
const MonthlyStyle MONTHLY;

const QString MONTHLY_TITLE = QStringLiteral("חשבונית מס על כמה תעודות משלוח");
const QString MONTHLY_HEAD = QStringLiteral("תעודות שעוד אין עליהן חשבונית מס");
const QString MONTHLY_LOADING = QStringLiteral("טוענים את התעודות…");
const QString MONTHLY_ALL_INVOICED = QStringLiteral("על כל תעודות המשלוח של הלקוח כבר יש חשבונית מס.");
const QString MONTHLY_NOT_LOADED = QStringLiteral("התעודות לא נטענו");
const QString MONTHLY_WHOLE_MONTH = QStringLiteral("בחירת כל החודש");
const QString MONTHLY_NOTE = QStringLiteral("תעודת משלוח");
const QString MONTHLY_ONE_LINE = QStringLiteral("שורה אחת");
// {0} is the place of the number. countText() fills it by itself for the notes text, while the
// texts for lines and for the button go through I18n::plural.
const QString MONTHLY_LINES = QStringLiteral("{0} שורות");
const QString MONTHLY_ONE_NOTE = QStringLiteral("תעודה אחת");
const QString MONTHLY_NOTES = QStringLiteral("{0} תעודות");
const QString MONTHLY_FOR_INVOICE = QStringLiteral("סה״כ לחשבונית");
const QString MONTHLY_GO_ONE = QStringLiteral("חשבונית מס על תעודה אחת");
const QString MONTHLY_GO_MANY = QStringLiteral("חשבונית מס על {0} התעודות");

// The month of a key: its name translated and the year, or the key itself.
QString monthlyTitle(const QString &key)
{
    // The range check protects the table lookup below, which is zero-based: month 3 reads entry 2,
    // and a month of 0 would wrap to a huge unsigned index. A key that doesn't parse is shown as
    // it is.
    const std::optional<YearMonth> ym = YearMonth::parseOrNull(key);
    if (!ym || ym->monthValue() < 1 || ym->monthValue() > 12)
        return key;
    return I18n::t(MONTHS_LONG[std::size_t(ym->monthValue() - 1)].toString()) + u' ' + QString::number(ym->year());
}

// A row widget with a horizontal layout already installed. Callers cast w->layout() back to
// QHBoxLayout without a check, so the layout type here must not change alone.
QWidget *monthlyBox(QWidget *parent, int gap, QMargins margins = {})
{
    auto *w = new QWidget(parent);
    auto *box = new QHBoxLayout(w);
    box->setContentsMargins(margins);
    box->setSpacing(gap);
    return w;
}

} // namespace

// The base class is built first and gets a copy of close; only then is close moved into onClose.
// Both the base and the footer's buttons therefore hold a working callback.
MMonthlySheet::MMonthlySheet(AppModel &model, Doc current, std::function<void()> close,
                             std::function<void(QList<OpenNote>)> goOn, std::optional<QList<OpenNote>> sample,
                             QWidget *layer)
    : MSheet(MONTHLY_TITLE, MONTHLY.width, close, layer), app(model), doc(std::move(current)), onClose(std::move(close)),
      onGo(std::move(goOn)), list(std::move(sample))
{
    // Sets column, which the steps below and later buildList() add to, so it has to come first.
    QWidget *content = DocSheetKit::body(MONTHLY.width, &column);
    const QString head = doc.clientName + u" · " + I18n::t(MONTHLY_HEAD);
    DocSheetKit::addBelow(column, DocSheetKit::text(head, MONTHLY.line, Type::REGULAR, W::c().muted, 1, true),
                          MONTHLY.headTop);
    column->addSpacing(MONTHLY.headBottom);
    stateBox = new QWidget;
    auto *stateColumn = new QVBoxLayout(stateBox);
    stateColumn->setContentsMargins(0, MONTHLY.stateGap, 0, MONTHLY.stateGap);
    state = DocSheetKit::text(QString(), MONTHLY.line, Type::REGULAR, W::c().muted, 0, true);
    stateColumn->addWidget(state);
    column->addWidget(stateBox);
    addContent(content);
    // With a given sample this call already builds the list and footer, before the sheet is first
    // shown. Without one it puts up the loading text.
    showState();
    show();
    raise();
    load();
}

MMonthlySheet::~MMonthlySheet() = default;

void MMonthlySheet::load()
{
    // Given notes need no request. They also start with nothing picked, as the starting picks are
    // worked out only in the reply below.
    if (list)
        return;
    const QString client = doc.clientId.value_or(QString());
    // A note without a client has nobody's notes to ask for: the loading text stays.
    if (client.isEmpty())
        return;
    const Doc current = doc;
    AppStores::of(app).feature<DocsStore>().openNotes(client, MONTHLY_NOT_LOADED, this, [this, current](const DocsStore::Notes &got) {
        if (got.notes) {
            // The picks are set before showState() runs, so the refresh at its end ticks the right
            // rows as soon as they are built.
            picks = DocRules::monthlyStart(*got.notes, current);
            list = got.notes;
        } else {
            // The list stays unset on failure, so no rows and no footer are made and stateText()
            // gives the message.
            error = got.failure;
        }
        showState();
    });
}

QString MMonthlySheet::stateText() const
{
    // The error is tested first: after a failed load the list is still unset, and the next test
    // would report it as loading.
    if (error)
        return *error;
    if (!list)
        return I18n::t(MONTHLY_LOADING);
    if (list->isEmpty())
        return I18n::t(MONTHLY_ALL_INVOICED);
    // An empty text is the signal showState() reads as "show the list".
    return QString();
}

void MMonthlySheet::showState()
{
    // Runs once from the constructor and again when a load is answered. The tests on listBox and
    // go keep a repeated call from making a second list or footer.
    const QString text = stateText();
    state->setText(text);
    stateBox->setVisible(!text.isEmpty());
    if (text.isEmpty() && !listBox)
        buildList();
    // The footer only once there are notes to pick.
    if (list && !list->isEmpty() && !go) {
        go = goButtonFor(0);
        cancel = new DiFootBtn(QStringLiteral("ביטול"), DiFootBtn::Kind::grey, false, false, [this] {
            if (onClose)
                onClose();
        });
        setActions(DocSheetKit::footColumn({go, cancel}, MONTHLY.width));
    }
    refreshPicks();
}

DiFootBtn *MMonthlySheet::goButtonFor(qsizetype count)
{
    // The count only decides the title and whether the button is disabled. What is handed over is
    // read at the click, so the two agree as long as refreshPicks() follows each change of the
    // picks.
    const QString title = I18n::plural(count, MONTHLY_GO_ONE, MONTHLY_GO_MANY);
    return new DiFootBtn(title, DiFootBtn::Kind::blue, false, count == 0, [this] {
        const QList<OpenNote> picked = chosen();
        if (picked.isEmpty())
            return;
        // The owner may drop the sheet in onClose: keep what onGo needs first.
        std::function<void(QList<OpenNote>)> handOver = onGo;
        if (onClose)
            onClose();
        if (handOver)
            handOver(picked);
    });
}

QString MMonthlySheet::typeNameOf(const OpenNote &note) const
{
    // Without a catalog, or with a type the catalog doesn't hold, the row still gets a name: the
    // general one for a delivery note.
    const std::optional<Catalog> &catalog = BusinessStore::of(app).catalog();
    if (catalog) {
        if (const std::optional<DocType> type = catalog->type(note.type))
            return I18n::t(type->name);
    }
    return I18n::t(MONTHLY_NOTE);
}

// Needs a loaded list, since it reads it without a test. It leaves the ticks off and the count and
// sum empty; the refreshPicks() call that ends showState() fills them in.
void MMonthlySheet::buildList()
{
    listBox = new QWidget;
    auto *box = new QVBoxLayout(listBox);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    heads.clear();
    // The list is walked once per month key, and a note belongs to a month when its date starts
    // with that key. Within a month the rows keep the list's order.
    for (const QString &month : DocRules::months(*list)) {
        QWidget *header = monthlyBox(listBox, 0, QMargins(0, MONTHLY.monthTop, 0, MONTHLY.monthBottom));
        auto *headerBox = static_cast<QHBoxLayout *>(header->layout());
        const QString title = monthlyTitle(month);
        heads.append(title);
        headerBox->addWidget(DocSheetKit::text(title, MONTHLY.month, Type::SEMIBOLD, W::c().ink, 1, true));
        headerBox->addStretch(1);
        headerBox->addSpacing(MONTHLY.monthSpacer);
        headerBox->addWidget(new MBtn(MONTHLY_WHOLE_MONTH, MBtnKind::link, [this, month] { pickMonth(month); }));
        box->addWidget(header);

        bool first = true;
        for (const OpenNote &note : *list) {
            if (!note.date.startsWith(month))
                continue;
            // The line goes before each row but the first of its month: three notes get two lines,
            // with none under the heading or after the last row.
            if (!first)
                box->addWidget(new MRowLine);
            first = false;
            auto *row = new MRowButton(0, Color());
            QWidget *label = monthlyBox(nullptr, MONTHLY.rowGap,
                                  QMargins(MONTHLY.rowSide, MONTHLY.rowTopBottom, MONTHLY.rowSide, MONTHLY.rowTopBottom));
            auto *labelBox = static_cast<QHBoxLayout *>(label->layout());
            auto *tick = new MTickMark(false);
            labelBox->addWidget(tick, 0, Qt::AlignVCenter);
            auto *texts = new QWidget;
            auto *textsBox = new QVBoxLayout(texts);
            textsBox->setContentsMargins(0, 0, 0, 0);
            textsBox->setSpacing(MONTHLY.rowLines);
            textsBox->addWidget(DocSheetKit::text(typeNameOf(note) + u" | " + note.number, MONTHLY.name, Type::REGULAR,
                                                  W::c().ink, 1, true));
            QString sub = heDate(note.date);
            // A note that carries no lines shows its date alone instead of a count of zero.
            if (!note.lines.isEmpty())
                sub += u" · "
                       + I18n::plural(note.lines.size(), MONTHLY_ONE_LINE, MONTHLY_LINES);
            textsBox->addWidget(DocSheetKit::text(sub, MONTHLY.sub, Type::REGULAR, W::c().muted, 1, true));
            labelBox->addWidget(texts, 1);
            // AgorotAmount
            labelBox->addWidget(new MAmount(money(note.total, doc.currency), MONTHLY.amount, MONTHLY.amountWeight,
                                            W::c().ink),
                                0, Qt::AlignVCenter);
            // The row lays its label at the leading edge: as wide as the list, the amount trails.
            label->setMinimumWidth(DocSheetKit::innerWidth(MONTHLY.width));
            row->setLabel(label);
            // The click action keeps the id by value, so it doesn't depend on the loop's reference
            // into the list.
            const QString id = note.id;
            row->setAction([this, id] { toggle(id); });
            // Rows and ticks are found by note id, so ids have to be unique in the list: a second
            // insert under the same id would replace the first entry, and refreshPicks() would no
            // longer reach the earlier tick.
            rows.insert(id, row);
            ticks.insert(id, tick);
            box->addWidget(row);
        }
    }

    QWidget *total = monthlyBox(listBox, MONTHLY.totalGap);
    total->setMinimumHeight(MONTHLY.totalHeight);
    auto *totalBox = static_cast<QHBoxLayout *>(total->layout());
    count = DocSheetKit::text(QString(), MONTHLY.total, MONTHLY.totalWeight, W::c().ink, 1, true);
    // The count takes all the spare width, which pushes the sum to the trailing edge, in line with
    // the amounts of the rows.
    totalBox->addWidget(count, 1, Qt::AlignVCenter);
    // AgorotAmount
    sum = new MAmount(QString(), MONTHLY.amount, MONTHLY.totalWeight, W::c().ink);
    totalBox->addWidget(sum, 0, Qt::AlignVCenter);
    box->addSpacing(MONTHLY.totalTop);
    box->addWidget(total);
    column->addWidget(listBox);
}

QList<OpenNote> MMonthlySheet::chosen() const
{
    // Walks the list and not the picked set, because a QSet has no stable order. An id that is
    // picked but not in the list is left out, and before the load the result is empty.
    QList<OpenNote> picked;
    if (list) {
        for (const OpenNote &note : *list) {
            if (picks.contains(note.id))
                picked.append(note);
        }
    }
    return picked;
}

QString MMonthlySheet::countText() const
{
    // Only exactly one note has a text of its own; zero uses the plural text with the number 0.
    const qsizetype n = chosen().size();
    const QString notes = n == 1 ? I18n::t(MONTHLY_ONE_NOTE) : I18n::t(MONTHLY_NOTES).replace(QStringLiteral("{0}"), QString::number(n));
    return notes + u" · " + I18n::t(MONTHLY_FOR_INVOICE);
}

QString MMonthlySheet::sumText() const
{
    // The totals are added as they stand and shown in the currency of the note the sheet was
    // opened from, with no conversion: 100 and 50 give 150 in that currency.
    Decimal total;
    for (const OpenNote &note : chosen())
        total = total + note.total;
    return money(total, doc.currency);
}

void MMonthlySheet::toggle(const QString &id)
{
    // QSet::remove returns true when the id was there, so one call both tests and unpicks; the
    // insert runs only for an id that was not picked.
    if (!picks.remove(id))
        picks.insert(id);
    refreshPicks();
}

void MMonthlySheet::pickMonth(const QString &month)
{
    if (!list)
        return;
    // This only adds: a second click on the same month changes nothing and never unpicks. The date
    // test is the one buildList() uses, so the notes picked are those under that heading.
    for (const OpenNote &note : *list) {
        if (note.date.startsWith(month))
            picks.insert(note.id);
    }
    refreshPicks();
}

void MMonthlySheet::refreshPicks()
{
    // Also runs while there is no list yet. Then the hash is empty and count, sum and go are null,
    // which is why each is tested.
    for (auto it = ticks.cbegin(); it != ticks.cend(); ++it)
        it.value()->setOn(picks.contains(it.key()));
    if (count)
        count->setText(countText());
    if (sum)
        sum->setText(sumText());
    if (go) {
        // The button's title is fixed when made: a new count takes a new button.
        DiFootBtn *fresh = goButtonFor(chosen().size());
        // When a change leaves the count as it was, such as picking a month already picked in
        // full, the button in place is kept and the new one, which has not entered a layout, is
        // deleted at once.
        if (fresh->title() == go->title() && fresh->disabled() == go->disabled()) {
            delete fresh;
            return;
        }
        go->parentWidget()->layout()->replaceWidget(go, fresh);
        Kit::dispose(go);
        go = fresh;
    }
}
