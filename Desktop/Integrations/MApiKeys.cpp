/*
 * Builds the page of API keys from ApiKeysModel and rebuilds it when the model reports a change
 * that the list shows. Showing the page asks the model to load; its changed signal leads to
 * redraw(), which compares a signature of the keys with the last one drawn, replaces the content
 * if they differ, and then brings the open dialog in line through syncSheet(). Buttons do not
 * alter the page themselves: they call the model, and the result comes back by the same signal.
 */
#include "Desktop/Integrations/MApiKeys.h"

#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/integrations/ApiKeysModel.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Integrations/MScopeRow.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MLink.h"
#include "Desktop/Components/MCard.h"
#include "Desktop/Components/MPage.h"
#include "Desktop/Integrations/IntegrationsKit.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MTag.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/MFloatField.h"
#include "Desktop/Components/MFloatMenu.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Components/WebOpen.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMargins>
#include <QVBoxLayout>

namespace {

struct KeysStyle
{
    Type::Face intro = Type::callout;
    Type::Face heading = Type::headline.at(Type::HEAVY);
    Type::Face name = Type::body.at(Type::SEMIBOLD);
    Type::Face line = Type::footnote;
    Type::Face strong = Type::footnote.at(Type::SEMIBOLD);
    Type::Face note = Type::caption;
    qreal monoPx = 12;
    qreal secretPx = 13;
    // The fixed widths of the name, last use and action columns keep them the same size from row
    // to row, whatever text a key brings.
    int nameCol = 190;
    int lastCol = 130;
    int actCol = 120;
    qreal faded = 0.6;
    qreal formWidth = 520;
    qreal revokeWidth = 440;
    int devWidth = 360;
    MTag::Look chip{{10.2, Type::SEMIBOLD}, 8, 3, false};
    MTag::Look state{{10.2, Type::SEMIBOLD}, 9, 3, false};
    int introBelow = 18;
    int headBelow = 12;              // under the keys' head, over their card
    int notePad = 24;                // around the line said when there are no keys
    int cardBelow = 14;
    QMargins rowPad{20, 14, 20, 14}; // around a key's row
    int rowGap = 18;                 // between a key's columns
    int chipGap = 6;                 // between a key's name and its chips
    int madeGap = 4;                 // along the made-on line
    int devNoteAbove = 4;            // in the developers' card: over its note
    int devLinkAbove = 10;           // and over its link
    int columnLines = 3;      // between the lines of a key's column
    qreal developersPad = 22; // inside the developers' card
};

const KeysStyle KEYS;

// The layout is a QVBoxLayout, and callers cast layout() back to that type to add nested layouts
// or spacing, so its type must not change alone.
QWidget *keyColumn(int spacing, QWidget *parent = nullptr)
{
    auto *w = new QWidget(parent);
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(spacing);
    return w;
}

// A one-line label in the system's fixed-width font. It is set left to right by itself because the
// page may run right to left, where the mark after a key's prefix would otherwise jump to the
// other end.
QLabel *keyMono(const QString &text, qreal px, const Color &color)
{
    auto *l = new QLabel(text);
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPixelSize(qRound(px));
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, color.now());
    l->setPalette(pal);
    l->setLayoutDirection(Qt::LeftToRight);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

// Joins what decides whether the list must be rebuilt: the error, whether keys have been loaded,
// and per key its id, name, dates of revocation, expiry and last use, and scopes. Without an
// error, "|0" means not loaded and "|1" loaded but empty. Dialog state is left out, so typing in
// the form does not rebuild the list. A field whose change should redraw the rows has to be added
// here.
QString keySignature(const ApiKeysModel &m)
{
    QString s = m.err().value_or(QString()) + u'|' + QString::number(m.keys().has_value());
    if (m.keys()) {
        for (const ApiKey &k : *m.keys())
            s += u'|' + k.id + k.name + k.revokedAt.value_or(QString()) + k.expiresAt.value_or(QString())
                 + k.lastUsedAt.value_or(QString()) + k.scopes.join(u',');
    }
    return s;
}

} // namespace

MApiKeys::MApiKeys(AppModel &app, MRouter &router, QWidget *parent)
    : QWidget(parent), app(app), m(new ApiKeysModel(app))
{
    setObjectName(QStringLiteral("MApiKeys"));
    // The frame must exist before the first redraw(), which reads page at once.
    page = IntegrationsKit::framePage(this, router, QStringLiteral("חיבור API"));
    connect(m.get(), &ApiKeysModel::changed, this, &MApiKeys::redraw);
    redraw();
    // What it put together of translated words is put together again in a new language.
    Kit::redoOnLang(this, [this] {
        // A signature holds at least one "|", so an empty string matches none and the redraw below
        // is sure to rebuild the content.
        keysShown.clear();
        redraw();
    });
}

