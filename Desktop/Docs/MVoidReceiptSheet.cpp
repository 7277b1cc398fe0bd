/*
 * Builds the sheet that cancels a receipt and sends its request. The constructor lays out the
 * receipt's line, the question with its reason box and the two foot buttons, then shows the sheet.
 * The red button calls run, which checks the reason, marks the sheet busy and hands the call to
 * DocsStore with two callbacks: one closes the sheet and reports the result, the other frees the
 * buttons. Both check that what they touch still exists.
 */
#include "Desktop/Docs/MVoidReceiptSheet.h"

#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/docs/DocScreenLogic.h"
#include "Core/ui/docs/DocStatus.h"
#include "Core/ui/docs/DocsStore.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Docs/DiFootBtn.h"
#include "Desktop/Docs/DocSheetKit.h"
#include "Desktop/Docs/MReasonBox.h"
#include "Desktop/Style/Palette.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {
struct VoidStyle
{
    qreal width = 460;
    qreal line = 11.73;
    qreal question = 11.9;
    int lineTop = 8, explainTop = 16, questionTop = 12, questionBottom = 6;
    int boxHeight = 140;
};
const VoidStyle VOID;

const QString VOID_TITLE = QStringLiteral("ביטול הקבלה");
const QString VOID_EXPLAIN = QStringLiteral(
    "יופק מסמך \"ביטול קבלה על תרומה\" עם אותם פרטים, והוא ידווח לרשות המיסים. הקבלה תסומן כמבוטלת, ואפשר להפיק "
    "אחר כך קבלה חדשה עם הפרטים הנכונים. אי אפשר לבטל את הביטול.");
const QString VOID_QUESTION = QStringLiteral("למה הקבלה מתבטלת?");
const QString VOID_PLACEHOLDER = QStringLiteral("למשל: נרשם סכום שגוי");
const QString VOID_EMPTY_REASON = QStringLiteral("כתבו למה הקבלה מתבטלת");
} // namespace

// The base class gets a copy of `close` before the member takes the original by move. Bases are
// initialised before members, so both end up with a working callback.
MVoidReceiptSheet::MVoidReceiptSheet(AppModel &model, Doc doc, bool isDonation, std::function<void()> close,
                                     std::function<void(std::optional<QString>)> done, QWidget *layer)
    : MSheet(VOID_TITLE, VOID.width, close, layer), app(model), receipt(std::move(doc)), donation(isDonation),
      onClose(std::move(close)), onDone(std::move(done))
{
    QVBoxLayout *column = nullptr;
    QWidget *content = DocSheetKit::body(VOID.width, &column);

    const QString shown = I18n::t(receipt.typeName) + u" | " + DraftText::numberText(receipt) + u" · "
                          + money(shownTotal(receipt), receipt.currency);
    line = DocSheetKit::text(shown, VOID.line, Type::REGULAR, W::c().muted, 1, true);
    DocSheetKit::addBelow(column, line, VOID.lineTop);
    // The explanation names the donation cancellation document; a plain receipt has none.
    if (donation)
        DocSheetKit::addBelow(column, DocSheetKit::text(VOID_EXPLAIN, VOID.line, Type::REGULAR, W::c().muted, 0),
                              VOID.explainTop);
    DocSheetKit::addBelow(column, DocSheetKit::text(VOID_QUESTION, VOID.question, Type::REGULAR, W::c().muted),
                          VOID.questionTop);
    column->addSpacing(VOID.questionBottom);
    why = new MReasonBox(VOID_PLACEHOLDER, VOID.boxHeight);
    column->addWidget(why);
    addContent(content);

    red = new DiFootBtn(VOID_TITLE, DiFootBtn::Kind::red, false, false, [this] { run(); });
    back = new DiFootBtn(QStringLiteral("חזרה"), DiFootBtn::Kind::grey, false, false, [this] {
        if (onClose)
            onClose();
    });
    setActions(DocSheetKit::footColumn({red, back}, VOID.width));
    show();
    raise();
}

QString MVoidReceiptSheet::reason() const
{
    return why->text();
}

// The flag guards run against a second start, while the buttons show the same state to the user.
// Change them together, here.
void MVoidReceiptSheet::setBusy(bool busy)
{
    isBusy = busy;
    red->setBusy(busy);
    back->setDisabled(busy);
}

void MVoidReceiptSheet::run()
{
    if (isBusy)
        return;
    // A reason of spaces alone counts as empty and ends here with a toast, before the sheet turns
    // busy, so the user can go on typing.
    const QString trimmed = why->text().trimmed();
    if (trimmed.isEmpty()) {
        app.toast(VOID_EMPTY_REASON);
        return;
    }
    setBusy(true);
    // The call belongs to no view: it ends, tells and reports even when the sheet
    // has gone; the owner hears of it only while the layer it was shown over lives.
    QPointer<MVoidReceiptSheet> self(this);
    QPointer<QWidget> host(parentWidget());
    // Copies, because closing may delete this sheet, and its members with it, before `done` has
    // been called.
    std::function<void()> close = onClose;
    std::function<void(std::optional<QString>)> done = onDone;
    AppStores::of(app).feature<DocsStore>().voidReceipt(
        receipt.id, trimmed, donation,
        [host, close, done](std::optional<QString> made) {
            if (host && close)
                close();
            // The host is checked a second time because close() runs the owner's code, which may
            // have taken the layer down.
            if (host && done)
                done(made);
        },
        [self] {
            if (self)
                self->setBusy(false);
        });
}
