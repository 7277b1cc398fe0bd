/*
 * Shows a business its accountant: an invitation form while there is neither an accountant nor an
 * invitation, otherwise a row for each, and a sheet of details for the one that is opened. Clicks,
 * switches and buttons call the AccountantMineModel, and its changed signal runs redraw(), which
 * builds the page content and the open sheet anew from the model's state. What must outlive a
 * rebuild is therefore kept outside the widgets: in the model or, for the two typed invitation
 * texts, in members of the screen. Loading starts in showEvent(), so content() also has to draw
 * the time before a state has arrived.
 */
#include "Desktop/Accountant/MAccountantMine.h"

#include "Core/LocalDate.h"
#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/ui/accountant/AccountantMineModel.h"
#include "Core/ui/accountant/AccountantTexts.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Components/MAvatar.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MLoading.h"
#include "Desktop/Components/MPage.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MSwitch.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/MFloatField.h"
#include "Desktop/Components/MGroupBox.h"
#include "Desktop/Components/MTint.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MScreen.h"
#include "Shared/Icons.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QMargins>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The fonts and measures shared by the page, its rows and its sheets. Some serve several places:
// rowGap, for example, is the gap after the avatar both in a list row and in a sheet's header, so
// a change shows in both.
struct MineStyle
{
    Type::Face explain = Type::callout;
    Type::Face note = Type::footnote;
    Type::Face rowTitle = Type::body.at(Type::SEMIBOLD);
    Type::Face rowSub = Type::footnote;
    Type::Face chip{10.2, Type::SEMIBOLD};
    Type::Face who = Type::title.at(Type::SEMIBOLD);
    Type::Face kvLabel = Type::callout;
    Type::Face kvValue = Type::control.at(Type::REGULAR);
    Type::Face switchLabel = Type::control.at(Type::REGULAR);
    qreal avatar = 40;
    qreal whoAvatar = 52;
    qreal icon = 16;
    qreal sheetWidth = 440;
    int boxGap = 14;
    int roleGap = 8;                 // between a role line's mark and its text
    int roleLines = 8;               // between the role lines
    QMargins rolesPad{16, 4, 16, 16};
    QMargins rowPad{16, 11, 16, 11}; // around an accountant's or an invitation's row
    int rowGap = 12;                 // after the avatar
    int lineGap = 2;                 // between a name and its sub-line
    int chipGap = 8;                 // between a name and its chip
    QMargins kvPad{14, 11, 14, 11};
    int kvGap = 8;
    QMargins switchPad{14, 10, 14, 10};
    int explainBelow = 22;
    int stackGap = 12;               // between the stacked boxes, and a sheet's parts
    int formGap = 18;                // between the invitation's fields
    QMargins formPad{16, 8, 16, 16};
    // Equal to the left and right of rowPad, so a rule starts and ends where the row's content
    // does; change them together.
    int ruleSide = 16;               // the rule's inset between rows
    int sheetTop = 14;               // over a sheet's body
    int buttonGap = 9;
};

// Built on the first call and shared by the later ones, which get a reference to the same constant
// object.
const MineStyle &mineStyle()
{
    static const MineStyle s;
    return s;
}

// One line of what an accountant can (a check) or cannot (a cross) do.
class RoleLine : public QWidget
{
public:
    // The layout holds the text alone. The mark is no widget: paintEvent() draws it into the 16 +
    // 8 = 24 left free before the text, so both must take their sizes from the same icon and
    // roleGap.
    RoleLine(bool yes, const QString &text) : yes(yes)
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addSpacing(int(mineStyle().icon) + mineStyle().roleGap); // the icon's place, at the leading edge
        row->addWidget(Kit::text(text, mineStyle().explain, W::c().ink, {.lines = 0}), 1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const qreal s = mineStyle().icon;
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const QRectF box(rtl ? width() - s : 0, (height() - s) / 2, s, s);
        Kit::paintIcon(p, yes ? Icons::Check() : Icons::Close(), box, yes ? W::c().ok.now() : W::c().danger.now(), false);
    }

private:
    bool yes;
};

