/*
 * Lets the user e-mail a document to the customer, share its link on WhatsApp or copy the link.
 * email() checks the input and spawns emailTask on its own, so a send outlives the sheet and still
 * tells its outcome; link() starts linkTask through tasks, and its result is dropped once the
 * sheet has gone. Both coroutines hold a QPointer to the sheet and test it after the wait, before
 * touching members. Success closes the sheet, while failure leaves it open for another try.
 */
#include "Mac/Docs/MSendSheet.h"

#include "Core/LocalDate.h"
#include "Core/data/ApiException.h"
#include "Core/data/BixolApi.h"
#include "Core/data/Money.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/DocRecords.h"
#include "Core/ui/AppModel.h"
#include "Mac/Components/MBtn.h"
#include "Mac/Components/MField.h"
#include "Mac/Components/MRowLine.h"
#include "Mac/Components/MSwitch.h"
#include "Mac/Components/MText.h"
#include "Mac/Docs/DocPageRules.h"
#include "Mac/Docs/DocPageStyle.h"
#include "Mac/Palette.h"
#include "Mac/Support/WebOpen.h"
#include "Shared/Icons.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

// The base class is initialised before the members, so it gets its onClose before the move into
// closeSheet empties the parameter.
MSendSheet::MSendSheet(AppModel &app, const DocDetail &detail, std::function<void()> onClose, QWidget *layer)
    : MSheet(QStringLiteral("שליחה ללקוח"), docPageStyle().sheetWidth, onClose, layer), app(app), detail(detail),
      closeSheet(std::move(onClose))
{
    const DocPageStyle &st = docPageStyle();
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, int(st.sheetGap), 0, 0);
    col->setSpacing(int(st.sheetGap));

    to = new MField(QStringLiteral("דוא״ל"), QStringLiteral("name@example.com"), body);
    to->setLtr(true);
    to->setText(detail.snapshot ? detail.snapshot->email : QString());
    to->setSubmit([this] { email(); });
    col->addWidget(to);

    // The reminder switch and the message field are created only for a late document, which is why
    // email() tests both pointers before using them.
    if (late()) {
        auto *row = new QWidget(body);
        auto *rb = new QHBoxLayout(row);
        rb->setContentsMargins(0, 0, 0, 0);
        rb->setSpacing(int(st.switchGap));
        reminder = new MSwitch(false, row);
        rb->addWidget(reminder);
        auto *label = new MText(QStringLiteral("תזכורת לתשלום"), row);
        label->setFont(st.switchLabel, Type::REGULAR);
        label->setColor(W::c().ink);
        rb->addWidget(label, 1);
        col->addWidget(row);
        message = new MField(QStringLiteral("הודעה ללקוח (לא חובה)"), QString(), body);
        message->setVisible(false);
        col->addWidget(message);
        // The message field is the connection's context, so the connection ends with it.
        connect(reminder, &MSwitch::onChanged, message, [this](bool on) { message->setVisible(on); });
    }

    mailBtn = new MBtn(QStringLiteral("שליחה בדוא״ל"), MBtnKind::blue, [this] { email(); }, body);
    mailBtn->setIcon(Icons::Mail());
    mailBtn->setWide(true);
    col->addWidget(mailBtn);
    col->addWidget(new MRowLine(body));
    waBtn = new MBtn(QStringLiteral("שליחה בוואטסאפ"), MBtnKind::grey, [this] { link(true); }, body);
    waBtn->setIcon(Icons::WhatsApp());
    waBtn->setWide(true);
    col->addWidget(waBtn);
    copyBtn = new MBtn(QStringLiteral("העתקת הקישור"), MBtnKind::grey, [this] { link(false); }, body);
    copyBtn->setIcon(Icons::Copy());
    copyBtn->setWide(true);
    col->addWidget(copyBtn);
    addContent(body);
    show();
    raise();
    to->edit()->setFocus();
}

MSendSheet::~MSendSheet()
{
    tasks.release(); // a link being asked for ends on its own, guarded
}

// Describes the delivery from what the sheet knows, stamped with the current time, so the listener
// can show it at once.
Delivery MSendSheet::sentDelivery(const QString &channel, const QString &recipient, const QString &status)
{
    Delivery d;
    d.channel = channel;
    d.recipient = recipient;
    d.status = status;
    d.at = currentInstant().toString(Qt::ISODate);
    return d;
}

// Compares with today's date in Israel on each call, so the answer can change while the sheet
// stays open; email() asks again for that reason.
bool MSendSheet::late() const
{
    return DocPageRules::isLate(detail.doc, israelToday());
}

