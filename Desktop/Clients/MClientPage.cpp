/*
 * Shows one client as a card of tabs, with the client's documents listed by month under it on the
 * documents tab, and runs the actions started from there. The state sits in the page and its
 * ClientModel: handlers change it and call schedule(), and redraw() then builds the header, card,
 * list and pick bar again from that state. The notes and overview panes are carried across
 * redraws, while the sheets and the pick bar float over the page outside its layout. Loads start
 * one event loop turn after construction, once a first drawing stands. Switches show the wanted
 * value while their request runs, and replies that may come after the page is gone hold a guarded
 * pointer to it.
 */
#include "Desktop/Clients/MClientPage.h"

#include "Core/Clock.h"
#include "Core/LocalDate.h"
#include "Core/UserDefaults.h"
#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/data/records/RentalsPage.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/data/ApiChange.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/AppChanges.h"
#include "Core/ui/docs/DocsListActions.h"
#include "Core/ui/clients/ClientModel.h"
#include "Core/ui/clients/ClientPageLogic.h"
#include "Core/ui/clients/ClientsStore.h"
#include "Core/ui/clients/ClientsListLogic.h"
#include "Core/ui/docs/DocStatus.h"
#include "Core/ui/docs/DocsListLogic.h"
#include "Core/ui/rentals/RentalsStore.h"
#include "Desktop/Clients/ClientsStandIns.h"
#include "Desktop/ClientPick/MPickBar.h"
#include "Desktop/ClientPick/MPickBarButton.h"
#include "Desktop/ClientPick/MPickBox.h"
#include "Desktop/Clients/ClientPageStyle.h"
#include "Desktop/Clients/MClientDocRow.h"
#include "Desktop/Clients/MClientOverview.h"
#include "Desktop/Clients/MClientForm.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/KitSizes.h"
#include "Desktop/Components/MAvatar.h"
#include "Desktop/Components/MFillBox.h"
#include "Desktop/Clients/MStatementSheet.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MError.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MInfoButton.h"
#include "Desktop/Components/MLoading.h"
#include "Desktop/Components/MPill.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MSwitch.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Docs/MLinkSheet.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Docs/RowActs/RowActsHover.h"
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Screens/DeskEnv.h"
#include "Desktop/Screens/DeskTitle.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Docs/RowActs/RowActions.h"
#include "Desktop/Screens/ClientTab.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Screens/MTab.h"
#include "Desktop/Rentals/MRentalDraftBox.h"
#include "Desktop/Rentals/MRentalPane.h"
#include "Shared/Icons.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>

// A reference to the value nextClientTab() returns, so whoever sets that value picks the tab of
// the next page built. The constructor takes it and empties it, so one request serves one page.
std::optional<QString> &MClientPage::openTab = nextClientTab();

