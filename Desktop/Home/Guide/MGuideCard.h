#pragma once

#include "Core/TaskScope.h"

#include <QWidget>

#include <functional>

class AppModel;
class GuideField;
class GuideModel;
class MRouter;

// The home's entry into the guide while the business has not issued its first
// document: the question "for whom", a paper preview of the stored answers,
// "המשך" and "אחר כך", and two shortcut rows (import, invoice design). It never
// calls the server: it writes the stored guide answers and asks its host to open
// the guide window (onOpen: the step, and whether the name field takes focus).
class MGuideCard : public QWidget
{
    Q_OBJECT

public:
    using OnOpen = std::function<void(qint64 step, bool focusName)>;

    MGuideCard(AppModel &app, MRouter &router, OnOpen onOpen, QWidget *parent = nullptr);
    ~MGuideCard() override;

    void open();
    void later();
    GuideField *nameField() const { return nameBox; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AppModel &app;
    OnOpen onOpen;
    ModelPtr<GuideModel> pv;
    GuideField *nameBox;
    QWidget *box;
};

// The compact entry once the user put the guide off: one line that reopens it.
class MGuideRow : public QWidget
{
    Q_OBJECT

public:
    MGuideRow(AppModel &app, std::function<void()> onOpen, QWidget *parent = nullptr);
    void click();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<void()> onOpen;
};
