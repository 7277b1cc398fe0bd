#pragma once

#include "Core/data/api/SupportWa.h"
#include "Desktop/Components/MSheet.h"

#include <optional>

class AppModel;
class MQrImage;
class MText;
class SupportWebButton;

// The support chat sheet: the QR code of the chat link beside one line of
// explanation, the support number and the WhatsApp Web button. Starts empty each
// time it is made and loads the answer through SupportChat (which may have it
// cached); an unavailable chat or a failure shows only its text in the danger
// colour, which a reader is told as a message as it shows. Closing it while it
// loads drops the load.
class MSupportSheet : public MSheet
{
    Q_OBJECT

public:
    MSupportSheet(AppModel &app, std::function<void()> onClose, QWidget *layer);
    ~MSupportSheet() override;

    const std::optional<SupportWa> &box() const { return answer; }
    const std::optional<QString> &err() const { return error; }
    // The WhatsApp Web button's action: opens the answer's web address (https only).
    void openWeb();
    SupportWebButton *webButton() const { return web; }
    MQrImage *qr() const { return code; }

private:
    void showState();

    AppModel &app;
    std::optional<SupportWa> answer;
    std::optional<QString> error;
    MText *loading;
    QWidget *row;
    MQrImage *code;
    MText *number;
    SupportWebButton *web;
    MText *errorText;
};
