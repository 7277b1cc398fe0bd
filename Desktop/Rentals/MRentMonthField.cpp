/*
 * Shows which month, or which opening debt, a rent document is for, and writes the user's choice
 * into the document. The static rules work out months and titles from a lease alone; the rest ties
 * them to the editor and the stores. A new client or a change in the stores leads to reload(),
 * which fetches the lease into `one`, after which refresh() redraws and autoFill() may make a
 * first choice. The chosen month is not stored: pick() writes it into the title through the model,
 * and chosen() reads it back from the title and lines. The wording made by titleOf() must
 * therefore stay readable to hadMonth().
 */
#include "Desktop/Rentals/MRentMonthField.h"

#include "Core/data/I18n.h"
#include "Core/data/records/RentalWords.h"
#include "Core/data/records/RentalsPage.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/editor/EditorModel.h"
#include "Core/ui/rentals/RentalsStore.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"
#include "Shared/Icons.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QSet>

#include <cmath>

namespace {

struct RentMonthStyle
{
    int gap = 10;
    Type::Face caption = Type::largeTitle.at(Type::REGULAR);
    Type::Face label = Type::largeTitle;
    qreal chevron = 15;
    int chevronGap = 4;
    int roomH = 2; // the month's button beyond its text and chevron, across
    int roomV = 4; // and down
};
constexpr RentMonthStyle RENT_MONTH;

// Both the head of the titles written by titleOf() and the prefix by which rentText() knows them
// again.
const QString RENT = QStringLiteral("שכר דירה");
// Serves twice: as the kind of the opening debt's entry in lease.months, and as the choice that
// stands for it in a list otherwise made of "yyyy-MM" months.
const QString DEBT = QStringLiteral("debt");

// The words of a text: commas removed, cut at the spaces, empty pieces dropped.
QStringList wordsOf(const QString &text)
{
    // "שכר דירה, מרץ 2024" gives four words, with the month at index 2 and the year at index 3.
    // The title readers below count on these positions.
    QString plain = text;
    plain.remove(u',');
    return plain.split(u' ', Qt::SkipEmptyParts);
}

// The month's index (1 to 12) of a Hebrew month name; 0 for any other word.
int monthIndex(const QString &word)
{
    // Compares with the names RentalWords itself gives, so reading and writing titles share one
    // spelling. The year 2000 only completes the month text.
    for (int m = 1; m <= 12; ++m) {
        if (RentalWords::monthOnly(QString::asprintf("2000-%02d", m)) == word)
            return m;
    }
    return 0;
}

bool rentText(const QString &text)
{
    return text.startsWith(RENT);
}

// Where the opening debt begins: the lease's first month, else its countFrom's month.
QString debtStart(const Rental &lease)
{
    // Can still be shorter than seven characters when the lease has neither date, so callers check
    // the length before reading a month from it.
    return lease.firstMonth.isEmpty() ? lease.countFrom.left(7) : lease.firstMonth;
}

// "מרץ 2024" for a month text; nothing for one too short to read.
QString monthYear(const QString &month)
{
    return month.size() < 7 ? QString() : RentalWords::monthOnly(month) + u' ' + month.left(4);
}

// The menu's face: the chosen label and a chevron, the pointing hand over it.
class RentMenuFace : public MHandButton
{
public:
    explicit RentMenuFace(QWidget *parent) : MHandButton(parent) { setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); }
    void setLabel(const QString &text)
    {
        if (text == shown)
            return;
        shown = text;
        setAccessibleName(text);
        updateGeometry();
        update();
    }
    QSize sizeHint() const override
    {
        // Has to count the same pieces paintEvent() draws. A label 70.3 wide gives 70.3 + 4 + 15 =
        // 89.3, rounded up to 90, plus 2 of room: 92. Rounding down could cut the text's last
        // pixel.
        const QFontMetricsF m(Kit::font(RENT_MONTH.label));
        const qreal w = m.horizontalAdvance(shown) + RENT_MONTH.chevronGap + RENT_MONTH.chevron;
        return QSize(int(std::ceil(w)) + RENT_MONTH.roomH,
                     int(std::ceil(std::max(m.height(), RENT_MONTH.chevron))) + RENT_MONTH.roomV);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const qreal c = RENT_MONTH.chevron;
        // The chevron goes to the trailing edge, mirrored by hand. In a face 92 wide it spans 77
        // to 92 left to right, with the text ending at 73; right to left it spans 0 to 15 and the
        // text starts at 19.
        const QRectF chevron(rtl ? 0 : width() - c, (height() - c) / 2, c, c);
        const QRectF text = QRectF(rect()).adjusted(rtl ? c + RENT_MONTH.chevronGap : 0, 0,
                                                    rtl ? 0 : -(c + RENT_MONTH.chevronGap), 0);
        p.setFont(Kit::font(RENT_MONTH.label));
        p.setPen(W::c().ink.now());
        p.drawText(text, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft), shown);
        Kit::paintIcon(p, Icons::Chevron(), chevron, W::c().icon.now(), false);
    }

