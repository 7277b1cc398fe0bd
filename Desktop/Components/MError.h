#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class MBtn;
class MText;

// The error box: the translated message (13.09 px, error colour) centred line by
// line and wrapped, and, when a retry is given, a grey "נסו שוב" button under it,
// 12 apart; as wide as offered and at least 120 high, content centred.
class MError : public QWidget
{
    Q_OBJECT

public:
    explicit MError(const QString &message, std::function<void()> retry = {}, QWidget *parent = nullptr);

    MText *messageText() const { return text; }
    MBtn *retryButton() const { return again; } // null without a retry

private:
    MText *text;
    MBtn *again = nullptr;
};
