/*
 * Collects the details of a new business and sends them to the BusinessStore, which reports back
 * through signals instead of a result used here. Typing in a required field, a store change or a
 * change of the account all lead to sync(), which sets the button's state and rebuilds the
 * messages under the fields. submit() only starts the request; being busy, failing or finding the
 * number taken comes back by way of sync(). The sheet keeps no copy of that state, so sync() can
 * run at any time and as often as needed.
 */
#include "Desktop/Settings/MNewBusinessSheet.h"

#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/settings/BusinessSettingsLogic.h"
#include "Core/ui/support/SupportChat.h"
#include "Desktop/Settings/BusinessForm/MBusinessForm.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MSelect.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {

struct NewBusinessStyle
{
    qreal width = 440;
    int gap = 12;
    int top = 14;
    Type::Face error = Type::callout;
    Type::Face takenTitle = Type::body.at(Type::HEAVY);
    Type::Face takenText = Type::callout;
    int takenPad = 12;  // inside the box that says the number is taken
    int takenGap = 6;
    qreal takenRadius = 10;
    int chatAbove = 4;  // over the chat button, beyond the gap
};
const NewBusinessStyle NEWBIZ;

// The soft rounded ground behind the notice that the number is taken; its texts and button are
// ordinary children laid out over it.
class TakenBox : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.fillPath(Kit::rounded(QRectF(rect()), NEWBIZ.takenRadius), QColor(W::c().soft));
    }
};

} // namespace

MNewBusinessSheet::MNewBusinessSheet(AppModel &app, std::function<void()> onClose, QWidget *layer)
    : MSheet(QStringLiteral("הוספת עסק חדש"), NEWBIZ.width, onClose, layer), app(app)
{
    setObjectName(QStringLiteral("newBusinessSheet"));
    open = new MBtn(QStringLiteral("פתיחת העסק"), MBtnKind::blue, [this] { submit(); });
    open->setObjectName(QStringLiteral("newBizOpen"));
    open->setWide(true);
    // The button is created before the fields because the sheet takes it as its action, apart from
    // the scrolling order of `body`; sync() must not run until both exist.
    setActions(open);
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, NEWBIZ.top, 0, 0);
    col->setSpacing(NEWBIZ.gap);
    QList<MSelect::Option> types;
    for (const EntityType &t : ENTITY_TYPES)
        types.append({t.key, t.name});
    type = new MSelect(QStringLiteral("סוג העסק"), types);
    type->setObjectName(QStringLiteral("newBizType"));
    // Preselected, so the type always has a value to send and the button's state need not depend
    // on it. The value is an option's key, not the name shown.
    type->setValue(QStringLiteral("company"));
    col->addWidget(type);
    legal = new MField(QStringLiteral("שם רשמי"));
    legal->setObjectName(QStringLiteral("newBizLegal"));
    col->addWidget(legal);
    trade = new MField(QStringLiteral("שם מסחרי (לא חובה)"));
    trade->setObjectName(QStringLiteral("newBizTrade"));
    col->addWidget(trade);
    tax = new MField(QStringLiteral("מספר עוסק או ח.פ."));
    tax->setObjectName(QStringLiteral("newBizTax"));
    tax->setLtr(true);
    col->addWidget(tax);
    // A container for the messages alone. sync() empties and refills it without touching the
    // fields, so typed text and focus stay as they are.
    extra = new QWidget;
    auto *ev = new QVBoxLayout(extra);
    ev->setContentsMargins(0, 0, 0, 0);
    ev->setSpacing(NEWBIZ.gap);
    col->addWidget(extra);
    addContent(body);
    // Only the two required fields decide whether the button is enabled. The trade name is
    // optional, so typing there needs no sync().
    for (MField *f : {legal, tax})
        connect(f, &MField::textChanged, this, &MNewBusinessSheet::sync);
    connect(&BusinessStore::of(app), &BusinessStore::switchingBusinessChanged, this, &MNewBusinessSheet::sync);
    connect(&BusinessStore::of(app), &BusinessStore::newBusinessErrorChanged, this, &MNewBusinessSheet::sync);
    connect(&BusinessStore::of(app), &BusinessStore::taxIdTakenChanged, this, &MNewBusinessSheet::sync);
    connect(&BusinessStore::of(app), &BusinessStore::taxIdYoursChanged, this, &MNewBusinessSheet::sync);
    // The account decides whether the support button is offered, so a taken box already on show is
    // rebuilt when the account changes.
    connect(&app, &AppModel::meChanged, this, &MNewBusinessSheet::sync);
    // The store may already hold an error or be busy when the sheet opens; this also disables the
    // button while the fields are empty.
    sync();
}

