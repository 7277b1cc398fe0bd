#pragma once

#include "Desktop/Components/MHandButton.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class MText;

// One entry of the language list: the radio ring (19, stroke 2, a 9 dot when
// current) and the language's own name in its own direction, or for "auto" the
// automatic entry with the device's language after "כרגע:". A reader hears a
// radio button, checked while current, and is told when that changes.
class MLangRow : public MHandButton
{
    Q_OBJECT

public:
    MLangRow(const QString &code, bool current, std::function<void()> action, QWidget *parent = nullptr);

    QString code() const { return lang; }
    bool current() const { return isCurrent; }
    void setCurrent(bool current);
    Speaks speaks() const override { return Speaks::radioButton; }
    bool spokenOn() const override { return isCurrent; }
    MText *nameText() const { return name; }
    MText *autoName() const { return deviceName; } // null but for "auto"

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void placeMargins();

    QString lang;
    bool isCurrent;
    MText *name;
    MText *deviceName = nullptr;
};

// The language chooser: "auto", then every language of I18n::LANGS, separated by
// rules, at most 440 wide at the leading edge. A click on a row that is not the
// current one calls pick with its code ("auto" for the automatic entry).
class MLangList : public QWidget
{
    Q_OBJECT

public:
    MLangList(std::optional<QString> chosen, std::function<void(const QString &)> pick, QWidget *parent = nullptr);

    static QStringList codes();
    QString current() const { return now; }
    // The page passes the model's new choice (nothing: the automatic entry).
    void setChosen(std::optional<QString> chosen);
    QList<MLangRow *> rows() const { return list; }

private:
    QString now;
    std::function<void(const QString &)> pick;
    QList<MLangRow *> list;
};
