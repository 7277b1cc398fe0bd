/*
 * Builds the home page and keeps it current: cards for clients and documents with search, overview
 * figures, a month chart, debt ageing, charges to collect and main clients, with notices, an offer
 * and a guide entry above them. Signals from the model and the stores are gathered by
 * scheduleRebuild into one rebuild, which shows an error, a loading view or the body. The body is
 * made once by makeContent, mostly as empty slots, and refresh then fills it from one HomeBoard of
 * figures. Refresh sets realDocs, shownDocs, sampleNow and shownRows before the cards read them,
 * so its order matters. The slots and row lists compare what they would show with the copy kept in
 * Shown and are made again only on a difference.
 */
#include "Desktop/Home/MHome.h"

#include "Core/UserDefaults.h"
#include "Core/data/ClientFrequency.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/home/GuideStore.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/AppChanges.h"
#include "Core/ui/cases/CasesStore.h"
#include "Core/ui/docs/DocStatus.h"
#include "Core/ui/home/HomeModel.h"
#include "Core/ui/home/Sample.h"
#include "Core/ui/notices/NoticesStore.h"
#include "Core/ui/rentals/RentalsStore.h"
#include "Desktop/Clients/ClientRowActions.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Components/MAmount.h"
#include "Desktop/Components/MCard.h"
#include "Desktop/Components/MCardHead.h"
#include "Desktop/Components/MError.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MLink.h"
#include "Desktop/Components/MLoading.h"
#include "Desktop/Components/MPage.h"
#include "Desktop/Components/MPill.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Notices/MPelvoNoticeCard.h"
#include "Desktop/Home/Guide/MGuideCard.h"
#include "Desktop/Home/Guide/MGuideWindow.h"
#include "Desktop/Cases/MCaseOfferCard.h"
#include "Desktop/Home/HomeCharts.h"
#include "Desktop/Home/HomeKit.h"
#include "Desktop/Home/HomeStyle.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/DeskEnv.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Docs/RowActs/RowActions.h"
#include "Desktop/Components/WebOpen.h"
#include "Desktop/Rentals/MRentalOfferCard.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#ifndef PELVO_PUBLIC_SITE
// A build may define another address, but it must be a string literal, since openSample wraps it
// in QStringLiteral.
#define PELVO_PUBLIC_SITE "https://pelvo.co.il"
#endif

namespace {

// Months paired with their labels; this order is also the order of the choices in the period pill.
// refreshTiles finds a label by the exact number of months, so a stored period that is not listed
// here leaves the note of the tiles empty.
const QList<QPair<qint64, QString>> &PERIODS()
{
    static const QList<QPair<qint64, QString>> periods{
        {12, QStringLiteral("12 החודשים האחרונים")},
        {6, QStringLiteral("6 החודשים האחרונים")},
        {3, QStringLiteral("3 החודשים האחרונים")},
        {1, QStringLiteral("החודש האחרון")},
    };
    return periods;
}

// A widget that only adds space under what it holds.
QWidget *spaced(QWidget *w, qreal below)
{
    auto *box = new QWidget;
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, int(below));
    v->setSpacing(0);
    // The layout makes w a child of the box, so deleting the box deletes both. The box itself has
    // no parent until the caller puts it somewhere.
    v->addWidget(w);
    return box;
}

// A whole row that lights on hover and runs its action on a click.
class HomeHoverRow : public MHandButton
{
public:
    // The action may be empty: refreshMainClients makes its rows without one and sets it later
    // through setAction. The row stretches in width and keeps the height its contents ask for.
    explicit HomeHoverRow(std::function<void()> action)
    {
        setAction(std::move(action));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // At rest the row paints nothing itself, so the card behind it shows through.
        if (!hovered())
            return;
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.fillPath(Kit::rounded(QRectF(rect()), LOBBY().hoverRadius), LOBBY().rowFill.now());
    }
};

// The ageing bar: one segment per bucket with a share, in a capsule.
class AgeingBar : public QWidget
{
public:
    // The shares are fractions of the whole in bucket order, 0.25 for a quarter, as refreshAgeing
    // works them out.
    explicit AgeingBar(QList<double> shares) : shares(std::move(shares))
    {
        setFixedHeight(qRound(LOBBY().ageBar));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const HomeStyle &st = LOBBY();
        QPainter p(this);
        Kit::HighQuality hq(p);
        // Clipping to the capsule rounds the two ends, so the segments can stay plain rectangles.
        // It also cuts off what the least widths push past the edge.
        p.setClipPath(Kit::rounded(QRectF(rect()), Kit::CAPSULE));
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // The variable and the W in W::c() do not clash: a name before :: is looked up among
        // namespaces and types only.
        const qreal W = width();
        qreal x = 0;
        for (qsizetype i = 0; i < shares.size() && i < 4; ++i) {
            // Written as a negated test so that a NaN is skipped along with zero and negative
            // shares. A skipped bucket takes neither width nor gap.
            if (!(shares[i] > 0))
                continue;
            // The four segments share the width their three gaps leave.
            const qreal w = std::max<qreal>(st.ageLeast, shares[i] * (W - 3 * st.ageGap));
            // With a width of 306 and gaps of 2, a share of 0.5 takes 150; a tiny share is raised
            // to ageLeast so it can still be seen. The colour goes by the bucket's own index, not
            // by the count of segments drawn, so it matches the legend even after a skipped
            // bucket.
            p.fillRect(Kit::mirrored(QRectF(x, 0, w, height()), W, rtl), W::c().ageing[std::size_t(i)].now());
            x += w + st.ageGap;
        }
    }

private:
    QList<double> shares;
};

// The legend swatch and the bell badge.
class Swatch : public QWidget
{
public:
    explicit Swatch(Color color) : color(std::move(color))
    {
        setFixedSize(qRound(LOBBY().legendSwatch), qRound(LOBBY().legendSwatch));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        // The colour is held as a Color and resolved by now() at paint time, not fixed when the
        // swatch is made.
        p.fillPath(Kit::rounded(QRectF(rect()), LOBBY().legendRadius), color.now());
    }

private:
    Color color;
};

// A filled circle with a bell in its middle, shown under the client's name in the collect rows.
class BellBadge : public QWidget
{
public:
    BellBadge()
    {
        setFixedSize(qRound(LOBBY().bellBadge), qRound(LOBBY().bellBadge));
        // Lets a press on the badge fall through to the hover row beneath it, which owns the
        // click.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const HomeStyle &st = LOBBY();
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.setPen(Qt::NoPen);
        p.setBrush(W::c().soft.now());
        p.drawEllipse(QRectF(rect()));
        // Half of what the icon leaves free on each side: a badge of 24 with an icon of 14 would
        // give an inset of 5.
        const qreal o = (st.bellBadge - st.bellIcon) / 2;
        Kit::paintIcon(p, Icons::Bell(), QRectF(o, o, st.bellIcon, st.bellIcon), st.sampleLink.now(), false);
    }
};

// Installs the layout on the host, which must not have one yet, because Qt refuses a second layout
// on the same widget. The margins are zeroed in place of the style's defaults; callers that want
// some set them afterwards. Fractional style values are cut to whole pixels by the int spacing.
QHBoxLayout *hbox(QWidget *host, int spacing)
{
    auto *h = new QHBoxLayout(host);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(spacing);
    return h;
}

// The vertical twin of hbox, with the same need for a host without a layout. fillClients and
// fillDocs delete the old layout before they call it for that reason.
QVBoxLayout *vbox(QWidget *host, int spacing)
{
    auto *v = new QVBoxLayout(host);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(spacing);
    return v;
}