private:
    QString shown;
};

} // namespace

// ---- The rules ----

std::optional<Rental> MRentMonthField::leaseIn(const QList<Rental> &rentals, const QString &clientId)
{
    // Without this, a document with no client would match an active lease whose clientId is empty
    // too.
    if (clientId.isEmpty())
        return std::nullopt;
    for (const Rental &r : rentals) {
        if (r.clientId == clientId && r.active)
            return r;
    }
    return std::nullopt;
}

// The month the field proposes for a lease, with the opening debt left out of the reckoning.
// Nothing when no month can be named, and then the field stays hidden.
std::optional<QString> MRentMonthField::firstMonth(const Rental &lease)
{
    QList<const RentalMonth *> months;
    for (const RentalMonth &m : lease.months) {
        if (m.kind != DEBT)
            months.append(&m);
    }
    // A lease with no rent months yet starts from its counting date: "2024-03-15" gives "2024-03".
    if (months.isEmpty()) {
        if (lease.countFrom.size() < 7)
            return std::nullopt;
        return lease.countFrom.left(7);
    }
    for (qsizetype i = months.size() - 1; i >= 0; --i) {
        if (months[i]->paid < months[i]->amount)
            return months[i]->period;
    }
    // All paid: the rent owed next, after the payment the latest month is part
    // of (a month an earlier payment covers names where that payment ends).
    const RentalMonth &latest = *months.last();
    if (!latest.until.isEmpty())
        return RentalWords::addMonth(latest.until, 1);
    // A payEvery of 0 or 1 both mean a step of one month. With payEvery 3, a latest period of
    // "2024-03" leads to "2024-06".
    const qint64 step = lease.payEvery < 2 ? 1 : lease.payEvery;
    return RentalWords::addMonth(latest.period, step);
}

// The periods the menu offers, starting from `first` and one payment apart. Monthly rent gives 12
// entries; otherwise a year's payments and one more, so payEvery 3 gives 12 / 3 + 1 = 5. Marked
// periods are left out and not made up for, so the list can be shorter or even empty.
QStringList MRentMonthField::offeredMonths(const Rental &lease, const QString &first)
{
    const qint64 every = lease.payEvery;
    const qint64 count = every < 2 ? 12 : 12 / every + 1;
    bool yearOk = false;
    bool monthOk = false;
    const int year = first.left(4).toInt(&yearOk);
    const int month = first.mid(5, 2).toInt(&monthOk);
    const bool readable = first.size() > 6 && yearOk && monthOk;
    QSet<QString> marked;
    for (const RentalMonth &m : lease.months) {
        if (m.marked)
            marked.insert(m.period);
    }
    QStringList out;
    for (qint64 i = 0; i < count; ++i) {
        QString entry = first;
        if (readable) {
            // Counts months from year 0 so that a year's end needs no special case. "2024-11" with
            // payEvery 3 and i = 1 is 2024 * 12 + 10 + 3 = 24301; divided by 12 that is 2025,
            // remainder 1, hence "2025-02".
            const qint64 total = qint64(year) * 12 + month - 1 + i * std::max<qint64>(every, 1);
            entry = QString::asprintf("%04d-%02d", int(total / 12), int(total % 12) + 1);
        }
        if (!marked.contains(entry))
            out.append(entry);
    }
    return out;
}