MApiKeys::~MApiKeys()
{
    // Cuts the signals before the members are destroyed, so a change sent while the model goes
    // down cannot reach redraw() on a half-destroyed page.
    m->disconnect(this);
}

MSheet *MApiKeys::sheet() const
{
    // Null when no dialog is open or the sheet has been deleted, as the pointer is a QPointer.
    return shownSheet.data();
}

MFloatField *MApiKeys::nameField() const
{
    // Null until the creation form has been built, and again once its field is deleted.
    return nameBox.data();
}

void MApiKeys::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Asked for at each show and not in the constructor, so coming back to the page loads the keys
    // again.
    m->load();
}

// Runs on each change of the model. The content is replaced only when the signature differs or
// there is none yet, which spares the rows while a dialog is being used. The dialog is synced in
// either case, since its state is not in the signature.
void MApiKeys::redraw()
{
    const QString now = keySignature(*m);
    if (now != keysShown || !page->content()) {
        keysShown = now;
        page->setContent(content());
    }
    syncSheet();
}

// Builds the whole page anew from the model's present state; redraw() hands the result to the page
// frame. Nothing here is updated in place.
QWidget *MApiKeys::content()
{
    QWidget *w = keyColumn(0);
    auto *col = static_cast<QVBoxLayout *>(w->layout());
    col->addWidget(Kit::text(QStringLiteral("תוכנה אחרת, כמו חנות אונליין, מערכת הזמנות או CRM, יכולה ליצור ולהפיק מסמכים ב-Pelvo בשם העסק. לכל תוכנה מפתח משלה, עם ההרשאות שבחרת, וכל מסמך שהיא מפיקה עובר דרך Pelvo כמו כל מסמך אחר."),
                             KEYS.intro, W::c().sub, {.lines = 0}));
    col->addSpacing(KEYS.introBelow);
    auto *head = new QHBoxLayout;
    head->addWidget(Kit::text(QStringLiteral("מפתחות"), KEYS.heading, W::c().ink));
    head->addStretch(1);
    auto *add = new MBtn(QStringLiteral("מפתח חדש"), MBtnKind::blue, [this] { m->openCreate(); });
    add->setObjectName(QStringLiteral("newKey"));
    head->addWidget(add);
    col->addLayout(head);
    col->addSpacing(KEYS.headBelow);
    auto *card = new MCard(0);
    card->setObjectName(QStringLiteral("keys"));
    // No list and an empty list are different cases. Without a list the note tells the error, or
    // that loading goes on; with an empty list it invites a first key.
    if (!m->keys() || m->keys()->isEmpty()) {
        const QString text = !m->keys() ? m->err().value_or(QStringLiteral("טוענים את המפתחות…"))
                                        : QStringLiteral("עוד אין מפתחות. מפתח חדש מחבר תוכנה אחת.");
        // An error message comes ready to show, so it alone is marked verbatim; the two fixed
        // sentences are left for translation.
        auto *msg = Kit::text(text, KEYS.intro, W::c().muted, {.verbatim = !m->keys() && m->err(), .lines = 0});
        msg->setObjectName(QStringLiteral("keysNote"));
        const int pad = KEYS.notePad;
        msg->setContentsMargins(pad, pad, pad, pad);
        card->addWidget(msg);
    } else {
        bool first = true;
        for (const ApiKey &k : *m->keys()) {
            // The line goes before each row but the first, so three keys get two lines and none
            // hangs at the card's edge.
            if (!first)
                card->addWidget(new MRowLine);
            first = false;
            card->addWidget(keyRow(k));
        }
    }
    col->addWidget(card);
    col->addSpacing(KEYS.cardBelow);
    auto *devRow = new QHBoxLayout;
    devRow->addStretch(1);
    devRow->addWidget(developers());
    col->addLayout(devRow);
    col->addStretch(1);
    return w;
}