// The trailing link row of the upper cards.
QWidget *bottomLink(const QString &title, std::function<void()> go)
{
    const HomeStyle &st = LOBBY();
    auto *row = new QWidget;
    auto *h = hbox(row, 0);
    h->setContentsMargins(int(st.linkSide), int(st.linkAbove), int(st.linkSide), 0);
    // The stretch comes first and pushes the link to the trailing end, in either layout direction.
    h->addStretch(1);
    auto *link = new MLink(title, st.linkSize);
    link->setArrow(MLink::Arrow::onwards);
    link->setAction(std::move(go));
    h->addWidget(link);
    return row;
}

} // namespace


// What the page's pieces show now: each is made again only when its part changes.
struct MHome::Shown
{
    // The rows of a card as shown: what they read and what their actions act on.
    struct Rows
    {
        // Part of the comparison because an empty list shows a "not found" line in a search and
        // nothing outside one.
        bool searching = false;
        // Set when the rows are the sample's, since their clicks lead elsewhere even if the
        // documents were equal.
        bool example = false;
        // Position of the highlighted match; left unset outside a search, so a leftover position
        // does not make the rows again.
        std::optional<qint64> picked;
        QList<Client> clients;
        // In the clients card this runs parallel to clients: entry i is the last document of
        // client i, or an empty Doc when there is none. The documents and collect cards use this
        // list alone.
        QList<Doc> docs;
        // Balances of the clients card, in the same order as clients.
        QList<Decimal> amounts;
        // The day the statuses were worked out for. They depend on the date, so the same documents
        // on a new day count as a change. The clients card leaves it unset.
        LocalDate day;

        // The defaulted comparison takes in each field by itself, so one added here joins the
        // check. Whatever a row shows or acts on must be held here, or a change in it would leave
        // the old row in place.
        bool operator==(const Rows &) const = default;
    };
    // One kept row of the main clients.
    struct ShareRow
    {
        MRowLine *line = nullptr; // above every row but the first
        MHandButton *row = nullptr;
        MText *name = nullptr;
        MText *pct = nullptr;
        MAmount *value = nullptr;
    };

    // Here and below, an unset optional means the part has not been filled yet, which differs from
    // filled with nothing. The first refresh after makeContent therefore fills each part.
    std::optional<QList<PelvoNotice>> notices;
    // Needed because both offers may rightly be absent: it tells "no offer, slot already settled"
    // from "not looked at yet".
    bool offerSet = false;
    std::optional<RentalOffer> rental;
    std::optional<CaseOffer> caseOffer;
    // A text key of what the guide entry was made from; refreshGuide builds it, and it is empty
    // when no guide is shown.
    std::optional<QString> guide;
    // The two permissions behind the card buttons as digits, for example "10" when the user may
    // edit clients but not draft documents.
    std::optional<QString> upper;
    // This and docRows are cleared when refreshUpperCards makes the cards anew, because the new
    // row containers start out empty.
    std::optional<Rows> clientRows;
    std::optional<Rows> docRows;
    std::optional<Rows> collect;
    std::optional<QList<std::pair<QString, Decimal>>> ageing;
    // Plain pointers to widgets that live under mainRows. refreshMainClients takes an entry out of
    // the list as it disposes of its widgets.
    QList<ShareRow> shareRows;
};

// Wires up the sources first and loads afterwards, so signals sent during the load already find
// the page listening.
MHome::MHome(AppModel &app, MRouter &router, QWidget *parent)
    : QWidget(parent), app(app), router(router), m(new HomeModel(app)),
      frame(new MPage(router, MScreen(MScreen::Kind::home).title(), this))
{
    frame->setShowNew(true);
    frame->setBack(false);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);

    // One handler serves the sources below. It queues rather than rebuilds, so several of them
    // firing in the same turn cost a single rebuild.
    const auto again = [this] { scheduleRebuild(); };
    connect(m.get(), &HomeModel::docsChanged, this, again);
    connect(m.get(), &HomeModel::clientListChanged, this, again);
    connect(m.get(), &HomeModel::expensesChanged, this, again);
    connect(m.get(), &HomeModel::allocsChanged, this, again);
    connect(m.get(), &HomeModel::errorChanged, this, again);
    connect(&BusinessStore::of(app), &BusinessStore::businessChanged, this, again);
    connect(&BusinessStore::of(app), &BusinessStore::catalogChanged, this, again);
    connect(&app, &AppModel::meChanged, this, again);
    connect(&GuideStore::of(app), &GuideStore::revChanged, this, again);
    Kit::redoOnLang(this, again);
    connect(&AppStores::of(app).notices(), &NoticesStore::pelvoNoticesChanged, this, again);
    // A change in what the home reads reloads the model, not the page; the model's own signals
    // then queue the rebuild.
    AppChanges::of(app).onChange(this, HomeModel::READS, [this] { m->load(); });
    connect(&AppStores::of(app).rentals(), &RentalsStore::rentalOfferChanged, this, again);
    connect(&AppStores::of(app).cases(), &CasesStore::caseOfferChanged, this, again);
    // A second connection on the same signal: the first redraws, this one asks for the offers
    // again if their keys have changed.
    connect(&BusinessStore::of(app), &BusinessStore::businessChanged, this, [this] { loadOffers(); });
    connect(&app, &AppModel::meChanged, this, [this] { loadOffers(); });
    // The height decides how many rows the upper cards hold. Comparing the fitted count with
    // shownRows means a resize that does not change the count costs no rebuild. Before any content
    // is set, the frame itself is measured.
    DeskEnv::watch(this, DeskEnv::Key::pageHeight, [this] {
        if (HomeRules::fitRows(DeskEnv::pageHeight(frame->content() ? frame->content() : frame)) != shownRows)
            scheduleRebuild();
    });

    m->load();
    loadOffers();
    // Called directly so the page has content at once. It also clears rebuildQueued, so a rebuild
    // queued by signals during the two loads above is not run a second time.
    rebuild();
}

void MHome::loadOffers()
{
    // Each offer is asked for again only when the business, whether its area is
    // on, or the user's flag for it changes.
    const QString biz = BusinessStore::of(app).business() ? BusinessStore::of(app).business()->id : QString();
    const auto flag = [](bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); };
    // With no user loaded the flag reads as false, so the key changes, and the offer is asked for
    // again, once a user with the flag on arrives. A business "b1" with the area on and the flag
    // off gives "b1|true|false".
    const QString rentalKey = biz + u'|' + flag(BusinessStore::of(app).rentalsOn()) + u'|' + flag(app.me() && app.me()->rentals);
    const QString caseKey = biz + u'|' + flag(BusinessStore::of(app).lawyersOn()) + u'|' + flag(app.me() && app.me()->lawyers);
    if (rentalKey != rentalOfferKey) {
        // The key is stored before the load is started, so a signal that comes back during the
        // call finds it equal and does not ask twice.
        rentalOfferKey = rentalKey;
        AppStores::of(app).rentals().loadRentalOffer();
    }
    if (caseKey != caseOfferKey) {
        caseOfferKey = caseKey;
        AppStores::of(app).cases().loadCaseOffer();
    }
}

MHome::~MHome()
{
    // The guide window goes at once, while the page's members still exist, instead of waiting for
    // Qt to delete the page's children later.
    if (guideWin)
        delete guideWin.data();
    // The model is retired with the page: its loads are cancelled, and it goes
    // once they have ended.
    QObject::disconnect(m.get(), nullptr, this, nullptr);
}

// False while no business is loaded. When true, the VAT pill and the VAT tile are hidden, and the
// flag is also an input of the board and of the expense figures.
bool MHome::patur() const
{
    return BusinessStore::of(app).business() && BusinessStore::of(app).business()->entityType == u"osek_patur";
}

// On top of what Sample::on decides from the documents and the business, an allocation turns the
// sample off. Allocations that have not loaded count as none.
bool MHome::sample() const
{
    return Sample::on(m->docs(), BusinessStore::of(app).business()) && (!m->allocs() || m->allocs()->isEmpty());
}

