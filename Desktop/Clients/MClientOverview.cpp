/*
 * Draws the figures of one client and redraws the whole column whenever an input changes. Two
 * document lists feed it: docs, given by the owner, for the chart and the ageing, and all, read
 * through a ClientsFigures reader, for the share. reload() puts a new reader in place and starts
 * it; the reader's signal then updates all and calls rebuild(). setDocs() and changes of the
 * catalogue or the business go to rebuild() directly, without a read. The ageing and share bars
 * paint themselves and mirror by language.
 */
#include "Desktop/Clients/MClientOverview.h"

#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/data/api/DocRecords.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/data/ApiChange.h"
#include "Core/ui/AppChanges.h"
#include "Core/ui/clients/ClientsFigures.h"
#include "Core/ui/home/HomeFigures.h"
#include "Core/ui/home/HomeRules.h"
#include "Desktop/Components/MChipsFlow.h"
#include "Desktop/Clients/MClientChart.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Needed where positions are painted or placed by hand: Qt mirrors layouts, but not the
// coordinates given to a QPainter.
bool rtlLanguage()
{
    const QString lang = I18n::lang();
    return lang == u"he" || lang == u"ar";
}

// The layout must stay a QVBoxLayout, as rebuild() casts it back to one to add a stretch.
QWidget *stack(int gap)
{
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(gap);
    return w;
}

QWidget *row(int gap, QHBoxLayout **out)
{
    auto *w = new QWidget;
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(gap);
    *out = l;
    return w;
}

// A small square of a series' or band's colour.
class Swatch : public QWidget
{
public:
    explicit Swatch(Color color) : color(std::move(color))
    {
        const qreal side = MClientOverview::style().swatch;
        setFixedSize(qCeil(side), qCeil(side));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.fillPath(Kit::rounded(QRectF(rect()), MClientOverview::style().swatchRadius), color.now());
    }

private:
    Color color;
};

// The ageing bar: one segment per band with an amount, in the reading direction.
class AgeingBar : public QWidget
{
public:
    explicit AgeingBar(QList<std::pair<Decimal, Color>> bands) : bands(std::move(bands))
    {
        setFixedHeight(qCeil(MClientOverview::style().ageingBar));
        setObjectName(QStringLiteral("ageingBar"));
    }

    // The segments' spans, left to right on screen.
    QList<std::pair<qreal, qreal>> spans(qreal width) const
    {
        // The gaps come off the width first and the rest is split by amount. With width 200, a gap
        // of 2 and amounts 100, 0 and 300, two segments share 198: 49.5 at 0 and 148.5 at 51.5,
        // ending at 200. Mirrored, they start at 150.5 and 0.
        const MClientOverview::Style &st = MClientOverview::style();
        double total = 0;
        QList<double> amounts;
        for (const auto &[amount, color] : bands) {
            if (amount.signum() > 0) {
                amounts.append(HomeRules::toDouble(amount));
                total += amounts.last();
            }
        }
        QList<std::pair<qreal, qreal>> out;
        // Without a positive amount there are no spans, which also keeps the division below away
        // from zero.
        if (amounts.isEmpty() || total <= 0)
            return out;
        const qreal shared = width - st.ageingGap * qreal(amounts.size() - 1);
        qreal x = 0;
        for (double a : amounts) {
            // A very small band still gets one pixel: 1 of 1000 over a shared width of 99 would be
            // 0.099 wide and is raised to 1.
            const qreal w = std::max<qreal>(shared * a / total, st.ageingMin);
            out.append({x, w});
            x += w + st.ageingGap;
        }
        if (rtlLanguage()) {
            // Only the positions are mirrored; the entries keep the order of bands, which
            // paintEvent() relies on when it counts through them.
            for (auto &[left, w] : out)
                left = width - left - w;
        }
        return out;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.setClipPath(Kit::rounded(QRectF(rect()), height() / 2.0));
        const QList<std::pair<qreal, qreal>> at = spans(width());
        int n = 0;
        for (const auto &[amount, color] : bands) {
            // This has to be the same test as in spans(): n advances per drawn band, so a band
            // skipped in one place alone would shift the rest or run past the end of the list.
            if (amount.signum() <= 0)
                continue;
            p.fillRect(QRectF(at[n].first, 0, at[n].second, height()), color.now());
            ++n;
        }
    }

private:
    QList<std::pair<Decimal, Color>> bands;
};

