// The dialogs of the API keys page: the creation form, the new key shown once,
// and the revoke confirmation.

#include "Desktop/Integrations/MApiKeys.h"

#include "Core/data/records/Me.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/integrations/ApiKeysModel.h"
#include "Desktop/Integrations/MScopeRow.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/MFloatField.h"
#include "Desktop/Components/MFloatMenu.h"
#include "Desktop/Style/Palette.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Sizes and faces of the three dialogs. The creation form and the made key share one width; the
// revoke question is narrower.
struct KeySheetStyle
{
    Type::Face note = Type::callout;
    Type::Face heading = Type::body.at(Type::SEMIBOLD);
    Type::Face warn = Type::caption;
    Type::Face err = Type::caption;
    qreal formWidth = 520;
    qreal revokeWidth = 440;
    int menuWidth = 200;
    qreal secretPx = Type::deskBody.px;
    qreal boxRadius = 10;
    int boxPad = 12;     // inside a filled box
    int boxGap = 10;     // between a filled box's mark and its words
    int buttonGap = 9;
    int top = 14;        // over a sheet's body
    int createGap = 16;  // between the new key sheet's parts
    int scopeGap = 12;   // between the scopes offered
    int shownGap = 14;   // between the made key sheet's parts
    int revokeGap = 10;  // between the revoke sheet's parts
};

const KeySheetStyle KEY_SHEET;

// A rounded box of a fill with its content padded.
class KeyFillBox : public QWidget
{
public:
    // The content goes into the horizontal layout made here, reached through layout(). The fill is
    // kept as a Color and turned into a real one at each paint, so a repaint picks up its present
    // value.
    KeyFillBox(const Color &fill, QWidget *parent = nullptr) : QWidget(parent), fill(fill)
    {
        auto *box = new QHBoxLayout(this);
        const int pad = KEY_SHEET.boxPad;
        box->setContentsMargins(pad, pad, pad, pad);
        box->setSpacing(KEY_SHEET.boxGap);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.fillPath(Kit::rounded(QRectF(rect()), KEY_SHEET.boxRadius), fill.now());
    }

private:
    Color fill;
};

// Puts the buttons in one row in the order of the list and makes each one wide. The row becomes
// their parent, so callers hand over ownership.
QWidget *keyButtons(QList<MBtn *> list)
{
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(KEY_SHEET.buttonGap);
    for (MBtn *b : list) {
        b->setWide(true);
        row->addWidget(b);
    }
    return w;
}

// Made even when there is no error, then hidden: syncSheet() finds it by its object name and fills
// it in place when an error comes, without building the sheet again. The name must stay the same
// in both.
MText *keyErrorLine(const std::optional<QString> &err)
{
    auto *t = Kit::errorText(err.value_or(QString()), KEY_SHEET.err, {.verbatim = true, .lines = 0});
    t->setObjectName(QStringLiteral("dlgErr"));
    t->setVisible(err.has_value());
    return t;
}

} // namespace

// Brings the open dialog in line with the model, and is the one place that opens and replaces
// sheets. A change of kind, such as from "create" to "shown", disposes of the old sheet and builds
// the next. The same kind with its sheet still alive is updated in place, which keeps the focus
// and the caret in the form.
void MApiKeys::syncSheet()
{
    // A revoke dialog without a key to revoke counts as no dialog, because revokeSheet() reads
    // that key without a test.
    const QString want = m->dlg() == u"revoke" && !m->revoking() ? QString() : m->dlg();
    // The second half covers a sheet that was deleted while the model still wants it: its QPointer
    // is null and the sheet is built again.
    if (want != sheetKind || (!want.isEmpty() && !shownSheet)) {
        if (shownSheet)
            Kit::dispose(shownSheet.data());
        // Cleared by hand so nothing below can mistake the disposed sheet for the new one, even if
        // its deletion comes later.
        shownSheet = nullptr;
        sheetKind = want;
        if (want == u"create")
            shownSheet = createSheet();
        else if (want == u"shown")
            shownSheet = shownKeySheet();
        else if (want == u"revoke")
            shownSheet = revokeSheet();
        return;
    }
    if (!shownSheet)
        return;
    // The sheet of a newly made key has no error line, so the search may find nothing.
    if (auto *err = shownSheet->findChild<MText *>(QStringLiteral("dlgErr"))) {
        err->setText(m->dlgErr().value_or(QString()));
        err->setVisible(m->dlgErr().has_value());
    }
    if (confirm)
        confirm->setBusy(m->busy());
    // The other dialogs have no fields that follow the model, so the work for them ends here.
    if (sheetKind == u"create")
        syncCreate();
}