namespace {

// The tab a client page was on when its window tab went on to a screen above it
// (a document opened from the lease): the page made again at that place of that
// window tab, once the user comes back to it, opens on the same tab.
struct LeftOn
{
    // The window tab's id. Together with depth and client it has to match before the key is used,
    // so the same client opened elsewhere starts on its default tab.
    QUuid tab;
    qsizetype depth = 0; // the window tab's stack with the page on top
    QString client;
    // The key of the card's tab, in the same form as tabKey.
    QString key;
};

// One slot shared by the client pages: hideEvent() overwrites it and the constructor of a later
// page reads and empties it. A second page left in another window tab therefore replaces the first
// one's record.
std::optional<LeftOn> &leftOn()
{
    static std::optional<LeftOn> left;
    return left;
}

// The documents table's columns: a fixed nominal width (and the least it may
// shrink to), the description (the rest, at least 72), the amount (at least 140).
enum class Col { fixed, description, amount };

// Maps a fixed column's nominal width to its least width: 167 may shrink to 104, while 77 may not
// shrink. A width that is missing here reads as 0 in cdFrame(), so a new column needs an entry to
// keep a floor.
const QHash<int, int> &cdMin()
{
    static const QHash<int, int> m{{77, 77}, {117, 70}, {167, 104}, {148, 72}};
    return m;
}

// A cell in its column: a fixed column asks for its nominal width and may narrow
// to its least; the description takes the rest; the amount keeps its width first.
class PageCell : public QWidget
{
public:
    // The wrapped cell becomes a child through the layout. The explicit minimum width replaces the
    // one the layout would derive from the content, which is what lets a long text be squeezed
    // below its natural width.
    PageCell(QWidget *cell, int want, int least) : want(want)
    {
        auto *box = new QHBoxLayout(this);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(cell);
        setMinimumWidth(least);
    }
    // The width hint ignores the content, so a head cell and the row cells below it ask for the
    // same width whatever their texts. The height still follows the content.
    QSize sizeHint() const override { return {want, layout()->sizeHint().height()}; }

private:
    int want;
};

// The head row and the document rows both go through here, which keeps their columns aligned. A
// fixed column is bounded on both sides, for example 104 to 167, and the amount has a floor of 140
// and no ceiling. The description is returned unwrapped, and callers must add it with stretch 1
// for it to take the rest. The width argument counts for fixed columns alone.
QWidget *cdFrame(QWidget *cell, Col col, int width = 0)
{
    if (col == Col::fixed) {
        auto *framed = new PageCell(cell, width, cdMin().value(width, 0));
        framed->setMaximumWidth(width);
        framed->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        return framed;
    }
    if (col == Col::description) {
        cell->setMinimumWidth(clientPageStyle().descriptionMin);
        cell->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        return cell;
    }
    auto *framed = new PageCell(cell, 140, 140);
    framed->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    return framed;
}

// The row comes back without a parent, so the caller has to put it in a layout, which then owns
// it.
QWidget *pageRow(int spacing, const QMargins &margins = {})
{
    auto *w = new QWidget;
    auto *l = new QHBoxLayout(w);
    l->setSpacing(spacing);
    l->setContentsMargins(margins);
    return w;
}

QWidget *pageStack(int spacing, const QMargins &margins = {})
{
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    l->setSpacing(spacing);
    l->setContentsMargins(margins);
    return w;
}

// The cast is unchecked: the widget must carry a horizontal layout, as those from pageRow() do.
// Passing a pageStack() widget here would be undefined behaviour.
QHBoxLayout *rowOf(QWidget *w)
{
    return static_cast<QHBoxLayout *>(w->layout());
}

// The vertical counterpart, with the same unchecked precondition: the widget's layout must be a
// QVBoxLayout.
QVBoxLayout *stackOf(QWidget *w)
{
    return static_cast<QVBoxLayout *>(w->layout());
}

class PageLine : public QWidget
{
public:
    PageLine() { setFixedHeight(KitSizes::hairline); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The colour is asked for at paint time and not kept, so a repaint picks up the current
        // palette.
        p.fillRect(rect(), W::c().hairline.now());
    }
};

// A tab of the card: its title, accent and a bar under it while open.
class TabButton : public MHandButton
{
public:
    // The parameter has been moved from by the time the body runs, so the width is measured on
    // this->title. It is measured in the face for the open or closed state. That state is fixed
    // for the button's life, since a change of tab builds new buttons.
    TabButton(QString title, bool open) : title(std::move(title)), open(open)
    {
        const ClientPageStyle &st = clientPageStyle();
        setFixedHeight(st.tabHeight);
        setMinimumWidth(int(Kit::textWidth(I18n::t(this->title), Kit::font(face()))) + 2 * st.tabPad
                        + KitSizes::textSlack);
    }
    QSize sizeHint() const override { return {minimumWidth(), clientPageStyle().tabHeight}; }
    Speaks speaks() const override { return Speaks::pageTab; }
    QString spokenName() const override { return I18n::t(title); }
    bool spokenOn() const override { return open; }

protected:
    // The open tab is drawn heavier and is therefore wider. Measuring and painting both ask here,
    // so the reserved width matches the drawn text.
    Type::Face face() const { return open ? clientPageStyle().tab.at(Type::HEAVY) : clientPageStyle().tab; }
    void paintEvent(QPaintEvent *) override
    {
        const ClientPageStyle &st = clientPageStyle();
        QPainter p(this);
        p.setFont(Kit::font(face()));
        p.setPen(open ? W::c().accent.now() : W::c().muted.now());
        p.drawText(rect(), Qt::AlignCenter, I18n::t(title));
        if (open)
            p.fillRect(QRect(0, height() - st.tabBar, width(), st.tabBar), W::c().accent.now());
    }

private:
    QString title;
    bool open;
};

// The new-document button: the longest of its three labels that fits.
class DocButton : public MHandButton
{
public:
    DocButton()
    {
        Kit::tip(this, QStringLiteral("הפקת מסמך ללקוח זה"));
        // It gives way first in a crowded tab bar: down to the icon alone.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }

    // Tries the longer label first and settles for the first that fits the present width; an empty
    // result means the icon alone. The label is returned untranslated, and widthFor() and
    // paintEvent() translate it, so the fit is judged on the text that is drawn.
    QString shownText() const
    {
        for (const QString &t : {QStringLiteral("הפקת מסמך ללקוח זה"), QStringLiteral("הפקת מסמך")}) {
            if (widthFor(t) <= width())
                return t;
        }
        return {};
    }
    // The hint asks for the full label and the minimum below for the bare icon. The layout may
    // give the button any width between the two, and shownText() adapts to it.
    QSize sizeHint() const override { return {widthFor(QStringLiteral("הפקת מסמך ללקוח זה")), clientPageStyle().tabHeight}; }
    QSize minimumSizeHint() const override { return {widthFor(QString()), clientPageStyle().tabHeight}; }

protected:
    // Icon plus padding on both sides, and for a label also the gap and the text's width. Rounding
    // up matters: a button given exactly its hint would otherwise fail the fit test by a fraction
    // of a pixel and drop to the shorter label.
    int widthFor(const QString &text) const
    {
        const ClientPageStyle &st = clientPageStyle();
        qreal w = st.docIcon + 2 * st.docPad;
        if (!text.isEmpty())
            w += st.docGap + Kit::textWidth(I18n::t(text), Kit::font(st.docText));
        return qCeil(w);
    }
    void paintEvent(QPaintEvent *) override
    {
        const ClientPageStyle &st = clientPageStyle();
        QPainter p(this);
        const QString text = shownText();
        const QFont font = Kit::font(st.docText);
        // The gap is counted into textW so that icon and label are centred as one block. It is
        // taken off again for the text's own box.
        const qreal textW = text.isEmpty() ? 0 : st.docGap + Kit::textWidth(I18n::t(text), font);
        const qreal total = st.docIcon + textW;
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // Positions are worked out left to right and flipped by Kit::mirrored() for a
        // right-to-left layout, so the icon leads in both directions.
        qreal x = (width() - total) / 2;
        const QRectF iconBox = Kit::mirrored(QRectF(x, (height() - st.docIcon) / 2, st.docIcon, st.docIcon), width(), rtl);
        Kit::paintIcon(p, Icons::DocPlus(), iconBox, W::c().accent.now(), false);
        if (!text.isEmpty()) {
            p.setFont(font);
            p.setPen(W::c().accent.now());
            const QRectF textBox =
                Kit::mirrored(QRectF(x + st.docIcon + st.docGap, 0, textW - st.docGap, height()), width(), rtl);
            p.drawText(textBox, Qt::AlignVCenter | Qt::AlignHCenter, I18n::t(text));
        }
    }
};

// A piece of the figure line between two money marks (the mark that opens every
// money text): each piece is a label of its own and reads in the window's
// direction, so in a Hebrew window ".00" would read "00." and "₪ " would keep its
// space on the far side; held between two strong left-to-right marks, the point,
// the symbol and the space read left to right.
QString figurePiece(const QString &text)
{
    return QChar(LeftToRightMark) + text + QChar(LeftToRightMark);
}

// The figure box: "₪ " small, the whole part large, "." and the agorot small,
// left to right; the label under it.
QWidget *statBox(const QString &title, const Decimal &amount)
{
    const ClientPageStyle &st = clientPageStyle();
    auto *box = pageStack(st.statGap);
    auto *line = pageRow(0);
    line->setObjectName(QStringLiteral("figure"));
    // The figure keeps symbol, whole part and fraction in this order even inside a right-to-left
    // window, where the row would otherwise be laid out reversed.
    line->setLayoutDirection(Qt::LeftToRight);
    const QStringList pieces = statPieces(amount);
    rowOf(line)->addWidget(Kit::text(figurePiece(QStringLiteral("₪ ")), st.statSmall, W::c().ink, {.verbatim = true}), 0, Qt::AlignBottom);
    // When statPieces() gives nothing, the whole formatted amount stands in as the large part. The
    // shekel sign is removed from it because the label before it already shows one.
    const QString big = pieces.isEmpty() ? money(amount, u"ILS").remove(QChar(0x20AA)) : pieces.first();
    rowOf(line)->addWidget(Kit::text(figurePiece(big), st.statBig, W::c().ink, {.verbatim = true}), 0, Qt::AlignBottom);
    // The fraction label exists only when there are exactly two pieces, and the point is added
    // here because the pieces come without it.
    if (pieces.size() == 2)
        rowOf(line)->addWidget(Kit::text(figurePiece(u'.' + pieces[1]), st.statSmall, W::c().ink, {.verbatim = true}), 0, Qt::AlignBottom);
    rowOf(line)->addStretch();
    stackOf(box)->addWidget(line);
    stackOf(box)->addWidget(Kit::text(title, st.statLabel, W::c().sub));
    return box;
}

// A number given as text wins over the numeric one, and an empty text counts as missing. The same
// result names the document to screen readers through the row's pick box.
QString pageNumberCell(const Doc &d)
{
    if (d.numberText && !d.numberText->isEmpty())
        return *d.numberText;
    if (d.number)
        return QString::number(*d.number);
    return d.status == u"draft" ? QStringLiteral("—") : I18n::t(QStringLiteral("טיוטה"));
}

// Today in Israel, not in the computer's own time zone, as year-month-day with zeros filled in:
// month 3 becomes "03". The fixed width keeps such texts the same length as the documents' date
// texts they stand in for.
QString todayText()
{
    const LocalDate today = israelToday();
    return pad0(today.year(), 4) + u'-' + pad0(today.monthValue(), 2) + u'-' + pad0(today.dayOfMonth(), 2);
}

// Reads the client again at fixed intervals while its logo is being prepared. The wait comes
// before the read, because the page has just loaded when this starts. The number of rounds is
// bounded, so a logo that stays pending does not cause endless reads.
Task<void> pageLogoReads(QPointer<MClientPage> page)
{
    for (int i = 0; i < MClientPage::LOGO_READS; ++i) {
        co_await Async::sleep(std::chrono::milliseconds(MClientPage::LOGO_WAIT_MS));
        // The page may have been closed, or the task cancelled by watchLogo(), during the sleep.
        // Both are checked after each wait and before the page is touched.
        if (!page || Async::isCancelled())
            co_return;
        page->model().load();
    }
}

} // namespace

MClientPage::MClientPage(AppModel &app, MRouter &router, const MScreen &screen, QWidget *parent)
    : QWidget(parent), app(app), nav(router), id(screen.id()), m(new ClientModel(app, screen.id())),
      tabKey(openTab.value_or(QStringLiteral("docs"))), scroll(new QScrollArea(this))
{
    // Remembered before the reset, because an explicit request for a tab must win over the tab the
    // user had left. tabKey has already taken its value in the initialiser list.
    const bool asked = openTab.has_value();
    openTab.reset();
    // A page asked to open on a lease tab also moves the keyboard into the rental pane once that
    // pane exists; landOnRentalPane() does it later.
    landOnPane = asked && (tabKey == u"rent" || tabKey == u"lease" || tabKey == u"checks");
    const MTab &here = router.current();
    // A record for this window tab is used up here even when it does not match, so an old one
    // cannot affect a later visit. The key is taken only if nothing was asked for and the stack
    // has the same depth, with this very screen on top.
    if (leftOn() && leftOn()->tab == here.id) {
        if (!asked && leftOn()->depth == here.stack.size() && leftOn()->client == id && here.top() == screen)
            tabKey = leftOn()->key;
        leftOn().reset();
    }
    // The wish to see drafts is a preference shared by client pages, not a property of this
    // client; setShowDrafts() writes it.
    drafts = app.prefs().flag(QStringLiteral("client_drafts"));
    const ClientPageStyle &st = clientPageStyle();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *page = new QWidget;
    auto *centre = new QHBoxLayout(page);
    centre->setContentsMargins(0, 0, 0, 0);
    auto *col = new QWidget;
    col->setMaximumWidth(st.maxWidth);
    column = new QVBoxLayout(col);
    column->setContentsMargins(st.page);
    column->setSpacing(0);
    // The side stretches have factor 0 and the column 1, so the column takes the width up to its
    // maximum. Past that the surplus goes to the two sides and centres it.
    centre->addStretch(0);
    centre->addWidget(col, 1);
    centre->addStretch(0);
    scroll->setWidget(page);
    buildHeader();

    connect(m.get(), &ClientModel::clientChanged, this, &MClientPage::clientChanged);
    connect(m.get(), &ClientModel::docsChanged, this, &MClientPage::docsChanged);
    connect(m.get(), &ClientModel::errorChanged, this, &MClientPage::schedule);
    connect(m.get(), &ClientModel::savingChanged, this, &MClientPage::schedule);
    connect(m.get(), &ClientModel::creditingChanged, this, &MClientPage::schedule);
    connect(m.get(), &ClientModel::draftMade, this, &MClientPage::draftMade);
    // The status line under the notes is updated in place, without a redraw, so saves during
    // typing leave the editor alone. The label is missing until the notes tab has been opened
    // once.
    connect(m.get(), &ClientModel::notesNoteChanged, this, [this] {
        if (notesNoteText)
            notesNoteText->setText(m->notesNote().value_or(QString()));
    });
    connect(&AppStores::of(app).rentals(), &RentalsStore::rentalsChanged, this, &MClientPage::rentalsChanged);
    // The rentals are read when the area is (or comes) on and nothing is loaded.
    const auto rentalsKey = [this] {
        AppStores::of(this->app).rentals().leasesShown();
        schedule();
    };
    connect(&app, &AppModel::meChanged, this, rentalsKey);
    connect(&BusinessStore::of(app), &BusinessStore::catalogChanged, this, &MClientPage::schedule);
    connect(&BusinessStore::of(app), &BusinessStore::businessChanged, this, rentalsKey);
    // A document written anywhere (saved, issued, sent, paid) shows on the page.
    AppChanges::of(app).onChange(this, {ApiRoot::DOCUMENTS, ApiRoot::CLIENTS}, [model = m.get()] { model->load(); });
    // Set before the first call of rentalsChanged(), which compares against it to notice leases
    // disappearing.
    rentsWereEmpty = rents().isEmpty();
    redraw();
    // The reads wait one turn of the event loop, so whoever builds the page can finish placing it
    // first. With this as the timer's context, a page deleted before then is not called.
    QTimer::singleShot(0, this, [this] {
        m->load();
        AppStores::of(this->app).rentals().leasesShown();
        rentalsChanged();
    });
    // What it put together of translated words is put together again in a new language.
    Kit::redoOnLang(this, [this] { schedule(); });
}

MClientPage::~MClientPage()
{
    // The overview's reads end before the model's wait turns the event loop.
    delete overviewPane;
    // Notes typed but still waiting to be saved are flushed while the model is intact, since m is
    // destroyed right after this body.
    m->flushNotes();
    tasks.release();
}

// Gathers requests: however many changes arrive in one turn of the event loop, they lead to one
// redraw. Handlers should call this and not redraw(), which replaces the very widgets whose
// signals they may be serving.
void MClientPage::schedule()
{
    if (pending)
        return;
    pending = true;
    QTimer::singleShot(0, this, [this] {
        // The flag is tested again because flush() or a direct redraw() may have done the work
        // since the timer was set.
        if (pending)
            redraw();
    });
}

// Draws at once for a caller that needs the widgets up to date. The timer still queued then finds
// the flag down and does nothing.
void MClientPage::flush()
{
    if (pending)
        redraw();
}

void MClientPage::setTab(const QString &key)
{
    // Pressing the tab already open changes nothing, and it also leaves a pending landing on the
    // lease pane in force.
    if (key == tabKey)
        return;
    tabKey = key;
    landOnPane = false; // the user's tab, not the lease's
    // Leaving the overview ends it and its reads; it starts afresh when shown again.
    if (overviewPane && key != u"overview")
        overviewPane->deleteLater();
    schedule();
}

// A client returned by a save in the form stands in for the model's copy until the model reports
// its own; clientChanged() drops it then. Without it the page would show the old details between
// the save and the next load.
std::optional<Client> MClientPage::shownClient() const
{
    return fresh ? fresh : m->client();
}

// This client's leases, from the loaded list if there is one and otherwise from the list handed
// over. Empty can mean that there are none, that the area is off or that nothing has been read
// yet, so callers that must tell these apart look at the store too.
QList<Rental> MClientPage::rents() const
{
    if (!BusinessStore::of(app).rentalsOn())
        return {};
    QList<Rental> all;
    if (const auto &page = AppStores::of(app).rentals().rentals())
        all = page->rentals;
    else if (AppStores::of(app).rentals().handOver().known)
        all = *AppStores::of(app).rentals().handOver().known;
    QList<Rental> mine;
    for (const Rental &r : all) {
        if (r.clientId == id)
            mine.append(r);
    }
    return mine;
}

// The same sources and the same order of preference as rents(), for leases not yet finished. The
// two hand-over lists are separate optionals, so one may be known without the other.
QList<RentalDraft> MClientPage::rentDrafts() const
{
    if (!BusinessStore::of(app).rentalsOn())
        return {};
    QList<RentalDraft> all;
    if (const auto &page = AppStores::of(app).rentals().rentals())
        all = page->drafts;
    else if (AppStores::of(app).rentals().handOver().knownDrafts)
        all = *AppStores::of(app).rentals().handOver().knownDrafts;
    QList<RentalDraft> mine;
    for (const RentalDraft &d : all) {
        if (d.clientId == id)
            mine.append(d);
    }
    return mine;
}

// Repeats the choice made in buildTabsRow() and has to give clientTabs() the same two answers:
// whether there is a lease or a draft, and whether some lease is paid by cheque.
QStringList MClientPage::tabKeys() const
{
    const QList<Rental> leases = rents();
    bool cheques = false;
    for (const Rental &r : leases)
        cheques = cheques || r.payMethod == u"checks";
    QStringList keys;
    for (const ClientTab &t : clientTabs(!leases.isEmpty() || !rentDrafts().isEmpty(), cheques))
        keys.append(t.key);
    return keys;
}

// Saved at once, so the next client page opens with the same choice.
void MClientPage::setShowDrafts(bool on)
{
    if (on == drafts)
        return;
    drafts = on;
    app.prefs().setFlag(QStringLiteral("client_drafts"), on);
    schedule();
}

// The documents that can be picked, in row order. pickOne() measures a shift range along this
// list, and docsChanged() uses it to drop picks that no longer exist.
QList<Doc> MClientPage::pickRows() const
{
    return clientPickRows(m->docs().value_or(QList<Doc>()), todayText());
}

// Walks the rows and not the set of picks, so the bulk actions get the documents in row order,
// whatever order they were ticked in.
QList<Doc> MClientPage::pickedDocs() const
{
    QList<Doc> out;
    for (const Doc &d : pickRows()) {
        if (picks.contains(d.id))
            out.append(d);
    }
    return out;
}

void MClientPage::pickOne(const Doc &doc, bool shift)
{
    // The old anchor must go in before the next line replaces it, as a shift click needs the row
    // clicked before this one. The anchor is then moved to this row, with or without shift.
    picks = pickOneOf(doc.id, shift, anchor, pickRows(), picks);
    anchor = doc.id;
    schedule();
}

// The anchor stays where it was, so a shift click after picking a month still counts from the last
// single row.
void MClientPage::pickGroup(const QList<Doc> &docs)
{
    picks = pickGroupOf(docs, picks);
    schedule();
}

void MClientPage::clearPicks()
{
    picks.clear();
    anchor.reset();
    schedule();
}

// False while the business is not loaded, so the page starts with the figures of the other kinds
// of business and corrects itself on businessChanged.
bool MClientPage::patur() const
{
    return BusinessStore::of(app).business() && BusinessStore::of(app).business()->entityType == u"osek_patur";
}

// Worked out afresh for each drawing from the documents, the drafts choice and the catalog. Before
// the catalog arrives the map of signs is empty, and catalogChanged brings another drawing once it
// is there.
ClientDocsView MClientPage::docsView() const
{
    QHash<QString, int> signs;
    if (BusinessStore::of(app).catalog()) {
        for (const DocType &t : BusinessStore::of(app).catalog()->types)
            signs.insert(t.key, int(t.sign));
    }
    return ClientDocsView::of(m->docs().value_or(QList<Doc>()), drafts, patur(), signs, m->client(), todayText());
}

std::optional<std::pair<int, int>> MClientPage::saving() const
{
    return m->saving();
}

bool MClientPage::crediting() const
{
    return m->crediting();
}

bool MClientPage::receiptBusy() const
{
    return m->receipting();
}

// A change under way answers first, then the stored status. A client not yet known counts as
// active, and so does a status other than "archived".
bool MClientPage::activeShown() const
{
    if (activePending)
        return *activePending;
    const auto c = shownClient();
    return !c || c->status != u"archived";
}

// As with the active switch, the wanted value wins while the change runs. After that, a draft
// lease is enough to make the client a tenant.
bool MClientPage::tenantShown() const
{
    if (tenantPending)
        return *tenantPending;
    return !rents().isEmpty() || !rentDrafts().isEmpty();
}

// ---- Lifecycle ----

void MClientPage::clientChanged()
{
    // What the server now says replaces both the copy from the form and the wanted position of the
    // active switch. activeDone() leaves that position standing after a success precisely so that
    // it ends here.
    fresh.reset();
    activePending.reset();
    watchLogo();
    schedule();
}

void MClientPage::docsChanged()
{
    QSet<QString> rowIds;
    for (const Doc &d : pickRows())
        rowIds.insert(d.id);
    // Picks of documents that have gone must not reach a bulk action, and an anchor without a row
    // would give a shift click nothing to count from.
    picks.intersect(rowIds);
    if (anchor && !rowIds.contains(*anchor))
        anchor.reset();
    schedule();
}

void MClientPage::landOnRentalPane()
{
    // Nothing is given up here: while the pane is missing or hidden the landing stays due, and the
    // next redraw or layout of the pane tries again.
    if (!landOnPane || !rentalPane || !rentalPane->isVisible())
        return;
    // A focus the user put outside the page (the side column, the top bar), or moved
    // on within it, stays. The window's landing on the page's first control before
    // the pane's, or a frame a rebuilt body handed the focus to (the body is made
    // again as the client's documents and leases come in), is no one's choice: the
    // keyboard goes (back) to the pane's first control.
    QWidget *focus = window()->focusWidget();
    // The keyboard is still where this method put it, so a repeated call must neither move it nor
    // treat it as the user's choice.
    if (focus && focus == landedOn)
        return;
    // Focus counts as nobody's if it is absent, on the page itself or on something Tab does not
    // reach. The page's first control counts too, but only before the first landing; once
    // landedOnce is set, focus there is taken as the user's own.
    const bool nobodys = !focus || focus == this || !(focus->focusPolicy() & Qt::TabFocus)
                         || (!landedOn && !landedOnce && focus == Kit::landingStop(this));
    // Focus outside the page, or on a real stop inside it, ends the landing for good, so content
    // that arrives later cannot pull the keyboard away.
    if (focus && (!isAncestorOf(focus) || !nobodys)) {
        landOnPane = false;
        return;
    }
    // If the pane has no control yet, landOnPane stays set and the next layout request brings
    // another try.
    if (QWidget *first = Kit::firstStop(rentalPane)) {
        landedOn = first;
        landedOnce = true;
        first->setFocus(Qt::TabFocusReason);
    }
}

bool MClientPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == rentalPane && event->type() == QEvent::LayoutRequest && landOnPane)
        QMetaObject::invokeMethod(this, &MClientPage::landOnRentalPane, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

void MClientPage::rentalsChanged()
{
    const bool empty = rents().isEmpty();
    // Acts on the change from some leases to none. A page opened on a lease tab before anything is
    // loaded has been empty from the start, so it keeps its tab and shows the loading sign.
    if (empty && !rentsWereEmpty) {
        const bool rentalTab = tabKey == u"rent" || tabKey == u"lease" || tabKey == u"checks";
        // Emptiness is believed only once the list has really been read or the area is off; before
        // that it may just mean that a read is under way.
        const bool settled = AppStores::of(app).rentals().rentals().has_value() || !BusinessStore::of(app).rentalsOn();
        if (rentDrafts().isEmpty() && rentalTab && settled)
            tabKey = QStringLiteral("docs");
    }
    rentsWereEmpty = empty;
    schedule();
}

void MClientPage::watchLogo()
{
    const auto c = shownClient();
    // An empty state is treated like "pending". An unknown client is not waited for here, as its
    // arrival calls this method again.
    const bool waiting = c && (c->logoState.isEmpty() || c->logoState == u"pending");
    // Each read made by the loop comes back through clientChanged() to this place. Without this
    // test the loop would be started again each time and its limit on reads would never be
    // reached.
    if (logoKey == waiting)
        return;
    logoKey = waiting;
    if (!waiting) {
        tasks.cancel("logo");
        return;
    }
    const QPointer<MClientPage> self(this);
    tasks.start("logo", [self] { return pageLogoReads(self); });
}

// ---- Drawing ----

void MClientPage::buildHeader()
{
    const ClientPageStyle &st = clientPageStyle();
    header = pageRow(st.headerGap, st.header);
    column->addWidget(header);
    body = pageStack(0);
    column->addWidget(body);
    column->addStretch(1);
}

void MClientPage::redraw()
{
    // Lowered first, so a schedule() made while drawing queues another pass and is not swallowed.
    pending = false;
    const ClientPageStyle &st = clientPageStyle();
    const std::optional<Client> c = shownClient();

    // The tab and the top bar name the client once it is known.
    DeskTitle::apply(this, nav, c && !c->name.trimmed().isEmpty() ? c->name : MScreen(MScreen::Kind::client).title());
    Kit::clearLayout(header->layout());
    QHBoxLayout *head = rowOf(header);
    if (c)
        head->addWidget(new MClientBadge(*c, st.badge, &AppStores::of(app).feature<ClientsStore>()));
    else
        head->addWidget(new MAvatar(QString(), 0, st.badge));
    head->addWidget(Kit::text(c ? c->name : QString(), st.name, W::c().ink, {.verbatim = true}));
    head->addWidget(Kit::text(u"/ " + I18n::t(QStringLiteral("כרטיס לקוח")), st.crumb, W::c().muted, {.verbatim = true}));
    head->addStretch(1);
    // This local button hides the member of the same name for the rest of the method. The client
    // has already been read into c above.
    auto *fresh = new MBtn(QStringLiteral("+ מסמך או לקוח חדש"), MBtnKind::blue, [this] {
        nav.go(MScreen(MScreen::Kind::wclient));
    });
    head->addWidget(fresh);

    // The notes editor outlives the card it sits in.
    const bool notesFocus = notesEdit && notesEdit->hasFocus();
    // Moved out to the page before the body is cleared, since the old card that holds the pane
    // goes with the body.
    if (notesPane) {
        notesPane->hide();
        notesPane->setParent(this);
    }
    // The overview keeps its business-wide list while its tab stays open.
    if (overviewPane) {
        overviewPane->hide();
        overviewPane->setParent(this);
    }
    Kit::clearLayout(body->layout());
    // A known client stays on show even if a later read fails. The error with its retry appears
    // only when there is no client to draw.
    if (c) {
        const ClientDocsView view = docsView();
        stackOf(body)->addWidget(buildCard(*c, view));
        if (tabKey == u"docs")
            stackOf(body)->addWidget(buildList(view));
    } else if (m->error()) {
        stackOf(body)->addWidget(new MError(*m->error(), [this] { m->load(); }));
    } else {
        stackOf(body)->addWidget(new MLoading);
    }
    // isVisibleTo() asks whether the editor is on the tab now drawn, even if the page itself is
    // hidden. After a change of tab the parked editor is hidden and does not get the focus back.
    if (notesFocus && notesEdit && notesEdit->isVisibleTo(this))
        notesEdit->setFocus();
    // The header and body made again: a landing on the lease's pane is done again.
    if (landOnPane)
        QMetaObject::invokeMethod(this, &MClientPage::landOnRentalPane, Qt::QueuedConnection);
    // The bar and the sheets lie over the page, so they come after the body is in place, and
    // redrawn is emitted once everything stands.
    buildPickBar();
    placeSheets();
    Q_EMIT redrawn();
}

QWidget *MClientPage::buildCard(const Client &c, const ClientDocsView &view)
{
    auto *card = new MFillBox(W::c().card, clientPageStyle().cardRadius);
    auto *stack = new QVBoxLayout(card);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(buildTabsRow(c));
    stack->addWidget(new PageLine);
    stack->addWidget(buildTabContent(c, view));
    return card;
}

// Built anew on each redraw, so the buttons need no updating of their own: the open tab and the
// switch positions are read once, here.
QWidget *MClientPage::buildTabsRow(const Client &c)
{
    const ClientPageStyle &st = clientPageStyle();
    auto *row = pageRow(0, QMargins(st.tabsPad, 0, st.tabsPad, 0));
    row->setObjectName(QStringLiteral("tabsRow"));
    KitAccess::markTabList(row, QStringLiteral("לשוניות"));
    const QList<Rental> leases = rents();
    bool cheques = false;
    for (const Rental &r : leases)
        cheques = cheques || r.payMethod == u"checks";
    for (const ClientTab &t : clientTabs(!leases.isEmpty() || !rentDrafts().isEmpty(), cheques)) {
        auto *b = new TabButton(t.title, t.key == tabKey);
        b->setObjectName(u"tab:" + t.key);
        const QString key = t.key;
        b->setAction([this, key] { setTab(key); });
        rowOf(row)->addWidget(b);
    }
    auto *doc = new DocButton;
    doc->setObjectName(QStringLiteral("newdoc"));
    // The actions run long after this call, when the client passed by reference may be gone, so
    // they keep copies: the id here and the whole client below.
    const QString cid = c.id;
    doc->setAction([this, cid] { nav.go(MScreen::of(MScreen::Kind::wtype, cid)); });
    rowOf(row)->addWidget(doc, 1);
    rowOf(row)->addStretch(0);
    const Client client = c;
    if (BusinessStore::of(app).rentalsOn() && app.hasPermission(QStringLiteral("documents.draft"))) {
        // The switch is held while its own change runs, and also while no lease list is known,
        // since its position would then be a guess.
        const bool busy = tenantRunning || (!AppStores::of(app).rentals().rentals() && !AppStores::of(app).rentals().handOver().known);
        auto *tenant = new MClientTenant(tenantShown(), !leases.isEmpty(), busy,
                                         [this, client](bool on) { setTenant(client, on); });
        tenant->setObjectName(QStringLiteral("tenant"));
        tenant->setContentsMargins(st.switchPad, 0, 0, 0);
        // The switch rows keep their words whole; the new-document button gives way.
        tenant->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
        rowOf(row)->addWidget(tenant);
    }
    // Without this permission the switch is left out altogether, not shown disabled.
    if (app.hasPermission(QStringLiteral("clients.edit"))) {
        auto *active = new MClientActive(activeShown(), activeRunning, activeError,
                                         [this, client](bool on) { setActive(client, on); });
        active->setObjectName(QStringLiteral("active"));
        active->setContentsMargins(st.switchPad, 0, st.switchPad, 0);
        active->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
        rowOf(row)->addWidget(active);
    }
    return row;
}

// Chooses the content by tabKey. Keys not handled by a branch, "docs" among them, end in the
// figures at the bottom.
QWidget *MClientPage::buildTabContent(const Client &c, const ClientDocsView &view)
{
    const ClientPageStyle &st = clientPageStyle();
    if (tabKey == u"contact") {
        auto *box = pageStack(0, st.tabBody);
        if (app.hasPermission(QStringLiteral("clients.edit"))) {
            // The unsaved values live here, so a switch of tabs keeps them.
            // A save ends after the form, and may end after the page: these guard it.
            const QPointer<MClientPage> page(this);
            stackOf(box)->addWidget(new MClientForm(
                app, c, [this] { return cardEdits; },
                [page](std::optional<ClientFormValues> v) {
                    if (page)
                        page->cardEdits = std::move(v);
                },
                [page](const Client &saved) {
                    if (!page)
                        return;
                    // The saved client is shown straight away as the page's own copy, without
                    // waiting for a read.
                    page->fresh = saved;
                    page->schedule();
                },
                [self = QPointer<MClientPage>(this)] {
                    // A new logo revision: the client is read again.
                    if (self)
                        self->m->load();
                }));
        } else {
            stackOf(box)->addWidget(new MClientDetails(app, c));
        }
        return box;
    }
    if (tabKey == u"rent" || tabKey == u"lease" || tabKey == u"checks") {
        const QList<Rental> leases = rents();
        const QList<RentalDraft> waiting = rentDrafts();
        auto *box = pageStack(0);
        // Drafts show on the "rent" tab, and on "lease" only while there is no lease to show. With
        // one lease and one draft, "rent" shows both, "lease" the lease alone, and "checks" leaves
        // drafts out in either case.
        if (!waiting.isEmpty() && (tabKey == u"rent" || (tabKey == u"lease" && leases.isEmpty()))) {
            auto *draftsBox = pageStack(st.draftsGap, QMargins(st.tabBody.left(), st.draftsTop, st.tabBody.right(),
                                                               leases.isEmpty() ? st.draftsBottom : 0));
            for (const RentalDraft &d : waiting) {
                QWidget *v = new MRentalDraftBox(app, nav, d);
                v->setObjectName(u"draft:" + d.id);
                stackOf(draftsBox)->addWidget(v);
            }
            stackOf(box)->addWidget(draftsBox);
        }
        if (!leases.isEmpty()) {
            // The pane lays out its own paddings.
            auto *pane = pageStack(0);
            // A pane that still lives is given the new mode and leases, so what the user has open
            // in it need not be built again.
            if (rentalPane) {
                rentalPane->setMode(tabKey == u"lease", tabKey == u"checks");
                rentalPane->setRents(leases);
            } else {
                rentalPane = new MRentalPane(app, nav, leases, tabKey == u"lease", tabKey == u"checks",
                                             mPageScroll(scroll), this);
            }
            stackOf(pane)->addWidget(rentalPane);
            rentalPane->show();
            // Each time the pane lays out (its lease read, its months shown), until its
            // first control is there.
            if (landOnPane)
                rentalPane->installEventFilter(this);
            stackOf(box)->addWidget(pane);
        } else if (waiting.isEmpty()) {
            auto *loading = pageStack(0, st.loadingPad);
            stackOf(loading)->addWidget(new MLoading);
            stackOf(box)->addWidget(loading);
        }
        return box;
    }
    if (tabKey == u"notes") {
        // One editor for the page's life, moved into each redrawn card, so typing
        // keeps its text, cursor and focus while the saves come back.
        auto *box = pageStack(st.notesGap, st.notesPad);
        if (!notesPane) {
            notesPane = pageStack(st.notesPaneGap);
            notesEdit = new QPlainTextEdit;
            notesEdit->setObjectName(QStringLiteral("notes"));
            // A reader hears the box by its tab's name: nothing else names it.
            Kit::speak(notesEdit, QStringLiteral("הערות"));
            // Text typed but not yet saved wins over the client's stored notes, which would
            // otherwise overwrite it.
            notesEdit->setPlainText(m->notesPending().value_or(m->client() ? m->client()->notes : QString()));
            notesEdit->setMinimumHeight(st.notesHeight);
            // Connected after the first text is set, so filling the editor does not count as an
            // edit.
            connect(notesEdit, &QPlainTextEdit::textChanged, this, [this] {
                const QString typed = notesEdit->toPlainText();
                const QString kept = ClientModel::notesCut(typed);
                if (kept.size() != typed.size()) {
                    // Cut as typed or pasted: the editor shows what is kept, the
                    // cursor at its end (this change comes back here once more).
                    notesEdit->setPlainText(kept);
                    notesEdit->moveCursor(QTextCursor::End);
                    // setPlainText() has already run this handler again with the cut text. That
                    // inner call found equal lengths and passed the text to editNotes(), so the
                    // outer one stops here to avoid sending the uncut text.
                    return;
                }
                m->editNotes(typed);
            });
            notesNoteText = Kit::text(QString(), Type::caption, W::c().muted);
            stackOf(notesPane)->addWidget(notesEdit);
            stackOf(notesPane)->addWidget(notesNoteText);
        }
        notesNoteText->setText(m->notesNote().value_or(QString()));
        stackOf(box)->addWidget(notesPane);
        notesPane->show();
        return box;
    }
    if (tabKey == u"overview") {
        auto *box = pageStack(0, st.overviewPad);
        const QList<Doc> docs = m->docs().value_or(QList<Doc>());
        // An existing pane just gets the current documents. A new one is built after setTab() has
        // ended the former.
        if (overviewPane)
            overviewPane->setDocs(docs);
        else
            overviewPane = new MClientOverview(app, id, docs);
        stackOf(box)->addWidget(overviewPane);
        overviewPane->show();
        return box;
    }
    Q_UNUSED(c);
    return buildFigures(view);
}

QWidget *MClientPage::buildFigures(const ClientDocsView &view)
{
    const ClientPageStyle &st = clientPageStyle();
    auto *box = pageStack(0);
    auto *row = pageRow(st.figuresGap, st.figures);
    rowOf(row)->setAlignment(Qt::AlignTop);
    rowOf(row)->addWidget(statBox(QStringLiteral("סה״כ הכנסות"), view.income), 0, Qt::AlignTop);
    // A business of this kind gets no separate figure for receipts.
    if (!patur())
        rowOf(row)->addWidget(statBox(QStringLiteral("סה״כ תקבולים"), view.received), 0, Qt::AlignTop);
    // Half an agora: a smaller difference would round to 0.00 on screen and is treated as zero.
    // The literal parses, so the result can be dereferenced.
    const Decimal tiny = *Decimal::strict(QLatin1StringView("0.005"));
    const Decimal diffAbs = view.diff < Decimal() ? Decimal() - view.diff : view.diff;
    if (diffAbs < tiny) {
        rowOf(row)->addWidget(statBox(QStringLiteral("חיובים פתוחים"), view.open), 0, Qt::AlignTop);
    } else {
        auto *pair = pageStack(st.pairGap);
        stackOf(pair)->addWidget(statBox(QStringLiteral("יתרה חשבונאית פתוחה"), view.open));
        auto *general = pageRow(st.generalGap);
        rowOf(general)->addWidget(Kit::text(QStringLiteral("יתרה כללית"), st.general, W::c().sub));
        auto *info = new MInfoButton(QStringLiteral("מה זו יתרה כללית"));
        auto *text = Kit::text(QStringLiteral("החשבוניות הפתוחות, פחות כסף שהתקבל בקבלות שלא הופקו על חשבונית. במינוס: הלקוח שילם יותר ממה שפתוח."), st.info, W::c().ink);
        text->setMaxLines(0);
        info->setContent(text);
        rowOf(general)->addWidget(info);
        // The general balance is the open amount less the difference. With 1000 open and a
        // difference of 300 it shows 700; with 200 open and 500 it shows -300, the case the info
        // text explains. When the two balances agree, the branch above shows a single figure.
        auto *value = Kit::text(money(view.open - view.diff, u"ILS"), st.generalValue, W::c().ink, {.verbatim = true});
        value->setObjectName(QStringLiteral("general"));
        rowOf(general)->addWidget(value);
        rowOf(general)->addStretch();
        stackOf(pair)->addWidget(general);
        rowOf(row)->addWidget(pair, 0, Qt::AlignTop);
    }
    rowOf(row)->addStretch();
    stackOf(box)->addWidget(row);
    const Decimal openAbs = view.open < Decimal() ? Decimal() - view.open : view.open;
    // Offered for an open balance on either side of zero, so a client in credit can get a
    // statement too, provided the user may send documents.
    if (!(openAbs < tiny) && app.hasPermission(QStringLiteral("documents.send"))) {
        auto *send = new MBtn(QStringLiteral("שליחת מצב חשבון"), MBtnKind::ghost, [this] {
            // The button just raises a flag; placeSheets() opens the sheet at the end of the
            // redraw this asks for.
            statementOpen = true;
            schedule();
        });
        send->setObjectName(QStringLiteral("statement"));
        send->setSmall(true);
        send->setIcon(Icons::Send());
        auto *line = pageRow(0, st.statementPad);
        rowOf(line)->addWidget(send);
        rowOf(line)->addStretch();
        stackOf(box)->addWidget(line);
    }
    return box;
}

QWidget *MClientPage::buildList(const ClientDocsView &view)
{
    const ClientPageStyle &st = clientPageStyle();
    auto *list = pageStack(0);
    list->setObjectName(QStringLiteral("docslist"));
    // Not read yet is different from having none: the list stays blank here, and the text about no
    // documents waits for a real answer.
    if (!m->docs())
        return list;
    if (view.allDocs.isEmpty()) {
        auto *none = Kit::text(QStringLiteral("אין עדיין מסמכים ללקוח הזה."), st.empty, W::c().ink);
        none->setObjectName(QStringLiteral("nodocs"));
        auto *pad = pageStack(0, QMargins(st.monthPad, st.monthTop, st.monthPad, 0));
        stackOf(pad)->addWidget(none);
        stackOf(list)->addWidget(pad);
        return list;
    }
    // Drafts carry no pick box, so the box in the head row must leave them out both when it picks
    // and when it shows its state. It covers what is listed, not what the drafts choice hides.
    QList<Doc> pickable;
    for (const Doc &d : view.listDocs) {
        if (d.status != u"draft")
            pickable.append(d);
    }
    const auto boxState = [](PickLevel level) {
        return level == PickLevel::on ? MPickState::on : level == PickLevel::some ? MPickState::some : MPickState::off;
    };
    // Made on demand because it has two possible places: the head of the first month, or the line
    // shown when drafts are all there is.
    const auto draftsSwitch = [this]() {
        auto *row = pageRow(clientPageStyle().draftsSwitchGap);
        rowOf(row)->addWidget(Kit::text(QStringLiteral("הצגת טיוטות"), clientPageStyle().draftsLabel, W::c().sub));
        auto *sw = new MSwitch(drafts);
        sw->setObjectName(QStringLiteral("drafts"));
        connect(sw, &MSwitch::onChanged, this, &MClientPage::setShowDrafts);
        rowOf(row)->addWidget(sw);
        return row;
    };

    // The head row: the pick box of everything listed, then the column heads.
    auto *headRow = pageRow(0, QMargins(st.monthPad, 0, st.monthPad, 0));
    headRow->setFixedHeight(st.headRow);
    auto *all = new MPickBox(boxState(pickLevel(pickable, picks)));
    all->setObjectName(QStringLiteral("pickall"));
    // With drafts alone in the list there is nothing to pick, so the box is kept for its width but
    // cannot be pressed.
    all->setDisabled(pickable.isEmpty());
    all->setAction([this, pickable] { pickGroup(pickable); });
    rowOf(headRow)->addWidget(all);
    const auto th = [&](const QString &title, Col col, int width) {
        auto *t = Kit::text(title, st.th, W::c().muted);
        t->setContentsMargins(st.thPad, 0, st.thPad, 0);
        rowOf(headRow)->addWidget(cdFrame(t, col, width), col == Col::description ? 1 : 0);
    };
    // These widths must be the same as those of the row cells further down and have entries in
    // cdMin(), or heads and cells would shrink differently and drift apart.
    th(QString(), Col::fixed, st.statusCol);
    th(QStringLiteral("מספר"), Col::fixed, 117);
    th(QStringLiteral("תאריך"), Col::fixed, 167);
    th(QStringLiteral("סוג המסמך"), Col::fixed, 148);
    th(QStringLiteral("תיאור"), Col::description, 0);
    th(QStringLiteral("סכום"), Col::amount, 0);
    stackOf(list)->addWidget(headRow);

    // There are documents but none is listed, because they are drafts and drafts are hidden. No
    // month head exists to carry the switch, so it stands here; otherwise the user could not bring
    // them back.
    if (view.listDocs.isEmpty()) {
        auto *only = pageRow(st.onlyDraftsGap, QMargins(st.monthPad, st.monthTop, st.monthPad, 0));
        auto *text = Kit::text(QStringLiteral("ללקוח הזה יש רק טיוטות"), st.onlyDrafts, W::c().muted);
        text->setObjectName(QStringLiteral("onlydrafts"));
        rowOf(only)->addWidget(text);
        rowOf(only)->addStretch();
        rowOf(only)->addWidget(draftsSwitch());
        stackOf(list)->addWidget(only);
        return list;
    }
    // Taken once for the whole list, so rows drawn around midnight are judged by the same day.
    const QString today = todayText();
    const LocalDate now = israelToday();
    const Decimal tiny = *Decimal::strict(QLatin1StringView("0.005"));
    for (int g = 0; g < view.groups.size(); ++g) {
        const auto &[month, docs] = view.groups[g];
        QList<Doc> monthPickable;
        for (const Doc &d : docs) {
            if (d.status != u"draft")
                monthPickable.append(d);
        }
        auto *head = pageRow(st.monthGap, QMargins(st.monthPad, g == 0 ? st.monthTopFirst : st.monthTop, st.monthPad,
                                                st.monthBottom));
        head->setObjectName(u"month:" + month);
        auto *title = pageRow(st.monthTitleGap);
        // A month made up of drafts gets no box.
        if (!monthPickable.isEmpty()) {
            auto *box = new MPickBox(boxState(pickLevel(monthPickable, picks)));
            box->setObjectName(u"pickmonth:" + month);
            if (const auto ym = YearMonth::parseOrNull(month))
                box->setAbout(I18n::t(monthLabel(*ym))); // which month's documents it picks
            box->setAction([this, monthPickable] { pickGroup(monthPickable); });
            rowOf(title)->addWidget(box);
        }
        const auto ym = YearMonth::parseOrNull(month);
        // A month key that cannot be parsed leaves the title blank, while its count and rows still
        // show.
        rowOf(title)->addWidget(Kit::text(ym ? I18n::t(monthLabel(*ym)) : QString(), st.monthTitle, W::c().muted, {.verbatim = true}));
        rowOf(title)->addWidget(Kit::text(u'(' + QString::number(docs.size()) + u')', st.monthCount, W::c().muted, {.verbatim = true}));
        rowOf(head)->addWidget(title);
        rowOf(head)->addStretch(1);
        const auto got = view.receivedByMonth.constFind(month);
        // The sum received appears only when it is above half an agora, so a month without
        // receipts, or with a negative sum, has none.
        if (got != view.receivedByMonth.cend() && tiny < *got) {
            auto *sum = pageRow(0);
            sum->setObjectName(u"got:" + month);
            rowOf(sum)->addWidget(Kit::text(I18n::t(QStringLiteral("סה״כ התקבל:")) + u' ', st.got, W::c().muted, {.verbatim = true}));
            rowOf(sum)->addWidget(Kit::text(money0(*got, u"ILS"), st.gotValue, W::c().ink, {.verbatim = true}));
            rowOf(head)->addWidget(sum);
        }
        // The switch goes on the first month alone, and only if the client has drafts.
        if (g == 0 && view.hasDrafts)
            rowOf(head)->addWidget(draftsSwitch());
        stackOf(list)->addWidget(head);

        auto *rows = new MFillBox(st.rowsFill, st.monthRadius);
        auto *rowsBox = new QVBoxLayout(rows);
        rowsBox->setContentsMargins(0, 0, 0, 0);
        rowsBox->setSpacing(0);
        for (const Doc &d : docs) {
            // Opening a row may happen late, so the router is held by a guarded pointer and the
            // document by copy.
            const QPointer<MRouter> to(&nav);
            const Doc opened = d;
            auto *row = new MClientDocRow(
                d.id, picks.contains(d.id),
                [to, opened] {
                    if (to)
                        to->go(MScreen::of(opened.status == u"draft" ? MScreen::Kind::editor : MScreen::Kind::doc,
                                           opened.id));
                },
                [this, to, opened, model = &app]() -> RowActs { return to ? RowActions::doc(opened, *this, *to, *model) : RowActs(); }, st.actsEndPad);
            rowOf(row)->setContentsMargins(st.monthPad, 0, st.monthPad, 0);
            row->setObjectName(u"row:" + d.id);
            row->setFixedHeight(st.rowHeight);
            if (d.status != u"draft") {
                auto *box = new MPickBox(picks.contains(d.id) ? MPickState::on : MPickState::off);
                box->setObjectName(u"pick:" + d.id);
                // Every row's box says "בחירה": a reader hears which document it picks.
                box->setAbout(I18n::t(d.typeName) + u' ' + pageNumberCell(d));
                const Doc doc = d;
                box->setAction([this, doc] {
                    // The Shift key is read when the box is pressed, which decides between a
                    // single pick and a range.
                    pickOne(doc, QApplication::keyboardModifiers().testFlag(Qt::ShiftModifier));
                });
                rowOf(row)->addWidget(box);
            } else {
                auto *gap = new QWidget;
                // A draft has no box, so a gap as wide as the head row's box keeps its other
                // columns in line.
                gap->setFixedWidth(all->sizeHint().width());
                rowOf(row)->addWidget(gap);
            }
            const StatusLabel status = statusOf(d, now);
            auto *pillBox = pageRow(0, QMargins(st.pillSide, 0, st.pillSide, 0));
            rowOf(pillBox)->addWidget(new MPill(status.text, status.tone));
            rowOf(pillBox)->addStretch();
            rowOf(row)->addWidget(cdFrame(pillBox, Col::fixed, st.statusCol));
            const auto cell = [&](const QString &text, Col col, int width, const Type::Face &face, const Color &ink) {
                auto *t = Kit::text(text, face, ink, {.verbatim = true});
                t->setContentsMargins(st.thPad, 0, st.thPad, 0);
                rowOf(row)->addWidget(cdFrame(t, col, width), col == Col::description ? 1 : 0);
                return t;
            };
            cell(pageNumberCell(d), Col::fixed, 117, st.cell, W::c().ink);
            // A draft shows when it was last edited, or else its date key; another document shows
            // its issue date, or today if it has none. The first ten characters are the date part
            // of a timestamp, so the time is dropped before formatting.
            const QString when = d.status == u"draft" ? d.rare().editedOn.value_or(docDateKey(d, today)).left(10)
                                                       : d.issueDate.value_or(today);
            cell(clientDateText(when), Col::fixed, 167, st.cell, W::c().sub);
            cell(I18n::t(d.typeName), Col::fixed, 148, st.cell, W::c().sub);
            // A document without a title is described by its first item, and with neither the cell
            // is blank.
            QString description = d.title;
            if (description.isEmpty() && !d.items.isEmpty())
                description = d.items.first();
            auto *about = cell(description, Col::description, 0, st.cell, W::c().ink);
            // In the document's own currency, whereas the month sums and the figures above are
            // formatted in shekels.
            auto *amount = cell(money(shownTotal(d), d.currency), Col::amount, 0, st.amount, W::c().ink);
            amount->setAlign(MText::Align::Trailing);
            // The trailing cells give way to the hover bar's buttons.
            RowActsHover::under(amount, row);
            RowActsHover::under(about, row);
            rowsBox->addWidget(row);
        }
        stackOf(list)->addWidget(rows);
    }
    return list;
}

// ---- Pick bar ----

std::optional<QString> MClientPage::pickBarText() const
{
    if (const auto &progress = m->saving())
        return I18n::t(QStringLiteral("מכינים את הקובץ… {0} מתוך {1}"),
                       {QString::number(progress->first), QString::number(progress->second)});
    if (m->crediting())
        return I18n::t(QStringLiteral("פותחים חשבונית זיכוי…"));
    const QList<Doc> docs = pickedDocs();
    if (docs.isEmpty())
        return std::nullopt;
    return I18n::plural(docs.size(), QStringLiteral("נבחר מסמך אחד"), QStringLiteral("נבחרו {0} מסמכים"));
}

// Describes the bar's buttons as title, colon and the number of the kind; without a bar the list
// is empty.
QStringList MClientPage::pickBarButtons() const
{
    QStringList out;
    if (!bar)
        return out;
    for (auto *b : bar->findChildren<MPickBarButton *>())
        out.append(b->title() + u':' + QString::number(int(b->kind())));
    return out;
}

void MClientPage::buildPickBar()
{
    // The old bar goes and the pointer is cleared before the early return below, so placePickBar()
    // cannot reach a disposed bar on the next resize.
    Kit::dispose(bar);
    bar = nullptr;
    const std::optional<QString> text = pickBarText();
    // The bar belongs to the documents tab, but leaving that tab does not clear the picks, so it
    // returns with them.
    if (!text || tabKey != u"docs" || !shownClient())
        return;
    bar = new MPickBar(*text, this);
    // While files are saved or a credit is opened the bar shows progress alone, so a second action
    // cannot be started from it.
    if (!m->saving() && !m->crediting()) {
        const QList<Doc> docs = pickedDocs();
        const PickOffer offer =
            pickOffer(docs, app.me() ? app.me()->permissions : QSet<QString>(), patur());
        const auto button = [this](const QString &title, MPickBarButton::Kind kind, std::function<void()> run) {
            auto *b = new MPickBarButton(title, kind);
            b->setAction(std::move(run));
            bar->addButton(b);
        };
        if (offer.linkText) {
            button(*offer.linkText, MPickBarButton::Kind::go, [this, docs] {
                QStringList ids;
                for (const Doc &d : docs)
                    ids.append(d.id);
                // Setting the ids is the request for the sheet: placeSheets() opens one on the
                // next redraw and resets them when it closes.
                linkIds = ids;
                schedule();
            });
        }
        if (offer.receiptDocs) {
            const QList<Doc> invoices = *offer.receiptDocs;
            button(QStringLiteral("קבלה"), MPickBarButton::Kind::go, [this, invoices] { receiptFor(invoices); });
        }
        if (offer.creditOk) {
            button(QStringLiteral("זיכוי"), MPickBarButton::Kind::go, [this, docs] { creditFor(docs); });
        }
        if (offer.download) {
            // Download is the main button when nothing else is offered and a plain one beside
            // other offers, so one look shows the leading action.
            button(QStringLiteral("הורדה"), offer.anyOffer() ? MPickBarButton::Kind::plain : MPickBarButton::Kind::go,
                   [this, docs] { download(docs); });
        }
        button(QStringLiteral("ביטול הבחירה"), MPickBarButton::Kind::quiet, [this] { clearPicks(); });
    }
    bar->show();
    placePickBar();
}

// The bar is outside the layout, so it is placed by hand after it is built and on each resize. It
// is centred: a bar 400 wide on a page 1000 wide starts at 300. Raising it keeps it over the
// scrolled content.
void MClientPage::placePickBar()
{
    if (!bar)
        return;
    bar->adjustSize();
    const QSize size = bar->sizeHint();
    bar->setGeometry((width() - size.width()) / 2, height() - clientPageStyle().pickBarBottom - size.height(), size.width(),
                     size.height());
    bar->raise();
}

void MClientPage::placeSheets()
{
    // Closing the link sheet clears `linking`; a completed link also ends the
    // picking and reads the client's documents again. Both may come after the
    // page is gone.
    if (linkIds && !linkSheet) {
        const QPointer<MClientPage> self(this);
        linkSheet = new MLinkSheet(
            app, *linkIds,
            [self] {
                if (!self)
                    return;
                self->linkIds.reset();
                Kit::dispose(self->linkSheet);
                self->linkSheet = nullptr; // a new sheet may open before this one is deleted
                self->schedule();
            },
            [self] {
                if (!self)
                    return;
                self->clearPicks();
                self->m->load();
            },
            this);
        linkSheet->show();
        linkSheet->raise();
    }
    // A request made before the client is known stays in the flag and is met by a later redraw.
    if (statementOpen && shownClient() && !statementSheet) {
        // A send may end after the page is gone: then there is nothing to close.
        const QPointer<MClientPage> self(this);
        // Copied, because the callback and later loads may replace the client while the sheet is
        // open.
        const Client c = *shownClient();
        statementSheet = new MStatementSheet(app, c.id, c.name, [self] {
            if (!self)
                return;
            self->statementOpen = false;
            Kit::dispose(self->statementSheet);
            self->statementSheet = nullptr;
            self->schedule();
        }, this);
        statementSheet->show();
    }
}

void MClientPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    const auto tab = DeskEnv::deskTab(this);
    const auto shown = tab ? nav.tab(*tab) : std::nullopt;
    // Notes how deep the window tab's stack was with this page on top; hideEvent() compares
    // against it.
    if (shown)
        shownAt = std::pair(*tab, shown->stack.size());
}

