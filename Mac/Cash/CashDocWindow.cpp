/*
 * Shows a bank transaction with the client chosen for it, and creates a draft document from the
 * two. One button runs make(), which copies what the request needs and starts a coroutine; on
 * success that remembers the client for the transaction, closes the window and opens the draft in
 * the editor. The coroutine may outlast the window, so it works on its own copies and checks a
 * QPointer before touching any member.
 */
#include "Mac/Cash/CashDocWindow.h"

#include "Core/data/ApiException.h"
#include "Core/data/BixolApi.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/data/UserMessage.h"
#include "Core/data/models/BankTxDraft.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/bank/CashModel.h"
#include "Core/ui/bank/CashRules.h"
#include "Mac/Components/MBtn.h"
#include "Mac/Components/MText.h"
#include "Mac/Palette.h"
#include "Mac/Shell/MRouter.h"
#include "Mac/Shell/MScreen.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

struct DocWindowStyle
{
    qreal width = 520;
    int pad = 22;
    int gap = 12;
    Type::Face line{12.155, 400};
    Type::Face strong{12.155, 600};
};

const DocWindowStyle &docStyle()
{
    static const DocWindowStyle s;
    return s;
}

} // namespace

// The base class is initialised first and takes a copy of onClose; only then is the original moved
// into close, so both hold a working callback.
CashDocWindow::CashDocWindow(AppModel &app, MRouter &router, CashLayers::Making making,
                             std::optional<QString> chosen, std::function<void()> onClose, QWidget *host)
    : CashDialog(docStyle().width, onClose, host), app(app), router(router), req(std::move(making)),
      client(std::move(chosen)), close(std::move(onClose))
{
    const DocWindowStyle &st = docStyle();
    addWidget(new CashDialogTop(req.type == u"tax_receipt" ? QStringLiteral("חשבונית מס - קבלה חדשה")
                                                           : QStringLiteral("קבלה חדשה"),
                                close));
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(st.pad, 14, st.pad, st.pad);
    col->setSpacing(st.gap);
    auto line = [&](const QString &text, const Type::Face &face, const Color &color) {
        auto *t = new MText(text);
        t->setVerbatim(true);
        t->setFont(face);
        t->setColor(color);
        t->setMaxLines(0);
        col->addWidget(t);
    };
    // A name of blanks only counts as missing: "  " gives the description instead.
    const QString title = req.tx.name.trimmed().isEmpty() ? req.tx.description : req.tx.name;
    line(signedAmount(req.tx) + QStringLiteral(" · ") + title, st.strong, W::c().ink);
    // Only the id of the choice is held, so a name can be shown just when it matches the client in
    // req. With "7" in req, a chosen "7" shows that name, "9" shows the general wording, and no
    // choice shows "no client" even though req has one.
    QString who = I18n::t(QStringLiteral("ללא לקוח"));
    if (req.client && client && *client == req.client->id)
        who = req.client->name;
    else if (client)
        who = I18n::t(QStringLiteral("הלקוח שנבחר קודם"));
    line(I18n::t(QStringLiteral("לקוח: {0}"), {who}), st.line, W::c().sub);
    go = new MBtn(QStringLiteral("יצירת טיוטה"), MBtnKind::blue, [this] { make(); });
    go->setObjectName(QStringLiteral("makeDraft"));
    auto *row = new QHBoxLayout;
    row->addWidget(go);
    row->addStretch();
    col->addLayout(row);
    addWidget(body);
}

CashDocWindow::~CashDocWindow()
{
    tasks.release();
}

void CashDocWindow::make()
{
    // A second press while a request is running would create a second draft.
    if (busy)
        return;
    busy = true;
    go->setBusy(true);
    const JObj body = BankTxDraft::body(req.tx, req.type, client.value_or(QString()));
    const QString txId = req.tx.id;
    const std::optional<QString> picked = client;
    const QPointer<CashDocWindow> self(this);
    AppModel &model = app;
    MRouter &r = router;
    tasks.start([self, &model, &r, body, txId, picked]() -> Task<void> {
        std::optional<QString> id;
        try {
            auto creating = model.apiClient().createDocument(body);
            id = co_await std::move(creating);
        } catch (const ApiException &e) {
            model.toast(userMessage(e));
        } catch (...) {
            // Cancelled or failed below the server: nothing to say.
        }
        // Stands before the window check so that the choice is remembered even if the window was
        // closed meanwhile; a failed creation or an absent client stores nothing.
        if (id && picked)
            CashMemory::client().insert(txId, *picked);
        if (!self)
            co_return;
        // Freed after a failure too, so the window stays open and the user can try again.
        self->busy = false;
        self->go->setBusy(false);
        if (!id)
            co_return;
        // Called through a local copy because closing may destroy the window and the member with
        // it; from here on only the router and the id are used.
        std::function<void()> close = self->close;
        if (close)
            close();
        r.go(MScreen::of(MScreen::Kind::editor, *id));
    });
}