// Builds the creation form once per opening. The controls write into the model, and syncCreate()
// carries the model's answer back to them, so the model alone holds the name, the scopes and the
// period.
MSheet *MApiKeys::createSheet()
{
    auto *sheet = new MSheet(QStringLiteral("מפתח חדש"), KEY_SHEET.formWidth, [this] { m->closeDialog(); }, this);
    sheet->setObjectName(QStringLiteral("createSheet"));
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, KEY_SHEET.top, 0, 0);
    col->setSpacing(KEY_SHEET.createGap);
    col->addWidget(Kit::text(QStringLiteral("מפתח לתוכנה אחת, עם מה שמותר לה לעשות בשם העסק"), KEY_SHEET.note, W::c().muted,
                             {.lines = 0}));
    nameBox = new MFloatField(QStringLiteral("שם, כדי לזהות את התוכנה"), W::c().card);
    // Filled before the signal is connected, so the first text does not come back to the model as
    // if it had been typed.
    nameBox->setText(m->name());
    connect(nameBox, &MFloatField::textChanged, this, [this](const QString &t) {
        m->setName(t);
        // The model keeps 80 characters: the field shows what it kept.
        if (nameBox && nameBox->text() != m->name())
            nameBox->setText(m->name());
    });
    col->addWidget(nameBox);
    col->addWidget(Kit::text(QStringLiteral("מה המפתח רשאי לעשות"), KEY_SHEET.heading, W::c().ink));
    scopeList = new QWidget;
    auto *scopes = new QVBoxLayout(scopeList);
    scopes->setContentsMargins(0, 0, 0, 0);
    scopes->setSpacing(KEY_SHEET.scopeGap);
    // The rows offered depend on the signed-in user's record, unlike the chips on the page, which
    // go through all known scopes.
    for (const ApiScope &s : ApiKeyTexts::offered(app.me())) {
        const QString key = s.key;
        // A click toggles the scope in the model, and syncCreate() then sets the tick from what
        // the model holds.
        auto *row = new MScopeRow(s.title, s.desc, m->scopes().contains(key), [this, key] { m->toggleScope(key); });
        row->setObjectName(QStringLiteral("scope:") + key);
        scopes->addWidget(row);
    }
    col->addWidget(scopeList);
    auto *warn = new KeyFillBox(W::c().bannerAmber);
    warn->layout()->addWidget(Kit::text(QStringLiteral("הפקה אינה ניתנת לביטול, רק בזיכוי. מפתח עם הפקה מפיק מסמכים אמיתיים בשם העסק."),
                                        KEY_SHEET.warn, W::c().ink, {.lines = 0}));
    warn->setObjectName(QStringLiteral("issueWarning"));
    // The box stays in the form all the time; syncCreate() shows it while the issuing scope is
    // ticked and hides it otherwise.
    issueWarning = warn;
    col->addWidget(warn);
    auto *menu = new MFloatMenu(QStringLiteral("תקופת התוקף"), W::c().card);
    menu->setObjectName(QStringLiteral("period"));
    menu->setFixedWidth(KEY_SHEET.menuWidth);
    QList<MFloatMenu::Option> options;
    for (const ApiKeyPeriod &p : ApiKeyTexts::periods())
        options.append({p.id, p.label});
    menu->setOptions(options);
    menu->setPick([this](const QString &id) { m->pickDays(id); });
    col->addWidget(menu);
    col->addWidget(keyErrorLine(m->dlgErr()));
    sheet->addContent(body);
    auto *cancel = new MBtn(QStringLiteral("ביטול"), MBtnKind::ghost, [this] { m->closeDialog(); });
    confirm = new MBtn(QStringLiteral("יצירת המפתח"), MBtnKind::blue, [this] { m->create(); });
    confirm->setObjectName(QStringLiteral("createKey"));
    sheet->setActions(keyButtons({cancel, confirm}));
    // Run before the sheet is shown, so the warning and the create button do not first appear in a
    // wrong state.
    syncCreate();
    sheet->show();
    // The name is the first thing to fill in, so typing can begin without a click.
    nameBox->edit()->setFocus();
    return sheet;
}

// Copies the model's state onto the controls of the form, first while it is built and then on each
// change. It replaces no widget, and it tests each pointer because a control may be gone with its
// sheet.
void MApiKeys::syncCreate()
{
    if (scopeList) {
        // The scope's key is read back from the row's object name: mid(6) drops the six characters
        // of "scope:", so "scope:documents.issue" gives "documents.issue". A new prefix in
        // createSheet() needs a new count here.
        for (MScopeRow *row : scopeList->findChildren<MScopeRow *>())
            row->setTicked(m->scopes().contains(row->objectName().mid(6)));
    }
    if (issueWarning)
        issueWarning->setVisible(m->scopes().contains(QStringLiteral("documents.issue")));
    if (auto *menu = shownSheet ? shownSheet->findChild<MFloatMenu *>(QStringLiteral("period")) : nullptr) {
        menu->setText(ApiKeyTexts::periodLabel(m->days()));
    }
    if (confirm) {
        confirm->setBusy(m->busy());
        // Set after each change, so the button opens and closes with what the model accepts as a
        // complete form.
        confirm->setDisabled(!m->canCreate());
    }
}

