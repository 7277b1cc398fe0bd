#pragma once

#include <QList>
#include <QWidget>

class MPaintButton;
class MRouter;
class MTabItem;

// The strip of tabs under the top bar, 30 high: one tab per open tab of the
// router, the new-tab button, and the empty rest. The tabs share the width with
// the empty rest evenly, each between 110 and 230 wide; the strip does not scroll.
class MTabBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int HEIGHT = 30;
    static constexpr int HINT_WIDTH = 400; // before the window gives the bar its width
    static constexpr int TAB_MIN = 110;
    static constexpr int TAB_MAX = 230;

    explicit MTabBar(MRouter &router, QWidget *parent = nullptr);

    const QList<MTabItem *> &items() const { return tabs; }
    MPaintButton *newTabButton() const { return plus; }
    // The width each tab takes at the strip's current width.
    int tabWidth() const;

    QSize sizeHint() const override { return {HINT_WIDTH, HEIGHT}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void follow();
    void place();

    MRouter &router;
    QList<MTabItem *> tabs;
    MPaintButton *plus;
    QWidget *rule;
};
