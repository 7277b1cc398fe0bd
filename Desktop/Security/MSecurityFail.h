#pragma once

#include <QWidget>

#include <functional>

class MBtn;

// The card shown in place of the phone box when the security settings could not
// be loaded: "אבטחה", the explanation and a "נסו שוב" button that calls retry.
class MSecurityFail : public QWidget
{
    Q_OBJECT

public:
    explicit MSecurityFail(std::function<void()> retry, QWidget *parent = nullptr);

    MBtn *retryButton() const { return again; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    MBtn *again;
};
