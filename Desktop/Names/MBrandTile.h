#pragma once

#include "Core/TaskScope.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class AppModel;
class DesignImage;

// The square picture of one trading name: an image picked in the name form, else
// the business's own logo for the registered business (brandId ""), else the
// name's uploaded logo once loaded, else a gradient (by the name's place among the
// business's names, the registered business first) with the first letter of the
// name in white. Removed names show it in grey at 55 % opacity. Rounded 11 at 36
// and above, 9 below. The logo is decoded off the window's thread and loaded again
// whenever the name's logo id changes.
//
//     row->addWidget(new MBrandTile(app, brand.id, 40));
class MBrandTile : public QWidget
{
    Q_OBJECT

public:
    MBrandTile(AppModel &app, QString brandId, qreal size, std::optional<QString> typed = std::nullopt,
               std::optional<QImage> picked = std::nullopt, bool grey = false, QWidget *parent = nullptr);
    ~MBrandTile() override;

    // The tile's gradient (index into the palette's four) and letter, as drawn now.
    int tint() const;
    QString letter() const;
    bool showsPicture() const;
    bool grey() const { return greyed; }

    // The form's live values: the name as typed, the image just picked.
    void setTyped(std::optional<QString> text);
    void setPicked(std::optional<QImage> image);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void follow();
    void shown(const QString &wanted, std::shared_ptr<const DesignImage> data);
    QImage picture() const;

    AppModel &app;
    QString brandId;
    qreal side;
    std::optional<QString> typed;
    std::optional<QImage> picked;
    bool greyed;
    QString logoId;    // the logo the loaded one belongs to
    QImage logo;       // the name's logo as last loaded
    QImage ownLogo;    // the business's logo, decoded
    TaskScope tasks;
};
