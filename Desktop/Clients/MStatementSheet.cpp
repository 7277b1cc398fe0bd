/*
 * Shows a client's unpaid invoices in a sheet and sends them as an account statement, by mail or
 * into a WhatsApp chat. The model's signals drive rebuild(), which tears down the whole body and
 * lays it out again for one of three states: not loaded, nothing open, or a list with its form.
 * What the user types is copied at once into `to` and `msg`, so the text survives a rebuild that
 * replaces the widgets. Both buttons end in send(), and `sending` lets one send run at a time. The
 * answer is handled through shared hooks, so it doesn't need the sheet to be alive.
 */
#include "Desktop/Clients/MStatementSheet.h"

#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/clients/ClientsStore.h"
#include "Core/ui/clients/StatementModel.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MAmount.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/TypeScale.h"
#include "Desktop/Docs/DocPageRules.h"
#include "Desktop/Components/MTextBox.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Components/WebOpen.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QUrlQuery>
#include <QVBoxLayout>

#ifndef PELVO_WHATSAPP_CHAT
// A build may define its own base. It must be a plain string literal without a trailing slash,
// because chatLink wraps it in QStringLiteral and adds the slash itself.
#define PELVO_WHATSAPP_CHAT "https://wa.me"
#endif

namespace {

struct StatementStyle
{
    qreal width = 440;
    int headAbove = 10;
    int headBelow = 14;
    int cardPadH = 14;
    int cardPadV = 4;
    int cardRadius = 14;
    int cardBelow = 14;
    int toBelow = 12;
    int labelBelow = 5;
    int boxHeight = 96;
    int boxPad = 8;
    int boxRadius = 7;
    int noteAbove = 8;
    int rowGap = 12;
    int rowPad = 11;
    int lineGap = 2;
    int buttonsGap = 9;
    int barInset = 40; // the buttons' bar, narrower than the sheet by this
    int minChatDigits = 11;
    Type::Face text = Type::callout;
    Type::Face rowFirst = Type::callout.at(650);
    Type::Face rowSecond = Type::compact;
    Type::Face label = Type::caption;
    Type::Face note = Type::footnote;
    Type::Face totalLabel{13.175, 650};
    qreal amount = 14.3;
    qreal total = 15.5;
    Color fill = W::c().hover;
    qreal message = 15.4; // the message's text (nominal)
};

const StatementStyle &stmtStyle()
{
    // Built on the first call, not while the program loads, and then shared by every sheet.
    static const StatementStyle s;
    return s;
}

class FillCard : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.setPen(Qt::NoPen);
        // The style is built only once, so the colour is kept as a Color and asked for its current
        // value at each paint.
        p.setBrush(stmtStyle().fill.now());
        p.drawPath(Kit::rounded(rect(), stmtStyle().cardRadius));
    }
};

// The message box's frame: a thin hairline outline around the text.
class LineFrame : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        Kit::strokeRounded(p, QRectF(rect()), stmtStyle().boxRadius, 1, W::c().hairline.now(), true);
    }
};

QString trimmedAll(const QString &text)
{
    return text.trimmed();
}

// Spaces and tabs off both ends; line breaks stay.
QString trimmedBlanks(const QString &text)
{
    qsizetype a = 0;
    qsizetype b = text.size();
    // QChar::isSpace() also accepts line breaks, so they are excluded by hand.
    const auto blank = [](QChar c) { return c.isSpace() && c != u'\n' && c != u'\r'; };
    // Each end stops at the first character that isn't blank. For "  a \n" the front moves to 2,
    // and the back stops at once on the line break, so "a \n" remains with its inner space.
    while (a < b && blank(text.at(a)))
        ++a;
    while (b > a && blank(text.at(b - 1)))
        --b;
    return text.mid(a, b - a);
}

// The first `most` user-perceived characters.
QString clipped(const QString &text, int most)
{
    // Counting graphemes rather than QChars keeps an emoji or a letter with its marks from being
    // cut in half. The result can therefore hold more than `most` QChars.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    qsizetype at = 0;
    while (count < most) {
        const qsizetype next = finder.toNextBoundary();
        // No further boundary means the text has fewer than `most` characters, so it is returned
        // whole. With "abc" and 2, the boundaries are 1 and 2, and the result is "ab".
        if (next < 0)
            return text;
        at = next;
        ++count;
    }
    return text.left(at);
}

} // namespace