// A row of the accountant box: the avatar, the heading with its chip, the e-mail
// and the last sign-in; a click opens its sheet.
class MineRow : public MHandButton
{
public:
    MineRow(const QString &title, const QString &sub, const std::optional<QString> &sub2,
            const std::optional<QString> &chip, std::function<void()> action)
    {
        // A button of the kit: Tab reaches it, Return or Space opens its sheet as
        // a click does, and a reader hears the words it shows.
        setAction(std::move(action));
        const MineStyle &st = mineStyle();
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(st.rowPad);
        row->setSpacing(st.rowGap);
        // A name that is empty or only spaces cannot head the row, so the e-mail stands in for it,
        // both as the heading and as what the avatar is made from.
        const bool blank = title.trimmed().isEmpty();
        row->addWidget(new MAvatar(blank ? sub : title, 0, st.avatar));
        auto *col = new QVBoxLayout;
        col->setSpacing(st.lineGap);
        auto *head = new QHBoxLayout;
        head->setSpacing(st.chipGap);
        head->addWidget(Kit::text(blank ? sub : title, st.rowTitle, W::c().ink, {.verbatim = true}));
        if (chip)
            head->addWidget(Kit::text(*chip, st.chip, W::c().sub));
        // Takes up the spare width, so the chip stays beside the name instead of drifting to the
        // far end.
        head->addStretch(1);
        col->addLayout(head);
        if (!title.isEmpty()) {
            col->addWidget(Kit::text(sub, st.rowSub, W::c().sub, {.verbatim = true}));
        }
        if (sub2)
            col->addWidget(Kit::text(*sub2, st.rowSub, W::c().muted, {.verbatim = true}));
        row->addLayout(col, 1);
    }

protected:
    // Empty so that the base class's own painting does not run. The avatar and the labels are
    // child widgets and still paint themselves.
    void paintEvent(QPaintEvent *) override {}
};

// The person header of the sheets.
QWidget *who(const QString &name, const QString &email)
{
    const MineStyle &st = mineStyle();
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(st.rowGap);
    // The same fallback as in MineRow, so a person without a name goes by the e-mail in the list
    // and on the sheet alike.
    const bool blank = name.trimmed().isEmpty();
    row->addWidget(new MAvatar(blank ? email : name, 0, st.whoAvatar));
    auto *col = new QVBoxLayout;
    col->setSpacing(st.lineGap);
    col->addWidget(Kit::text(blank ? email : name, st.who, W::c().ink, {.verbatim = true}));
    if (!name.isEmpty()) {
        col->addWidget(Kit::text(email, st.kvLabel, W::c().sub, {.verbatim = true}));
    }
    row->addLayout(col, 1);
    return w;
}

// One fact of a sheet, the label at the leading edge and the value pushed to the far one. The
// value is drawn verbatim, so a caller passing fixed words has to translate them first.
QWidget *kv(const QString &label, const QString &value)
{
    const MineStyle &st = mineStyle();
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(st.kvPad);
    row->setSpacing(st.kvGap);
    row->addWidget(Kit::text(label, st.kvLabel, W::c().sub));
    row->addStretch(1);
    row->addWidget(Kit::text(value, st.kvValue, W::c().ink, {.verbatim = true}));
    return w;
}

// An empty vertical box without margins, for the caller to fill and give a parent. Callers cast
// its layout() to QVBoxLayout to reach addStretch, addSpacing and addLayout, which QLayout does
// not have, so the layout made here must stay a QVBoxLayout.
QWidget *column(int spacing)
{
    auto *w = new QWidget;
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(spacing);
    return w;
}

} // namespace

MAccountantMine::MAccountantMine(AppModel &app, MRouter &router, QWidget *parent)
    : QWidget(parent), app(app), m(new AccountantMineModel(app))
{
    setObjectName(QStringLiteral("MAccountantMine"));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    page = new MPage(router, QStringLiteral("רואה החשבון שלי"), this);
    page->setShowNew(true);
    page->setBack(false);
    box->addWidget(page);
    connect(m.get(), &AccountantMineModel::changed, this, &MAccountantMine::redraw);
    // Draws once without waiting for the model's signal, so the page has content before it is
    // first shown.
    redraw();
    // What it put together of translated words is put together again in a new language.
    Kit::redoOnLang(this, [this] { redraw(); });
}

// Members are destroyed before the QObject base cuts its connections. Cutting them here first
// keeps a late changed signal from running redraw() on a half-destroyed screen.
MAccountantMine::~MAccountantMine()
{
    m->disconnect(this);
}

// Each inviteForm() call makes a new field, so ask again after a redraw instead of keeping the
// pointer.
MFloatField *MAccountantMine::nameField() const
{
    return nameBox.data();
}

MFloatField *MAccountantMine::emailField() const
{
    return emailBox.data();
}

// Reads the data again each time the screen is shown, not just the first time; a state already
// held stays on display meanwhile, until the model reports a change.
void MAccountantMine::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m->load();
}

// Replaces the whole content instead of patching it. Anything a widget alone remembers is lost
// here, so new input has to be stored in the model or in a member, as name and email are.
void MAccountantMine::redraw()
{
    page->setContent(content());
    syncSheet();
}

