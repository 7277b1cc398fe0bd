#pragma once

#include "Core/data/records/Client.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

template<class T>
class Task;

QT_BEGIN_NAMESPACE
class QPainter;
class QUrl;
QT_END_NAMESPACE

class AppModel;
class ClientsStore;
class LiftBtn;

// A picked picture as the PNG a client's logo is uploaded as: at most 1200
// pixels on its longer side (never below 16 on either), made smaller by 0.8 a
// try until it fits in 512,000 bytes; the try at the first scale below 0.2 is
// taken whatever its size. Nothing when the picture is empty or cannot be
// encoded. Any thread.
std::optional<QByteArray> clientLogoPng(const QImage &picture);

// A client's badge: its logo in a circle (with a thin ring around a light logo)
// when it has one and the logo can be had, else its initial avatar. A logo the
// cache holds shows in the first frame; otherwise, given the clients' store, the
// badge loads it while it is on screen (the load is cancelled with the badge).
class MClientBadge : public QWidget
{
    Q_OBJECT

public:
    MClientBadge(const Client &client, qreal size, ClientsStore *logos = nullptr, QWidget *parent = nullptr);
    ~MClientBadge() override;
    // Paints the badge of a client in a box: the given image, else the cached
    // logo, else the avatar.
    static void paint(QPainter &p, const QRectF &box, const Client &client,
                      const std::optional<QImage> &image = std::nullopt);

    bool hasImage() const { return img.has_value(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    Client client;
    qreal side;
    ClientsStore *logos = nullptr;
    std::optional<QImage> img;
    QString loadKey;
};

// The client card's logo row: the badge at 56, "לוגו" with where the logo came
// from (and the site of a logo found on the web), and, when editing, the buttons
// "לוגו אחר" (pick a picture and upload it) and "בלי לוגו" (only with a logo).
// While an upload or removal runs both buttons are disabled and another is
// ignored. The outcome is told by a toast; `changed` follows a success. The
// write outlives the row (a changed logo usually redraws the card).
class MClientLogoRow : public QWidget
{
    Q_OBJECT

public:
    MClientLogoRow(AppModel &app, const Client &client, bool edit, std::function<void()> changed,
                   QWidget *parent = nullptr);

    bool busy() const { return running; }
    void pick();
    void picked(const QList<QUrl> &chosen);
    // Uploads the PNG, or removes the logo when given nothing.
    void set(const std::optional<QByteArray> &png);

    MClientBadge *badge() const { return face; }
    LiftBtn *pickButton() const { return pickBtn; }
    LiftBtn *removeButton() const { return removeBtn; }
    QStringList texts() const;

private:
    static Task<void> convert(QPointer<MClientLogoRow> self, AppModel *app, QString path);
    void setBusy(bool on);

    AppModel &app;
    Client client;
    std::function<void()> changed;
    bool running = false;
    MClientBadge *face = nullptr;
    LiftBtn *pickBtn = nullptr;
    LiftBtn *removeBtn = nullptr;
};