namespace StatementRules {

QStringList recipients(const QString &to)
{
    // Compiled once and reused. Tabs and line breaks are not separators: "a, b;" gives "a" and
    // "b", but a tab stays inside its piece.
    static const QRegularExpression split(QStringLiteral("[,; ]"));
    return to.split(split, Qt::SkipEmptyParts);
}

QString lateText(qint64 daysLate)
{
    if (daysLate <= 0)
        return QString();
    return I18n::plural(daysLate, QStringLiteral("באיחור של יום אחד"), QStringLiteral("באיחור של {0} ימים"));
}

QString chatNumber(const QString &phone)
{
    const QString digits = DocPageRules::chatPhone(phone);
    // Ten digits give an empty string and eleven are kept, so an empty result means there is no
    // usable chat number.
    return digits.size() < stmtStyle().minChatDigits ? QString() : digits;
}

std::optional<QUrl> chatLink(const QString &phone, const QString &text)
{
    // When chatNumber() returns nothing, the path ends at the slash and the link still carries the
    // text.
    QUrl link(QStringLiteral(PELVO_WHATSAPP_CHAT) + u'/' + chatNumber(phone));
    QUrlQuery query;
    // Every reserved character of the server's text goes out encoded.
    query.addQueryItem(QStringLiteral("text"), QString::fromLatin1(QUrl::toPercentEncoding(text)));
    // Strict mode doesn't repair bad input, so the query has to be handed over fully encoded. A
    // rejected query makes the link invalid, which the next check turns into nullopt.
    link.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    if (!link.isValid())
        return std::nullopt;
    return link;
}

QString defaultMessage()
{
    // Translated at the time of the call, so the result changes with the language. The sheet keeps
    // the last result in madeMsg to tell its own wording from the user's.
    return I18n::t(QStringLiteral("שלום,")) + u'\n' +
           I18n::t(QStringLiteral("זה מצב החשבון שלך. אלה החשבוניות שעוד פתוחות, וכל אחת בקישור שלה.")) + u'\n' +
           I18n::t(QStringLiteral("תודה"));
}

} // namespace StatementRules

// Owned jointly by the sheet and by each send under way, so onClose can still be called after the
// sheet is destroyed. The model of the app is held by reference and must outlive them all.
struct MStatementSheet::Hooks
{
    AppModel &app;
    QString clientId;
    std::function<void()> onClose;
};

// The base class gets a copy of onClose before the hooks take the original by move; bases are
// initialised first, so the order holds. madeMsg copies msg, which works because msg is declared
// before it in the class.
MStatementSheet::MStatementSheet(AppModel &app, const QString &clientId, const QString &clientName,
                                 std::function<void()> onClose, QWidget *layer)
    : MSheet(QStringLiteral("מצב חשבון ללקוח"), stmtStyle().width, onClose, layer), app(app),
      hooks(std::make_shared<Hooks>(Hooks{app, clientId, std::move(onClose)})),
      model(new StatementModel(app, clientId)), clientId(clientId),
      clientName(clientName), msg(StatementRules::defaultMessage()), madeMsg(msg),
      opening(std::make_shared<StatementOpening>())
{
    setObjectName(QStringLiteral("statementsheet"));
    auto *content = new QWidget;
    body = new QVBoxLayout(content);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    addContent(content);
    connect(model.get(), &StatementModel::statementChanged, this, [this] {
        // The client's address is filled in only while the field is blank, so a later load doesn't
        // overwrite what the user typed.
        if (trimmedAll(to).isEmpty())
            to = model->statement()->email;
        rebuild();
    });
    connect(model.get(), &StatementModel::errorChanged, this, &MStatementSheet::rebuild);
    rebuild();
    // The message the sheet wrote follows a change of the language; words the
    // user typed into it stay as they are.
    Kit::redoOnLang(this, [this] {
        if (msg != madeMsg)
            return;
        madeMsg = StatementRules::defaultMessage();
        msg = madeMsg;
        // The box exists only while the form is shown. Otherwise msg alone carries the new wording
        // to the next rebuild.
        if (msgBox)
            msgBox->setText(msg);
    });
    // Loading starts last, once the signals are connected and the waiting text is in place.
    model->load();
}

MStatementSheet::~MStatementSheet() = default;

const std::optional<ClientStatement> &MStatementSheet::statement() const
{
    return model->statement();
}

const std::optional<QString> &MStatementSheet::error() const
{
    return model->error();
}

