#pragma once

#include "Desktop/Components/MHandButton.h"

#include <QPointer>
#include <QString>

QT_BEGIN_NAMESPACE
class QFrame;
QT_END_NAMESPACE

// A small info button (28 × 28, the info icon at 20) that opens a popover under
// itself: the icon is brand green while the pointer is over it or the popover is
// open, muted otherwise. The translated label is the tooltip (when not empty) and
// always the accessible name. The popover shows the content 300 wide with 11
// above and below and 15 at the sides, in the direction of the language; a click
// on the button while it is open closes it, as does a click outside it.
class MInfoButton : public MHandButton
{
    Q_OBJECT

public:
    explicit MInfoButton(const QString &label, QWidget *parent = nullptr);
    ~MInfoButton() override;

    // The popover's content; the button owns it.
    void setContent(QWidget *content);
    QWidget *content() const { return body; }

    bool isOpen() const { return open; }
    void setOpen(bool open);
    QFrame *popover() const { return pop; }
    QColor iconColor() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void openChanged(bool open);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QString label;
    bool open = false;
    QPointer<QWidget> body;
    QFrame *pop = nullptr;
};
