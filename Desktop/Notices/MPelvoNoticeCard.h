#pragma once

#include "Core/data/api/UserRecords.h"

#include <QWidget>

class AppModel;
class MCapsuleButton;
class MHandButton;
class MText;

// The card of one notice of the service (the home screen lists those placed
// "home"): the product's letter in a blue circle, "הודעה מ-Pelvo", the close
// button, the notice's body as sent and, when it has a label, its button.
class MPelvoNoticeCard : public QWidget
{
    Q_OBJECT

public:
    MPelvoNoticeCard(AppModel &app, PelvoNotice notice, QWidget *parent = nullptr);

    const PelvoNotice &notice() const { return n; }
    MHandButton *closeButton() const { return closer; }
    MCapsuleButton *linkButton() const { return link; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AppModel &app;
    PelvoNotice n;
    MHandButton *closer;
    MCapsuleButton *link = nullptr;
};
