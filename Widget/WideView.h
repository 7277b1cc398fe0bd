#pragma once

#include "WidgetSource.h"

#include <QWidget>

#include <optional>

class WText;

// What the widget shows for one entry: beside each other, the column of two tiles
// (open charges, linking to the charges due; this month's income, linking home)
// and the list of who has not paid yet, headed by the camera button. The list
// shows the first two unpaid rows, each a link to its document, or a message:
// loading, signed out, no open charges. Right to left for "he" and "ar".
// A click outside every link opens home. A new entry gets a new view.
class WideView : public QWidget
{
    Q_OBJECT

public:
    explicit WideView(const PelvoEntry &entry, QWidget *parent = nullptr);

    const PelvoEntry &entry() const { return e; }

    static bool rtl(const QString &lang);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QWidget *tiles();
    QWidget *tile(const QUrl &link, const QString &title, bool debt, std::optional<double> amount);
    QWidget *list();
    QWidget *row(const WidgetRow &row);

    PelvoEntry e;
};
