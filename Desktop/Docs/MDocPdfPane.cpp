/*
 * Stacks the three PDF views, the placeholder, the draft note and the error box in one column area
 * and lets refresh() decide which of them is visible. The model's signals, the page's stateChanged
 * and the views' pagesChanged all lead to refresh(), which reduces the current state to flags,
 * asks DocPageRules::paneShow for a choice and applies it. Data goes to a view first; the view
 * replaces the placeholder only once it has pages. Views that can't draw their file report back to
 * the model instead of changing the pane themselves.
 */
#include "Desktop/Docs/MDocPdfPane.h"

#include "Core/ui/docs/DocModel.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MError.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Docs/DocPageRules.h"
#include "Desktop/Docs/DocPageStyle.h"
#include "Desktop/Docs/MDocPage.h"
#include "Desktop/Docs/MPdfPages.h"
#include "Desktop/Icons/MirulLogo.h"
#include "Desktop/Style/Palette.h"
#include "Shared/Logo.h"

#include <QVBoxLayout>

#include <cmath>

namespace {

// Height over width of a portrait A4 sheet, about 1.414, so a width is multiplied by it to get the
// height.
constexpr qreal A4_RATIO = 297.0 / 210.0;

// A narrow strip of the wordmark: its first letter, the brand's mark, centred in
// a window 30 wide. A window over the middle of the word would show the halves
// of two letters and a whole one, which reads as a broken word.
QWidget *logoStrip(QWidget *parent)
{
    const DocPageStyle &st = docPageStyle();
    auto *strip = new QWidget(parent);
    strip->setFixedSize(int(st.logoStrip), int(st.logoHeight));
    auto *logo = new MirulLogo(st.logoHeight, W::c().navy, false, std::nullopt, strip);
    const QSize size = logo->sizeHint();
    // The mark's right edge is in the logo's own units, so it is scaled by the drawn height over
    // MIRUL_HEIGHT to get pixels.
    const qreal mark = Logo::MIRUL_MARK().boundingRect().right() * st.logoHeight / Logo::MIRUL_HEIGHT;
    // The logo keeps its full width and the strip, as its parent, clips the rest. Only the mark is
    // centred: with a strip of 30 and a mark 20 wide, x is 5.
    logo->setGeometry(int(std::round((st.logoStrip - mark) / 2)), 0, size.width(), size.height());
    return strip;
}

} // namespace

// Members are initialised in the order the header declares them, so area must stay declared before
// the views, loading and draftBox, which take it as their parent.
MDocPdfPane::MDocPdfPane(MDocPage &page, QWidget *parent)
    : QWidget(parent), page(page), area(new QWidget(this)), voidView(new MPdfPages(area)),
      originalView(new MPdfPages(area)), realView(new MPdfPages(area)), loading(new QWidget(area)),
      draftBox(new QWidget(area))
{
    const DocPageStyle &st = docPageStyle();
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(int(st.paneGap));
    col->addWidget(area, 0, Qt::AlignHCenter);
    cap = new MText(QStringLiteral("ה-PDF שהלקוח קיבל"), this);
    cap->setFont(st.caption, st.captionWeight);
    cap->setColor(W::c().sub);
    cap->setAlign(MText::Align::Center);
    col->addWidget(cap);
    col->addStretch(1);

    auto *box = new QVBoxLayout(area);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    // The views start hidden and loading does not, so the placeholder stands until the first
    // refresh() that finds a detail.
    for (MPdfPages *pages : {voidView, originalView, realView}) {
        box->addWidget(pages);
        pages->hide();
    }
    auto *lb = new QVBoxLayout(loading);
    lb->setSpacing(int(st.loadingGap));
    lb->addStretch(1);
    lb->addWidget(logoStrip(loading), 0, Qt::AlignHCenter);
    auto *wait = new MText(QStringLiteral("המסמך נטען…"), loading);
    wait->setFont(st.loadingText, Type::REGULAR);
    wait->setColor(W::c().sub);
    wait->setAlign(MText::Align::Center);
    lb->addWidget(wait);
    lb->addStretch(1);
    box->addWidget(loading);

    // A draft has no PDF until it is issued: say so rather than wait for one.
    auto *nb = new QVBoxLayout(draftBox);
    nb->setSpacing(int(st.loadingGap));
    nb->addStretch(1);
    nb->addWidget(logoStrip(draftBox), 0, Qt::AlignHCenter);
    draftText = new MText(QStringLiteral("טיוטה – אין עדיין מסמך להצגה. אפשר לערוך ולהפיק אותה בעורך."), draftBox);
    draftText->setFont(st.loadingText, Type::REGULAR);
    draftText->setColor(W::c().sub);
    draftText->setAlign(MText::Align::Center);
    draftText->setMaxLines(0);
    nb->addWidget(draftText);
    nb->addStretch(1);
    box->addWidget(draftBox);
    draftBox->hide();

    // An original file that draws no page gives way to the PDF the client received.
    DocModel *model = &page.model();
    QPointer<DocModel> held(model); // the page takes its model down before its children
    originalView->setOnUnreadable([held] {
        DocModel *model = held.data();
        if (model && model->detail() && !model->originalFailed())
            model->originalUnreadable(model->detail()->doc);
    });
    // A received PDF that draws no page is no PDF to show: say so, with a retry.
    realView->setOnUnreadable([held] {
        if (DocModel *model = held.data())
            model->realUnreadable();
    });
    for (auto signal : {&DocModel::originalChanged, &DocModel::originalFailedChanged, &DocModel::realChanged,
                        &DocModel::realErrorChanged, &DocModel::detailChanged})
        connect(model, signal, this, [this] { refresh(); });
    connect(&page, &MDocPage::stateChanged, this, [this] { refresh(); });
    // Drawing may finish after refresh() has handed the data over, so this second pass is what
    // swaps the placeholder for the pages.
    for (MPdfPages *view : {voidView, originalView, realView})
        connect(view, &MPdfPages::pagesChanged, this, [this] { refresh(); });
    setPaneWidth(page.paneWidth());
    refresh();
}

