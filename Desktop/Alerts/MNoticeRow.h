#pragma once

#include "Core/ui/alerts/AlertRows.h"

#include <QWidget>

#include <functional>

class MHandButton;
class MText;

// A notice of the service in the alerts panel: the bell on its disc, "הודעה
// מ-Pelvo" (heavier while unopened), the notice's text in full, its button when it
// has one, and a close mark. A click elsewhere on the row records an unopened notice
// as opened; the panel stays open.
class MNoticeRow : public QWidget
{
    Q_OBJECT

public:
    struct Actions
    {
        std::function<void()> open;   // record the notice opened
        std::function<void()> button; // the notice's button
        std::function<void()> close;  // the close mark
    };
    MNoticeRow(const AlertRow &row, Actions actions, QWidget *parent = nullptr);

    const AlertRow &row() const { return data; }
    MHandButton *button() const { return btn; }
    MHandButton *closeMark() const { return closer; }
    QString titleShown() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    AlertRow data;
    Actions acts;
    MText *title = nullptr;
    MHandButton *btn = nullptr;
    MHandButton *closer = nullptr;
};
