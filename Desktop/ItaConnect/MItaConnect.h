#pragma once

#include "Core/TaskScope.h"

#include <QPointer>
#include <QWidget>

class AppModel;
class ItaConnectModel;
class MBtn;
class MItaWebView;
class MPage;
class MRouter;
class MText;

// The tax-authority connection page: the status box of the consent's kind (its
// chip, sub text, explanation, the steps of connecting, the facts and the rows
// for renewing, checking and disconnecting), the notes, and the facts box. While
// a consent page is asked for, the consent overlay lies over the page: the web
// window's panel with its close button ("סיום" once the return page said no, or
// the page could not be opened).
class MItaConnect : public QWidget
{
    Q_OBJECT

public:
    MItaConnect(AppModel &app, MRouter &router, QWidget *parent = nullptr);
    ~MItaConnect() override;

    ItaConnectModel &model() const { return *m; }
    // The consent overlay while it is open (tests).
    QWidget *overlay() const { return layer.data(); }
    MItaWebView *webView() const;
    MBtn *overlayButton() const;
    bool pageFailed() const { return openFailed; }
    // The disconnect row's action (asks first).
    void disconnectAsked();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void redraw();
    QWidget *content();
    QWidget *statusBox();
    QWidget *factsBox();
    QWidget *steps();
    void syncOverlay();
    void openOverlay(const QString &url);
    void closeOverlay();

    AppModel &app;
    ModelPtr<ItaConnectModel> m;
    MPage *page;
    QPointer<QWidget> layer;
    QPointer<MItaWebView> web;
    QPointer<MBtn> closer;
    QPointer<MText> failNote;
    QString shownUrl;
    bool openFailed = false;
};
