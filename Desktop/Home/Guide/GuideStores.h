#pragma once

#include <QString>
#include <QWidget>

// The phone application's store badges under the guide's done page: the App
// Store badge (not clickable, with a "soon" capsule beside it) and the Google
// Play badge, which opens the application's store page in the browser. Inside a
// badge the mark stays left of the title in every language; the row itself
// follows the interface's direction.
class GuideStores : public QWidget
{
    Q_OBJECT

public:
    explicit GuideStores(QWidget *parent = nullptr);

    // The store page the Google Play badge opens.
    static QString playStoreUrl();
    // The badge button (tests).
    QWidget *playBadge() const { return play; }
    QWidget *appleBadge() const { return apple; }

private:
    QWidget *play;
    QWidget *apple;
};
