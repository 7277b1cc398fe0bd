#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

class MRouter;

// Publishes a screen's title for its tab: the bars draw it, not the screen. The
// tab is the view's deskTab (DeskEnv); a view outside a tab publishes nothing.
// Published when the view first comes on screen (and each time it is shown again),
// then on every change of the text. It never removes its title: the router forgets
// it when the tab moves on.
//
//     DeskTitle::apply(this, router, QStringLiteral("לקוחות"));
class DeskTitle : public QObject
{
    Q_OBJECT

public:
    // The view's publisher, made on first use (a child of the view), given `t`.
    static DeskTitle *apply(QWidget *view, MRouter &router, const QString &t);

    QString text() const { return t; }
    void setText(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    DeskTitle(QWidget *view, MRouter &router, QString t);
    void publish();

    QWidget *view;
    QPointer<MRouter> router;
    QString t;
    bool appeared = false;
};
