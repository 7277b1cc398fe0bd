#pragma once

#include "Core/Json.h"
#include "Core/TaskScope.h"
#include "Core/data/api/Attention.h"
#include "Core/data/records/DocDetail.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class AppModel;

// The state behind the page of one document: the document as last read, its
// tax-authority attention entry, the two PDF renderings the page can show (the
// original file of an imported document, and the PDF the client received), and
// the busy flag of the one action that may run at a time.
//
// Made by the route host with the document id; the first draw comes from the API
// client's caches (a peek of the document's read and the cached list entry), with
// no request. The page calls load() when it appears, runs every action through
// act() (allocate() and the actions below are), and cancelJob() when it goes away: a cancelled action
// ends silently. An action ends with its toast and a reload (its write tells the
// other screens what it changed); a failure with the server's message (or the
// generic text) and a reload. Once loaded, a change another screen makes to the
// documents reads the document again.
//
// The received PDF is loaded once per document state (status and the time the
// business's original rendering was made), quietly (outside the busy indicator);
// a failed reload leaves the PDF on screen without an error. The copy of a
// cancelled original (voidPdf) is asked for by the page with each new status; a
// failed load keeps a copy already held, else it says why (userMessage()).
//
// The page's actions are the model's: a download, the donation report, and the
// drafts made from the document (a copy, a credit note, a receipt, a tax invoice
// over a quote's free lines, one tax invoice over delivery notes). A draft made
// is opened through draftMade(), unless the action was cancelled meanwhile.
//
// Main thread only; setters signal only real changes.
class DocModel : public QObject
{
    Q_OBJECT

public:
    // An action: runs on the main thread and gives the text to show, if any.
    using Block = std::function<Task<std::optional<QString>>()>;

    DocModel(AppModel &app, QString id, QObject *parent = nullptr);
    ~DocModel() override;
    // Its tasks use it after their awaits: held through ModelPtr (Core/TaskScope.h).
    TaskScope &taskScope() { return tasks; }

    const QString &id() const { return id_; }
    const std::optional<DocDetail> &detail() const { return detail_; }
    void setDetail(std::optional<DocDetail> value); // the page may replace it
    const std::optional<Attention> &attention() const { return attention_; }
    const std::optional<QString> &error() const { return error_; }
    bool busy() const { return busy_; }
    bool loaded() const { return loaded_; }
    const std::optional<QByteArray> &original() const { return original_; }
    bool originalFailed() const { return originalFailed_; }
    const std::optional<QByteArray> &real() const { return real_; }
    const std::optional<QString> &realError() const { return realError_; }
    bool allocResend() const { return allocResend_; }
    void setAllocResend(bool value); // the page clears the offer
    // On an issued credit note that takes back the whole of the document it is
    // based on: that document, while it still stands (issued, not cancelled). Its
    // cancel by this credit note failed or was never made: the page offers it again
    // (cancelBase()). Read with the document; nothing while that read fails.
    const std::optional<Doc> &baseLeft() const { return baseLeft_; }

    void load();
    void loadOriginal(const Doc &doc);
    void originalUnreadable(const Doc &doc);
    void loadReal(const Doc &doc, bool again);
    void retryPdf(const Doc &doc);
    // The received PDF drew no page: it goes, and the page says so with a retry.
    void realUnreadable();
    // One action at a time: a call while one runs does nothing. grave runs the
    // block inside the step-up retry (business details, code, password).
    void act(std::optional<QString> label, bool grave, Block block);
    void allocate(const QString &id);
    // Marks baseLeft() cancelled by this credit note, through the step-up prompts.
    void cancelBase();
    void cancelJob();
    // What a sending the server took changes on the page at once: the delivery
    // joins the document's deliveries and becomes its latest state.
    void sent(const Delivery &delivery);

    // The copy of the cancelled original: its bytes, and the words of the last
    // failed load while none is held. A newer load replaces an older one.
    const std::optional<QByteArray> &voidPdf() const { return voidPdf_; }
    const std::optional<QString> &voidPdfError() const { return voidPdfError_; }
    void loadVoidPdf(const Doc &doc);
    void cancelVoidPdf();

    // ---- Actions (each through act()) ----
    // Reads the document's PDF and hands its bytes and file name to `save`.
    void download(const Doc &doc, std::function<void(const QByteArray &bytes, const QString &name)> save);
    // Reports the donation (anonymously or not) through the step-up prompts.
    void donationReport(const QString &id, bool anonymous);
    // Makes the draft of the body; on success `toast` and draftMade().
    void draft(const JObj &body, const QString &toast);
    void copyDoc(const DocDetail &detail);
    void creditDoc(const DocDetail &detail);
    void receiptDoc(const DocDetail &detail);
    // Reads the quote again and makes a tax invoice over the lines no invoice covers yet.
    void invoiceFromQuote(const Doc &doc);
    // One tax invoice over the picked delivery notes, based on the earliest of them.
    void monthly(const Doc &doc, const QList<OpenNote> &notes);

Q_SIGNALS:
    void detailChanged();
    void attentionChanged();
    void errorChanged();
    void busyChanged();
    void loadedChanged();
    void originalChanged();
    void originalFailedChanged();
    void realChanged();
    void realErrorChanged();
    void allocResendChanged();
    void baseLeftChanged();
    void voidPdfChanged(); // the copy or its error, also when a load starts
    // A draft an action made, for the page to open.
    void draftMade(const QString &id);

private:
    Task<void> reload();
    Task<void> fetchVoid(Doc doc);
    void startOriginal(Doc doc);
    Task<void> runAction(std::optional<QString> label, bool grave, Block block);
    void setAttention(std::optional<Attention> value);
    void setBaseLeft(std::optional<Doc> value);
    // The document an issued credit note takes back whole, while it stands.
    Task<std::optional<Doc>> standingBase(const Doc &credit);
    void setError(std::optional<QString> value);
    void setBusy(bool value);
    void setLoaded(bool value);
    void setOriginal(std::optional<QByteArray> value);
    void setOriginalFailed(bool value);
    void setReal(std::optional<QByteArray> value);
    void setRealError(std::optional<QString> value);

    AppModel &app;
    const QString id_;
    std::optional<DocDetail> detail_;
    std::optional<Attention> attention_;
    std::optional<QString> error_;
    bool busy_ = false;
    bool loaded_ = false;
    bool asked = false; // load() was called: the changes of others are followed
    std::optional<QByteArray> original_;
    bool originalAsked = false;
    bool originalFailed_ = false;
    std::optional<QByteArray> real_;
    std::optional<QString> realError_;
    std::optional<QString> realFor; // key of the PDF load started last
    bool allocResend_ = false;
    std::optional<Doc> baseLeft_;
    std::optional<QByteArray> voidPdf_;
    std::optional<QString> voidPdfError_;
    TaskScope tasks; // the read ("read"), PDF loads, the void copy ("void") and the action ("job")
};