std::optional<GuideMode> MHome::guideHome() const
{
    return guideMode(app, m->docs());
}

// Worked out from the catalog at each refresh, which is why catalogChanged queues a rebuild.
QHash<QString, qint64> MHome::signs() const
{
    return HomeRules::signsOf(BusinessStore::of(app).catalog());
}

// Read from the preferences at each use, with 12 months when nothing is stored; the page keeps no
// copy that could fall out of step.
qint64 MHome::period() const
{
    return app.prefs().integer(HomeModel::periodKey(), 12);
}

// Writes the preference only; the figures follow in the queued rebuild, where boardOf sees that
// its months no longer match.
void MHome::setPeriod(qint64 months)
{
    app.prefs().setInteger(HomeModel::periodKey(), months);
    scheduleRebuild();
}

// Amounts are shown before VAT until the user chooses otherwise.
bool MHome::withVat() const
{
    return app.prefs().flag(HomeModel::withVatKey(), false);
}

void MHome::setWithVat(bool on)
{
    app.prefs().setFlag(HomeModel::withVatKey(), on);
    scheduleRebuild();
}

// Shows the guide over a disabled page and keeps at most one window in guideWin. The close handler
// undoes this and may then move on to another screen.
void MHome::openGuide(qint64 step, bool focusName)
{
    // deleteLater leaves the older window alive until control is back in the event loop, so a
    // handler of its own that is still running can finish.
    if (guideWin)
        guideWin->deleteLater();
    // The close handler may be called after the page is gone, so it holds a guarded pointer and
    // returns when that has become null.
    QPointer<MHome> self(this);
    auto *guide = new GuideModel(app, step);
    const auto onClose = [self](std::optional<MScreen> next) {
        if (!self)
            return;
        if (self->guideWin)
            self->guideWin->deleteLater();
        // deleteLater only queues the deletion, so the pointer is cleared by hand; otherwise
        // guideWin would still name a window on its way out.
        self->guideWin = nullptr;
        self->frame->setEnabled(true);
        if (next)
            self->router.go(*next);
    };
    // Only the frame is disabled. The guide window is a child of the page itself, not of the
    // frame, so it keeps taking input.
    frame->setEnabled(false);
    guideWin = new MGuideWindow(app, guide, onClose, MGuideOpen{QUuid::createUuid(), step, focusName}, this);
}

// Uses nothing of the page: the example rows call it from lambdas that capture nothing, so it must
// stay static.
void MHome::openSample()
{
    WebOpen::https(QStringLiteral(PELVO_PUBLIC_SITE) + QStringLiteral("/d/sample"));
}

qint64 MHome::rowCount() const
{
    return shownRows;
}

// Gives the per-client figures of the kept board when it was worked out for realDocs, else null,
// as when the board is the sample's. Callers then go over the documents themselves. isSharedWith
// compares storage and not elements, so the test costs the same for any length; the size is
// compared as well because shared storage alone does not prove equal length. The pointer leads
// into figured and holds only until boardOf replaces it.
const HomeClientDocs *MHome::clientDocs() const
{
    // The board worked out for the documents the cards read (not the sample's) brings them.
    if (figured && figured->docs.isSharedWith(realDocs) && figured->docs.size() == realDocs.size())
        return &figured->clientDocs;
    return nullptr;
}

// The rows of the clients card, at most as the search and shownRows allow. Both fillClients and
// the card's pick handler build their list here, so a picked position is counted by the same rule
// as the rows on screen.
QList<Client> MHome::clientRows() const
{
    const QString biz = BusinessStore::of(app).business() ? BusinessStore::of(app).business()->id : QString();
    const FreqMap freq = app.clientFreq(biz);
    const QList<Client> clients = m->clientList().value_or(QList<Client>());
    // Outside a search, from what the lists' own jobs worked out: no pass over either here.
    const std::optional<HomeClientsIndex> &index = m->clientsIndex();
    // The short way needs the per-client figures, no running search, and an index built for this
    // very client list. If any is missing, or the call itself yields nothing, the full pass at the
    // end is used.
    if (const HomeClientDocs *docs = clientDocs(); docs && !cs.searching() && index && index->serves(clients)) {
        if (std::optional<QList<Client>> rows = HomeRules::clientsCardRows(*index, realDocs, *docs, freq, shownRows,
                                                                           freqNow()))
            return *rows;
    }
    return HomeRules::clientsCardRows(clients, freq, realDocs, cs, shownRows, freqNow());
}

QList<Doc> MHome::docRows() const
{
    // A search looks through the real documents even while the sample is on; outside a search the
    // rows are whatever the page shows, sample included.
    const QList<Doc> &source = ds.searching() ? realDocs : shownDocs;
    // True for a list that shares its storage with the source and has the same length, so neither
    // list is read through.
    const auto worked = [&source](const QList<Doc> &of) {
        return of.isSharedWith(source) && of.size() == source.size();
    };
    if (!worked(docOrder.source)) {
        // A large recalled list brings its order from the model.
        const auto &ready = m->board();
        // The order is kept with a copy of the list it belongs to. That copy keeps the storage
        // alive and makes a later write to the other list detach, so a match by storage cannot
        // pair the order with changed documents. It lets a const method refresh the cache, so each
        // new key typed in the search does not sort again.
        docOrder = DocOrder{source, ready && worked(ready->docs) ? ready->newest : HomeRules::newestFirst(source)};
    }
    return HomeRules::docsCardRows(source, docOrder.order, ds, shownRows);
}

// Folds the calls made in one turn of the event loop into one rebuild: documents, expenses and
// allocations arriving together are drawn once.
void MHome::scheduleRebuild()
{
    if (rebuildQueued)
        return;
    rebuildQueued = true;
    // The page is the timer's context object, so the call is dropped if the page is destroyed
    // first.
    QTimer::singleShot(0, this, [this] {
        // A rebuild done at once meanwhile has already shown the change.
        if (rebuildQueued)
            rebuild();
    });
}

// Chooses among three states: an error with no documents to fall back on, the body when documents
// are there, and the loading view otherwise. An error that comes while documents are present
// leaves the cards up.
void MHome::rebuild()
{
    // Cleared before the work, so a change signalled during the rebuild queues a fresh one.
    rebuildQueued = false;
    // Keep the caret in a card's search across a rebuild.
    const bool clientsFocus = clientsTitle && clientsTitle->field() && clientsTitle->field()->hasFocus();
    const bool docsFocus = docsTitle && docsTitle->field() && docsTitle->field()->hasFocus();
    if (m->error() && !m->docs()) {
        dropContent();
        frame->setContent(new MError(*m->error(), [this] { m->load(); }));
    } else if (m->docs()) {
        // The cards are made once, then updated in place; a change of language
        // (redoOnLang) makes them afresh: some texts are translated as made.
        if (body && bodyLang != I18n::lang())
            dropContent();
        if (!body)
            makeContent();
        // The body is filled before it is placed, so it does not appear empty the first time.
        refresh(*m->docs());
        // exchange returns the old value and sets the flag, so the body is handed to the frame
        // once and later rebuilds only update it in place.
        if (!std::exchange(bodyPlaced, true))
            frame->setContent(body);
    } else {
        if (bodyPlaced)
            dropContent(); // one made ahead stays for the documents
        frame->setContent(new MLoading);
        // Deferred to the event loop so that the loading view is set first.
        QTimer::singleShot(0, this, [this] { prepareContent(); });
    }
    // The title is looked up again here because the cards may have been made anew since the focus
    // was noted, and then the field is another widget.
    if (clientsFocus && clientsTitle && clientsTitle->field() && !clientsTitle->field()->hasFocus())
        clientsTitle->field()->setFocus();
    if (docsFocus && docsTitle && docsTitle->field() && !docsTitle->field()->hasFocus())
        docsTitle->field()->setFocus();
    // Sent whichever of the three states was shown.
    Q_EMIT rebuilt();
}

