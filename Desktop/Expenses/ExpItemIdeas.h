#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class AppModel;
class MHandButton;

// The catalog page's strip of item ideas: a heading and a hint (side by side,
// wrapping when short), a chip per idea for the first eight, and a link to all
// suggestions when there are more. A chip adds its one name to the catalog; while
// one add is under way that chip shows a spinner and every chip ignores clicks.
// After an add: the catalog refreshed, onAdded, a toast naming the idea.
class ExpItemIdeas : public QWidget
{
    Q_OBJECT

public:
    static constexpr int SHOWN = 8;

    ExpItemIdeas(AppModel &app, QStringList ideas, std::function<void()> onAll, std::function<void()> onAdded,
                 QWidget *parent = nullptr);

    void add(const QString &name);
    std::optional<QString> adding() const { return busyName; }
    QList<MHandButton *> chips() const { return chipButtons; }
    bool hasAllLink() const { return allLink != nullptr; }

private:
    void render();

    AppModel &app;
    QStringList ideas;
    std::function<void()> onAll;
    std::function<void()> onAdded;
    std::optional<QString> busyName;
    QList<MHandButton *> chipButtons;
    QWidget *grid;
    QWidget *allLink = nullptr;
};