// Runs at construction and on each statement or error change. It reads everything from the model
// and the members, so it may be called at any time, also during a send.
void MStatementSheet::rebuild()
{
    const StatementStyle &s = stmtStyle();
    Kit::clearLayout(body);
    // The early returns below leave these null, and setBusy() and the language handler test for
    // that before using them.
    toBox = nullptr;
    msgBox = nullptr;
    mailBtn = nullptr;
    waBtn = nullptr;
    body->addSpacing(s.headAbove);
    const QString name = clientName;
    body->addWidget(Kit::composed([name]() -> QString { return name + u" · " + I18n::t(QStringLiteral("החשבוניות שעוד פתוחות")); },
                                  s.text, W::c().sub));
    body->addSpacing(s.headBelow);
    const std::optional<ClientStatement> &st = model->statement();
    const std::optional<QString> &err = model->error();
    // An error is shown only while there is no statement. Once one is loaded, a later error leaves
    // the list on screen.
    if (!st) {
        body->addWidget(err ? Kit::text(*err, s.text, W::c().sub, {.verbatim = true})
                            : Kit::text(QStringLiteral("טוענים את החשבוניות הפתוחות…"), s.text, W::c().sub));
        // Without a list there is nothing to send, so the sheet has no buttons in this state.
        setActions(nullptr);
        return;
    }
    if (st->items.isEmpty()) {
        body->addWidget(Kit::text(QStringLiteral("אין ללקוח חשבוניות פתוחות."), s.text, W::c().sub));
        setActions(nullptr);
        return;
    }
    auto *card = new FillCard;
    card->setObjectName(QStringLiteral("stmtlist"));
    auto *rows = new QVBoxLayout(card);
    rows->setContentsMargins(s.cardPadH, s.cardPadV, s.cardPadH, s.cardPadV);
    rows->setSpacing(0);
    for (qsizetype i = 0; i < st->items.size(); ++i) {
        const ClientStatement::Item &it = st->items.at(i);
        // Lines go between rows only: three items get two lines.
        if (i > 0)
            rows->addWidget(new MRowLine);
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, s.rowPad, 0, s.rowPad);
        row->setSpacing(s.rowGap);
        auto *lines = new QVBoxLayout;
        lines->setSpacing(s.lineGap);
        // Copies, so the lambda keeps no reference into the model's list, which a later load may
        // replace.
        const QString typeName = it.typeName, number = it.number;
        lines->addWidget(Kit::composed([typeName, number]() -> QString { return I18n::t(typeName) + u" | " + number; },
                                       s.rowFirst, W::c().ink));
        auto *second = new QHBoxLayout;
        second->setSpacing(0);
        // A date that can't be parsed shows as a dash. Otherwise day and month are padded to two
        // digits, so day 5 of month 3 starts "05/03/".
        const auto day = parseIso(it.date);
        second->addWidget(Kit::text(day ? pad0(day->dayOfMonth(), 2) + u'/' + pad0(day->monthValue(), 2) + u'/' +
                                          pad0(day->year(), 4)
                                    : QStringLiteral("—"), s.rowSecond, W::c().muted, {.verbatim = true}));
        // Tested here as well as in lateText(), so that an invoice that isn't late gets no stray
        // dot after its date.
        if (const qint64 days = it.daysLate; days > 0) {
            second->addWidget(Kit::text(QStringLiteral(" · "), s.rowSecond, W::c().muted, {.verbatim = true}));
            second->addWidget(Kit::composed([days] { return StatementRules::lateText(days); }, s.rowSecond, W::c().danger));
        }
        second->addStretch(1);
        lines->addLayout(second);
        row->addLayout(lines, 1);
        row->addWidget(new MAmount(money(it.open, it.currency), s.amount, Type::REGULAR, W::c().ink));
        rows->addLayout(row);
    }
    auto *totals = new QHBoxLayout;
    totals->setContentsMargins(0, s.rowPad, 0, s.rowPad);
    totals->addWidget(Kit::text(QStringLiteral("סה״כ לתשלום"), s.totalLabel, W::c().ink), 1);
    // Each row is formatted in its own currency, while the total is taken ready from the statement
    // and formatted as shekels; nothing is summed here.
    totals->addWidget(new MAmount(money(st->total, u"ILS"), s.total, 650, W::c().ink));
    rows->addLayout(totals);
    body->addWidget(card);
    body->addSpacing(s.cardBelow);

    toBox = new MField(QStringLiteral("אל"), QStringLiteral("כתובת המייל של הלקוח"));
    toBox->setLtr(true);
    // Filled before the connection is made, so restoring the text doesn't run the handler.
    toBox->setText(to);
    connect(toBox, &MField::textChanged, this, [this](const QString &t) { to = t; });
    body->addWidget(toBox);
    body->addSpacing(s.toBelow);
    body->addWidget(Kit::text(QStringLiteral("ההודעה"), s.label, W::c().sub));
    body->addSpacing(s.labelBelow);
    auto *frame = new LineFrame;
    frame->setFixedHeight(s.boxHeight);
    auto *inside = new QVBoxLayout(frame);
    inside->setContentsMargins(s.boxPad, s.boxPad, s.boxPad, s.boxPad);
    msgBox = new MTextBox(msg, s.message);
    Kit::speak(msgBox, QStringLiteral("ההודעה"));
    inside->addWidget(msgBox);
    connect(msgBox, &MTextBox::textChanged, this, [this](const QString &t) {
        // Text over the limit is cut and written back to the box. msg is set first, and the
        // shortened text passes this check unchanged, so a second signal from setText() ends here.
        const QString kept = clipped(t, MESSAGE_MAX);
        msg = kept;
        if (kept != t)
            msgBox->setText(kept);
    });
    body->addWidget(frame);
    body->addSpacing(s.noteAbove);
    body->addWidget(Kit::text(QStringLiteral("במייל: קישור לכל חשבונית, ומצב החשבון כ-PDF מצורף."), s.note, W::c().muted));

    auto *bar = new QWidget;
    auto *buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(s.buttonsGap);
    mailBtn = new MBtn(QStringLiteral("שליחה במייל"), MBtnKind::blue, [this] { mail(); });
    mailBtn->setIcon(Icons::Send());
    mailBtn->setWide(true);
    waBtn = new MBtn(QStringLiteral("וואטסאפ"), MBtnKind::grey, [this] { whatsapp(); });
    waBtn->setIcon(Icons::WhatsApp());
    waBtn->setWide(true);
    buttons->addWidget(mailBtn, 1);
    buttons->addWidget(waBtn, 1);
    // 440 less 40 makes a bar 400 wide, which the two buttons share equally.
    bar->setFixedWidth(int(s.width) - s.barInset);
    setActions(bar, mailBtn);
    // A rebuild during a send creates fresh, enabled buttons; this puts the running state back on
    // them.
    setBusy(sending);
}

