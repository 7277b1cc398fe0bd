#pragma once

#include "Core/LocalDate.h"
#include "Core/TaskScope.h"
#include "Core/data/records/Doc.h"
#include "Core/ui/home/GuideRules.h"
#include "Core/ui/home/HomeFigures.h"
#include "Core/ui/home/HomeModel.h"
#include "Core/ui/home/HomeRules.h"
#include "Desktop/Home/Guide/MGuideWindow.h"
#include "Desktop/Home/HomeKit.h"

#include <QHash>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class AppModel;
class MBarChart;
class MCardHead;
class MChoicePill;
class MSampleChip;
class MTile;

class MGuideWindow;
class MPage;
class MRouter;

// The home screen: the business at a glance under the page title "ראשי". Notices,
// one module offer, the entry into the first-document guide, the sample line, the
// clients and documents cards side by side (as many rows as fit the window), the
// overview head and tiles, the monthly income chart, the debt ageing, the charges
// to collect and the main clients.
//
// It owns its HomeModel for as long as it is its tab's current screen: it loads it
// when made and on every change announced of what it reads, and works the
// figures out again when what they come from changes (a large recalled list
// brings them from the model, worked out in the pool). While a new business has only drafts it runs
// in sample mode: the figures and the documents card show built-in example
// documents, and a line says so, with a link that deletes the example
// ("pelvo-sample://off", handled here, never by the desktop).
//
//     auto *home = new MHome(app, router);
class MHome : public QWidget
{
    Q_OBJECT

public:
    static constexpr const char *SAMPLE_LINK = "pelvo-sample://off";

    MHome(AppModel &app, MRouter &router, QWidget *parent = nullptr);
    ~MHome() override;

    HomeModel &model() const { return *m; }
    MPage *page() const { return frame; }

    // Worked out afresh from the model and the application.
    bool sample() const;
    bool patur() const;
    std::optional<GuideMode> guideHome() const;
    QHash<QString, qint64> signs() const;

    qint64 period() const;
    void setPeriod(qint64 months);
    bool withVat() const;
    void setWithVat(bool on);

    const CardSearch &clientsSearch() const { return cs; }
    const CardSearch &docsSearch() const { return ds; }
    // The rows the two cards list now (for the keyboard and the tests).
    QList<Client> clientRows() const;
    QList<Doc> docRows() const;
    qint64 rowCount() const;

    // Works the page content out again at once (what every change of the data
    // does on the next turn of the event loop).
    void rebuildNow() { rebuild(); }

    // Shows the guide window over the page, at a step (the page takes no input
    // meanwhile); the window goes when the guide closes.
    void openGuide(qint64 step, bool focusName);
    MGuideWindow *guideWindow() const { return guideWin; }
    QWidget *guideEntry() const { return guideView; }

    // The example document on the service's public site, in the browser.
    static void openSample();
    // The sample line as drawn (rich text), for tests.
    QLabel *sampleLine() const { return sampleLabel; }
    MCardTitle *clientsHead() const { return clientsTitle; }
    MCardTitle *docsHead() const { return docsTitle; }
    QWidget *clientsRowsView() const { return clientsRows; }
    QWidget *docsRowsView() const { return docsRows; }
    // The rows of the main clients card, in order, each with a separator above
    // all but the first.
    QWidget *mainClientsView() const { return mainRows; }

Q_SIGNALS:
    // After every rebuild of the page content (tests wait for it).
    void rebuilt();

private:
    struct Shown;

    void scheduleRebuild();
    void rebuild();
    // The page's cards, made once; refresh() gives them what the model shows now
    // and makes again only the pieces whose content changed.
    QWidget *makeContent();
    // The cards made ahead while the documents are loaded, not placed yet.
    void prepareContent();
    void dropContent();
    void refresh(const QList<Doc> &docs);
    void refreshOffer();
    void refreshGuide();
    void refreshUpperCards(bool sampleOn);
    QWidget *upperCards(bool sampleOn, bool clientButton, bool docButton);
    void fillClients();
    void fillDocs();
    void searchChanged();
    QWidget *makeOverviewHead();
    void refreshOverviewHead(bool sampleOn);
    QWidget *makeTiles();
    void refreshTiles(const HomeBoard &f, const std::optional<HomeExpenses> &x);
    void refreshAgeing(const HomeBoard &f);
    void refreshCollect(const HomeBoard &f, const LocalDate &today, bool sampleOn);
    QWidget *makeMainClients();
    void refreshMainClients(const HomeBoard &f, bool sampleOn);
    void loadOffers();
    QString sampleText() const;

    AppModel &app;
    MRouter &router;
    ModelPtr<HomeModel> m;
    MPage *frame;
    CardSearch cs;
    CardSearch ds;
    bool rebuildQueued = false;
    QString rentalOfferKey = QStringLiteral("-");
    QString caseOfferKey = QStringLiteral("-");
    qint64 shownRows = 8;

    // Kept between rebuilds of the cards' rows.
    QList<Doc> realDocs;
    QList<Doc> shownDocs;
    // Worked out once for the lists they were worked out from (held shared with
    // them, so that a rebuild over the same answer does not go over it again).
    struct DocOrder
    {
        QList<Doc> source;
        QList<qsizetype> order;
    };
    mutable DocOrder docOrder;
    std::optional<HomeBoardFor> figured;
    const HomeBoard &boardOf(const QHash<QString, qint64> &signs, const LocalDate &today, bool sampleOn);
    // What the clients card reads of the documents shown, when the board brought it.
    const HomeClientDocs *clientDocs() const;
    bool sampleNow = false;
    QPointer<QLabel> sampleLabel;
    QPointer<MCardTitle> clientsTitle;
    QPointer<MCardTitle> docsTitle;
    QPointer<QWidget> clientsRows;
    QPointer<QWidget> docsRows;
    QPointer<QWidget> guideView;
    QPointer<MGuideWindow> guideWin;

    // The page's cards while the documents are shown, and what they show.
    QPointer<QWidget> body;
    bool bodyPlaced = false; // body is the frame's content
    QString bodyLang;
    std::unique_ptr<Shown> shown;
    QPointer<QWidget> noticesSlot;
    QPointer<QWidget> offerSlot;
    QPointer<QWidget> guideSlot;
    QPointer<QWidget> sampleBox;
    QPointer<QWidget> upperSlot;
    QPointer<MSampleChip> overviewChip;
    QPointer<MChoicePill> periodPill;
    QPointer<MChoicePill> vatPill;
    QPointer<MTile> revenueTile;
    QPointer<MTile> expensesTile;
    QPointer<MTile> vatTile;
    QPointer<MTile> openTile;
    QPointer<MCardHead> chartHead;
    QPointer<MBarChart> barChart;
    QPointer<QWidget> ageSlot;
    QPointer<QWidget> collectSlot;
    QPointer<QWidget> mainRows;
};
