#pragma once

#include "Core/data/DataLayer.h"

#include "Core/data/ApiCore.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

struct Doc;
struct DocDetail;
struct DocPage;
struct DocPdf;
struct DocShare;
struct EmailResult;
struct ExchangeRate;
struct LinkPlan;
struct MinusPreview;
struct NextNumber;
struct OpenNote;

// The documents: their lists, the one-document read and the writes (drafts,
// credit notes, links, allocation, cancelling, sharing, sending), the actions on
// issued receipts, the PDFs, and what the editor reads beside a draft (the next
// number, a client's last payment method, exchange rates). Writes under
// "/api/documents" forget the remembered document and client answers; the PDF
// requests remember and forget nothing.
class DocsApi : public ApiArea, public ApiPeeks<DocsApi>
{
public:
    // What documentsWith's index and step give.
    template<auto Index>
    using IndexOf = std::decay_t<std::invoke_result_t<decltype(Index), const QList<Doc> &>>;
    template<auto Index, class F, class Page>
    using IndexStepOf = std::invoke_result_t<const F &, const Page &, const IndexOf<Index> &>;

    using ApiArea::ApiArea;

    // The answer of issuing a document (Core/data/api/DocIssue.h).
    struct Issued;

    // ---- Document lists (Core/data/api/ApiDocLists.cpp) ----

    // The first page of all documents, or of one client's (Core/data/api/DocRecords.h).
    // A page of all documents goes, outside a peek, to the core's onDocuments on
    // the main thread first. The caller keeps the page's cursor for olderDocuments.
    Task<DocPage> documents(std::optional<QString> clientId = std::nullopt);
    // documents() of all documents, with what the function `Index` works out of
    // the page's documents and step(page, index) worked out where the page is
    // decoded (for a large answer in the very pool job that parses and decodes
    // it) and given beside it: for a screen that works figures out of a long list
    // as it comes, with no second trip through the pool. Both run on any thread
    // and must not throw; a read that joins another's request decodes the shared
    // answer again (its decoding is its own). The decoded page of a large answer
    // is kept beside its remembered text with its index (Http::getKept): a recall
    // of the same answer works out the step alone, and shares the page's rows.
    //   auto reading = docs.documentsWith<&indexOf>([](const DocPage &page, const Index &index) { ... });
    template<auto Index, class F, class Page = DocPage>
    auto documentsWith(F step) -> Task<std::pair<Page, IndexStepOf<Index, F, Page>>>;
    // The page (up to 2000) older than the cursor `next` of an earlier page; an
    // empty page without a request when the cursor is blank.
    Task<DocPage> olderDocuments(QString next);
    Task<QList<Doc>> searchDocuments(QString q);
    // The first document with this id among the remembered document lists, oldest
    // first; sends nothing. Remembered lists that hold the id and are long
    // together are parsed in the thread pool, so the main thread is not held.
    Task<std::optional<Doc>> recalledDocSummary(QString id) const;

    // ---- Document writes (Core/data/api/ApiDocWrites.cpp) ----

    Task<DocDetail> document(QString id);
    Task<QList<OpenNote>> uninvoiced(QString clientId);
    // The new draft's id; the draft is then read once into the recent answers.
    // Once the server has made the draft its id is returned, whatever that read does.
    Task<QString> createDocument(JObj body);
    Task<void> replaceDocument(QString id, JObj body);
    Task<void> deleteDocument(QString id);
    Task<QString> creditDraft(QStringList ids); // as createDocument
    Task<LinkPlan> linkPlan(QStringList ids);
    Task<QString> linkDocuments(QStringList ids, QString token); // the toast
    Task<QString> unlinkDocuments(QString id, QString other);    // the toast
    Task<void> saveDraftState(QString id, JObj state);
    Task<void> useClient(QString clientId);
    Task<Doc> allocate(QString id); // MissingInResponse without "document"
    Task<void> cancel(QString id, QString creditDocumentId);
    Task<DocShare> shareLink(QString id);
    // how: "share" or "copy"; url: the link passed on.
    Task<void> shared(QString id, QString how, QString url);
    Task<QString> draftFillLink(QString id); // the message holding the link
    // Sends the issued document to `to` by e-mail with its PDF; reminder and message
    // go only when given. The outcome of the e-mail when the answer tells it.
    Task<std::optional<EmailResult>> sendDocument(QString id, QString to, bool reminder,
                                                  std::optional<QString> message);
    // Records the client's answer to a quote ("approved" or "declined").
    Task<void> quoteDecision(QString id, QString decision);

    // ---- Receipts and donations (Core/data/api/ApiReceipts.cpp) ----

    // Both: MissingInResponse without "document". Reasons are sent trimmed.
    Task<Doc> donationReport(QString id, bool anonymous);
    Task<Doc> donationCancel(QString id, QString reason);
    Task<void> voidReceipt(QString id, QString reason);
    Task<MinusPreview> minusReceiptPreview(QString id);
    // The minus receipt and the e-mail outcome object, when there is one. Without
    // "document": ApiException "bad_answer".
    Task<std::pair<Doc, std::optional<JObj>>> minusReceipt(QString id, QString reason, bool send);

    // ---- PDFs and the editor's reads (Core/data/api/ApiDesign.cpp) ----

    Task<DocPdf> previewPdf(QString id, std::optional<QString> date);
    Task<DocPdf> practicePdf(JObj draft, std::optional<QString> date);
    Task<void> warmIssuedPdf(QString id);
    Task<QByteArray> viewPdf(QString id);
    Task<DocPdf> documentPdf(const Doc &doc, bool copy);
    Task<std::optional<QString>> clientLastPayment(QString clientId); // a method key
    // (Core/data/api/ApiBusiness.cpp)
    Task<ExchangeRate> exchangeRate(QString currency);

    // ---- Numbers (Core/data/api/ApiNumbering.cpp) ----

    // draft: the draft being edited, when there is one.
    Task<NextNumber> nextNumber(QString type, std::optional<QString> draft);
    Task<void> setFirstNumber(QString type, qint64 next);

private:
    // What the step made of the decoded page and its index (the page given it
    // to share); the index as its function made it, kept beside the page for
    // each function that asks (Core/data/api/ApiDocLists.cpp).
    using PageStep = std::function<std::shared_ptr<void>(const DocPage &, const void *index)>;
    using PageIndex = std::shared_ptr<const void> (*)(const QList<Doc> &);
    Task<std::shared_ptr<void>> documentsStepped(PageIndex index, PageStep step);
    template<auto Index>
    static std::shared_ptr<const void> indexed(const QList<Doc> &docs)
    {
        return std::make_shared<const IndexOf<Index>>(Index(docs));
    }
    // A page of all documents, read outside a peek, to the core's onDocuments:
    // the documents its pick kept of the page, and whether the page held none.
    void announce(const QList<Doc> &picked, bool none) const;
};

template<auto Index, class F, class Page>
auto DocsApi::documentsWith(F step) -> Task<std::pair<Page, IndexStepOf<Index, F, Page>>>
{
    using Both = std::pair<Page, IndexStepOf<Index, F, Page>>;
    auto reading = documentsStepped(&indexed<Index>, [step = std::move(step)](const Page &page, const void *index)
                                                         -> std::shared_ptr<void> {
        auto worked = step(page, *static_cast<const IndexOf<Index> *>(index));
        return std::make_shared<Both>(page, std::move(worked));
    });
    const std::shared_ptr<void> got = co_await std::move(reading); // announced there, as documents() does
    Both both = *std::static_pointer_cast<Both>(got);
    co_return both;
}