// The value is "mail", "wa" or empty. Any running send disables both buttons, but only the one
// that started it shows as busy.
void MStatementSheet::setBusy(const QString &value)
{
    sending = value;
    if (mailBtn) {
        mailBtn->setBusy(value == u"mail");
        mailBtn->setEnabled(value.isEmpty());
    }
    if (waBtn) {
        waBtn->setBusy(value == u"wa");
        waBtn->setEnabled(value.isEmpty());
    }
}

void MStatementSheet::mail()
{
    // This method is public, so it can be reached without the button and has to refuse a second
    // send itself.
    if (!sending.isEmpty())
        return;
    const QStringList list = StatementRules::recipients(to);
    // Checked before the busy state is set, so a missing address leaves the buttons usable.
    if (list.isEmpty()) {
        app.toast(QStringLiteral("כתבו לאן לשלוח"));
        return;
    }
    setBusy(QStringLiteral("mail"));
    // The pieces are joined again with commas, so "a; b" is sent as "a,b". Tabs at the ends
    // survived the split and are trimmed here. No phone is passed, so no chat opens.
    send(QStringLiteral("email"), trimmedBlanks(list.join(u',')), std::nullopt);
}

void MStatementSheet::whatsapp()
{
    const std::optional<ClientStatement> &st = model->statement();
    if (!sending.isEmpty() || !st)
        return;
    setBusy(QStringLiteral("wa"));
    // Passing the phone is what lets the answer open a chat; the share channel has no recipient
    // address.
    send(QStringLiteral("share"), QString(), st->phone);
}

// The parameter `to` hides the member of the same name and holds the cleaned list, not the typed
// text.
void MStatementSheet::send(const QString &channel, const QString &to, std::optional<QString> phone)
{
    // The send outlives the sheet: its toast, its chat and onClose follow all the same.
    AppStores::of(app).feature<ClientsStore>().sendStatement(
        clientId, channel, to, trimmedAll(msg),
        [self = QPointer<MStatementSheet>(this), h = hooks, phone](bool ok, const QString &text) {
            // For a share, `text` is the message to put into the chat. If no valid link can be
            // built, the chat is skipped and the sheet still closes.
            if (ok && phone) {
                if (const auto link = StatementRules::chatLink(*phone, text))
                    WebOpen::browse(*link);
            }
            // onClose may destroy the sheet, so the pointer is tested only afterwards. After a
            // failure onClose isn't called, and the buttons just become usable again.
            if (ok && h->onClose)
                h->onClose();
            if (self)
                self->setBusy(QString());
        },
        opening);
}
