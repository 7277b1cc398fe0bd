#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/Client.h"
#include "Core/data/records/Doc.h"
#include "Core/data/records/Rental.h"
#include "Core/data/records/RentalInput.h"
#include "Core/ui/clients/ClientFormValues.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUuid>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

QT_BEGIN_NAMESPACE
class QPlainTextEdit;
class QScrollArea;
class QVBoxLayout;
QT_END_NAMESPACE

class AppModel;
class MClientOverview;
class MRentalPane;
class ClientModel;
class MPickBar;
class MRouter;
class MScreen;
class MSheet;
class MText;
struct ClientDocsView;

// The page of one client: a header with its badge and name, a card with the tabs
// (documents, rent, lease, cheques, contact details, notes, overview) and the
// active and tenant switches, and on the documents tab the client's documents by
// month, with picking and the pick bar's bulk actions (receipt, credit invoice,
// link, download). The client and its documents come from a ClientModel made for
// the page; everything else is the page's own state, drawn again after each change
// (coalesced to one redraw per turn of the event loop).
//
// The switches change the page at once and confirm with the server: on failure
// the active switch returns and says why beside itself, the tenant switch returns
// and the server's message shows as a toast.
class MClientPage : public QWidget
{
    Q_OBJECT

public:
    // The tab the next page opens on ("contact", "rent", "lease", "checks"); taken
    // and cleared by the next page made.
    static std::optional<QString> &openTab;
    static constexpr int LOGO_WAIT_MS = 12000;
    static constexpr int LOGO_READS = 8;

    MClientPage(AppModel &app, MRouter &router, const MScreen &screen, QWidget *parent = nullptr);
    ~MClientPage() override;

    ClientModel &model() const { return *m; }
    const QString &clientId() const { return id; }

    // View state, for the page's own parts and tests.
    QString tab() const { return tabKey; }
    void setTab(const QString &key);
    std::optional<Client> shownClient() const;
    QList<Rental> rents() const;
    QList<RentalDraft> rentDrafts() const;
    QStringList tabKeys() const;
    bool showDrafts() const { return drafts; }
    void setShowDrafts(bool on);
    QSet<QString> picked() const { return picks; }
    std::optional<QString> pickLast() const { return anchor; }
    void pickOne(const Doc &doc, bool shift);
    void pickGroup(const QList<Doc> &docs);
    void clearPicks();
    QList<Doc> pickRows() const;
    QList<Doc> pickedDocs() const;
    std::optional<std::pair<int, int>> saving() const;
    bool crediting() const;
    bool receiptBusy() const;
    std::optional<QStringList> linking() const { return linkIds; }
    bool stmtOpen() const { return statementOpen; }

    std::optional<bool> activeOn() const { return activePending; }
    bool activeBusy() const { return activeRunning; }
    std::optional<QString> activeErr() const { return activeError; }
    std::optional<bool> tenantOn() const { return tenantPending; }
    bool tenantBusy() const { return tenantRunning; }
    bool activeShown() const; // the position the active switch shows
    bool tenantShown() const;

    void setActive(const Client &c, bool on);
    void setTenant(const Client &c, bool on);
    void receiptFor(QList<Doc> docs);
    void creditFor(QList<Doc> docs);
    void download(QList<Doc> docs);

    // The pick bar's text and button titles as shown now (none: no bar).
    std::optional<QString> pickBarText() const;
    QStringList pickBarButtons() const;
    MPickBar *pickBar() const { return bar; }

    // Draws a pending change now (tests).
    void flush();

    // What the clients' writes report back.
    void activeDone(bool ok, std::optional<QString> error);
    void tenantDone(bool ok, bool on);

Q_SIGNALS:
    void redrawn();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void schedule();
    void redraw();
    void buildHeader();
    QWidget *buildCard(const Client &c, const ClientDocsView &view);
    QWidget *buildTabsRow(const Client &c);
    QWidget *buildFigures(const ClientDocsView &view);
    QWidget *buildList(const ClientDocsView &view);
    QWidget *buildTabContent(const Client &c, const ClientDocsView &view);
    void buildPickBar();
    void placePickBar();
    void placeSheets();
    void clientChanged();
    void docsChanged();
    void rentalsChanged();
    void watchLogo();
    void draftMade(const QString &draft);
    ClientDocsView docsView() const;
    bool patur() const;

    AppModel &app;
    MRouter &nav;
    const QString id;
    ModelPtr<ClientModel> m;
    QString tabKey;
    std::optional<Client> fresh;
    std::optional<ClientFormValues> cardEdits; // the card form's unsaved values
    std::optional<bool> activePending;
    bool activeRunning = false;
    std::optional<QString> activeError;
    std::optional<bool> tenantPending;
    bool tenantRunning = false;
    bool drafts = false;
    bool statementOpen = false;
    QSet<QString> picks;
    std::optional<QString> anchor;
    std::optional<QStringList> linkIds;
    bool rentsWereEmpty = true;
    std::optional<bool> logoKey;
    bool pending = false;
    // The window tab the page was last shown in and its stack's size then.
    std::optional<std::pair<QUuid, qsizetype>> shownAt;

    QScrollArea *scroll;
    QVBoxLayout *column;
    QWidget *header = nullptr;
    QWidget *body = nullptr;
    MPickBar *bar = nullptr;
    QPointer<QWidget> notesPane;
    QPointer<MClientOverview> overviewPane;
    // The tenant's lease pane, kept across redraws of the rent, lease and cheques tabs.
    QPointer<MRentalPane> rentalPane;
    // Opened for a lease (its row in the rentals, an alert): the keyboard goes to the
    // lease's pane once its first control shows, not to the page's head.
    bool landOnPane = false;
    QPointer<QWidget> landedOn; // the pane's control the keyboard was put on
    bool landedOnce = false;
    void landOnRentalPane();
    bool eventFilter(QObject *watched, QEvent *event) override;
    QPointer<QPlainTextEdit> notesEdit;
    QPointer<MText> notesNoteText;
    QPointer<MSheet> linkSheet;
    QPointer<MSheet> statementSheet;
    TaskScope tasks;
};