// The text of the sample line as rich text. The colours are written into it as values, so refresh
// sets the text again each time instead of once.
QString MHome::sampleText() const
{
    // Writes the colour with its alpha first, so an opaque red comes out as #ffff0000.
    const auto css = [](const Color &c) { return c.now().name(QColor::HexArgb); };
    // The three values go in through one arg call, which fills the places in a single pass; a
    // percent sign inside a translated text is not taken for a place. The texts are escaped
    // because the label reads them as HTML.
    QString html = QStringLiteral("<span style=\"font-weight:600; color:%1\">%2</span> %3")
                       .arg(css(W::c().ink), I18n::t(QStringLiteral("כך ייראה הבית שלכם.")).toHtmlEscaped(),
                            I18n::t(QStringLiteral("הנתונים למטה הם דוגמה, ונעלמים כשמוסיפים משלכם."))
                                .toHtmlEscaped());
    // The link that removes the sample is offered only to those who may change the business
    // settings.
    if (app.hasPermission(QStringLiteral("settings.business"))) {
        QString link = I18n::t(QStringLiteral("מחיקת הדוגמה")).toHtmlEscaped();
        // Non-breaking spaces keep the words of the link together on one line.
        link.replace(u' ', QChar(0x00A0));
        // The link target is a token, not an address: makeContent turns off opening of external
        // links and compares the token in its own handler.
        html += QStringLiteral(" <a href=\"%1\" style=\"font-weight:600; color:%2; text-decoration:none\">%3</a>")
                    .arg(QString::fromLatin1(SAMPLE_LINK), css(LOBBY().sampleLink), link);
    }
    return html;
}


namespace {

// A slot of the page whose pieces are replaced as a whole when what they show
// changes; empty, it takes no room.
QWidget *slot()
{
    auto *box = new QWidget;
    vbox(box, 0);
    box->hide();
    return box;
}

// The box must come from slot(), as its layout is used without a check. The new pieces become
// children of the box. With no pieces the box is hidden, and a Qt layout gives a hidden widget no
// room.
void fillSlot(QWidget *box, const QList<QWidget *> &pieces)
{
    Kit::clearLayout(box->layout());
    for (QWidget *w : pieces)
        box->layout()->addWidget(w);
    box->setVisible(!pieces.isEmpty());
}

} // namespace

// Makes the widgets in the order they stand on the page, without figures. It must be followed by
// refresh, which fills the slots, the tiles, the chart and the pills.
QWidget *MHome::makeContent()
{
    const HomeStyle &st = LOBBY();
    // A fresh record makes each comparison in refresh fail once, so the new empty slots are
    // filled. The old record described widgets of the previous body.
    shown = std::make_unique<Shown>();
    // Remembered so that rebuild can tell when the texts were made in another language and start
    // over.
    bodyLang = I18n::lang();
    body = new QWidget;
    auto *v = vbox(body, 0);
    noticesSlot = slot();
    v->addWidget(noticesSlot);
    offerSlot = slot();
    v->addWidget(offerSlot);
    guideSlot = slot();
    v->addWidget(guideSlot);
    guideView = nullptr;

    // The sample line.
    sampleLabel = new QLabel;
    sampleLabel->setWordWrap(true);
    sampleLabel->setTextFormat(Qt::RichText);
    sampleLabel->setOpenExternalLinks(false);
    // Makes the link reachable from the keyboard as well as by mouse.
    sampleLabel->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    sampleLabel->setFont(Kit::font(st.sampleLine));
    sampleLabel->setContentsMargins(int(st.sampleSide), 0, int(st.sampleSide), 0);
    connect(sampleLabel, &QLabel::linkActivated, this, [this](const QString &link) {
        if (link == QLatin1String(SAMPLE_LINK))
            BusinessStore::of(app).hideSample();
    });
    sampleBox = spaced(sampleLabel, st.gapSample);
    sampleBox->setObjectName(QStringLiteral("sampleBox"));
    sampleBox->hide();
    v->addWidget(sampleBox);

    upperSlot = slot();
    v->addWidget(upperSlot);
    // These stay null until upperCards makes them; rebuild, searchChanged and the fill methods
    // test for that.
    clientsTitle = nullptr;
    docsTitle = nullptr;
    clientsRows = nullptr;
    docsRows = nullptr;
    v->addWidget(spaced(makeOverviewHead(), st.gapHead));
    v->addWidget(spaced(makeTiles(), st.gapTiles));

    auto *chartCard = new MHomeCard(st.cardPadding);
    auto *chartBox = new QWidget;
    auto *cv = vbox(chartBox, 0);
    chartHead = new MCardHead(QStringLiteral("הכנסות לפי חודש"), QString());
    cv->addWidget(chartHead);
    cv->addSpacing(int(st.chartAbove));
    barChart = new MBarChart({}, {});
    cv->addWidget(barChart);
    chartCard->addWidget(chartBox);
    v->addWidget(spaced(chartCard, st.gapCards));

    auto *ageCard = new MHomeCard(st.cardPadding);
    ageSlot = slot();
    ageCard->addWidget(ageSlot);
    v->addWidget(spaced(ageCard, st.gapCards));
    auto *lower = new QWidget;
    auto *h = hbox(lower, int(st.cardsBetween));
    auto *collectCard = new MHomeCard(st.cardPadding);
    collectSlot = slot();
    collectCard->addWidget(collectSlot);
    auto *mainCard = new MHomeCard(st.cardPadding);
    mainCard->addWidget(makeMainClients());
    // The two cards share the width equally, and aligning them to the top lets each keep its own
    // height instead of stretching to its neighbour's.
    h->addWidget(collectCard, 1, Qt::AlignTop);
    h->addWidget(mainCard, 1, Qt::AlignTop);
    v->addWidget(spaced(lower, st.gapCards));
    // Takes up the spare height, so the cards stay at the top on a tall page.
    v->addStretch(1);
    return body;
}

// Brings the existing widgets up to date. The documents and the board come first, then the row
// count, then the cards, because each step reads what an earlier one stored.
void MHome::refresh(const QList<Doc> &docs)
{
    const HomeStyle &st = LOBBY();
    const QHash<QString, qint64> signMap = signs();
    // Taken once and handed on, so the board, the expenses and the collect card agree on the date
    // even around midnight.
    const LocalDate today = israelToday();
    const bool sampleOn = sample();
    // realDocs stays the user's own list while shownDocs may be the sample. Client rows and
    // searches use the first, the overview figures the second.
    realDocs = docs;
    shownDocs = sampleOn ? Sample::docs(today) : docs;
    sampleNow = sampleOn;
    // A reference into figured, so it holds until the next call of boardOf.
    const HomeBoard &f = boardOf(signMap, today, sampleOn);

    QList<PelvoNotice> notices;
    for (const PelvoNotice &n : AppStores::of(app).notices().pelvoNotices()) {
        if (n.place == u"home")
            notices.append(n);
    }
    // The cards are left alone while the notices are equal, so other changes on the page do not
    // make them again.
    if (!shown->notices || *shown->notices != notices) {
        shown->notices = notices;
        QList<QWidget *> cards;
        for (const PelvoNotice &n : notices)
            cards.append(spaced(new MPelvoNoticeCard(app, n), st.gapNotice));
        fillSlot(noticesSlot, cards);
    }
    refreshOffer();
    refreshGuide();

    sampleLabel->setText(sampleText());
    {
        QPalette pal = sampleLabel->palette();
        // Colours the part of the line that has no colour of its own in the HTML.
        pal.setColor(QPalette::WindowText, W::c().sub.now());
        sampleLabel->setPalette(pal);
    }
    // A search shows the user's real documents, so the line about example data steps aside for it.
    sampleBox->setVisible(sampleOn && !ds.searching());

    // Must come before refreshUpperCards, since clientRows and docRows cut their lists to this
    // count.
    shownRows = HomeRules::fitRows(DeskEnv::pageHeight(frame->content() ? frame->content() : frame));
    refreshUpperCards(sampleOn);
    refreshOverviewHead(sampleOn);
    refreshTiles(f, HomeExpenses::of(m->expenses(), period(), withVat(), today, patur(), sampleOn));
    chartHead->hintText()->setText(withVat() ? QStringLiteral("סכומים כולל מע״מ • ריחוף לפירוט")
                                             : QStringLiteral("סכומים לפני מע״מ • ריחוף לפירוט"));
    barChart->setData(f.months, f.monthly);
    refreshAgeing(f);
    refreshCollect(f, today, sampleOn);
    refreshMainClients(f, sampleOn);
}

