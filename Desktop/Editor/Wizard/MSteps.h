#pragma once

#include <QWidget>

class MRouter;

// The step bar over the new-document wizard and the editor: "בית › לקוח › סוג
// מסמך › מילוי המסמך", the current step green and heavy, the finished ones
// underlined and clickable, the coming ones muted (the pointer passes through
// them). at is 1 on the client step, 2 on the type step, 3 in the editor. A reader
// hears a list of the steps with the current one selected.
//
//     page->setTop(new MSteps(router, 2));
//
// Home goes to the home screen, the client step to the wizard's start, the type step
// (from the editor) one screen back in the tab's history.
class MSteps : public QWidget
{
    Q_OBJECT

public:
    static constexpr int STEP_COUNT = 4;

    MSteps(MRouter &router, int at, QWidget *parent = nullptr);

    int at() const { return current; }
    // The button of step index (0…3), for tests.
    QWidget *step(int index) const;

private:
    void clicked(int index);

    MRouter &router;
    int current;
};
