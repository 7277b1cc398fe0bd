#pragma once

#include "Core/TaskScope.h"
#include "Desktop/Components/MSheet.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

class AIConnectModel;
class AppModel;
class MPage;
class MRouter;
struct AIConnection;
struct AiApp;

// The AI connections page: what an AI app can be asked, the connections of the
// business (the app's letter mark, its name with the "issue and send" chip, who
// connected and the last use), the details of one with its issue switch (only
// for the user's own connection, when the server lets the user) and "ניתוק", and
// the connect guide: the app tabs, the steps with the app's page, the connect
// address to copy and the screenshots the server keeps under "/site/" (WebP,
// decoded in the thread pool and kept while the page lives).
class MAIConnect : public QWidget
{
    Q_OBJECT

public:
    MAIConnect(AppModel &app, MRouter &router, QWidget *parent = nullptr);
    ~MAIConnect() override;

    AIConnectModel &model() const { return *m; }
    // The details sheet and the connect guide while shown.
    MSheet *details() const { return detailSheet.data(); }
    MSheet *guide() const { return guideSheet.data(); }
    // The screenshot decoded for a file name, null while none.
    QImage picture(const QString &file) const { return pictures.value(file); }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void redraw();
    QWidget *content();
    QWidget *connections();
    QWidget *empty();
    QWidget *examples();
    QWidget *row(const AIConnection &c);
    void syncSheets();
    MSheet *connSheet(const AIConnection &c, bool canSwitch);
    QWidget *roles();
    MSheet *connectSheet();
    QWidget *appTabs();
    QWidget *step(const AiApp &app, int index);
    QWidget *addressBox(const QString &text, const QString &button, bool copy, const QString &url);
    static Task<bool> decodePic(QPointer<MAIConnect> self, QString file, QByteArray bytes);

    AppModel &app;
    ModelPtr<AIConnectModel> m;
    MPage *page;
    QPointer<MSheet> detailSheet;
    QPointer<MSheet> guideSheet;
    QString detailShown; // what each sheet was drawn from, to redraw it only on a change
    QString guideShown;
    QString pageShown;
    QHash<QString, QImage> pictures;
};
