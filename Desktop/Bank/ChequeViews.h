#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/Bank.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class AppModel;
class ChequeImageModel;

// The card of one cheque of a transaction: the scanned picture (read through the
// card's own model while it shows, never for a sealed cheque), "שיק" with the number and
// the amount, and the bank, branch and account left to right. A click on a card
// whose cheque has a picture opens ChequeBig over the window.
class ChequeCard : public QAbstractButton
{
    Q_OBJECT

public:
    ChequeCard(AppModel &app, const BankTx &t, const BankCheque &c, QWidget *parent = nullptr);
    ~ChequeCard() override;

    QString chequeId() const { return c.id; }
    const std::optional<QImage> &picture() const { return pic; }
    QWidget *bigView() const { return big; }
    // The texts of the card's two lines (the second empty when it has none).
    QString numberLine() const;
    QString accountLine() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void decode(QByteArray bytes);
    void open();

    ModelPtr<ChequeImageModel> images;
    BankTx t;
    BankCheque c;
    std::optional<QImage> pic;
    QPointer<QWidget> big;
    TaskScope tasks;
};

// The enlarged cheque: a dark sheet 720 wide over the whole window with the
// picture at full width (when there is one), "שיק" and the number, the amount and
// the bank, branch, account and date lines. Escape or the close button closes it.
class ChequeBig : public QWidget
{
    Q_OBJECT

public:
    ChequeBig(const BankTx &t, const BankCheque &c, std::optional<QImage> pic, std::function<void()> onClose,
              QWidget *host);
    // Bank, branch and account (the non-blank ones) and the date line, translated.
    static QStringList details(const BankTx &t, const BankCheque &c);
    QAbstractButton *closeButton() const { return shut; }
    QWidget *card() const { return box; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void place();
    std::function<void()> close;
    QWidget *box;
    QAbstractButton *shut;
};
