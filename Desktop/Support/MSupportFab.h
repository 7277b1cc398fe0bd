#pragma once

#include "Desktop/Components/MHandButton.h"

#include <QString>

class AppModel;

// The round WhatsApp button of the sign-in screen, where nobody is signed in: it
// sits 18 points in from the bottom trailing corner of its parent and opens the
// public support link. It fetches the link when made and whenever the model's
// language changes; without a link (empty, failed, not https) it is hidden.
class MSupportFab : public MHandButton
{
    Q_OBJECT

public:
    explicit MSupportFab(AppModel &app, QWidget *parent = nullptr);
    ~MSupportFab() override;

    QString link() const { return url; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fetch();
    void place();
    void setLink(const QString &link);

    AppModel &app;
    QString url;
};
