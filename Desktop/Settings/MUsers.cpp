/*
 * Shows the users page as a picture of its UsersModel: user actions go into the model, and its
 * changed signal makes redraw() build the page's content and the permission sheet anew. What must
 * outlive a rebuild is therefore kept in the model (address, role, open row) or in this widget
 * (emailLeft), never only in a field. Typing is the exception to rebuilding: it goes through
 * syncSend(), which adjusts the send button and the line under the address in place. The QPointers
 * lead to the widgets of the latest build and turn null when those are destroyed.
 */
#include "Desktop/Settings/MUsers.h"

#include "Core/data/I18n.h"
#include "Core/ui/settings/UsersModel.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MCard.h"
#include "Desktop/Components/MCardHead.h"
#include "Desktop/Components/MError.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MLoading.h"
#include "Desktop/Components/MPage.h"
#include "Desktop/Components/MSelect.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/SimpleTable.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Settings/MPermSheet.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace MembersLogic;

namespace {

struct UsersStyle
{
    qreal cardPad = 24;
    int cardBelow = 30;
    int rowGap = 12;
    int emailMax = 320;
    int roleWidth = 260;
    Type::Face emailWrong = Type::caption; // the line under the address that says it is not one
    Type::Face inviteError = Type::caption; // why the last invitation was not sent
    Type::Face cell = Type::body;
    Type::Face name = Type::body.at(Type::MEDIUM);
};
const UsersStyle USERS;

// `verbatim` stays true for names and addresses, which are data; callers pass false for role names
// and the page's own words.
MText *cell(const QString &text, const Type::Face &face, const Color &color, bool verbatim = true)
{
    return Kit::text(text, face, color, {.verbatim = verbatim});
}

} // namespace

