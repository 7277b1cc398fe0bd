#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

#include <functional>

class MHandButton;

// A row of capsule choices that wraps: the chosen one green with white words,
// the others grey. A click calls pick with the chip's key (the owner then sets
// the current key).
class MChoiceChips : public QWidget
{
    Q_OBJECT

public:
    // A key and the chip's words in the language in force, asked again after each
    // change of the language.
    using Choice = QPair<QString, std::function<QString()>>;
    MChoiceChips(QList<Choice> choices, std::function<void(const QString &)> pick, QWidget *parent = nullptr);

    void setCurrent(const QString &key);
    QString current() const { return chosen; }
    MHandButton *chip(const QString &key) const;

protected:
    // Keeps the rows' height for the width given, so a column never squeezes them.
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<QPair<QString, MHandButton *>> chips;
    QString chosen;
};
