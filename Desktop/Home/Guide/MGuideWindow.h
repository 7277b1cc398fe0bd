#pragma once

#include "Desktop/Components/MText.h"
#include "Desktop/Home/Guide/GuideKit.h"
#include "Core/ui/home/GuideModel.h"
#include "Desktop/Screens/MScreen.h"

#include <QHash>
#include <QPointer>
#include <QLineEdit>
#include <QUuid>
#include <QWidget>

class AppModel;
class GuideField;
class GuideSwitch;
class MItaWebView;
class MText;
struct Catalog;

QT_BEGIN_NAMESPACE
class QScrollArea;
class QVBoxLayout;
class QHBoxLayout;
QT_END_NAMESPACE

// A host's request to show the guide window: a fresh id each time, the step to
// start at and whether the client-name field takes the focus.
struct MGuideOpen
{
    QUuid id;
    qint64 step = 1;
    bool focusName = false;
};

// The guide window: a card over its host (which it dims and covers whole) with a
// head (back or close, the step counter), the progress bar, the current stage
// (steps 1 to 3, the tax-authority page, the done page), the stage's main button
// and, beside it, the live paper preview. It reads the guide model, hands it the
// user's buttons and keys, and moves the focus when the model asks. Escape closes
// the guide unless it is busy, the taken-number sheet shows or a prompt of the
// application waits. When the model closes, the window calls onClose with the
// screen to open (none: the window just goes); the host deletes the window, which
// retires the model it took over (ModelPtr): its work ends after the window.
//
//     auto *window = new MGuideWindow(app, new GuideModel(app, open.step), onClose, open, host);
//
// This file's source builds the frame; each stage's page is built in a file of
// its own (GuideStepDocument, GuideStepBusiness, GuideStepIssue, GuideStepIta,
// GuideStepDone; what several show in GuideStepBlocks), from GuideWindowKit's sizes.
class MGuideWindow : public QWidget
{
    Q_OBJECT

public:
    using OnClose = std::function<void(std::optional<MScreen>)>;

    MGuideWindow(AppModel &app, GuideModel *guide, OnClose onClose, MGuideOpen open, QWidget *host);
    ~MGuideWindow() override;

    GuideModel &guide() const { return *g; }
    // The screen a closing guide hands over to.
    static std::optional<MScreen> screenOf(const GuideExit &next);
    // Shares the issued document's text: the chat with the client's mobile, else
    // the text on the clipboard (this desktop has no share picker).
    static void share(AppModel &app, const QString &text, const QString &chatPhone);
    const MGuideOpen &request() const { return req; }
    QWidget *card() const { return box; }
    // The field a focus id names on the stage shown (nullptr when absent).
    QLineEdit *field(GuideFocus id) const;
    // The stage's main button and the head's close or back button (tests).
    QWidget *mainButton() const { return primary; }
    QWidget *headButton() const { return headBtn; }
    // The sheet saying the business number is registered already (while shown).
    QWidget *takenSheetView() const { return takenSheet; }
    // The tax authority's web window (while shown), its web view, and whether the
    // last callback page reported anything but success.
    QWidget *itaWindow() const { return itaLayer; }
    MItaWebView *itaWeb() const;
    bool itaFailedNow() const { return itaFailed; }
    // The consent switch of step 2 (while shown).
    GuideSwitch *termsSwitch() const { return termsToggle; }
    // What the web window does with a finished page (the web view calls it).
    void itaPageFinished(const std::optional<QString> &address, const std::optional<QString> &ita);
    // Closes the web window and checks back with the server.
    void closeIta();
    QString counterText() const;
    qint64 totalSteps() const;
    // The card's size for a host area.
    static QSize cardSize(const QSize &area);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString shape() const;
    void changed();
    void rebuild();
    void layoutCard();
    QWidget *head();
    QWidget *progress();
    QWidget *content();
    QWidget *foot();
    QWidget *side();
    void step1(QVBoxLayout *v);
    void step2(QVBoxLayout *v);
    void step3(QVBoxLayout *v);
    void itaPage(QVBoxLayout *v);
    void donePage(QVBoxLayout *v);
    QWidget *numBlock();
    QWidget *terms();
    QWidget *termsLine();
    QWidget *fullLine();
    QWidget *alloc(const Catalog &cat);
    QWidget *allocHead(const std::optional<QString> &pill);
    QWidget *ctax3();
    QWidget *importLine();
    QWidget *info();
    QWidget *tip();
    QWidget *summary();
    QWidget *donePara(const QString &text);
    QWidget *twoBtn(const QString &title, std::function<void()> action);
    void storeAlloc(const QString &choice);
    void itaUrlChanged();
    void itaWindowFor(const QString &url);
    QWidget *entGroup();
    QWidget *pays();
    QWidget *cheque();
    GuideField *textField(GuideFocus id, const QString &label, const QString &key, QString GuideState::*member, int max,
                       bool ltr, std::function<void()> submit);
    void errUnder(QVBoxLayout *v, const QString &key);
    void takeFocusRequest();
    void showTaken();
    void escape();
    void closeGuide();
    bool answered() const;

    AppModel &app;
    ModelPtr<GuideModel> g;
    OnClose onClose;
    MGuideOpen req;
    QWidget *box;
    QHBoxLayout *row;
    QPointer<QWidget> mainCol;
    QPointer<QWidget> sideCol;
    QPointer<QWidget> primary;
    QPointer<QWidget> headBtn;
    QPointer<MText> counter;
    QHash<int, QPointer<GuideField>> fields;
    QPointer<QWidget> takenSheet;
    QPointer<QWidget> itaLayer;
    QPointer<MItaWebView> itaView;
    QPointer<GuideSwitch> termsToggle;
    QPointer<QWidget> itaButton;
    bool itaFailed = false;
    QString builtShape;
    bool rebuildQueued = false;
};