void MClientPage::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (!shownAt)
        return;
    // Hidden because the window tab went on above the page (not switched away
    // from, nor come back below it): the page is kept in mind for the way back.
    const auto t = nav.tab(shownAt->first);
    const qsizetype depth = shownAt->second;
    // Shown at depth 2, the page finds 3 screens after a document is opened, with itself at index
    // 1, so its tab is recorded. Switching to another window tab leaves 2, and going back leaves
    // 1, and neither is recorded.
    if (t && t->stack.size() > depth && t->stack.at(depth - 1) == MScreen::client(id))
        leftOn() = LeftOn{shownAt->first, depth, id, tabKey};
}

void MClientPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The layout does not move the pick bar, so it is placed again for the new size.
    placePickBar();
}

// ---- Bulk actions ----

void MClientPage::receiptFor(QList<Doc> docs)
{
    // The page does not wait for an answer here: a draft that comes of it arrives through
    // draftMade().
    m->receiptFor(std::move(docs));
}

void MClientPage::creditFor(QList<Doc> docs)
{
    m->creditFor(std::move(docs));
}

void MClientPage::download(QList<Doc> docs)
{
    // With nothing to save, the user is not asked for a folder.
    if (DocsListActions::savable(docs).isEmpty())
        return;
    FilePanels::chooseFolder(this, QStringLiteral("שמירה כאן"), [this, docs = std::move(docs)](const QString &folder) mutable {
        // An empty folder means that the choice was cancelled.
        if (folder.isEmpty())
            return;
        // The documents are moved out, so this callback is good for one run. The folder is
        // captured by value because files are written after it has returned.
        m->download(std::move(docs), [dir = QDir(folder)](const QByteArray &bytes, const QString &name) {
            return FilePanels::writeAtomically(bytes, dir.filePath(name));
        });
    });
}

