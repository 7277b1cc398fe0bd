#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class MTextBox;

// The outlined multi-line text area of the settings: a fixed height, a scrolling
// plain-text box 6 inside a 1-wide outline of radius 7, and a hint over it while
// it is empty. It is bound to its owner's value: setText() shows a value from
// outside without reporting it; an edit goes to the owner's setter, and what the
// setter answers (say, the text cut to a limit) is shown back in the box.
//
//     auto *body = new MTextArea(QStringLiteral("יוצג מתחת לפירוט"), false, 110);
//     body->setSetter([this](const QString &t) { return model.setText(Field::Body, t); });
class MTextArea : public QWidget
{
    Q_OBJECT

public:
    MTextArea(std::optional<QString> hint, bool ltr, qreal height, QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    // The owner's setter: takes the edited text, answers the value it kept.
    void setSetter(std::function<QString(const QString &)> setter);
    MTextBox *box() const { return inner; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void edited(const QString &text);

    MTextBox *inner;
    std::optional<QString> hint;
    std::function<QString(const QString &)> setter;
};
