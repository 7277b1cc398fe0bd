#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class AppModel;
class BookChip;
class MBtn;
class MRouter;
class MText;

// Shown in place of the books home while the business has not started its books:
// what the books give, the first day to start from (1 January of this year or of
// last year), and, for a user who may start them, the two ways: on to the opening
// balances, or at once without any (after a question), after which onStarted
// runs. Anyone else reads who may turn the books on.
class MBooksOff : public QWidget
{
    Q_OBJECT

public:
    MBooksOff(AppModel &app, MRouter &router, std::function<void()> onStarted, QWidget *parent = nullptr);

    qint64 year() const { return chosen; }
    void pickYear(qint64 year);
    QList<BookChip *> chips() const { return yearChips; }
    MBtn *continueButton() const { return onward; }   // null without the right
    MBtn *startButton() const { return start; }       // null without the right
    MText *note() const { return who; }               // null with the right
    void continueToOpening();
    void startEmpty();
    void startConfirmed();

private:
    AppModel &app;
    MRouter &router;
    std::function<void()> onStarted;
    qint64 chosen;
    QList<qint64> years;
    QList<BookChip *> yearChips;
    MBtn *onward = nullptr;
    MBtn *start = nullptr;
    MText *who = nullptr;
};