// The share bar: the track and, from the leading edge, the client's fraction.
class ShareBar : public QWidget
{
public:
    explicit ShareBar(double fraction) : fraction(fraction)
    {
        setFixedHeight(qCeil(MClientOverview::style().shareBar));
        setObjectName(QStringLiteral("shareBar"));
    }

    QRectF fill() const
    {
        // At width 200 and fraction 0.25 the fill is 50 wide and starts at 0, or at 150 in a
        // right-to-left language.
        const qreal w = width() * fraction;
        return QRectF(rtlLanguage() ? width() - w : 0, 0, w, height());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        const qreal r = height() / 2.0;
        p.fillPath(Kit::rounded(QRectF(rect()), r), MClientOverview::style().track.now());
        p.fillPath(Kit::rounded(fill(), r), W::c().blue.now());
    }

private:
    double fraction;
};

} // namespace

const MClientOverview::Style &MClientOverview::style()
{
    static const Style s;
    return s;
}

MClientOverview::MClientOverview(AppModel &app, QString clientId, QList<Doc> docs, QWidget *parent)
    : QWidget(parent), app(app), clientId(std::move(clientId)), docs(std::move(docs)), column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("clientOverview"));
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    AppChanges::of(app).onChange(this, {ApiRoot::DOCUMENTS, ApiRoot::CLIENTS}, [this] { reload(); });
    // Signs and entity type are looked up anew in each rebuild(), so these changes need a redraw
    // but no new read.
    connect(&BusinessStore::of(app), &BusinessStore::catalogChanged, this, &MClientOverview::rebuild);
    connect(&BusinessStore::of(app), &BusinessStore::businessChanged, this, &MClientOverview::rebuild);
    reload();
    // The first drawing takes the business's list from the recent answers, if
    // any: a small one is there for it, a large one redraws once decoded, unless
    // the reader's first page came first.
    ClientsFigures *first = reader.get();
    first->recall();
    if (first->recent())
        all = *first->recent();
    // Just the first reader is watched for recent answers; later ones start with whatever all
    // already holds. The comparison comes before any use of first, so a replaced reader is not
    // touched.
    connect(first, &ClientsFigures::recentChanged, this, [this, first] {
        if (first != reader.get() || !first->recent())
            return;
        all = *first->recent();
        rebuild();
    });
    rebuild();
}

MClientOverview::~MClientOverview()
{
    dropReader(); // nothing it says reaches the tab while the tab goes
}

// Disconnecting has to come before reset(), as a retired reader may live on until its reads end
// and could still signal. Without a reader, as on the first reload(), nothing is disconnected.
void MClientOverview::dropReader()
{
    if (reader)
        reader->disconnect(this);
    reader.reset(); // retired: its reads are cancelled, and it goes once they end
}

// A new list from the page redraws the tab but leaves all as it is and starts no read of the
// business's documents.
void MClientOverview::setDocs(QList<Doc> list)
{
    docs = std::move(list);
    rebuild();
}

void MClientOverview::reload()
{
    // A new reader for every change: dropping the old one cancels its reads.
    dropReader();
    auto *fresh = new ClientsFigures(app);
    // The reader is stored and connected before load(), so a signal sent during load() already
    // reaches the handler and passes its test.
    reader.reset(fresh);
    connect(fresh, &ClientsFigures::figuresChanged, this, [this, fresh] {
        if (fresh != reader.get() || fresh->failed())
            return; // a failed read keeps the list the tab had
        all = fresh->docs();
        rebuild();
    });
    fresh->load();
}

bool MClientOverview::listComplete() const
{
    return reader && reader->complete();
}