// Looks for the figures in the cheapest place first: the kept board, then the one the model has
// ready, and last a new calculation. A kept or ready board is taken only if it was worked out for
// these same documents, period, VAT choice, signs, day and flags. The former board is passed to
// the new calculation by pointer; that holds because figured is assigned only after the call
// returns.
const HomeBoard &MHome::boardOf(const QHash<QString, qint64> &signMap, const LocalDate &today, bool sampleOn)
{
    const qint64 months = period();
    const bool vat = withVat();
    const bool p = patur();
    if (figured && figured->serves(shownDocs, months, vat, signMap, today, p, sampleOn))
        return figured->board;
    // The model works the board out in the pool as a large list comes.
    if (const auto &ready = m->board(); ready && ready->serves(shownDocs, months, vat, signMap, today, p, sampleOn))
        figured = *ready;
    else
        figured = HomeBoardFor::of(shownDocs, months, vat, signMap, today, p, sampleOn, figured ? &*figured : nullptr);
    return figured->board;
}

void MHome::refreshOffer()
{
    // At most one: the rentals offer comes first.
    std::optional<RentalOffer> rental;
    std::optional<CaseOffer> caseOffer;
    // Without the settings permission both offers stay empty, so the slot is cleared and hidden.
    if (app.hasPermission(QStringLiteral("settings.business"))) {
        // The area is tested along with the offer, because an offer already loaded may still be
        // held after the area was turned on. In that case the case offer gets its turn.
        if (const auto &o = AppStores::of(app).rentals().rentalOffer(); o && !BusinessStore::of(app).rentalsOn())
            rental = *o;
        else if (const auto &c = AppStores::of(app).cases().caseOffer(); c && !BusinessStore::of(app).lawyersOn())
            caseOffer = *c;
    }
    // A card kept while its offer stays keeps what the user is doing in it.
    if (shown->offerSet && shown->rental == rental && shown->caseOffer == caseOffer)
        return;
    shown->offerSet = true;
    shown->rental = rental;
    shown->caseOffer = caseOffer;
    QList<QWidget *> cards;
    const HomeStyle &st = LOBBY();
    if (rental)
        cards.append(spaced(new MRentalOfferCard(app, router, *rental), st.gapOffer));
    else if (caseOffer)
        cards.append(spaced(new MCaseOfferCard(app, router, *caseOffer), st.gapOffer));
    fillSlot(offerSlot, cards);
}

void MHome::refreshGuide()
{
    const HomeStyle &st = LOBBY();
    const std::optional<GuideMode> mode = guideHome();
    // What the guide's entry shows is read from the application as it is made.
    QString key;
    // With no mode the key stays empty, and the empty piece list further down hides the slot.
    if (mode) {
        const QString biz = BusinessStore::of(app).business() ? BusinessStore::of(app).business()->id + u'|' + BusinessStore::of(app).business()->entityType + u'|'
                                                 + BusinessStore::displayName(*BusinessStore::of(app).business())
                                           : QString();
        // Joins the mode, the store's revision, the business, the invoice choice and the saved
        // state. A change in any one of them makes the entry again; what the entry shows must
        // therefore be covered by this key.
        key = QString::number(int(*mode)) + u'|' + QString::number(GuideStore::of(app).rev()) + u'|' + biz + u'|'
              + (GuideStore::of(app).invoice() ? u'i' : u'd') + u'|' + GuideStore::of(app).load().toJson();
    }
    if (shown->guide && *shown->guide == key)
        return;
    shown->guide = key;
    QList<QWidget *> pieces;
    // Cleared before the slot is refilled, since the view it named goes with the old pieces.
    guideView = nullptr;
    if (mode && *mode == GuideMode::card) {
        guideView = new MGuideCard(app, router, [this](qint64 step, bool focusName) { openGuide(step, focusName); });
        pieces.append(spaced(guideView, st.gapGuideCard));
    } else if (mode) {
        // Any mode but the card gets the short row. Its step is read when the row is clicked, not
        // when it is made, so it resumes at the step stored by then.
        guideView = new MGuideRow(app, [this] { openGuide(GuideStore::of(app).resume().step, false); });
        pieces.append(spaced(guideView, st.gapGuideRow));
    }
    fillSlot(guideSlot, pieces);
}

// Makes the two cards again only when a permission behind their buttons changes. Otherwise just
// the rows are updated, which leaves the search fields and their caret in place.
void MHome::refreshUpperCards(bool sampleOn)
{
    const bool clientButton = app.hasPermission(QStringLiteral("clients.edit"));
    const bool docButton = app.hasPermission(QStringLiteral("documents.draft"));
    const QString key = QString::number(int(clientButton)) + QString::number(int(docButton));
    if (shown->upper && *shown->upper == key) {
        docsTitle->setChip(sampleOn && !ds.searching());
        fillClients();
        fillDocs();
        return;
    }
    shown->upper = key;
    // Without clearing these two, fillClients and fillDocs could find the rows equal to the old
    // ones and leave the new containers empty.
    shown->clientRows.reset();
    shown->docRows.reset();
    // The new cards are built before fillSlot clears the old ones, so clientsTitle, docsTitle and
    // the row containers already point to the new widgets by then.
    fillSlot(upperSlot, {spaced(upperCards(sampleOn, clientButton, docButton), LOBBY().gapCards)});
}

