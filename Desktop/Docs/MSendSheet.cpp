/*
 * Sends a document's link to a client by email or chat, or copies it. email() checks the address
 * and gives the send to the store, whereas link() first asks the store for a link and shared()
 * then uses it. A successful email and both link routes end by closing the sheet; a failed email
 * leaves it open. An email's outcome may come after the sheet is gone, so its callback holds a
 * guarded pointer.
 */
#include "Desktop/Docs/MSendSheet.h"

#include "Core/LocalDate.h"
#include "Core/data/Money.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/docs/DocsStore.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MSwitch.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Docs/DocPageRules.h"
#include "Desktop/Docs/DocPageStyle.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Components/WebOpen.h"
#include "Shared/Icons.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

// The base class takes its copy of onClose before the callback is moved into closeSheet, so both
// can call it.
MSendSheet::MSendSheet(AppModel &app, const DocDetail &detail, std::function<void()> onClose, QWidget *layer)
    : MSheet(QStringLiteral("שליחה ללקוח"), docPageStyle().sheetWidth, onClose, layer), app(app), detail(detail),
      closeSheet(std::move(onClose)), opening(std::make_shared<DocsStore::SendOpening>())
{
    // Filled before any send can start; each email send from this sheet passes this same shared
    // object to the store.
    opening->known = detail.deliveries;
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

    // The reminder switch and the message field are made only for a late document, which is why
    // email() tests both pointers before reading them.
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
        // The message belongs to the reminder, so it shows only while the switch is on. Hiding it
        // keeps what was typed.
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

MSendSheet::~MSendSheet() = default;

bool MSendSheet::late() const
{
    // Worked out anew at each call, so email() decides by the day of the send and not by the day
    // the sheet was opened.
    return DocPageRules::isLate(detail.doc, israelToday());
}

void MSendSheet::setBusy(bool busy)
{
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
    // Submitting from the address field calls email() directly, without the button, so the
    // button's busy state alone would not stop a second send.
    if (sending)
        return;
    setBusy(true);
    const bool remind = reminder && reminder->isOn() && late();
    std::optional<QString> note;
    // The message goes along only with a reminder: text typed before the switch was turned off
    // again is not sent. A message of spaces counts as none.
    if (remind && message && !message->text().trimmed().isEmpty())
        note = message->text().trimmed();
    // The send goes on when the sheet is closed meanwhile: its outcome is still told.
    QPointer<MSendSheet> self(this);
    AppStores::of(app).feature<DocsStore>().sendEmail(
        detail.doc.id, address, remind, note, onSent,
        [self](bool went) {
            if (!self)
                return;
            // The busy state is lifted before closeSheet runs, because that callback may delete
            // the sheet. After a failure this is also what lets the user try again with the
            // address still in place.
            self->setBusy(false);
            if (went && self->closeSheet)
                self->closeSheet();
        },
        opening);
}

void MSendSheet::link(bool whatsapp)
{
    const QString id = detail.doc.id;
    // Taken now and carried along to shared(); without a snapshot it is empty.
    const QString phone = detail.snapshot ? detail.snapshot->phone : QString();
    // Not made: the store told why. Gone with the sheet: nothing to hand on.
    AppStores::of(app).feature<DocsStore>().shareLink(id, this, [this, id, whatsapp, phone](const DocsStore::ShareLink &share) {
        shared(id, whatsapp, phone, share);
    });
}

void MSendSheet::shared(const QString &id, bool whatsapp, const QString &phone, const DocsStore::ShareLink &share)
{
    if (whatsapp) {
        if (const std::optional<QUrl> url = DocPageRules::chatUrl(phone, share.text, share.url))
            WebOpen::browse(*url);
        AppStores::of(app).feature<DocsStore>().shared(id, QStringLiteral("share"), share.url);
        if (onSent)
            onSent(DocsStore::sentNow(QStringLiteral("whatsapp"), phone, QStringLiteral("shared")));
    } else {
        if (QClipboard *clipboard = QGuiApplication::clipboard()) {
            clipboard->clear();
            clipboard->setText(share.url);
        }
        AppStores::of(app).feature<DocsStore>().shared(id, QStringLiteral("copy"), share.url);
        app.toast(QStringLiteral("הקישור הועתק"));
    }
    // Comes last, as the callback may delete the sheet and no member can be used after it.
    if (closeSheet)
        closeSheet();
}
