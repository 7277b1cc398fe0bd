#pragma once

#include <QWidget>

class AppModel;
class MTopLine;

// The service's lines between the tab strip and the screens: the support viewing
// in progress (with "הפסקה") above the recommended update (with "עדכון"). Takes no
// room while neither shows.
class MNoticeLines : public QWidget
{
    Q_OBJECT

public:
    explicit MNoticeLines(AppModel &app, QWidget *parent = nullptr);

    MTopLine *supportLine() const { return support; }
    MTopLine *updateLine() const { return update; }

private:
    void follow();

    AppModel &app;
    MTopLine *support;
    MTopLine *update;
};