QWidget *MHome::upperCards(bool sampleOn, bool clientButton, bool docButton)
{
    const HomeStyle &st = LOBBY();
    auto *row = new QWidget;
    auto *h = hbox(row, int(st.cardsBetween));

    auto *clients = new MHomeCard(st.cardPadding);
    MCardTitle::Spec cspec;
    cspec.title = QStringLiteral("לקוחות");
    cspec.icon = &Icons::TitleClients();
    cspec.bottom = W::c().blueTileBottom;
    cspec.top = W::c().blueTileTop;
    // Without the permission the button text stays unset.
    if (clientButton)
        cspec.button = QStringLiteral("לקוח חדש");
    cspec.hint = QStringLiteral("שם, מספר עוסק או טלפון");
    cspec.label = QStringLiteral("חיפוש לקוח");
    // The list is worked out afresh when a match is picked, and the position is checked against it
    // because it may be shorter than when the rows were drawn.
    cspec.pick = [this](qint64 i) {
        const QList<Client> list = clientRows();
        if (i >= 0 && i < list.size())
            router.go(MScreen::client(list[i].id));
    };
    cspec.open = [this] { router.go(MScreen(MScreen::Kind::clients)); };
    cspec.action = [this] { router.go(MScreen(MScreen::Kind::clients)); };
    // The current search is handed in, so a card made again carries on with what the user had
    // typed.
    clientsTitle = new MCardTitle(cspec, cs);
    connect(clientsTitle, &MCardTitle::changed, this, [this] {
        cs = clientsTitle->search();
        fillClients();
    });
    clients->addWidget(spaced(clientsTitle, st.headBelow));
    clientsRows = new QWidget;
    KitAccess::markList(clientsRows, cspec.title);
    clients->addWidget(clientsRows);
    clients->contentLayout()->addStretch(1);
    clients->addWidget(bottomLink(QStringLiteral("לכל הלקוחות"), [this] { router.go(MScreen(MScreen::Kind::clients)); }));

    auto *docsCard = new MHomeCard(st.cardPadding);
    MCardTitle::Spec dspec;
    dspec.title = QStringLiteral("מסמכים שהופקו");
    dspec.icon = &Icons::TitleDocs();
    dspec.bottom = W::c().greenTileBottom;
    dspec.top = W::c().greenTileTop;
    dspec.chip = sampleOn && !ds.searching();
    if (docButton)
        dspec.button = QStringLiteral("מסמך חדש");
    dspec.hint = QStringLiteral("מספר המסמך, סכום או לקוח");
    dspec.label = QStringLiteral("חיפוש מסמך");
    dspec.pick = [this](qint64 i) {
        const QList<Doc> list = docRows();
        if (i >= 0 && i < list.size())
            router.go(MScreen::doc(list[i].id));
    };
    dspec.open = [this] { router.go(MScreen(MScreen::Kind::docs)); };
    dspec.action = [this] { router.go(MScreen(MScreen::Kind::wclient)); };
    docsTitle = new MCardTitle(dspec, ds);
    // The documents search also decides on the sample line and the chip, so it goes through
    // searchChanged and not straight to fillDocs.
    connect(docsTitle, &MCardTitle::changed, this, [this] {
        ds = docsTitle->search();
        searchChanged();
    });
    docsCard->addWidget(spaced(docsTitle, st.headBelow));
    docsRows = new QWidget;
    KitAccess::markList(docsRows, dspec.title);
    docsCard->addWidget(docsRows);
    docsCard->contentLayout()->addStretch(1);
    docsCard->addWidget(bottomLink(QStringLiteral("לכל המסמכים"), [this] { router.go(MScreen(MScreen::Kind::docs)); }));

    h->addWidget(clients, 1);
    h->addWidget(docsCard, 1);
    // Filled last, once the titles and row containers of both cards exist.
    fillClients();
    fillDocs();
    return row;
}

// Updates what depends on the documents search without a full refresh. It relies on sampleNow from
// the last refresh, because typing does not change whether the sample is on.
void MHome::searchChanged()
{
    fillDocs();
    if (sampleBox)
        sampleBox->setVisible(sampleNow && !ds.searching());
    if (docsTitle)
        docsTitle->setChip(sampleNow && !ds.searching());
}

