#pragma once

#include "Mac/Components/MHandButton.h"

#include <QString>

#include <functional>

class MSpinner;

// The full-width footer button of the document sheets, 48 high: an optional
// spinner and the translated title (11.9/600) on one line over a capsule. blue
// confirms (brand blue, white text), red destroys (the footer red, white text),
// grey goes back (the raised pill, primary text). Hovered, and neither disabled
// nor busy, it brightens (grey by 0.05, blue and red by 0.03). busy shows the
// spinner in the label colour and blocks clicks; disabled dims to 45 % and
// blocks clicks.
//
//     auto *back = new DiFootBtn(QStringLiteral("חזרה"), DiFootBtn::Kind::grey, [this] { close(); });
class DiFootBtn : public MHandButton
{
    Q_OBJECT

public:
    enum class Kind { blue, red, grey };

    DiFootBtn(const QString &title, Kind kind, std::function<void()> action, QWidget *parent = nullptr);

    QString title() const { return source; }
    void setTitle(const QString &title);
    Kind kind() const { return look; }
    bool busy() const { return isBusy; }
    void setBusy(bool busy);
    bool disabled() const { return isDisabled; }
    void setDisabled(bool disabled);

    // What is drawn now.
    qreal opacity() const;
    qreal brightening() const;
    QColor labelColor() const;
    QColor fillColor() const; // the capsule of blue and red; the raised fill for grey
    QString shownTitle() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void hoverUpdated(bool hovered) override;

private:
    void refresh();
    QRectF spinnerBox() const;

    QString source;
    Kind look;
    bool isBusy = false;
    bool isDisabled = false;
    MSpinner *spinner;
};
