#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class MText;

// The heading of a card: the translated title (14 px, weight 640) and, when given,
// the translated hint under it (11.73 px, muted) with 11 below. Both wrap.
class MCardHead : public QWidget
{
    Q_OBJECT

public:
    explicit MCardHead(const QString &title, std::optional<QString> hint = std::nullopt,
                       QWidget *parent = nullptr);

    MText *titleText() const { return head; }
    MText *hintText() const { return note; } // null without a hint

private:
    MText *head;
    MText *note = nullptr;
};