// Reads back the month a document already names: the title first, then the lines in order, and the
// first readable text wins. A title for a span, "שכר דירה, מרץ 2024 – מאי 2024", gives its first
// month, "2024-03", which is also the value the menu uses for that payment.
std::optional<QString> MRentMonthField::hadMonth(const QString &title, const QList<Line> &lines)
{
    QStringList texts{title};
    for (const Line &l : lines)
        texts.append(l.description);
    for (const QString &text : texts) {
        if (!rentText(text))
            continue;
        const QStringList words = wordsOf(text);
        if (words.size() <= 3)
            continue;
        // The two wordings titleOf() gives a debt, with and without a known start. isDebtTitle()
        // holds the same test, so a change of wording touches all three.
        if (words[2] == u"חוב" && (words[3] == u"מלפני" || words[3] == u"קודם"))
            return DEBT;
        bool number = false;
        const int year = words[3].toInt(&number);
        const int m = monthIndex(words[2]);
        if (number && m > 0)
            return QString::asprintf("%04d-%02d", year, m);
    }
    return std::nullopt;
}

bool MRentMonthField::isDebtTitle(const QString &text)
{
    if (!rentText(text))
        return false;
    const QStringList words = wordsOf(text);
    return words.size() > 3 && words[2] == u"חוב" && (words[3] == u"מלפני" || words[3] == u"קודם");
}

// Looser than hadMonth(): it looks at the title alone and does not ask that the word after the
// month be a number. autoFill() uses it to leave such a title as it is.
bool MRentMonthField::titleHas(const QString &title)
{
    if (isDebtTitle(title))
        return true;
    if (!rentText(title))
        return false;
    const QStringList words = wordsOf(title);
    return words.size() > 3 && monthIndex(words[2]) > 0;
}

std::optional<RentalMonth> MRentMonthField::debtMonth(const Rental &lease)
{
    for (const RentalMonth &m : lease.months) {
        if (m.kind == DEBT)
            return m;
    }
    return std::nullopt;
}

Decimal MRentMonthField::debtOpen(const Rental &lease)
{
    const auto debt = debtMonth(lease);
    if (!debt)
        return Decimal(0);
    const Decimal open = debt->amount - debt->paid;
    // An overpaid debt counts as nothing open: 500 owed and 700 paid gives 0, not -200.
    return open < Decimal(0) ? Decimal(0) : open;
}

// The title stays in Hebrew whatever the language on screen, because hadMonth() and titleHas()
// look for these very words. labelOf() is its translated counterpart for the menu.
QString MRentMonthField::titleOf(const Rental &lease, const QString &value)
{
    const QString head = RENT + QStringLiteral(", ");
    if (value == DEBT) {
        const QString start = debtStart(lease);
        if (start.size() < 7)
            return head + QStringLiteral("חוב קודם");
        return head + QStringLiteral("חוב מלפני ") + monthYear(start);
    }
    QString title = head + monthYear(value);
    // The last month is included in the span, hence payEvery - 1: with payEvery 3, "2024-03" runs
    // to "2024-05".
    if (lease.payEvery >= 2 && value.size() >= 7)
        title += QStringLiteral(" – ") + monthYear(RentalWords::addMonth(value, lease.payEvery - 1));
    return title;
}

// ---- The field ----

