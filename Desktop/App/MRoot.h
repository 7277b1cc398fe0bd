#pragma once

#include "Core/ui/AppModel.h"
#include "Core/ui/Phase.h"

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>

class MAsks;
class MRouter;
class MRowSheets;
class MToast;

// The content of the main window: exactly one screen for the session phase (a
// spinner while starting or entering, the sign-in screen, the business picker, a
// password note, the window shell, or the offline screen with its retry), and
// above it the support layer, the global prompts and the toast. It lays the
// window out right to left for Hebrew and Arabic, sets the locale, the base font
// and the appearance the user chose, and keeps the model's change and notice
// watchers running exactly while the window is in front and a user works in a
// business. The window's title names the screen in front, as its tab does
// ("Clients — Pelvo"), and is the product's name alone outside the shell.
class MRoot : public QWidget
{
    Q_OBJECT

public:
    enum class Screen { spinner, signIn, pickBusiness, note, shell, offline };

    // The program's root, over the configured services.
    MRoot(AppModel &app, MRouter &router, QWidget *parent = nullptr);
    ~MRoot() override;

    // The screen a phase shows.
    static Screen screenOf(const Phase &phase);

    Screen screen() const { return shown; }
    QWidget *screenView() const { return view; }
    MAsks *asks() const { return asksLayer; }
    MToast *toastView() const { return toaster; }
    MRowSheets *rowSheets() const { return sheets; }
    QWidget *customerLayer() const { return customer; }
    // The window is the active one (the scene is in front).
    bool sceneActive() const { return active; }
    // The title the window takes now.
    QString windowTitleNow() const;

    // How an address reaches the default browser; tests replace it.
    std::function<void(const QUrl &)> openBrowser;

    // The notes of the two password phases.
    static const QString WEAK_PASSWORD_NOTE;
    static const QString SET_PASSWORD_NOTE;
    static const QString NO_BROWSER_NOTE;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void phaseMoved();
    void businessMoved();
    void rebuild();
    void retry();
    QWidget *makeScreen(Screen screen);
    QWidget *centred(QWidget *content, int spacing, int width = 0);
    void layOut();
    void applyLang();
    void retranslate();
    void applyTheme();
    void toastMoved();
    void followScene();
    void followTitle();
    bool devMark() const;

    AppModel &app;
    MRouter &router;
    Screen shown = Screen::spinner;
    QPointer<QWidget> view;
    QString viewBusiness; // the business the shell was made for
    QString viewMessage;  // the offline message shown
    QString shownLang;    // the language the texts on show were made in
    Phase viewPhase;
    bool built = false;
    std::optional<QString> lastBusiness;
    QWidget *customer = nullptr;
    MRowSheets *sheets;
    MAsks *asksLayer;
    MToast *toaster;
    bool active = false;
};
