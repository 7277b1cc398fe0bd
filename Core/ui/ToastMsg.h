#pragma once

#include <QMutex>
#include <QString>

#include <functional>
#include <optional>

// The source of toast ids: 1, 2, 3 … for the life of the process, never two
// alike, whichever thread asks.
class ToastIds
{
public:
    static ToastIds &shared();

    qint64 next();

private:
    ToastIds() = default;

    QMutex lock;
    qint64 last = 0;
};

// A short message at the bottom of the window, with an optional action. Each
// new toast takes its id from ToastIds::shared(), and toasts are equal exactly
// when their ids are: storing the toast already shown changes nothing, while a
// new toast with the same text shows again.
struct ToastMsg
{
    QString text;
    std::optional<QString> action; // the action's label
    std::function<void()> onAction;
    qint64 id = 0;

    friend bool operator==(const ToastMsg &a, const ToastMsg &b) { return a.id == b.id; }
};