MUsers::MUsers(AppModel &app, MRouter &router, QWidget *parent) : QWidget(parent), m(new UsersModel(app))
{
    setObjectName(QStringLiteral("MUsers"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    page = new MPage(router, MScreen(MScreen::Kind::users).title(), this);
    page->setShowNew(true);
    page->setBack(false);
    outer->addWidget(page);
    connect(m.get(), &UsersModel::changed, this, &MUsers::redraw);
    // The address is emptied in place, without a rebuild. The box may be absent, since it exists
    // only with the invitation card.
    connect(m.get(), &UsersModel::emailCleared, this, [this] {
        if (emailBox)
            emailBox->setText(QString());
        syncSend();
    });
    redraw();
    // What it put together of translated words is put together again in a new language.
    Kit::redoOnLang(this, [this] { redraw(); });
}

MUsers::~MUsers()
{
    // Members are destroyed before QObject drops this object's connections, so a signal sent while
    // the model is being released could still reach redraw() with the members partly gone.
    m->disconnect(this);
}

// Null while there is no invitation card, as when the model does not allow inviting; the same
// holds for the send button and the wrong-address line.
MField *MUsers::emailField() const
{
    return emailBox.data();
}

MBtn *MUsers::sendButton() const
{
    return send.data();
}

MText *MUsers::emailWrongLine() const
{
    return emailWrong.data();
}

MPermSheet *MUsers::sheet() const
{
    return shownSheet.data();
}

// The constructor does not load; the model is asked each time the page is shown.
void MUsers::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m->load();
}

void MUsers::redraw()
{
    page->setContent(content());
    syncSheet();
}

QWidget *MUsers::content()
{
    auto *w = new QWidget;
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    if (m->canInvite()) {
        col->addWidget(inviteCard());
        col->addSpacing(USERS.cardBelow);
    }
    // The list is tested before the error, so if the model holds both, the table stays and the
    // error is not shown here. The spinner is left for when there is neither.
    if (m->members())
        col->addWidget(table());
    else if (m->error())
        col->addWidget(new MError(*m->error()));
    else
        col->addWidget(new MLoading);
    col->addStretch(1);
    return w;
}

QWidget *MUsers::inviteCard()
{
    auto *card = new MCard(USERS.cardPad);
    card->setObjectName(QStringLiteral("inviteCard"));
    card->addWidget(new MCardHead(QStringLiteral("הזמנה לעסק")));
    auto *row = new QHBoxLayout;
    row->setSpacing(USERS.rowGap);
    auto *email = new MField(QStringLiteral("דוא״ל"));
    email->setObjectName(QStringLiteral("inviteEmail"));
    email->setLtr(true);
    // Filled before textChanged is connected, so putting the model's address back on a rebuild
    // cannot run the handler, which writes to the model and may reset emailLeft.
    email->setText(m->email());
    email->setMaximumWidth(USERS.emailMax);
    connect(email, &MField::textChanged, this, [this](const QString &t) {
        m->setEmail(t);
        // An emptied field starts afresh: if a wrong address was left and then deleted, the next
        // one is not called wrong at its first letter, but only once the field is left again.
        if (t.trimmed().isEmpty())
            emailLeft = false;
        syncSend();
    });
    // Said once the field is left with an address in it, so that one half typed
    // is not called wrong; from then on it follows the typing.
    connect(email, &MField::focusedChanged, this, [this](bool focused) {
        if (!focused && !m->email().trimmed().isEmpty()) {
            emailLeft = true;
            syncSend();
        }
    });
    emailBox = email;
    row->addWidget(email, 1, Qt::AlignBottom);
    QList<MSelect::Option> roles;
    for (const RoleChoice &c : ROLE_CHOICES)
        roles.append({c.key, c.title});
    auto *role = new MSelect(QStringLiteral("הרשאה"), roles);
    role->setObjectName(QStringLiteral("inviteRole"));
    // Set before valueChanged is connected, for the same reason as the address.
    role->setValue(m->role());
    role->setFixedWidth(USERS.roleWidth);
    connect(role, &MSelect::valueChanged, this, [this](const QString &key) { m->setRole(key); });
    row->addWidget(role, 0, Qt::AlignBottom);
    // The click passes nothing on, because the handlers above have already put the address and the
    // role in the model.
    auto *sendBtn = new MBtn(QStringLiteral("שליחת הזמנה"), MBtnKind::blue, [this] { m->invite(); });
    sendBtn->setObjectName(QStringLiteral("inviteSend"));
    sendBtn->setBusy(m->inviting());
    send = sendBtn;
    row->addWidget(sendBtn, 0, Qt::AlignBottom);
    row->addStretch(1);
    card->contentLayout()->addLayout(row);
    // Under the address at the leading edge, as the other forms say a field is wrong.
    auto *wrong = Kit::text(QStringLiteral("כתובת הדוא״ל אינה תקינה"), USERS.emailWrong, W::c().danger);
    wrong->setObjectName(QStringLiteral("inviteEmailWrong"));
    emailWrong = wrong;
    card->contentLayout()->addWidget(wrong);
    if (m->inviteError()) {
        // By the form, after the toast is gone, until the next send.
        MText *error = Kit::errorText(*m->inviteError(), USERS.inviteError, {.lines = 0});
        error->setObjectName(QStringLiteral("inviteError"));
        card->contentLayout()->addWidget(error);
    }
    // Comes after `send` and `emailWrong` point at this card's widgets; earlier it would adjust
    // the previous card's or none, and the wrong-address line would stay visible on a new form.
    syncSend();
    return card;
}

void MUsers::syncSend()
{
    if (send)
        send->setDisabled(!m->emailOk());
    if (emailWrong)
        emailWrong->setVisible(emailLeft && !m->emailOk());
}

// Needs a list that has been read: members() is dereferenced unchecked, and content() calls this
// only after testing it.
QWidget *MUsers::table()
{
    const MemberList &all = *m->members();
    const QList<PermRow> rows = m->rows();
    const int members = int(all.members.size());
    // Both the kind and the id must match, so an invitation can never open a member's row that has
    // the same id.
    const auto rowOf = [&rows](bool invite, const QString &id) -> std::optional<PermRow> {
        for (const PermRow &r : rows) {
            if (r.invite == invite && r.id == id)
                return r;
        }
        return std::nullopt;
    };
    // Members come first, then invitations: with 3 members and 2 invitations, index 3 is
    // invitation 0. The row builder borrows the locals by reference and so is valid only while
    // table() runs; the click actions run later and carry their own copy of the row.
    QWidget *t = simpleTable({QStringLiteral("שם"), QStringLiteral("דוא״ל"), QStringLiteral("הרשאה"), QStringLiteral("מצב")},
                             {std::nullopt, 260, 200, 120}, members + int(all.invitations.size()), [&](int i) {
                                 SimpleRow out;
                                 if (i < members) {
                                     const Member &mem = all.members[i];
                                     QString name = mem.fullName;
                                     // The name keeps its own direction apart (first strong
                                     // isolate), so the line reads in the window's: in English
                                     // "(me)" follows a Hebrew name on its right.
                                     if (mem.isMe)
                                         name = QChar(0x2068) + name + QChar(0x2069) + QStringLiteral(" (")
                                              + I18n::t(QStringLiteral("אני")) + u')';
                                     // Any status other than "active" is shown as suspended.
                                     out.cells = {cell(name, USERS.name, W::c().ink), cell(mem.email, USERS.cell, W::c().sub),
                                                  cell(mem.roleName, USERS.cell, W::c().ink, false),
                                                  cell(mem.status == u"active" ? QStringLiteral("פעיל") : QStringLiteral("מושעה"),
                                                       USERS.cell, W::c().sub, false)};
                                     const auto row = rowOf(false, mem.userId);
                                     // One's own row, or a member without a permission row, gets
                                     // no action.
                                     if (row && !row->isMe)
                                         out.action = [this, r = *row] { m->setOpen(r); };
                                     return out;
                                 }
                                 const Invitation &inv = all.invitations[i - members];
                                 // An invitation past its time can no longer be accepted: it
                                 // says so rather than waiting like a live one.
                                 const bool expired = inv.status == u"expired";
                                 out.cells = {cell(QStringLiteral("הוזמן"), USERS.cell, W::c().sub, false),
                                              cell(inv.email, USERS.cell, W::c().sub),
                                              cell(inv.roleName, USERS.cell, W::c().ink, false),
                                              cell(expired ? QStringLiteral("פג תוקף") : QStringLiteral("מחכה לאישור"),
                                                   USERS.cell, expired ? W::c().danger : W::c().warn, false)};
                                 if (const auto row = rowOf(true, inv.id))
                                     out.action = [this, r = *row] { m->setOpen(r); };
                                 return out;
                             });
    t->setObjectName(QStringLiteral("usersTable"));
    return t;
}

void MUsers::syncSheet()
{
    // Rebuilt on every change, so the busy button and the error line show the state.
    if (shownSheet) {
        Kit::dispose(shownSheet.data());
        // Cleared by hand, so that sheet() does not depend on when the disposed widget is really
        // deleted.
        shownSheet = nullptr;
    }
    if (!m->open())
        return;
    // The sheet's layer is this widget and not the page's content, which redraw() replaces.
    auto *sheet = new MPermSheet(*m, *m->open(), this);
    sheet->show();
    shownSheet = sheet;
}
