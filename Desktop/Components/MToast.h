#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace Kit {
class Fade;
}
class MHandButton;

// The transient message at the bottom of the window: a dark capsule (light in the
// dark appearance) with the translated text and, when given, an underlined action,
// centred 74 above the window's bottom edge, casting a soft shadow. It comes and
// goes by fading while moving from and to the bottom (0.2 s).
//
// The toast shown is the application model's; the model's owner hands it over with
// setToast() and clears it on the two requests this view makes:
//   - actionPressed(id): the action was pressed; run its closure, then clear the
//     toast if it is still the one with that id;
//   - expired(id): the view's own 4 s timer ended, the toast was replaced, or the
//     view left the screen while showing it; clear the toast if it is still the
//     one with that id (a later toast is never removed).
// The view keeps itself over its parent's bottom edge, above the parent's other
// children (sheets opened later included), and takes no clicks outside the
// capsule. While a sheet or another in-window dialog (a report's, the licensed
// dealer switch) is open the toast stands clear of its panel (below it when there
// is room, else above it), so the panel's buttons and error line show; with none
// open it rises clear of the page's links, buttons and fields that its place
// would cover (as far as the window's lower half), so they can still be pressed.
class MToast : public QWidget
{
    Q_OBJECT

public:
    struct Shown
    {
        qint64 id = 0;
        QString text;                  // Hebrew source text
        std::optional<QString> action; // Hebrew source text of the action
    };

    explicit MToast(QWidget *window);
    ~MToast() override;

    void setToast(std::optional<Shown> toast);
    std::optional<Shown> toast() const { return current; }
    // The 4 s timer of the toast on screen is running.
    bool timing() const { return timer.isActive(); }
    MHandButton *actionButton() const { return act; }
    qreal shownValue() const; // 0…1 of the fade

    QSize sizeHint() const override;

Q_SIGNALS:
    void actionPressed(qint64 id);
    void expired(qint64 id);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // look: find again how far the toast rises clear of the page's controls,
    // rather than keep the rise found last (while it slides).
    void place(bool look = true);
    // The resting top edge for the toast at `at` so that it covers no control of the page.
    int clearOfControls(const QRect &at) const;
    // The top edge for the toast at `at` so that it overlaps no open sheet's or dialog's panel.
    int clearOfSheets(const QRect &at, qreal slide);
    void startTimer();
    // At rest, the toast looks again when the page under it changes (rows a read
    // brings after the toast came, a scroll); it follows the application's events
    // only while it rests shown.
    void watchPage(bool on);

    std::optional<Shown> current;
    std::optional<Shown> drawn; // what is painted: the toast, or the one fading out
    QPointer<QWidget> window;
    QList<QObject *> panels; // sheet and dialog panels whose moves place the toast again
    QTimer timer;
    int rise = 0; // above its usual place, clear of the page's controls
    bool watching = false;
    bool lookQueued = false;
    MHandButton *act;
    Kit::Fade *fade;
};