MRentMonthField::MRentMonthField(std::shared_ptr<EditorModel> m, AppModel &app, QWidget *parent)
    : QWidget(parent), model(std::move(m)), app(app)
{
    setObjectName(QStringLiteral("rentMonthField"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(RENT_MONTH.gap);
    caption = new MText(QStringLiteral("על חודש:"), this);
    caption->setFont(RENT_MONTH.caption);
    caption->setColor(W::c().ink);
    auto *f = new RentMenuFace(this);
    // refresh() casts `face` back to RentMenuFace without a check, so it must not be given another
    // kind of button.
    face = f;
    popup = new QMenu(this);
    face->setAction([this] {
        popup->popup(face->mapToGlobal(QPoint(0, face->height())));
    });
    row->addWidget(caption);
    row->addWidget(face);
    row->addStretch(1);

    // Store changes may mean another lease, so they go to reload(), which drops the ones that
    // alter nothing it looks at. Edits to the title or lines only change which month is chosen, so
    // they go to refresh().
    connect(&AppStores::of(app).rentals(), &RentalsStore::rentalsChanged, this, [this] { reload(); });
    connect(&BusinessStore::of(app), &BusinessStore::businessChanged, this, [this] { reload(); });
    connect(&app, &AppModel::meChanged, this, [this] { reload(); });
    connect(model.get(), &EditorModel::titleChanged, this, [this] { refresh(); });
    connect(&model->linesPart(), &EditorLinesPart::linesChanged, this, [this] { refresh(); });
    hide();
}

MRentMonthField::~MRentMonthField() = default;

void MRentMonthField::setClientId(const QString &clientId)
{
    // The test of loadKey lets the first call through even with an empty id, which equals the
    // initial `client`. After one reload the key holds at least its separators and is no longer
    // empty.
    if (clientId == client && !loadKey.isEmpty())
        return;
    client = clientId;
    reload();
}

// The client's lease as far as the stores know it. A loaded rentals page has the last word, even
// when it holds no lease for the client; the handed-over list is asked only while there is no
// page.
std::optional<Rental> MRentMonthField::knownLease() const
{
    if (!BusinessStore::of(app).rentalsOn() || client.isEmpty())
        return std::nullopt;
    const auto &page = AppStores::of(app).rentals().rentals();
    if (page)
        return leaseIn(page->rentals, client);
    const auto &known = AppStores::of(app).rentals().handOver().known;
    return known ? leaseIn(*known, client) : std::nullopt;
}

void MRentMonthField::reload()
{
    const std::optional<Rental> lease = knownLease();
    const bool on = BusinessStore::of(app).rentalsOn();
    // Client, lease and the rentals switch, as in "c1|l7|true". The signals come for many reasons,
    // and only a change in one of these three starts a new fetch.
    const QString key = client + u'|' + (lease ? lease->id : QString()) + u'|'
                        + (on ? QStringLiteral("true") : QStringLiteral("false"));
    if (key == loadKey)
        return;
    // Stored before the load below, so a signal that arrives during that call with nothing new
    // meets the same key and returns.
    loadKey = key;
    const bool loadList = on && !AppStores::of(app).rentals().rentals();
    const std::optional<QString> id = lease ? std::optional<QString>(lease->id) : std::nullopt;
    if (loadList)
        AppStores::of(app).rentals().loadRentals(false); // its arrival runs this again with the lease
    const quint64 mine = ++asked; // a newer reload owns the field
    // No lease to fetch: the field is emptied and hidden. The count above has already gone up, so
    // an answer still on its way for the previous client is dropped.
    if (!id) {
        one.reset();
        refresh();
        return;
    }
    // A failure: the field only hides.
    AppStores::of(app).rentals().leaseFor(*id, this, [this, mine](std::optional<Rental> fetched) {
        // If client A's fetch is number 1 and client B's number 2, A's late answer finds `asked`
        // at 2 and is ignored; otherwise it would put A's lease on B's document.
        if (mine != asked)
            return;
        one = std::move(fetched);
        refresh();
        autoFill();
    });
}

void MRentMonthField::autoFill()
{
    if (!one || one->id == filledFor)
        return;
    // Noted even when nothing is filled in, so a lease gets one attempt: if the user clears the
    // title later, a new fetch of the same lease does not write it again. Only the last lease is
    // remembered.
    filledFor = one->id;
    if (!titleHas(model->title()) && firstMonth(*one))
        pick(chosen(), false);
}

// The menu's values, the debt first. A debt paid in full is still offered when the document
// already names it, so reopening such a document shows its own choice.
QStringList MRentMonthField::choices() const
{
    if (!one)
        return {};
    const auto first = firstMonth(*one);
    if (!first)
        return {};
    QStringList out;
    const auto debt = debtMonth(*one);
    const auto had = hadMonth(model->title(), model->linesPart().lines());
    if (debt && (debt->paid < debt->amount || had == DEBT))
        out.append(DEBT);
    out.append(offeredMonths(*one, *first));
    return out;
}

// The month the document names, if the menu offers it, else the lease's first month. That fallback
// may itself be missing from choices() when it is marked, and the face still shows it.
QString MRentMonthField::chosen() const
{
    if (!one)
        return {};
    const auto first = firstMonth(*one);
    if (!first)
        return {};
    const QStringList offered = choices();
    const auto had = hadMonth(model->title(), model->linesPart().lines());
    if (had == DEBT && offered.contains(DEBT))
        return DEBT;
    if (had && *had != DEBT && offered.contains(*had))
        return *had;
    return *first;
}

QString MRentMonthField::labelOf(const QString &value) const
{
    if (!one)
        return {};
    if (value == DEBT) {
        const QString start = debtStart(*one);
        if (start.size() < 7)
            return I18n::t(QStringLiteral("חוב קודם"));
        // The month goes in after the phrase is translated, so each language can place {0} where
        // its grammar wants it.
        return I18n::t(QStringLiteral("חוב מלפני {0}"))
            .replace(QStringLiteral("{0}"), I18n::t(RentalWords::monthOnly(start)) + u' ' + start.left(4));
    }
    if (one->payEvery > 1)
        return RentalWords::spanLong(value, RentalWords::addMonth(value, one->payEvery - 1));
    return I18n::t(RentalWords::monthOnly(value)) + u' ' + value.left(4);
}

// Writes a choice into the document. With a rent of 4000 and 1500 of debt open, picking the debt
// passes 1500 as the amount and {1500, 4000} as the list; picking a month passes 4000 and {1500},
// or an empty list for a lease with no debt entry. `byUser` is true from the menu and false from
// autoFill().
void MRentMonthField::pick(const QString &value, bool byUser)
{
    if (!one)
        return;
    const Decimal open = debtOpen(*one);
    const bool hasDebt = debtMonth(*one).has_value();
    if (value == DEBT) {
        model->setRentMonth(titleOf(*one, value), open, true, byUser, 1, {open, one->rent});
        return;
    }
    model->setRentMonth(titleOf(*one, value), one->rent, one->rentIncludesVat, byUser, one->payEvery,
                        hasDebt ? QList<Decimal>{open} : QList<Decimal>());
}

// Redraws everything from `one` and the document, keeping nothing of its own, so it can run after
// any change. Without a lease or a month to propose, the field hides and its old label and menu
// are left as they were.
void MRentMonthField::refresh()
{
    const std::optional<QString> first = one ? firstMonth(*one) : std::nullopt;
    if (!one || !first) {
        hide();
        return;
    }
    caption->setText(one->payEvery < 2 ? QStringLiteral("על חודש:") : QStringLiteral("על התשלום:"));
    static_cast<RentMenuFace *>(face)->setLabel(labelOf(chosen()));
    // The menu is filled afresh because the offered values depend on the title and lines as well
    // as on the lease.
    popup->clear();
    for (const QString &value : choices()) {
        QAction *item = popup->addAction(labelOf(value));
        item->setData(value);
        connect(item, &QAction::triggered, this, [this, value] { pick(value, true); });
    }
    show();
}
