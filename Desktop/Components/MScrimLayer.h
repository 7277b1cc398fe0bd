#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

// The dimmed layer under an in-window modal panel: it covers the layer widget it
// is given (following its size), paints the sheet scrim, and calls onClose on a
// press outside the panel or on Escape (once per key, not on auto-repeat). When
// shown it takes the focus unless something inside has it, so Escape reaches it;
// while it shows, Tab and Shift-Tab go round its own controls (MTabOrder::setScope).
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

protected:
    void watch(QWidget *panel, QWidget *body);
    QWidget *layerWidget() const { return layer; }
    void close();

    // Cover the layer again after it changed size.
    virtual void follow() = 0;
    // Size and place the panel for the body's current content.
    virtual void fit() = 0;

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> onClose;
    QPointer<QWidget> layer;
    QWidget *panelPart = nullptr;
    QWidget *bodyPart = nullptr;
};