// With a repeated key the first type wins: signs 1 and then -1 under one key give 1. Without a
// catalogue the map is empty, until catalogChanged brings a redraw.
QHash<QString, int> MClientOverview::signs() const
{
    QHash<QString, int> out;
    if (BusinessStore::of(app).catalog()) {
        for (const DocType &t : BusinessStore::of(app).catalog()->types) {
            if (!out.contains(t.key))
                out.insert(t.key, int(t.sign));
        }
    }
    return out;
}

// While no business is known this is false, so the tab shows receipts unless a later
// businessChanged redraws it otherwise.
bool MClientOverview::patur() const
{
    return BusinessStore::of(app).business() && BusinessStore::of(app).business()->entityType == u"osek_patur";
}

// Nothing is cached: this repeats the computation of rebuild() with inputs read now, so the 12
// months here must match the call there.
ClientOverviewFigures MClientOverview::figures() const
{
    return ClientOverviewFigures::of(docs, signs(), israelToday(), 12, patur());
}

// The fallback to docs applies only while all has never been set; a known but empty list is used
// as it is.
ClientShare MClientOverview::share() const
{
    return ClientShare::of(all.value_or(docs), clientId, signs(), israelToday(), patur());
}

// The percent is rounded to a whole number, halves away from zero: 25 of 200 is 12.5 and shows as
// 13%. Each label rounds alone, so three equal bands show 33% each, 99 together. A total of zero
// or less gives 0% instead of a division.
QString MClientOverview::ageingText(const QString &label, const Decimal &amount, const Decimal &total)
{
    QString money = money0(amount, u"ILS");
    if (amount.signum() >= 0)
        money.remove(QChar(0x200E));
    const double t = HomeRules::toDouble(total);
    const double percent = t > 0 ? HomeRules::toDouble(amount) / t * 100 : 0;
    return I18n::t(label) + QStringLiteral(": ") + money + QStringLiteral(" (")
           + QString::number(qint64(std::round(percent))) + QStringLiteral("%)");
}

// Limits the percent to 1.5 through 100: 0.4 becomes 0.015, 40 becomes 0.4 and 130 becomes 1. The
// lower limit would fill a little even at zero, so shareSection() returns before the bar when
// there is no income.
double MClientOverview::shareFraction(double percent)
{
    return std::min(std::max(percent, style().shareMinPercent), 100.0) / 100;
}

QWidget *MClientOverview::head(const QString &title, const QString &subtitle, const QString &name) const
{
    const Style &st = style();
    auto *box = stack(st.headLines);
    auto *titleText = Kit::text(title, st.title, W::c().ink);
    titleText->setObjectName(name);
    box->layout()->addWidget(titleText);
    auto *sub = Kit::text(subtitle, st.subtitle, W::c().muted);
    sub->setMaxLines(0);
    box->layout()->addWidget(sub);
    box->layout()->setContentsMargins(0, 0, 0, st.headGap);
    return box;
}

QWidget *MClientOverview::legend(const Color &color, const QString &label, bool verbatim) const
{
    const Style &st = style();
    QHBoxLayout *l = nullptr;
    QWidget *item = row(st.swatchGap, &l);
    l->addWidget(new Swatch(color), 0, Qt::AlignVCenter);
    l->addWidget(Kit::text(label, st.legend, W::c().sub, {.verbatim = verbatim}), 0, Qt::AlignVCenter);
    return item;
}

