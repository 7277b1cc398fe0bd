#pragma once

#include <QPointer>
#include <QWidget>

class MDocPage;
class MError;
class MPdfPages;
class MText;

// The page's PDF column: the void copy of a voided receipt, the original file of
// an imported document, or the PDF the client received; until its pages are drawn a
// placeholder of an A4 sheet's proportions, after a failure an error box with a
// retry; a draft, which has no PDF yet, a note saying so. Under every state but
// the draft's the caption "ה-PDF שהלקוח קיבל". The pane fetches
// nothing itself: it reads the page and its model, offers the retries, and falls
// back to the received PDF when an original file gives no page.
class MDocPdfPane : public QWidget
{
    Q_OBJECT

public:
    explicit MDocPdfPane(MDocPage &page, QWidget *parent = nullptr);

    void setPaneWidth(qreal width);
    qreal paneWidth() const { return w; }
    // Shows what the page and the model hold now.
    void refresh();

    // For tests.
    MPdfPages *voidPages() const { return voidView; }
    MPdfPages *originalPages() const { return originalView; }
    MPdfPages *realPages() const { return realView; }
    MError *errorBox() const;
    QWidget *placeholder() const { return loading; }
    // The note standing for a draft's document.
    QWidget *draftNote() const { return draftBox; }
    MText *draftNoteText() const { return draftText; }
    MText *caption() const { return cap; }
    // The part shown now: "void", "voidError", "original", "real", "realError", "draft"
    // or "placeholder".
    QString showing() const { return shown; }

private:
    void showError(const QString &text, bool forVoid);

    MDocPage &page;
    qreal w = 480;
    QWidget *area;
    MPdfPages *voidView;
    MPdfPages *originalView;
    MPdfPages *realView;
    QPointer<MError> error;
    QString errorFor;
    QWidget *loading;
    QWidget *draftBox;
    MText *draftText = nullptr;
    MText *cap;
    QString shown;
};
