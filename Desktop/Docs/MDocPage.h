#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/Doc.h"
#include "Core/data/records/DocDetail.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

QT_BEGIN_NAMESPACE
class QBoxLayout;
class QScrollArea;
class QVBoxLayout;
QT_END_NAMESPACE

class AppModel;
class DocModel;
class MBtn;
class MDocPanel;
class MDocPdfPane;
class MLink;
class MRouter;
class MScreen;
class MSendSheet;

// The page of one document: a header row (back to where it was opened from, a new document),
// then the side panel (what the document is, its notes, the send button, the
// follow-up actions, its lines, totals and delivery) beside the PDF the client
// received. The page owns the document's model: it loads when the page comes on
// screen, draws at once from what the caches hold, and keeps the document shown
// through a failed reload. The send, cancel and monthly-invoice sheets open over
// the page, each while its flag is set; each is built afresh when it opens.
//
// A card of another area (the rent card of a rent document) lies in the side
// panel under the header card: the screen factory hands the page its maker, so
// the page needs nothing of that area. The page makes the card once per document
// status and keeps it, with what it loaded, through the panel's rebuilds; the
// card itself decides whether it takes any room.
//
// Another screen asks for the cancel sheet through voidNext: it sets the
// document's id and opens the page, which takes the request once it has that
// document loaded (and drops it silently when cancelling is not allowed).
class MDocPage : public QWidget
{
    Q_OBJECT

public:
    MDocPage(AppModel &app, MRouter &router, const MScreen &screen, QWidget *parent = nullptr);
    ~MDocPage() override;

    // The document whose cancel sheet opens as soon as its page has it loaded.
    static std::optional<QString> voidNext;

    // Makes the side card for the document's status, as a child of `parent`; its
    // sheets open over the page.
    using CardMaker = std::function<QWidget *(MDocPage &page, const QString &status, QWidget *parent)>;
    void setCardMaker(CardMaker maker);
    // The side card now, null when none is made.
    QWidget *sideCard() const { return card; }
    // Puts the side card into a panel's column at `index`, shown or hidden as it was.
    void dockCard(QBoxLayout *column, int index);

    AppModel &appModel() const { return app; }
    MRouter &routerRef() const { return router; }
    DocModel &model() const { return *m; }
    const QString &id() const { return docId; }

    // The business is an exempt dealer.
    bool patur() const;
    // The user is signed in and holds the permission.
    bool can(const QString &key) const;

    // Page state.
    bool sendOpen() const { return sendFlag; }
    bool voidOpen() const { return voidFlag; }
    bool monthlyOpen() const { return monthlyFlag; }
    const std::optional<QString> &deciding() const { return decidingNow; }
    const std::optional<QByteArray> &voidPdf() const;
    const std::optional<QString> &voidPdfErr() const;
    void setSendOpen(bool open);
    void setVoidOpen(bool open);
    void setMonthlyOpen(bool open);
    // The visible width the PDF pane is measured from (0 before the first layout).
    qreal roomWidth() const { return room; }
    qreal paneWidth() const;

    // Operations the page's parts call; the model does the work.
    void download(const Doc &doc);
    void loadVoidPdf(const Doc &doc);
    void decide(const Doc &doc, const QString &decision);
    void donationReport(const QString &id, bool anonymous);
    void monthly(const Doc &doc, const QList<OpenNote> &notes);
    void invoiceFromQuote(const Doc &doc);
    void copyDoc(const DocDetail &detail);
    void creditDoc(const DocDetail &detail);
    void receiptDoc(const DocDetail &detail);
    void goBack();

    // For tests: the parts on screen now.
    MDocPanel *panel() const;
    MDocPdfPane *pdfPane() const;
    MSendSheet *sendSheet() const;
    QWidget *voidSheet() const;
    QWidget *monthlySheet() const;
    QWidget *body() const;
    MLink *backLink() const { return back; }
    MBtn *newButton() const { return fresh; }

Q_SIGNALS:
    void stateChanged(); // a page flag, deciding, or the void copy changed

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void showBody();
    void publishTitle();
    void refreshPanel();
    void detailArrived();
    void statusWatch(const Doc &doc);
    void syncSheets();
    void measure();
    void syncCard();
    void parkCard();

    AppModel &app;
    MRouter &router;
    const QString docId;
    ModelPtr<DocModel> m;

    bool sendFlag = false;
    bool voidFlag = false;
    bool monthlyFlag = false;
    std::optional<QString> decidingNow;
    qreal room = 0;

    bool appeared = false;
    bool originalKeySeen = false;
    std::optional<bool> originalKey;
    bool statusSeen = false;
    std::optional<QString> statusKey;

    QScrollArea *scroll = nullptr;
    QWidget *column = nullptr;
    QVBoxLayout *bodyBox = nullptr;
    MLink *back = nullptr;
    MBtn *fresh = nullptr;
    QPointer<QWidget> bodyNow;
    QPointer<MDocPanel> side;
    QPointer<MDocPdfPane> pane;
    QPointer<MSendSheet> sendLayer;
    QPointer<QWidget> voidLayer;
    QPointer<QWidget> monthlyLayer;
    CardMaker makeCard;
    QPointer<QWidget> card;
    QString cardStatus;
    bool cardShown = false; // whether the card showed when it was last taken out of a panel
};
