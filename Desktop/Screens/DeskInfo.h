#pragma once

#include "Desktop/Screens/RowAct.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

class MRouter;

// Publishes a screen's subtitle, status text and actions for its tab (the top bar
// and the status bar draw them). The tab is the view's deskTab (DeskEnv); outside
// a tab nothing is published. Published when the view comes on screen, then again
// whenever the subtitle, the status or the action key changes. The action key is
// `key`, "|", then the ids of `acts` joined by ",": actions carry code and are not
// compared, so a caller changes `key` when the same ids must be published anew.
//
//     DeskInfo::apply(this, router, sub, std::nullopt, acts, QStringLiteral("sel:3"));
class DeskInfo : public QObject
{
    Q_OBJECT

public:
    // The view's publisher, made on first use (a child of the view), given these values.
    static DeskInfo *apply(QWidget *view, MRouter &router, std::optional<QString> sub,
                           std::optional<QString> status, std::optional<RowActs> acts,
                           const QString &key);

    void set(std::optional<QString> sub, std::optional<QString> status,
             std::optional<RowActs> acts, const QString &key);

    // Writes the three values for the tab, in the order subtitle, status, actions
    // (none removes an entry). Nothing without a tab.
    void put();

    // `key` + "|" + the ids joined by ",".
    static QString actionKey(const QString &key, const std::optional<RowActs> &acts);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    DeskInfo(QWidget *view, MRouter &router);

    QWidget *view;
    QPointer<MRouter> router;
    std::optional<QString> sub;
    std::optional<QString> status;
    std::optional<RowActs> acts;
    QString key;
    bool appeared = false;
};
