#pragma once

#include "Desktop/Components/MHandButton.h"

#include <QString>

#include <functional>

class MSpinner;

// The full-width footer button of the document action sheets, 48 high: a blue or
// red capsule with a white title, or a grey raised one with the primary text;
// while busy a small spinner in the title's colour comes first. busy and
// disabled block clicks; disabled dims it to 45 %.
class DiFootBtn : public MHandButton
{
    Q_OBJECT

public:
    enum class Kind { blue, red, grey };

    DiFootBtn(const QString &title, Kind kind, bool busy, bool disabled, std::function<void()> action,
              QWidget *parent = nullptr);

    QString title() const { return source; }
    Kind kind() const { return look; }
    bool destroys() const override { return look == Kind::red; }
    bool busy() const { return isBusy; }
    bool disabled() const { return isDisabled; }
    void setBusy(bool busy);
    void setDisabled(bool disabled);
    QColor labelColor() const;
    QColor fillColor() const;
    qreal opacity() const;
    MSpinner *spinner() const { return spin; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();
    qreal brightening() const;

    QString source;
    Kind look;
    bool isBusy;
    bool isDisabled;
    MSpinner *spin;
};
