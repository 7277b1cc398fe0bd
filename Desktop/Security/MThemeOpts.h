#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class MThemeOpt;

// The theme control: "מערכת", "בהיר" and "כהה" side by side without spacing,
// clipped to radius 9, on white with two soft shadows (light) or 0xFF2A2A2A
// (dark), at its natural size. A click on an option that is not the current one
// calls pick with its key ("system", "light", "dark").
class MThemeOpts : public QWidget
{
    Q_OBJECT

public:
    MThemeOpts(const QString &value, std::function<void(const QString &)> pick, QWidget *parent = nullptr);

    static const QStringList &KEYS();
    void setValue(const QString &value);
    QString value() const { return current; }
    MThemeOpt *option(int i) const { return opts.value(i); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void clipOptions();

    QString current;
    std::function<void(const QString &)> pick;
    QList<MThemeOpt *> opts;
};