QWidget *MAccountantMine::content()
{
    const MineStyle &st = mineStyle();
    QWidget *w = column(0);
    auto *col = static_cast<QVBoxLayout *>(w->layout());
    col->addWidget(Kit::text(QStringLiteral("רואה החשבון רואה את המסמכים, ההוצאות והדוחות של העסק, ומוריד קבצים בעצמו. לא צריך לשלוח לו כלום כל חודש."),
                             st.explain, W::c().sub, {.lines = 0}));
    col->addSpacing(st.explainBelow);
    // The error and the spinner belong to the time before the first state. Once there is a state
    // the boxes are drawn from it, and err() is not looked at here.
    if (!m->state()) {
        if (m->err()) {
            MText *error = Kit::errorText(*m->err(), st.explain, {.verbatim = true, .lines = 0});
            error->setObjectName(QStringLiteral("loadError"));
            col->addWidget(error);
        } else
            col->addWidget(new MLoading);
        col->addStretch(1);
        return w;
    }
    const AccountantMine &s = *m->state();
    auto *boxes = new QHBoxLayout;
    boxes->setSpacing(st.boxGap);
    QWidget *lead = column(st.stackGap);
    // One pending invitation is enough to replace the form with the list, so the form appears just
    // when both lists are empty.
    const bool anyone = !s.accountants.isEmpty() || !s.invitations.isEmpty();
    auto *mine = new MGroupBox(anyone ? QStringLiteral("רואה החשבון") : QStringLiteral("הזמנת רואה החשבון"), std::nullopt,
                            Icons::BxCalc(), MTint::blue().tint, MTint::blue().wash);
    mine->addContent(anyone ? list() : inviteForm());
    lead->layout()->addWidget(mine);
    lead->layout()->addWidget(Kit::text(QStringLiteral("רואה החשבון לא משלם, ולא צריך עסק משלו ב-Pelvo."), st.note,
                                        W::c().muted, {.lines = 0}));
    // Keeps the box and its note at the top at their own height when the other column is taller;
    // the trailing column ends in a stretch for the same reason.
    static_cast<QVBoxLayout *>(lead->layout())->addStretch(1);
    boxes->addWidget(lead, 1);
    auto *can = new MGroupBox(QStringLiteral("מה רואה החשבון יכול"), std::nullopt, Icons::BxEye(), MTint::violet().tint,
                           MTint::violet().wash);
    QWidget *lines = column(st.roleLines);
    lines->layout()->setContentsMargins(st.rolesPad);
    for (const QString &t : AccountantMineModel::CAN_YES)
        lines->layout()->addWidget(new RoleLine(true, t));
    for (const QString &t : AccountantMineModel::CAN_NO)
        lines->layout()->addWidget(new RoleLine(false, t));
    can->addContent(lines);
    auto *trail = new QVBoxLayout;
    trail->addWidget(can);
    trail->addStretch(1);
    boxes->addLayout(trail, 1);
    col->addLayout(boxes);
    col->addStretch(1);
    return w;
}

// Builds the form afresh from the name and email members. If a change of the model arrives while
// "Dana" is typed, the old field goes, and the new one is filled with "Dana" from the member.
QWidget *MAccountantMine::inviteForm()
{
    const MineStyle &st = mineStyle();
    QWidget *form = column(st.formGap);
    form->setObjectName(QStringLiteral("inviteForm"));
    form->layout()->setContentsMargins(st.formPad);
    nameBox = new MFloatField(QStringLiteral("השם"), W::c().card);
    nameBox->setText(name);
    // Copies each edit into the member at once, since a redraw may replace the field at any moment
    // between two edits.
    connect(nameBox, &MFloatField::textChanged, this, [this](const QString &t) { name = t; });
    form->layout()->addWidget(nameBox);
    emailBox = new MFloatField(QStringLiteral("המייל של רואה החשבון"), W::c().card);
    emailBox->setLtr(true);
    emailBox->setText(email);
    connect(emailBox, &MFloatField::textChanged, this, [this](const QString &t) { email = t; });
    form->layout()->addWidget(emailBox);
    // Reads the members at the time of the click, so it sends what was typed last, not what the
    // form was built with.
    auto *send = new MBtn(QStringLiteral("שליחת הזמנה"), MBtnKind::blue, [this] { m->send(name, email); });
    send->setObjectName(QStringLiteral("sendInvite"));
    // Read once, while building. The button changes between busy and idle because a change of the
    // model builds a new one.
    send->setBusy(m->sending());
    auto *row = new QHBoxLayout;
    row->addWidget(send);
    row->addStretch(1);
    static_cast<QVBoxLayout *>(form->layout())->addLayout(row);
    return form;
}

