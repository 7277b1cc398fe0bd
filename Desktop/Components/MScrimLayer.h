#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class MHandButton;

// The dimmed layer under an in-window modal panel: it covers the layer widget it
// is given (following its size), paints the sheet scrim, and calls onClose on a
// press outside the panel or on Escape (once per key, not on auto-repeat), from
// any control inside that does not use Escape itself. When shown it puts the focus
// on its first control in Tab's order (openingSkips() passes over some, and a
// button that destroys is never taken: a confirmation opens on its safe choice,
// and when the destroying button is its only one, on a control the opening
// otherwise skips, the close button), unless something inside has it already;
// with no control it takes the focus itself, so Escape reaches it, and hands it to
// the first control a later content brings. Return or Enter that no control inside used (a button, a
// multi-line text, a list's row and a field with a submit of its own keep theirs)
// presses the primary action, once per key, when one is named and it is enabled.
// Up and Down that no control used move between the rows of a list in it (its
// MRowButtons, in Tab's order, a picker's choices: Return on one picks it), Down
// from a one-line field above them to the first, Up from the first back to the
// field. While it shows, Tab and Shift-Tab go round its own controls (MTabOrder::setScope).
// Hidden or gone with the focus inside, it gives the focus back to the control
// that had it when the layer was made (the row or button that opened it, or the
// opener of the layer it replaced), drawn with the focus ring when the keyboard
// had brought it there.
// Subclasses build the panel, then hand it and its body over with watch(): a
// resize of the layer calls follow(), a new layout of the body calls fit().
class MScrimLayer : public QWidget
{
    Q_OBJECT

public:
    MScrimLayer(std::function<void()> onClose, QWidget *layer);
    ~MScrimLayer() override;

    // The name a screen reader gives the layer, a dialog: its accessible name
    // when set, else the words of the panel's first text.
    virtual QString spokenTitle() const;
    // The panel handed to watch() (none before): what a toast keeps clear of.
    QWidget *panel() const { return panelPart; }

    // The action Return presses (none by default); kept only while the button lives.
    void setPrimary(MHandButton *button);
    MHandButton *primary() const;

    // The control the focus goes back to when the layer closes (none when it went).
    QWidget *opener() const { return openedFrom.data(); }
    // Gives the focus back to the opener when the focus is inside the layer and the
    // opener still shows in the same window; false when it did not.
    bool giveFocusBack();

protected:
    void watch(QWidget *panel, QWidget *body);
    QWidget *layerWidget() const { return layer; }
    void close();
    // A control the opening focus passes over (the close button of a title bar).
    virtual bool openingSkips(const QWidget *) const { return false; }

    // Cover the layer again after it changed size.
    virtual void follow() = 0;
    // Size and place the panel for the body's current content.
    virtual void fit() = 0;

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Puts the focus on the first control the opening may take; false when none.
    bool focusFirst();
    // Up or Down among the rows of a list; false when the focus is on none of them.
    bool stepRows(bool down);
    // Whether the focus stands where the opening left it for want of a control:
    // the layer itself, or the skipped control it fell back on.
    bool focusAwaiting() const;

    std::function<void()> onClose;
    QPointer<QWidget> layer;
    QPointer<MHandButton> primaryButton;
    bool awaitingControl = false;
    QPointer<QWidget> fallback;
    QPointer<QWidget> openedFrom;
    bool openedByKeys = false;
    QWidget *panelPart = nullptr;
    QWidget *bodyPart = nullptr;
};
