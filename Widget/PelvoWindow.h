#pragma once

#include "WideView.h"

#include <QPointer>
#include <QWidget>


// The widget's window: one fixed size, the view of the current entry on the
// widget's background, titled "Pelvo" with the widget's description as its tip
// (in the entry's language). A click in its margin opens home, like the view's
// empty parts.
class PelvoWindow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int WIDTH = 344;
    static constexpr int HEIGHT = 164;
    static constexpr int MARGIN = 16;

    explicit PelvoWindow(QWidget *parent = nullptr);

    // Replaces the view by one of the entry.
    void showEntry(const PelvoEntry &entry);
    WideView *view() const { return shown; }

    static QString description(const QString &lang);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPointer<WideView> shown;
};
