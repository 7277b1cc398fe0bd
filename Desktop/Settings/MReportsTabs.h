#pragma once

#include <QString>
#include <QWidget>

class MRouter;

// The switch at the top of the reports area between all the reports and the
// bookkeeping settings: two segments in a 480-wide track at the leading edge, the
// one `at` names ("all", "settings"; anything else: none) raised. A click pushes
// the other page on the active tab (the router ignores the page already on top).
class MReportsTabs : public QWidget
{
    Q_OBJECT

public:
    MReportsTabs(MRouter &router, const QString &at, QWidget *parent = nullptr);

    QString at() const { return where; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString where;
};