void MSendSheet::setBusy(bool busy)
{
    // The flag, not the button, is what stops a second send, because submitting the address field
    // calls email() without going through the button.
    sending = busy;
    mailBtn->setBusy(busy);
}

void MSendSheet::email()
{
    const QString address = to->text().trimmed();
    if (!looksLikeEmail(address)) {
        app.toast(QStringLiteral("כתובת הדוא״ל אינה תקינה"));
        return;
    }
    if (sending)
        return;
    setBusy(true);
    // A message goes out only along with a reminder: text typed before the switch was turned off
    // again is ignored, and blank text counts as none.
    const bool remind = reminder && reminder->isOn() && late();
    std::optional<QString> note;
    if (remind && message && !message->text().trimmed().isEmpty())
        note = message->text().trimmed();
    // The send goes on when the sheet is closed meanwhile: its outcome is still told.
    Async::spawn([this, id = detail.doc.id, address, remind, note]() { return emailTask(id, address, remind, note); });
}

// May resume after the sheet is destroyed. The arguments are therefore taken by value, and the
// model, the API and the onSent callback are copied to locals before the first wait; from then on
// members are reached only behind a test of self.
Task<void> MSendSheet::emailTask(QString id, QString address, bool remind, std::optional<QString> note)
{
    QPointer<MSendSheet> self(this);
    AppModel *model = &app;
    BixolApi *api = &model->apiClient();
    const std::function<void(const Delivery &)> told = onSent;
    try {
        // This local hides the member flag of the same name within the try block.
        auto sending =
            model->grave([api, id, address, remind, note]() { return api->sendDocument(id, address, remind, note); });
        // An empty result counts as sent; only a status of failed or skipped takes the branch
        // below.
        const std::optional<EmailResult> result = co_await std::move(sending);
        // An e-mail the server failed or skipped was not sent: say why and stay.
        if (result && (result->status == u"failed" || result->status == u"skipped")) {
            model->toast(result->message.trimmed().isEmpty() ? GENERIC_FAILURE : result->message);
            if (self)
                setBusy(false);
            co_return;
        }
        model->toast(QStringLiteral("המסמך נשלח"));
        // Called even when the sheet has gone, so the callback must not rely on the sheet being
        // there.
        if (told)
            told(sentDelivery(QStringLiteral("email"), address, QStringLiteral("sent")));
        if (self) {
            // Busy is cleared before closing, since closeSheet may destroy the sheet and nothing
            // of it may be touched afterwards.
            setBusy(false);
            if (closeSheet)
                closeSheet();
        }
        co_return;
    } catch (const ApiException &e) {
        model->toast(userMessage(e));
    } catch (...) {
        // A cancelled send shows nothing; the sheet stays as it was.
    }
    // Reached only after an exception, as the other paths have returned by now.
    if (self)
        setBusy(false);
}

void MSendSheet::link(bool whatsapp)
{
    // Without a snapshot the phone is empty, and that is what is passed on.
    const QString phone = detail.snapshot ? detail.snapshot->phone : QString();
    tasks.start([this, id = detail.doc.id, whatsapp, phone]() { return linkTask(id, whatsapp, phone); });
}

Task<void> MSendSheet::linkTask(QString id, bool whatsapp, QString phone)
{
    QPointer<MSendSheet> self(this);
    AppModel *model = &app;
    DocShare share;
    try {
        auto asking = model->apiClient().shareLink(id);
        share = co_await std::move(asking);
    } catch (const ApiException &e) {
        // Unlike a failed e-mail, a failed link request is told only while the sheet is still
        // there.
        if (self)
            model->toast(userMessage(e));
        co_return;
    } catch (...) {
        co_return;
    }
    // From here to the end there is no further wait, so this one test covers the uses of members
    // below.
    if (!self || Async::isCancelled())
        co_return; // the sheet went meanwhile
    if (whatsapp) {
        if (const std::optional<QUrl> url = DocPageRules::chatUrl(phone, share.text, share.url))
            WebOpen::browse(*url);
        app.shared(id, QStringLiteral("share"), share.url);
        if (onSent)
            onSent(sentDelivery(QStringLiteral("whatsapp"), phone, QStringLiteral("shared")));
    } else {
        if (QClipboard *clipboard = QGuiApplication::clipboard()) {
            clipboard->clear();
            clipboard->setText(share.url);
        }
        // A copied link is recorded with the model but not reported through onSent, as nothing has
        // reached the customer yet.
        app.shared(id, QStringLiteral("copy"), share.url);
        app.toast(QStringLiteral("הקישור הועתק"));
    }
    // Stays last, because closing may destroy the sheet.
    if (closeSheet)
        closeSheet();
}