// Shows the secret of the key just made, with a button to copy it. The sheet has neither an error
// line nor a confirm button, since nothing is left to send.
MSheet *MApiKeys::shownKeySheet()
{
    auto *sheet = new MSheet(QStringLiteral("המפתח נוצר"), KEY_SHEET.formWidth, [this] { m->closeDialog(); }, this);
    sheet->setObjectName(QStringLiteral("shownSheet"));
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, KEY_SHEET.top, 0, 0);
    col->setSpacing(KEY_SHEET.shownGap);
    col->addWidget(Kit::text(QStringLiteral("העתיקו אותו עכשיו ושמרו אותו בתוכנה. הוא לא יוצג שוב, וגם אנחנו לא יכולים לשחזר אותו."),
                             KEY_SHEET.note, W::c().muted, {.lines = 0}));
    // The extra line appears only when the model holds a value for it.
    if (m->madeAs()) {
        MText *first = Kit::text(ApiKeyTexts::madeAsFirstSent(*m->madeAs()), KEY_SHEET.note, W::c().ink, {.lines = 0});
        first->setObjectName(QStringLiteral("madeAs"));
        col->addWidget(first);
    }
    auto *box = new KeyFillBox(W::c().soft);
    // The secret reads left to right in any language, and the copy button stays on its right.
    box->setLayoutDirection(Qt::LeftToRight);
    auto *secret = new QLabel(m->secret());
    secret->setObjectName(QStringLiteral("secret"));
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPixelSize(qRound(KEY_SHEET.secretPx));
    secret->setFont(f);
    // Lets the user select the secret and copy it by hand as well as with the button.
    secret->setTextInteractionFlags(Qt::TextSelectableByMouse);
    secret->setWordWrap(true);
    QPalette pal = secret->palette();
    pal.setColor(QPalette::WindowText, W::c().ink.now());
    secret->setPalette(pal);
    box->layout()->addWidget(secret);
    // Index 0 is the secret: it takes the spare width and the button keeps its own.
    static_cast<QHBoxLayout *>(box->layout())->setStretch(0, 1);
    AppModel *model = &app;
    // Captured by value, so the button copies the very text shown here, whatever the model holds
    // by then.
    const QString key = m->secret();
    auto *copy = new MBtn(QStringLiteral("העתקה"), MBtnKind::grey, [model, key] {
        QGuiApplication::clipboard()->setText(key);
        model->toast(QStringLiteral("הועתק"));
    });
    copy->setObjectName(QStringLiteral("copyKey"));
    copy->setSmall(true);
    box->layout()->addWidget(copy);
    col->addWidget(box);
    sheet->addContent(body);
    auto *done = new MBtn(QStringLiteral("העתקתי, סגירה"), MBtnKind::blue, [this] { m->closeDialog(); });
    done->setObjectName(QStringLiteral("doneKey"));
    sheet->setActions(keyButtons({done}));
    sheet->show();
    return sheet;
}

// Asks before a key is revoked. The key to revoke must be set in the model, which syncSheet()
// makes sure of before calling.
MSheet *MApiKeys::revokeSheet()
{
    const ApiKey &k = *m->revoking();
    auto *sheet = new MSheet(ApiKeyTexts::revokeTitle(k.name), KEY_SHEET.revokeWidth, [this] { m->closeDialog(); }, this);
    sheet->setObjectName(QStringLiteral("revokeSheet"));
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, KEY_SHEET.top, 0, 0);
    col->setSpacing(KEY_SHEET.revokeGap);
    col->addWidget(Kit::text(QStringLiteral("התוכנה שמשתמשת בו תפסיק לעבוד מיד. המסמכים שכבר הופקו נשארים, והמפתח נשאר ברשימה כמבוטל."),
                             KEY_SHEET.note, W::c().muted, {.lines = 0}));
    col->addWidget(keyErrorLine(m->dlgErr()));
    sheet->addContent(body);
    auto *back = new MBtn(QStringLiteral("חזרה"), MBtnKind::ghost, [this] { m->closeDialog(); });
    // The click only asks the model to revoke. The sheet stays up, showing the busy state or an
    // error, until the model's dialog changes and syncSheet() removes it.
    confirm = new MBtn(QStringLiteral("ביטול המפתח"), MBtnKind::danger, [this] { m->revoke(); });
    confirm->setObjectName(QStringLiteral("confirmRevoke"));
    confirm->setBusy(m->busy());
    sheet->setActions(keyButtons({back, confirm}));
    sheet->show();
    return sheet;
}