QWidget *MClientOverview::aging(const QList<Doc> &open, const LocalDate &now) const
{
    const Style &st = style();
    const QList<std::pair<QString, Decimal>> buckets = homeAgeing(open, now);
    Decimal total;
    for (const auto &[label, amount] : buckets)
        total = total + amount;
    // A total that isn't positive gets the same message as no open documents, as percentages of it
    // would have no meaning: buckets of 100 and -150 add up to -50.
    if (open.isEmpty() || !(total.signum() > 0)) {
        auto *none = Kit::text(QStringLiteral("אין חיובים פתוחים"), st.empty, W::c().muted);
        none->setObjectName(QStringLiteral("noCharges"));
        return none;
    }
    auto *box = stack(st.legendGap);
    QList<std::pair<Decimal, Color>> bands;
    // The indexes of bands and buckets must match, since the legend below pairs them. Colour 3 is
    // reused for later buckets: index 4 takes it too.
    for (qsizetype i = 0; i < buckets.size(); ++i)
        bands.append({buckets[i].second, W::c().ageing[std::size_t(std::min<qsizetype>(i, 3))]});
    box->layout()->addWidget(new AgeingBar(bands));
    auto *chips = new QWidget;
    chips->setObjectName(QStringLiteral("ageingLegend"));
    auto *flow = new MChipsFlow(st.chipsGap, chips);
    // The legend lists every bucket, also the empty ones that the bar leaves out. ageingText() has
    // already translated the label, hence verbatim.
    for (qsizetype i = 0; i < buckets.size(); ++i)
        flow->addWidget(legend(bands[i].second, ageingText(buckets[i].first, buckets[i].second, total), true));
    box->layout()->addWidget(chips);
    return box;
}

QWidget *MClientOverview::shareSection(const QHash<QString, int> &signs, const LocalDate &now) const
{
    const Style &st = style();
    const ClientShare s = ClientShare::of(all.value_or(docs), clientId, signs, now, patur());
    if (!(s.amount.signum() > 0)) {
        auto *none = Kit::text(QStringLiteral("אין הכנסות מהלקוח ב-12 החודשים האחרונים"), st.empty, W::c().muted);
        none->setObjectName(QStringLiteral("noIncome"));
        none->setMaxLines(0);
        return none;
    }
    const bool rtl = rtlLanguage();
    auto *box = stack(st.shareRowGap);
    // The percentage, always left to right, on the leading side.
    QHBoxLayout *pl = nullptr;
    QWidget *percentRow = row(st.percentSignGap, &pl);
    // Fixing the direction keeps the number before its sign, but also stops the row from being
    // mirrored. So the stretch is placed by hand: before the pair in right-to-left languages,
    // pushing it right, and after it otherwise.
    percentRow->setLayoutDirection(Qt::LeftToRight);
    if (rtl)
        pl->addStretch(1);
    auto *number = Kit::text(QString::asprintf("%.1f", s.percent()), st.percent, W::c().ink, {.verbatim = true});
    number->setObjectName(QStringLiteral("sharePercent"));
    pl->addWidget(number, 0, Qt::AlignBottom);
    pl->addWidget(Kit::text(QStringLiteral("%"), st.percentSign, W::c().ink, {.verbatim = true}), 0, Qt::AlignBottom);
    if (!rtl)
        pl->addStretch(1);
    box->layout()->addWidget(percentRow);
    // The rank at the start, the amounts at the end.
    QHBoxLayout *rl = nullptr;
    QWidget *rankRow = row(st.rankGap, &rl);
    auto *rank = Kit::text(I18n::t(QStringLiteral("מקום {0} מתוך {1} לקוחות"))
                          .replace(QStringLiteral("{0}"), QString::number(s.rank))
                          .replace(QStringLiteral("{1}"), QString::number(s.count)), st.rank, W::c().sub, {.verbatim = true});
    rank->setObjectName(QStringLiteral("shareRank"));
    rank->setMinimumWidth(rank->sizeHint().width());
    rl->addWidget(rank);
    rl->addStretch(1);
    // A direction mark in front, U+200F or U+200E, gives each text the language's direction,
    // whatever character the amount starts with.
    const QChar mark = rtl ? QChar(0x200F) : QChar(0x200E);
    auto *amount = Kit::text(QString(mark) + money0(s.amount, u"ILS"), st.amount, W::c().sub, {.verbatim = true});
    amount->setObjectName(QStringLiteral("shareAmount"));
    auto *of = Kit::text(QString(mark) + u' ' + I18n::t(QStringLiteral("מתוך")) + u' ' + money0(s.total, u"ILS"), st.rank, W::c().muted, {.verbatim = true});
    of->setObjectName(QStringLiteral("shareTotal"));
    QHBoxLayout *al = nullptr;
    QWidget *amounts = row(0, &al); // the total's text starts with its own space
    al->addWidget(amount);
    al->addWidget(of);
    rl->addWidget(amounts);
    box->layout()->addWidget(rankRow);
    // The bar uses the limited value while the number above shows the real one: a share of 0.4%
    // reads 0.4 yet fills 1.5% of the track.
    box->layout()->addWidget(new ShareBar(shareFraction(s.percent())));
    return box;
}