void MHome::fillClients()
{
    if (!clientsRows)
        return;
    const HomeStyle &st = LOBBY();
    const QList<Client> list = clientRows();
    const bool searching = cs.searching();
    // The count of matches is given only during a search; outside one it is zero.
    clientsTitle->setFound(searching ? list.size() : 0);
    const HomeClientDocs *index = clientDocs();
    // With the board's per-client figures no pass over the documents is needed. Both ways read the
    // user's own documents, so sample amounts do not reach the client rows.
    const QHash<QString, Doc> last = index ? HomeRules::lastDocs(realDocs, *index, list) : HomeRules::lastDocs(realDocs, list);
    const QHash<QString, Decimal> owed = index ? HomeRules::balances(*index, list) : HomeRules::balances(realDocs, list);
    // What the rows show and act on; the rows are made again only when it changes.
    Shown::Rows now;
    now.searching = searching;
    now.picked = searching ? cs.at : std::nullopt;
    now.clients = list;
    for (const Client &c : list) {
        const auto it = last.constFind(c.id);
        // An empty Doc holds the place of a client without documents, keeping the lists in step.
        now.docs.append(it != last.cend() ? *it : Doc());
        now.amounts.append(owed.value(c.id, Decimal(0)));
    }
    if (shown->clientRows && *shown->clientRows == now)
        return;
    shown->clientRows = now;

    // A widget takes one layout at a time, so the old one goes before vbox sets a new one.
    // Deleting a layout leaves its widgets alive, which is why the loop that follows deletes the
    // children itself.
    delete clientsRows->layout();
    for (QWidget *old : clientsRows->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        delete old;
    auto *v = vbox(clientsRows, 0);
    v->setContentsMargins(int(st.rowsSide), 0, int(st.rowsSide), 0);
    if (searching && list.isEmpty())
        v->addWidget(homeEmpty(QStringLiteral("לא נמצא לקוח כזה")));
    for (qsizetype k = 0; k < list.size(); ++k) {
        const Client &c = list[k];
        if (k > 0)
            v->addWidget(new MRowLine);
        std::optional<QString> detail;
        if (const auto it = last.constFind(c.id); it != last.cend()) {
            detail = I18n::t(QStringLiteral("מסמך אחרון: {0} · {1}"),
                             {I18n::t(it->typeName), HomeRules::shortDate(it->issueDate)});
        }
        // A client with no entry counts as zero and reads as settled. A positive balance is
        // labelled as owed by the client and a negative one as credit, with the amount shown
        // unsigned: -120 appears as a credit of 120.
        const Decimal b = owed.value(c.id, Decimal(0));
        auto *value = new QWidget;
        auto *vv = vbox(value, 0);
        if (b.isZero()) {
            auto *t = Kit::text(QStringLiteral("מאוזן"), st.balance, W::c().sub);
            t->setAlign(MText::Align::Trailing);
            vv->addWidget(t);
        } else {
            auto *t = Kit::text(b.signum() > 0 ? QStringLiteral("יתרת חובה") : QStringLiteral("יתרת זכות"), st.balanceLabel, W::c().muted);
            t->setAlign(MText::Align::Trailing);
            vv->addWidget(t);
            vv->addWidget(new MAmount(money(b.abs(), u"ILS"), st.rowAmount, Type::REGULAR, W::c().sub), 0,
                          Qt::AlignTrailing);
        }
        // Copied for the click handler, because c belongs to a local list that is gone by the time
        // of a click.
        const QString id = c.id;
        auto *row = new MQRow(c.name, detail, searching && cs.at == k, [this, id] { router.go(MScreen::client(id)); },
                              value);
        // The actions work on this copy. It does not lag behind the row, since a changed client
        // makes the comparison above fail and the rows are made anew.
        const Client client = c;
        row->setRowActs(QStringLiteral("home-client:") + c.id, LOBBY().rowActsEnd,
                        [this, client] { return RowActions::client(client, router, app); });
        v->addWidget(row);
    }
}

void MHome::fillDocs()
{
    if (!docsRows)
        return;
    const HomeStyle &st = LOBBY();
    const QList<Doc> list = docRows();
    const bool searching = ds.searching();
    // Example rows appear only outside a search, because docRows searches the real documents.
    const bool exampleRows = sampleNow && !searching;
    docsTitle->setFound(searching ? list.size() : 0);
    const LocalDate today = israelToday();
    Shown::Rows now;
    now.searching = searching;
    now.example = exampleRows;
    now.picked = searching ? ds.at : std::nullopt;
    now.docs = list;
    // The status pill depends on the date, so a new day must make the rows again.
    now.day = today;
    if (shown->docRows && *shown->docRows == now)
        return;
    shown->docRows = now;

    delete docsRows->layout();
    for (QWidget *old : docsRows->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        delete old;
    auto *v = vbox(docsRows, 0);
    v->setContentsMargins(int(st.rowsSide), 0, int(st.rowsSide), 0);
    if (searching && list.isEmpty())
        v->addWidget(homeEmpty(QStringLiteral("לא נמצא מסמך כזה")));
    for (qsizetype i = 0; i < list.size(); ++i) {
        const Doc &d = list[i];
        if (i > 0)
            v->addWidget(new MRowLine);
        const StatusLabel status = statusOf(d, today);
        auto *value = new QWidget;
        auto *hv = hbox(value, st.docValueGap);
        hv->addWidget(new MAmount(money(shownTotal(d), d.currency), st.rowAmount, Type::REGULAR, W::c().sub));
        hv->addWidget(new MPill(status.text, status.tone));
        const QString id = d.id;
        std::function<void()> open;
        // An example row opens the public sample, while a real one opens its own document.
        if (exampleRows)
            open = [] { openSample(); };
        else
            open = [this, id] { router.go(MScreen::doc(id)); };
        auto *row = new MQRow(I18n::t(d.typeName), d.clientName + QStringLiteral(" · ") + HomeRules::shortDate(d.issueDate),
                              searching && ds.at == i, open, value);
        row->setObjectName(QStringLiteral("home-doc:") + d.id);
        // The example rows offer no actions.
        const Doc doc = d;
        row->setRowActs(QStringLiteral("home-doc:") + d.id, LOBBY().rowActsEnd, [this, doc, exampleRows] {
            return exampleRows ? RowActs() : RowActions::doc(doc, *this, router, app);
        });
        v->addWidget(row);
    }
}

// Makes the heading row with its two pills. Their texts and visibility are left to
// refreshOverviewHead, as they change with the preferences and the business.
QWidget *MHome::makeOverviewHead()
{
    const HomeStyle &st = LOBBY();
    auto *row = new QWidget;
    auto *h = hbox(row, st.overviewHeadGap);
    h->setContentsMargins(int(st.overviewSide), 0, int(st.overviewSide), 0);
    h->addWidget(new TitleTile(Icons::TitleOverview(), W::c().violetTileBottom, W::c().violetTileTop,
                               st.tileSize, st.tileRadius));
    auto *title = Kit::text(QStringLiteral("מבט על"), st.overviewTitle, W::c().ink);
    // Keeps the title at its own width, so the chip stands right after it and the stretch takes
    // the rest.
    title->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    h->addWidget(title);
    overviewChip = new MSampleChip;
    overviewChip->hide();
    h->addWidget(overviewChip);
    h->addStretch(1);
    QList<QPair<QString, QString>> periods;
    // The months double as the key in text form, so the choice with key "6" comes back to the
    // handler below as the number 6.
    for (const auto &[months, label] : PERIODS())
        periods.append({QString::number(months), label});
    periodPill = new MChoicePill(QStringLiteral("תקופה"), periods, [this](const QString &key) {
        bool ok = false;
        const qint64 n = key.toLongLong(&ok);
        // A key that does not read as a number falls back to 12, the same default as in period().
        setPeriod(ok ? n : 12);
    });
    periodPill->setObjectName(QStringLiteral("periodPill"));
    h->addWidget(periodPill);
    vatPill = new MChoicePill(QStringLiteral("מע״מ"),
                              {{QStringLiteral("0"), QStringLiteral("לפני מע״מ")},
                               {QStringLiteral("1"), QStringLiteral("כולל מע״מ")}},
                              [this](const QString &key) { setWithVat(key == u"1"); });
    vatPill->setObjectName(QStringLiteral("vatPill"));
    h->addWidget(vatPill);
    return row;
}

void MHome::refreshOverviewHead(bool sampleOn)
{
    overviewChip->setVisible(sampleOn);
    // The pill holds its Hebrew source and paints it in the interface's language.
    periodPill->setText(period() == 1 ? QStringLiteral("חודש אחד")
                                      : QString::number(period()) + QStringLiteral(" חודשים"));
    vatPill->setText(withVat() ? QStringLiteral("כולל מע״מ") : QStringLiteral("לפני מע״מ"));
    vatPill->setVisible(!patur());
}

QWidget *MHome::makeTiles()
{
    const HomeStyle &st = LOBBY();
    auto *row = new QWidget;
    auto *h = hbox(row, int(st.tilesBetween));
    revenueTile = new MTile(QStringLiteral("סה״כ הכנסות"), QString(), QString(), {});
    h->addWidget(revenueTile);
    expensesTile = new MTile(QStringLiteral("סה״כ הוצאות"), QString(), QString(), {});
    h->addWidget(expensesTile);
    // The title is left empty because refreshTiles picks between two, depending on whether there
    // are expenses.
    vatTile = new MTile(QString(), QStringLiteral("לפי המסמכים שהופקו"), QString(), {});
    h->addWidget(vatTile);
    // The one tile with an action: it leads to the open charges.
    openTile = new MTile(QStringLiteral("חיובים פתוחים"), QString(), QString(),
                         [this] { router.go(MScreen(MScreen::Kind::due)); });
    openTile->setObjectName(QStringLiteral("openTile"));
    h->addWidget(openTile);
    return row;
}

void MHome::refreshTiles(const HomeBoard &f, const std::optional<HomeExpenses> &x)
{
    QString note;
    for (const auto &[months, label] : PERIODS()) {
        if (months == period()) {
            note = label;
            break;
        }
    }
    revenueTile->setContent(QStringLiteral("סה״כ הכנסות"), note, money0(f.revenue));
    // Expenses that are absent or sum to nothing hide their tile, and the VAT tile then falls back
    // to the VAT of the documents alone.
    const bool expenses = x && x->total.signum() > 0;
    expensesTile->setVisible(expenses);
    if (expenses)
        expensesTile->setContent(QStringLiteral("סה״כ הוצאות"), note, money0(x->total));
    vatTile->setVisible(!patur());
    // With expenses, the claimed VAT is taken off: 1,700 from the documents less 500 claimed shows
    // 1,200. The result is negative when more was claimed than charged.
    if (expenses)
        vatTile->setContent(QStringLiteral("מע״מ לתשלום"), QStringLiteral("לפי המסמכים שהופקו"),
                            money0(f.vat - x->claimed));
    else
        vatTile->setContent(QStringLiteral("מע״מ עסקאות"), QStringLiteral("לפי המסמכים שהופקו"), money0(f.vat));
    openTile->setContent(QStringLiteral("חיובים פתוחים"),
                         I18n::plural(f.openCount, QStringLiteral("מסמך אחד"), QStringLiteral("{0} מסמכים")),
                         money0(f.openSum));
}

void MHome::refreshAgeing(const HomeBoard &f)
{
    const auto &buckets = f.ageing;
    // Language is not part of the comparison and need not be: a change of language makes the body
    // anew with a fresh record.
    if (shown->ageing && *shown->ageing == buckets)
        return;
    shown->ageing = buckets;
    const HomeStyle &st = LOBBY();
    auto *box = new QWidget;
    auto *v = vbox(box, 0);
    v->addWidget(new MCardHead(QStringLiteral("גיול חובות"), QStringLiteral("חלוקת החיובים הפתוחים לפי ימי פיגור")));
    Decimal total(0);
    for (const auto &b : buckets)
        total += b.second;
    // With no open charges a line of text replaces the bar. Returning here also keeps the division
    // by total below from meeting zero.
    if (!(total.signum() > 0)) {
        v->addSpacing(st.lowerEmptyAbove);
        v->addWidget(Kit::text(QStringLiteral("אין חיובים פתוחים"), st.balance, W::c().muted));
        fillSlot(ageSlot, {box});
        return;
    }
    QList<double> shares;
    // An amount of 300 in a total of 1,200 becomes 0.25.
    for (const auto &b : buckets)
        shares.append(HomeRules::toDouble(b.second / total));
    v->addSpacing(int(st.ageBarAbove));
    v->addWidget(new AgeingBar(shares));
    v->addSpacing(int(st.legendAbove));
    auto *legend = new QWidget;
    auto *h = hbox(legend, int(st.legendBetween));
    // The same limit of four as in AgeingBar, since both pick colours by bucket index. Empty
    // buckets are listed here although the bar leaves them out.
    for (qsizetype i = 0; i < buckets.size() && i < 4; ++i) {
        auto *item = new QWidget;
        auto *ih = hbox(item, st.legendItemGap);
        ih->addWidget(new Swatch(W::c().ageing[std::size_t(i)]));
        // The label is translated on its own and joined with figures, so the finished text is
        // marked verbatim.
        ih->addWidget(Kit::text(I18n::t(buckets[i].first) + QStringLiteral(": ") + money0(buckets[i].second)
                                    + QStringLiteral(" (") + HomeRules::pct(buckets[i].second, total) + QStringLiteral("%)"), st.legend, W::c().sub, {.verbatim = true}));
        h->addWidget(item);
    }
    h->addStretch(1);
    v->addWidget(legend);
    fillSlot(ageSlot, {box});
}

void MHome::refreshCollect(const HomeBoard &f, const LocalDate &today, bool sampleOn)
{
    const QList<Doc> &due = f.due;
    Shown::Rows now;
    now.docs = due;
    now.day = today;
    // Decides where a click leads, so switching between the sample and real data must make the
    // rows again.
    now.example = sampleOn;
    if (shown->collect && *shown->collect == now)
        return;
    shown->collect = now;
    const HomeStyle &st = LOBBY();
    auto *box = new QWidget;
    auto *v = vbox(box, 0);
    v->addWidget(new MCardHead(QStringLiteral("לגבייה"), QStringLiteral("מועד התשלום מתקרב או עבר • לחיצה לפתיחת המסמך")));
    v->addSpacing(st.lowerHeadBelow);
    for (qsizetype i = 0; i < due.size(); ++i) {
        const Doc &d = due[i];
        if (i > 0)
            v->addWidget(new MRowLine);
        const QString id = d.id;
        // The two lambdas have different types, so both are wrapped in std::function to give the
        // conditional one common type.
        auto *row = new HomeHoverRow(sampleOn ? std::function<void()>([] { openSample(); })
                                               : std::function<void()>([this, id] { router.go(MScreen::doc(id)); }));
        const int pad = st.lowerRowPad;
        auto *h = hbox(row, pad);
        h->setContentsMargins(pad, pad, pad, pad);
        auto *lead = new QWidget;
        // The texts and amounts cover most of the row; letting the mouse through makes a press
        // anywhere on it reach the row.
        lead->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *lv = vbox(lead, st.chargeLeadLines);
        lv->addWidget(Kit::text(d.clientName, st.chargeName, W::c().ink, {.verbatim = true}));
        lv->addWidget(new BellBadge);
        h->addWidget(lead, 1, Qt::AlignTop);
        auto *trail = new QWidget;
        trail->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *tv = vbox(trail, st.chargeTrailLines);
        const Decimal open = openAmountOf(d);
        tv->addWidget(new MAmount(money(open, d.currency), st.chargeAmount, Type::MEDIUM, W::c().sub));
        // From one full day late the pill counts the days, 1 with its own wording and 5 through
        // the placeholder. A charge due today, or one with no lateness known, shows its ordinary
        // status instead.
        const auto late = HomeRules::daysLate(d, today);
        if (late && *late >= 1)
            tv->addWidget(new MPill(I18n::plural(*late, QStringLiteral("באיחור יום אחד"), QStringLiteral("באיחור {0} ימים")), Tone::crit));
        else {
            const StatusLabel s = statusOf(d, today);
            tv->addWidget(new MPill(s.text, s.tone));
        }
        h->addWidget(trail, 0, Qt::AlignTop);
        v->addWidget(row);
    }
    // The link follows even when there is nothing to collect.
    v->addSpacing(st.lowerLinkAbove);
    auto *link = new MLink(QStringLiteral("לכל החיובים"), st.linkSize);
    link->setArrow(MLink::Arrow::onwards);
    link->setAction([this] { router.go(MScreen(MScreen::Kind::due)); });
    v->addWidget(link, 0, Qt::AlignLeading);
    fillSlot(collectSlot, {box});
}

QWidget *MHome::makeMainClients()
{
    auto *box = new QWidget;
    auto *v = vbox(box, 0);
    v->addWidget(new MCardHead(QStringLiteral("לקוחות עיקריים"),
                               QStringLiteral("ההכנסות בתקופה, וחלקו של כל לקוח במחזור • לחיצה לכרטיס הלקוח")));
    mainRows = new QWidget;
    KitAccess::markList(mainRows, QStringLiteral("לקוחות עיקריים"));
    // This empty layout is what refreshMainClients casts to a QVBoxLayout and fills; the two must
    // stay in step.
    vbox(mainRows, 0);
    v->addWidget(mainRows);
    return box;
}

// Unlike the other lists, the rows here are not rebuilt on a change: their number is matched
// first, then each gets its new name, share and amount.
void MHome::refreshMainClients(const HomeBoard &f, bool sampleOn)
{
    const HomeStyle &st = LOBBY();
    const HomeShares &shares = f.shares;
    auto *v = static_cast<QVBoxLayout *>(mainRows->layout());
    // The rows are kept and given their new figures; only a change in their
    // number adds or takes rows.
    const qsizetype n = shares.rows.size();
    // Rows are taken from the end together with the line above them, so the first row stays
    // without a line.
    while (shown->shareRows.size() > n) {
        Shown::ShareRow gone = shown->shareRows.takeLast();
        Kit::dispose(gone.line);
        Kit::dispose(gone.row);
    }
    if (n == 0) {
        // Removes the leading space too, so the layout counts as empty again and the space is put
        // back when rows return.
        Kit::clearLayout(v);
        shown->shareRows.clear();
    } else if (v->count() == 0) {
        // Reached only while the layout is empty, so the space is added once and not at each
        // refresh.
        v->addSpacing(st.lowerHeadBelow);
    }
    while (shown->shareRows.size() < n) {
        Shown::ShareRow made;
        if (!shown->shareRows.isEmpty()) {
            made.line = new MRowLine;
            v->addWidget(made.line);
        }
        // Made without an action; the loop below sets it for new and kept rows alike.
        made.row = new HomeHoverRow({});
        const int pad = st.lowerRowPad;
        auto *h = hbox(made.row, pad);
        h->setContentsMargins(pad, pad, pad, pad);
        made.name = Kit::text(QString(), st.shareName, W::c().ink);
        made.name->setAttribute(Qt::WA_TransparentForMouseEvents);
        h->addWidget(made.name, 1);
        auto *trail = new QWidget;
        trail->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *tv = vbox(trail, st.shareTrailLines);
        made.pct = Kit::text(QString(), st.sharePct, W::c().muted, {.verbatim = true});
        tv->addWidget(made.pct);
        made.value = new MAmount(QString(), st.chargeAmount, Type::MEDIUM, W::c().sub);
        tv->addWidget(made.value);
        h->addWidget(trail);
        v->addWidget(made.row);
        shown->shareRows.append(made);
    }
    for (qsizetype i = 0; i < n; ++i) {
        const HomeShare &s = shares.rows[i];
        const Shown::ShareRow &r = shown->shareRows[i];
        std::function<void()> go;
        // In the sample a click leads to the list of clients instead of a single client's card.
        if (sampleOn)
            go = [this] { router.go(MScreen(MScreen::Kind::clients)); };
        else if (s.id) {
            const QString id = *s.id;
            go = [this, id] { router.go(MScreen::client(id)); };
        }
        // Set even when empty: a share without an id clears the action its kept row had from an
        // earlier refresh, so a click does not open the wrong client.
        r.row->setAction(go);
        r.name->setText(s.name);
        r.pct->setText(HomeRules::pctText(s.value, shares.total) + u'%');
        r.value->setText(money0(s.value));
    }
}