// Needs a loaded state, as it dereferences state() unchecked; content() calls it only after
// testing for one.
QWidget *MAccountantMine::list()
{
    const AccountantMine &s = *m->state();
    QWidget *w = column(0);
    // Taken once, so the last sign-ins of the rows are measured against the same moment.
    const QDateTime now = currentInstant().toLocalTime();
    // Puts a rule above each row, the first included, which also parts it from the box's heading.
    // Two accountants and one invitation give three rules and three rows.
    const auto add = [&](QWidget *row) {
        auto *line = new MRowLine;
        line->setContentsMargins(mineStyle().ruleSide, 0, mineStyle().ruleSide, 0);
        w->layout()->addWidget(line);
        w->layout()->addWidget(row);
    };
    for (const Accountant &a : s.accountants) {
        // The prefix keeps the two kinds of id apart: an accountant 7 is "a:7" and an invitation 7
        // is "i:7". syncSheet() builds the same keys to find the entry, so the two places must
        // agree.
        const QString key = QStringLiteral("a:") + a.userId;
        // The click just hands the key to the model; the sheet itself is made by syncSheet() in a
        // redraw. A status other than "active" gets the chip.
        auto *row = new MineRow(a.fullName, a.email, accountantSeen(a.lastLoginAt, now),
                                a.status == u"active" ? std::nullopt : std::optional<QString>(QStringLiteral("מושעה")),
                                [this, key] { m->setOpened(key); });
        row->setObjectName(key);
        add(row);
    }
    for (const Invitation &i : s.invitations) {
        const QString key = QStringLiteral("i:") + i.id;
        // No sign-in line, as nobody has signed in through an invitation that still waits; the
        // chip is there for each of them.
        auto *row = new MineRow(i.fullName, i.email, std::nullopt, QStringLiteral("ממתין לאישור"),
                                [this, key] { m->setOpened(key); });
        row->setObjectName(key);
        add(row);
    }
    return w;
}

// Makes the sheet on screen match the model's opened key. If "i:12" is open and the next state no
// longer has invitation 12, nothing matches, the old sheet is disposed of and no new one is made.
// The key is not cleared here, so the sheet would return if the entry did.
void MAccountantMine::syncSheet()
{
    QString want;
    const Accountant *acc = nullptr;
    const Invitation *inv = nullptr;
    if (m->state() && m->opened()) {
        for (const Accountant &a : m->state()->accountants) {
            if (!acc && QStringLiteral("a:") + a.userId == *m->opened())
                acc = &a;
        }
        for (const Invitation &i : m->state()->invitations) {
            if (!acc && !inv && QStringLiteral("i:") + i.id == *m->opened())
                inv = &i;
        }
        if (acc || inv)
            want = *m->opened();
    }
    // Rebuilt on every change, so the switches and the busy button show the state.
    if (shownSheet) {
        Kit::dispose(shownSheet.data());
        shownSheet = nullptr;
    }
    sheetKey = want;
    if (acc)
        shownSheet = accountantSheet(*acc);
    else if (inv)
        shownSheet = invitationSheet(*inv);
}