MNewBusinessSheet::~MNewBusinessSheet()
{
    // Cuts the application model's signals while this object is still whole; QObject's own
    // destructor would do so only after the members sync() uses are gone.
    app.disconnect(this);
}

void MNewBusinessSheet::submit()
{
    // The same test that disables the button, repeated because submit() is public and can be
    // called without it. A name of spaces only counts as missing.
    if (legal->text().trimmed().isEmpty() || tax->text().trimmed().isEmpty())
        return;
    // The names go trimmed and the number goes through numberOnly(), so the store gets the cleaned
    // values while the fields keep what was typed.
    BusinessStore::of(app).createBusiness(legal->text().trimmed(), trade->text().trimmed(), BusinessSettingsLogic::numberOnly(tax->text()),
                       type->value());
}

// Rebuilds the messages from the store's present state instead of patching them, so the order in
// which the signals arrive does not matter.
void MNewBusinessSheet::sync()
{
    open->setBusy(BusinessStore::of(app).switchingBusiness());
    open->setDisabled(legal->text().trimmed().isEmpty() || tax->text().trimmed().isEmpty());
    auto *ev = static_cast<QVBoxLayout *>(extra->layout());
    for (QWidget *old : {errorLine, taken}) {
        if (old) {
            // Taken out of the layout at once, so the new messages are not laid out beside the
            // old. The deletion waits for the event loop, which lets a handler of the old widget
            // finish if the change came from there.
            ev->removeWidget(old);
            old->deleteLater();
        }
    }
    // Both must be cleared: takenBox() hands out `taken`, and the next sync() would otherwise work
    // on a deleted widget.
    errorLine = nullptr;
    taken = nullptr;
    if (const auto &err = BusinessStore::of(app).newBusinessError()) {
        MText *line = Kit::errorText(*err, NEWBIZ.error, {.lines = 0});
        line->setObjectName(QStringLiteral("newBizError"));
        errorLine = line;
        ev->addWidget(line);
    }
    // Either flag shows the box, but the chat button needs more: taken, not yours, and an account
    // with WhatsApp support. With both flags set, the box appears without the button.
    if (BusinessStore::of(app).taxIdTaken() || BusinessStore::of(app).taxIdYours()) {
        auto *box = new TakenBox;
        box->setObjectName(QStringLiteral("newBizTaken"));
        auto *bv = new QVBoxLayout(box);
        const int pad = NEWBIZ.takenPad;
        bv->setContentsMargins(pad, pad, pad, pad);
        bv->setSpacing(NEWBIZ.takenGap);
        bv->addWidget(Kit::text(QStringLiteral("המספר הזה כבר רשום ב-Pelvo"), NEWBIZ.takenTitle, W::c().ink, {.lines = 0}));
        bv->addWidget(Kit::text(QStringLiteral("אם זה העסק שלכם, בקשו ממי שפתח אותו להזמין אתכם כבעלים. לא יודעים מי פתח אותו? כתבו לנו ונעזור."),
                                NEWBIZ.takenText, W::c().sub, {.lines = 0}));
        if (BusinessStore::of(app).taxIdTaken() && !BusinessStore::of(app).taxIdYours() && app.me() && app.me()->supportWhatsApp) {
            auto *chat = new MBtn(QStringLiteral("צ׳אט אנושי ישיר בוואטסאפ"), MBtnKind::blue,
                                  [] { SupportChat::shared().setOpen(true); });
            chat->setObjectName(QStringLiteral("newBizChat"));
            chat->setWide(true);
            bv->addSpacing(NEWBIZ.chatAbove);
            bv->addWidget(chat);
        }
        taken = box;
        ev->addWidget(box);
    }
    // The messages may have come, gone or changed height, so the sheet is measured again.
    fit();
}
