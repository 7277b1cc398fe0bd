#pragma once

#include "Desktop/Components/MCard.h"

#include <QUrl>

#include <functional>
#include <optional>

class AppModel;
class MHandButton;

// The account-deletion card: a click opens the service's deletion page in the
// browser. Only an https address is ever opened; anything else does nothing.
class MDeleteAccountCard : public MCard
{
    Q_OBJECT

public:
    explicit MDeleteAccountCard(AppModel &app, QWidget *parent = nullptr);

    // The address of the deletion page for a server address; nothing when it is not
    // a safe web address.
    static std::optional<QUrl> deletePage(const QString &serverUrl);
    // How the address is opened; the program's platform service by default.
    void setOpener(std::function<void(const QUrl &)> open) { opener = std::move(open); }
    MHandButton *button() const { return press; }
    void open();

private:
    AppModel &app;
    std::function<void(const QUrl &)> opener;
    MHandButton *press;
};