// Builds one key's row: name and prefix, scope chips, creation and status, last use, and the
// action. Only the chips column stretches, so it takes the width that the others leave. An active
// key ends in a revoke button, any other in a tag with its state.
QWidget *MApiKeys::keyRow(const ApiKey &k)
{
    const bool active = k.active();
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("key:") + k.id);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(KEYS.rowPad);
    line->setSpacing(KEYS.rowGap);
    QWidget *name = keyColumn(KEYS.columnLines);
    name->setFixedWidth(KEYS.nameCol);
    name->layout()->addWidget(Kit::text(k.name, KEYS.name, W::c().ink, {.verbatim = true}));
    auto *prefix = keyMono(k.prefix + QStringLiteral("…"), KEYS.monoPx, W::c().muted);
    prefix->setObjectName(QStringLiteral("prefix")); // the mark says the key goes on; nothing is cut
    name->layout()->addWidget(prefix);
    line->addWidget(name);
    auto *chips = new QHBoxLayout;
    chips->setSpacing(KEYS.chipGap);
    // Goes through the known scopes and not the key's own list, so chips stand in the same order
    // in each row, and a scope that is not known gets no chip.
    for (const ApiScope &s : ApiKeyTexts::scopes()) {
        if (!k.scopes.contains(s.key))
            continue;
        // The right to issue documents stands out in the warning colour, the other scopes stay
        // muted.
        auto *chip = new MTag(s.tag, s.key == u"documents.issue" ? W::c().warn : W::c().muted, W::c().soft, KEYS.chip);
        chip->setObjectName(QStringLiteral("scope:") + s.key);
        chips->addWidget(chip);
    }
    chips->addStretch(1);
    line->addLayout(chips, 1);
    QWidget *dates = keyColumn(KEYS.columnLines);
    auto *madeRow = new QHBoxLayout;
    madeRow->setSpacing(KEYS.madeGap);
    auto *made = Kit::text(ApiKeyTexts::created(k), KEYS.line, W::c().ink, {.verbatim = true});
    made->setObjectName(QStringLiteral("created"));
    madeRow->addWidget(made);
    madeRow->addWidget(Kit::text(k.createdBy, KEYS.strong.at(Type::BOLD), W::c().ink, {.verbatim = true}));
    madeRow->addStretch(1);
    static_cast<QVBoxLayout *>(dates->layout())->addLayout(madeRow);
    auto *status = Kit::text(ApiKeyTexts::status(k), KEYS.line, W::c().muted, {.verbatim = true});
    status->setObjectName(QStringLiteral("status"));
    dates->layout()->addWidget(status);
    line->addWidget(dates);
    QWidget *last = keyColumn(KEYS.columnLines);
    last->setFixedWidth(KEYS.lastCol);
    last->layout()->addWidget(Kit::text(QStringLiteral("שימוש אחרון"), KEYS.line, W::c().muted));
    // The label is verbatim because a date needs no translation, so the words for a key not used
    // yet are translated here by hand.
    auto *used = Kit::text(k.lastUsedAt ? heDateTime(*k.lastUsedAt) : I18n::t(QStringLiteral("עוד לא")), KEYS.strong,
                           W::c().ink, {.verbatim = true});
    used->setObjectName(QStringLiteral("lastUsed"));
    last->layout()->addWidget(used);
    line->addWidget(last);
    auto *act = new QHBoxLayout;
    act->addStretch(1);
    if (active) {
        // The button keeps its own copy: k refers to an entry of the model's list, which can be
        // replaced before the click.
        const ApiKey key = k;
        auto *revoke = new MBtn(QStringLiteral("ביטול המפתח"), MBtnKind::danger, [this, key] { m->openRevoke(key); });
        revoke->setObjectName(QStringLiteral("revoke"));
        revoke->setSmall(true);
        act->addWidget(revoke);
    } else {
        // Revocation is tested first, so a key that was revoked and has also expired reads as
        // revoked.
        auto *state = new MTag(k.revokedAt ? QStringLiteral("בוטל") : QStringLiteral("פג"), W::c().muted, W::c().soft,
                               KEYS.state);
        state->setObjectName(QStringLiteral("state"));
        act->addWidget(state);
    }
    auto *actBox = new QWidget;
    actBox->setFixedWidth(KEYS.actCol);
    actBox->setLayout(act);
    act->setContentsMargins(0, 0, 0, 0);
    line->addWidget(actBox);
    if (!active) {
        // The effect fades the row with all its children, and the row owns it.
        auto *fade = new QGraphicsOpacityEffect(row);
        fade->setOpacity(KEYS.faded);
        row->setGraphicsEffect(fade);
    }
    return row;
}

QWidget *MApiKeys::developers()
{
    auto *card = new MCard(KEYS.developersPad);
    card->setObjectName(QStringLiteral("developers"));
    card->setMaximumWidth(KEYS.devWidth);
    card->addWidget(Kit::text(QStringLiteral("למפתחים"), KEYS.heading, W::c().ink));
    card->contentLayout()->addSpacing(KEYS.devNoteAbove);
    card->addWidget(Kit::text(QStringLiteral("איך שולחים מסמך, ניסיון חוזר בלי מסמך כפול, וכל הכתובות."), KEYS.note,
                              W::c().muted, {.lines = 0}));
    card->contentLayout()->addSpacing(KEYS.devLinkAbove);
    // The link's action holds the application model and asks for the server address on the click,
    // so it uses the address of that moment.
    AppModel *model = &app;
    auto *guide = new MLink(QStringLiteral("למדריך למפתחים"));
    guide->setArrow(MLink::Arrow::onwards);
    guide->setAction([model] {
        QString base = model->serverUrl();
        // Takes off every slash at the end, so a base ending in two slashes still joins the path
        // with exactly one.
        while (base.endsWith(u'/'))
            base.chop(1);
        WebOpen::https(base + QStringLiteral("/developers"));
    });
    guide->setObjectName(QStringLiteral("developersGuide"));
    card->addWidget(guide);
    return card;
}
