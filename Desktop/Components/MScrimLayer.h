#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class MHandButton;

// The dimmed layer under an in-window modal panel: it covers the layer widget it
// is given (following its size), paints the sheet scrim, and calls onClose on a
// press outside the panel or on Escape (once per key, not on auto-repeat), from
// any control inside that does not use Escape itself. When shown it puts the focus
// on its first control in Tab's order (openingSkips() passes over some), unless
// something inside has it already; with no control it takes the focus itself, so
// Escape reaches it, and hands it to the first control a later content brings. Return or Enter that no control inside used (a button, a
// multi-line text, a list's row and a field with a submit of its own keep theirs)
// presses the primary action, once per key, when one is named and it is enabled.
// While it shows, Tab and Shift-Tab go round its own controls (MTabOrder::setScope).
// Subclasses build the panel, then hand it and its body over with watch(): a
// resize of the layer calls follow(), a new layout of the body calls fit().
class MScrimLayer : public QWidget
{
    Q_OBJECT

public:
    MScrimLayer(std::function<void()> onClose, QWidget *layer);

    // The name a screen reader gives the layer, a dialog: its accessible name
    // when set, else the words of the panel's first text.
    virtual QString spokenTitle() const;
    // The panel handed to watch() (none before): what a toast keeps clear of.
    QWidget *panel() const { return panelPart; }

    // The action Return presses (none by default); kept only while the button lives.
    void setPrimary(MHandButton *button);
    MHandButton *primary() const;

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
    void focusOutEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Puts the focus on the first control the opening may take; false when none.
    bool focusFirst();

    std::function<void()> onClose;
    QPointer<QWidget> layer;
    QPointer<MHandButton> primaryButton;
    bool awaitingControl = false;
    QWidget *panelPart = nullptr;
    QWidget *bodyPart = nullptr;
};
