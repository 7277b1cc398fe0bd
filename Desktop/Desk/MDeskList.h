#pragma once

#include <QWidget>

class MDeskBar;
class MDeskPanel;

// The frame of a desk page: the bar across the top, and under it the table area
// with the side panel on its trailing side (the left in Hebrew); the table takes
// the width the panel leaves.
class MDeskList : public QWidget
{
    Q_OBJECT

public:
    explicit MDeskList(QWidget *parent = nullptr);

    MDeskBar *bar() const { return top; }
    MDeskPanel *panel() const { return side; }
    // The table area: the desk table, or the empty-state line in its place. The
    // previous one is hidden at once and deleted.
    void setTable(QWidget *table);
    QWidget *table() const { return area; }

private:
    MDeskBar *top;
    QWidget *area = nullptr;
    MDeskPanel *side;
};
