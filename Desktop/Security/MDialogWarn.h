#pragma once

#include <QString>
#include <QWidget>

class MText;

// A warning panel: the amber warning icon, the translated title and the text as
// given (wrapped), on a pale amber rounded panel (radius 10).
class MDialogWarn : public QWidget
{
    Q_OBJECT

public:
    MDialogWarn(const QString &title, const QString &text, QWidget *parent = nullptr);

    MText *titleText() const { return head; }
    MText *bodyText() const { return para; }
    void setText(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    MText *head;
    MText *para;
};