void MClientPage::draftMade(const QString &draft)
{
    // The picks have served their purpose and are cleared before the editor opens, so coming back
    // does not offer the same action again.
    clearPicks();
    nav.go(MScreen::of(MScreen::Kind::editor, draft));
}

// ---- Switches ----

void MClientPage::setActive(const Client &c, bool on)
{
    // A flip during a running change, or to the value already shown, sends nothing. The redraw is
    // still needed, because the switch has moved on screen and must return to activeShown().
    if (activeRunning || on == activeShown()) {
        schedule(); // puts a switch flipped by hand back
        return;
    }
    activeError.reset();
    // The wanted value is set before the request goes out, so the switch holds its new position
    // while the answer is awaited.
    activePending = on;
    activeRunning = true;
    schedule();
    // Not tied to the page: the change runs to its end when the page goes.
    AppStores::of(app).feature<ClientsStore>().setActive(c.id, on, [self = QPointer<MClientPage>(this)](bool ok, std::optional<QString> why) {
        if (self)
            self->activeDone(ok, std::move(why));
    });
}

void MClientPage::activeDone(bool ok, std::optional<QString> error)
{
    activeRunning = false;
    if (ok) {
        // After a success activePending is kept until the new client arrives. Clearing it here
        // would make the switch jump back to the old status for the time of the read.
        m->load();
    } else {
        // After a failure the switch falls back to the stored status and the reason is shown
        // beside it.
        activePending.reset();
        activeError = std::move(error);
    }
    schedule();
}

void MClientPage::setTenant(const Client &c, bool on)
{
    // A second flip while one runs is refused, and the redraw puts the switch back.
    if (tenantRunning) {
        schedule();
        return;
    }
    tenantPending = on;
    tenantRunning = true;
    schedule();
    // The drafts known now go along with the request. The wanted value is captured so that
    // tenantDone() knows which way the change went.
    AppStores::of(app).feature<ClientsStore>().setTenant(c.id, on, rentDrafts(), [self = QPointer<MClientPage>(this), on](bool ok) {
        if (self)
            self->tenantDone(ok, on);
    });
}

void MClientPage::tenantDone(bool ok, bool on)
{
    // A success moves the user along: to "rent" for a new tenant, and off the lease tabs when the
    // tenancy ends, since those tabs may be going away. After a failure the tab stays.
    if (ok) {
        if (on)
            tabKey = QStringLiteral("rent");
        else if (tabKey == u"rent" || tabKey == u"lease" || tabKey == u"checks")
            tabKey = QStringLiteral("docs");
    }
    tenantRunning = false;
    // Cleared after success and failure alike: from here the lease and draft lists decide the
    // switch's position.
    tenantPending.reset();
    schedule();
}
