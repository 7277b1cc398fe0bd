#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

// Numbered set-up steps inside a settings-like box: per step a 24-point grey disc
// with its number and the translated text beside it, wrapping; `under` may give a
// view for a step, shown below it in line with its text.
class MBoxSteps : public QWidget
{
    Q_OBJECT

public:
    MBoxSteps(const QStringList &steps, std::function<QWidget *(int)> under = {}, QWidget *parent = nullptr);
};

// A highlighted note of one paragraph: the translated text, wrapping, never cut,
// on an amber rounded box.
class MNote : public QWidget
{
    Q_OBJECT

public:
    explicit MNote(const QString &text, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