// Builds and shows the sheet of one accountant. Its controls call the model and change nothing
// here themselves; the new look comes with the next redraw.
MSheet *MAccountantMine::accountantSheet(const Accountant &a)
{
    const MineStyle &st = mineStyle();
    // Closing clears the model's opened key instead of deleting the sheet, so syncSheet() stays
    // the place that takes sheets down.
    auto *sheet = new MSheet(QStringLiteral("רואה החשבון"), st.sheetWidth, [this] { m->setOpened(std::nullopt); }, this);
    sheet->setObjectName(QStringLiteral("accountantSheet"));
    QWidget *body = column(st.stackGap);
    body->layout()->setContentsMargins(0, st.sheetTop, 0, 0);
    body->layout()->addWidget(who(a.fullName, a.email));
    QWidget *facts = column(0);
    facts->setObjectName(QStringLiteral("facts"));
    // Translated here because kv() shows its value verbatim, while the label is handed over as it
    // is.
    facts->layout()->addWidget(kv(QStringLiteral("מצב"), I18n::t(a.status == u"active" ? QStringLiteral("פעיל")
                                                                                         : QStringLiteral("מושעה"))));
    facts->layout()->addWidget(kv(QStringLiteral("כניסה אחרונה"),
                                  a.lastLoginAt ? heDateTime(*a.lastLoginAt) : I18n::t(QStringLiteral("עוד לא"))));
    body->layout()->addWidget(facts);
    QWidget *switches = column(0);
    // The callbacks below run long after this call, when the model may have replaced the state
    // that `a` refers to, so they hold their own copy of the id.
    const QString id = a.userId;
    // Each row is a label, a setting's key and the value from the state. The key goes to
    // switchOn() and setSetting() and is the switch's object name too, so all three uses change
    // with it.
    const QList<std::tuple<QString, QString, bool>> rows{
        {QStringLiteral("דוח חודשי במייל לרואה החשבון"), QStringLiteral("monthlyMail"), a.monthlyMail},
        {QStringLiteral("הודעה כשמשהו חסר בחודש"), QStringLiteral("missingNotice"), a.missingNotice}};
    for (const auto &[label, key, server] : rows) {
        auto *row = new QWidget;
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(st.switchPad);
        line->addWidget(Kit::text(label, st.switchLabel, W::c().ink, {.lines = 0}), 1);
        // Shows the model's answer, given the state's value, rather than that value directly. The
        // signal is connected after the switch is built, so the starting position is not reported
        // as a choice of the user.
        auto *sw = new MSwitch(m->switchOn(id, key, server));
        sw->setObjectName(key);
        // `key` is a structured binding, which a lambda could not capture before C++20; a plain
        // variable can be.
        const QString k = key;
        connect(sw, &MSwitch::onChanged, this, [this, id, k](bool on) { m->setSetting(id, k, on); });
        line->addWidget(sw);
        switches->layout()->addWidget(row);
    }
    body->layout()->addWidget(switches);
    sheet->addContent(body);
    auto *remove = new MBtn(QStringLiteral("הסרת רואה החשבון"), MBtnKind::danger, [this, id] { m->remove(id); });
    remove->setObjectName(QStringLiteral("removeAccountant"));
    remove->setWide(true);
    // Asked by id, so a removal in progress marks the sheet of that accountant and not another's.
    remove->setBusy(m->removing(id));
    sheet->setActions(remove);
    // Qt does not show a child added to an already visible parent by itself, so without this call
    // the sheet would stay hidden.
    sheet->show();
    return sheet;
}

MSheet *MAccountantMine::invitationSheet(const Invitation &i)
{
    const MineStyle &st = mineStyle();
    auto *sheet = new MSheet(QStringLiteral("רואה החשבון"), st.sheetWidth, [this] { m->setOpened(std::nullopt); }, this);
    sheet->setObjectName(QStringLiteral("invitationSheet"));
    QWidget *body = column(st.stackGap);
    body->layout()->setContentsMargins(0, st.sheetTop, 0, 0);
    body->layout()->addWidget(who(i.fullName, i.email));
    QWidget *facts = column(0);
    facts->layout()->addWidget(kv(QStringLiteral("מצב"), I18n::t(QStringLiteral("ממתין לאישור"))));
    // Only the date part of the text is used: "2024-03-05T08:15:00Z" is cut to "2024-03-05" and
    // shown as 05/03/2024, with zeros filling the day and month to two digits. The day is the one
    // written in the text, not converted to local time. A text that does not parse gives a dash.
    const auto sent = LocalDate::parseOrNull(i.createdAt.left(10));
    facts->layout()->addWidget(kv(QStringLiteral("ההזמנה נשלחה"),
                                  sent ? QStringLiteral("%1/%2/%3")
                                             .arg(sent->dayOfMonth(), 2, 10, QLatin1Char('0'))
                                             .arg(sent->monthValue(), 2, 10, QLatin1Char('0'))
                                             .arg(sent->year(), 4, 10, QLatin1Char('0'))
                                       : QStringLiteral("—")));
    body->layout()->addWidget(facts);
    body->layout()->addWidget(Kit::text(QStringLiteral("כשרואה החשבון נכנס מהקישור במייל, הוא יופיע כאן."), st.note,
                                        W::c().muted, {.lines = 0}));
    sheet->addContent(body);
    auto *actions = new QWidget;
    auto *row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(st.buttonGap);
    // A copy for the two buttons, as `i` refers to the model's state and may be gone by the time
    // one is clicked.
    const QString id = i.id;
    auto *again = new MBtn(QStringLiteral("שליחה שוב"), MBtnKind::grey, [this, id] { m->resend(id); });
    again->setObjectName(QStringLiteral("resend"));
    again->setWide(true);
    row->addWidget(again);
    auto *cancel = new MBtn(QStringLiteral("ביטול ההזמנה"), MBtnKind::danger, [this, id] { m->cancel(id); });
    cancel->setObjectName(QStringLiteral("cancelInvitation"));
    cancel->setWide(true);
    row->addWidget(cancel);
    sheet->setActions(actions);
    sheet->show();
    return sheet;
}
