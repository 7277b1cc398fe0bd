#pragma once

#include "Core/data/records/Intake.h"
#include "Core/ui/expenses/InboxModel.h"
#include "Desktop/Components/MSheet.h"

#include <QUrl>

#include <memory>
#include <optional>

class AppModel;
class MBtn;
class MQrImage;

// The sheet "חשבוניות בוואטסאפ": the service's number, the QR code of the link
// that opens WhatsApp with a ready message, the phones linked to the business,
// and copying, opening the chat or WhatsApp Web, unlinking a phone and replacing
// the link code (each after a confirmation). Loaded when shown ("?open=1") and
// every 8 s after each pass while open, except while a confirmation is on show.
// A confirmed unlink or replace runs to its end even when the sheet closes.
class MWhatsAppSheet : public MSheet
{
    Q_OBJECT

public:
    static constexpr int RELOAD_MS = WaBoxModel::RELOAD_MS;
    static inline const QString CHAT = QStringLiteral("https://wa.me");
    static inline const QString WEB = QStringLiteral("https://web.whatsapp.com");

    MWhatsAppSheet(AppModel &app, std::function<void()> onClose, QWidget *layer);
    ~MWhatsAppSheet() override;

    const std::optional<WaBox> &box() const;
    const std::optional<QString> &errorText() const;
    const std::optional<WaLink> &unlinking() const { return unlink; }
    bool replacing() const { return askReplace; }
    bool asking() const { return unlink.has_value() || askReplace; }
    bool isBusy() const;

    // The controls, for tests.
    void askUnlink(const WaLink &link);
    void askToReplace();
    void cancel();
    void yes();
    void numberAction();
    void openWeb();
    void shareLink();
    MBtn *confirmButton() const { return confirm; }
    MBtn *shareButton() const { return share; }
    MQrImage *qr() const { return code; }
    QStringList shownTexts() const;

    // WhatsApp Web's address with "phone" and "text" in its query; the chat's
    // address with the number as one path segment (none when no number).
    static QUrl webUrl(const QString &number, const QString &text);
    static std::optional<QUrl> chatUrl(const QString &number);
    // "מחוברים ל{0}" for the business's name: in Hebrew a name that does not
    // begin with a Hebrew letter takes a "-" first; no name gives "מחוברים לעסק".
    static QString linkedHeading(const QString &name, const QString &lang);
    // The muted line of a linked phone: its number, " · ", and since when.
    static QString linkLine(const WaLink &link);

private:
    void frame();
    void render();
    QWidget *content(const WaBox &b);
    QWidget *stepRow(int n, const QString &title, const QString &sub, QWidget *parent);
    QWidget *linkRow(const WaLink &link, QWidget *parent);

    AppModel &app;
    std::shared_ptr<WaBoxModel> m; // the box, its loads and the confirmed changes
    std::optional<WaLink> unlink;
    bool askReplace = false;
    std::optional<int> framed; // 0 content, 1 unlink, 2 replace
    QWidget *body = nullptr;
    MBtn *confirm = nullptr;
    MBtn *share = nullptr;
    MQrImage *code = nullptr;
};