void MDocPdfPane::setPaneWidth(qreal width)
{
    w = width;
    area->setFixedWidth(int(std::round(width)));
    // For a width of 480 this gives 678.86, rounded to 679. The draft note takes the same height,
    // so switching between the two doesn't move the layout.
    loading->setFixedHeight(int(std::round(width * A4_RATIO)));
    draftBox->setFixedHeight(loading->height());
    if (error)
        error->setFixedHeight(int(docPageStyle().errorHeight));
    updateGeometry();
}

void MDocPdfPane::refresh()
{
    DocModel &m = page.model();
    // Without a detail nothing is touched, and the pane keeps what it showed before.
    if (!m.detail())
        return;
    const Doc &doc = m.detail()->doc;
    DocPageRules::PaneState s;
    s.hasVoidPdf = page.voidPdf().has_value();
    s.hasVoidError = page.voidPdfErr().has_value();
    s.hasOriginal = m.original().has_value();
    s.originalFailed = m.originalFailed();
    s.hasReal = m.real().has_value();
    s.hasRealError = m.realError().has_value();
    const DocPageRules::PaneShow show = DocPageRules::paneShow(doc, s);
    using Show = DocPageRules::PaneShow;
    // The optionals are dereferenced below without a check, so paneShow may pick a pages or error
    // case only when the matching flag is set. The shown string names the choice, not what is
    // visible: it already says "real" while the placeholder still covers a file being drawn.
    switch (show) {
    case Show::voidPages:
        voidView->setData(*page.voidPdf());
        shown = QStringLiteral("void");
        break;
    case Show::originalPages:
        originalView->setData(*m.original());
        shown = QStringLiteral("original");
        break;
    case Show::realPages:
        realView->setData(*m.real());
        shown = QStringLiteral("real");
        break;
    case Show::voidError:
        showError(*page.voidPdfErr(), true);
        shown = QStringLiteral("voidError");
        break;
    case Show::realError:
        showError(*m.realError(), false);
        shown = QStringLiteral("realError");
        break;
    case Show::draftNote:
        shown = QStringLiteral("draft");
        break;
    case Show::placeholder:
        shown = QStringLiteral("placeholder");
        break;
    }
    // A file still being drawn keeps the placeholder up: no empty area meanwhile.
    MPdfPages *const pages = show == Show::voidPages       ? voidView
                             : show == Show::originalPages ? originalView
                             : show == Show::realPages     ? realView
                                                           : nullptr;
    const bool drawn = pages && !pages->pages().isEmpty();
    for (MPdfPages *view : {voidView, originalView, realView})
        view->setVisible(view == pages && drawn);
    loading->setVisible(show == Show::placeholder || (pages && !drawn));
    draftBox->setVisible(show == Show::draftNote);
    // No client has received anything of a draft.
    cap->setVisible(show != Show::draftNote);
    if (error && show != Show::voidError && show != Show::realError) {
        Kit::dispose(error);
        error = nullptr;
        errorFor.clear();
    }
}

void MDocPdfPane::showError(const QString &text, bool forVoid)
{
    // The prefix keeps the two kinds apart even when their texts are equal, because each needs its
    // own retry.
    const QString key = (forVoid ? QStringLiteral("void|") : QStringLiteral("real|")) + text;
    // refresh() comes here on every signal while a failure lasts; an unchanged one keeps its box
    // instead of building a new one.
    if (error && errorFor == key)
        return;
    if (error)
        Kit::dispose(error);
    MDocPage *owner = &page;
    DocModel *model = &page.model();
    std::function<void()> retry;
    if (forVoid) {
        // The document is read when retry is pressed, not when the box is built, so it acts on the
        // current detail and does nothing if there is none.
        retry = [owner, model] {
            if (model->detail())
                owner->loadVoidPdf(model->detail()->doc);
        };
    } else {
        retry = [model] {
            if (model->detail())
                model->retryPdf(model->detail()->doc);
        };
    }
    error = new MError(text, retry, area);
    error->setFixedHeight(int(docPageStyle().errorHeight));
    errorFor = key;
    // The cast holds because the constructor gives area a QVBoxLayout; another layout type there
    // would break it.
    static_cast<QVBoxLayout *>(area->layout())->addWidget(error);
    error->show();
}

// Null while no failure is shown. The QPointer also clears itself when the box is destroyed.
MError *MDocPdfPane::errorBox() const
{
    return error;
}
