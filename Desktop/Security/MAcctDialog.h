#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

QT_BEGIN_NAMESPACE
class QHBoxLayout;
class QVBoxLayout;
QT_END_NAMESPACE

class MHandButton;
class MText;

// The frame of the account dialogs: a 35 % black backdrop over the layer it is
// given (following its size) and, centred on it, a card exactly 460 wide (radius
// 14) with a header (the icon tile, the translated title, the sub-line as given,
// the close button), the content column (spacing 20) and the foot row of buttons
// at the trailing edge. The backdrop, the close button and Escape call onClose;
// the frame never closes itself.
class MAcctDialog : public QWidget
{
    Q_OBJECT

public:
    MAcctDialog(QWidget *icon, const QString &title, std::optional<QString> sub, bool plainIcon,
                std::function<void()> onClose, QWidget *layer);

    void setIcon(QWidget *icon);
    void setTitle(const QString &title);
    void setSub(std::optional<QString> sub);
    QVBoxLayout *content() const { return body; }
    QHBoxLayout *foot() const { return buttons; }
    // Removes (and deletes) every widget of the content and of the foot.
    void clearContent();
    void clearFoot();

    QWidget *card() const { return panel; }
    MText *titleText() const { return head; }
    MText *subText() const { return note; }
    MHandButton *closeButton() const { return closer; }
    bool plainIcon() const { return plain; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void close();

    std::function<void()> onClose;
    bool plain;
    QPointer<QWidget> layer;
    QWidget *panel;
    QWidget *tile;
    QWidget *iconView = nullptr;
    MText *head;
    MText *note;
    MHandButton *closer;
    QVBoxLayout *body;
    QHBoxLayout *buttons;
};