// Discards the column's content and builds it again, so pointers into it don't survive. Both exits
// emit redrawn. With nothing issued the chart isn't made and chart() returns null.
void MClientOverview::rebuild()
{
    const Style &st = style();
    Kit::clearLayout(column);
    chartView = nullptr;
    const QHash<QString, int> sg = signs();
    // The date and the signs are read once and handed to the parts, so a drawing that runs across
    // midnight doesn't mix two days.
    const LocalDate today = israelToday();
    const bool pt = patur();
    const ClientOverviewFigures f = ClientOverviewFigures::of(docs, sg, today, 12, pt);
    if (!f.hasIssued) {
        auto *empty = Kit::text(QStringLiteral("אין עדיין מסמכים שהופקו ללקוח הזה. כשיהיו, כאן יוצגו ההכנסות, התקבולים "
                                          "והחובות שלו."), st.empty, W::c().muted);
        empty->setObjectName(QStringLiteral("noDocs"));
        empty->setMaxLines(0);
        column->addWidget(empty);
        column->addStretch(1);
        Q_EMIT redrawn();
        return;
    }
    // Income and receipts.
    const QString incomeTitle = QStringLiteral("incomeTitle");
    // When pt is set the receipts drop out in three places that belong together: the heading, the
    // chart's second series, passed as nullopt, and the legend.
    column->addWidget(pt ? head(QStringLiteral("הכנסות לפי חודש"), QStringLiteral("12 החודשים האחרונים · ריחוף לפירוט"),
                                incomeTitle)
                         : head(QStringLiteral("הכנסות ותקבולים"),
                                QStringLiteral("12 החודשים האחרונים · סכומים כולל מע״מ · ריחוף לפירוט"), incomeTitle));
    chartView = new MClientChart(f.months, f.income, pt ? std::nullopt : std::optional<QList<Decimal>>(f.receipts));
    chartView->setFixedHeight(st.chartHeight);
    column->addWidget(chartView);
    if (!pt) {
        QHBoxLayout *l = nullptr;
        QWidget *legends = row(st.legendGap, &l);
        legends->setObjectName(QStringLiteral("chartLegend"));
        l->addWidget(legend(MClientChart::style().income, QStringLiteral("הכנסות")));
        l->addWidget(legend(MClientChart::style().receipts, QStringLiteral("תקבולים")));
        l->addStretch(1);
        column->addSpacing(st.legendAbove);
        column->addWidget(legends);
    }
    column->addSpacing(st.sectionGap);
    // Ageing beside share, equal widths, tops aligned; the first on the reading side.
    QHBoxLayout *cols = nullptr;
    QWidget *pair = row(st.columnsGap, &cols);
    auto *ageing = stack(0);
    ageing->setObjectName(QStringLiteral("ageingSection"));
    ageing->layout()->addWidget(head(QStringLiteral("גיול חובות"), QStringLiteral("החיובים הפתוחים של הלקוח לפי ימי פיגור")));
    ageing->layout()->addWidget(aging(f.open, today));
    static_cast<QVBoxLayout *>(ageing->layout())->addStretch(1);
    auto *shareBox = stack(0);
    shareBox->setObjectName(QStringLiteral("shareSection"));
    shareBox->layout()->addWidget(
        head(QStringLiteral("חלק מההכנסות"), QStringLiteral("מתוך ההכנסות מכל הלקוחות · 12 החודשים האחרונים")));
    shareBox->layout()->addWidget(shareSection(sg, today));
    static_cast<QVBoxLayout *>(shareBox->layout())->addStretch(1);
    cols->addWidget(ageing, 1, Qt::AlignTop);
    cols->addWidget(shareBox, 1, Qt::AlignTop);
    column->addWidget(pair);
    column->addStretch(1);
    Q_EMIT redrawn();
}
