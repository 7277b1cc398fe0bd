#pragma once

#include "Desktop/Window/NavMove.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class AppModel;
class MPaintButton;
class MRouter;
class MText;
class MFoundList;
class MNavFound;
class MRecentFound;
class QHBoxLayout;
class QLineEdit;

// The strip across the top of the main column, 52 high: back and forward for the
// active tab, the title and subtitle its screen published (or its route's title),
// up to five of its published actions, the global search field and the blue
// new-document button. Enter in the search field opens the search page for the
// trimmed text; Escape empties the field and leaves it; every increase of the
// router's focusSearch focuses it.
class MTopBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int HEIGHT = 52;
    static constexpr int HINT_WIDTH = 600; // before the window gives the bar its width
    static constexpr int MAX_ACTS = 5;
    static constexpr int DROP_GAP = 36; // from the field's top to the list under it

    MTopBar(AppModel &app, MRouter &router, QWidget *parent = nullptr);

    MPaintButton *backButton() const { return backBtn; }
    MPaintButton *forwardButton() const { return forwardBtn; }
    MPaintButton *newButton() const { return newBtn; }
    QLineEdit *searchField() const { return field; }
    QString titleText() const;
    // The subtitle shown; none when the line is absent.
    std::optional<QString> subText() const;
    QList<MPaintButton *> actButtons() const { return acts; }

    // The search field's state: the typed text, the highlighted row and the last move.
    QString query() const;
    // The lit row of the list under the field; none when no row is lit.
    std::optional<int> navAt() const;
    NavMove navMove() const { return move; }
    bool navShown() const;
    bool recentShown() const;
    // The list under the field now: the hits, the recent list, or none.
    MFoundList *dropList() const;
    MNavFound *navList() const;
    MRecentFound *recentPanel() const;

    QSize sizeHint() const override { return {HINT_WIDTH, HEIGHT}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void retranslate();
    void follow();
    void followActs();
    void submit();
    void escape();
    void placeSearch();
    void followDrop(bool textChanged);
    void placeDrop();
    void sendMove(int step);
    const struct MTab &activeTab() const;

    AppModel &app;
    MRouter &router;
    // Null until the constructor makes them: the event filter sees the search box's
    // children arrive before the field is there.
    MPaintButton *backBtn = nullptr;
    MPaintButton *forwardBtn = nullptr;
    MText *title = nullptr;
    MText *sub = nullptr;
    QWidget *actsRow = nullptr;
    QHBoxLayout *actsBox = nullptr;
    QList<MPaintButton *> acts;
    QString actsKey;
    QWidget *search = nullptr;
    QHBoxLayout *searchLayout = nullptr;
    QLineEdit *field = nullptr;
    MPaintButton *clear = nullptr;
    MPaintButton *newBtn = nullptr;
    QPointer<MNavFound> nav;
    QPointer<MRecentFound> recentList;
    NavMove move;
    int recentN = 0;
};
