#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QVariantAnimation;
QT_END_NAMESPACE

class AppModel;

// Lights a view up briefly when the application model's setting focus asks for its
// key ("addon." and an add-on id): the request is consumed at once (so it fires
// once), then after a quarter second the view takes a wash of the selection colour,
// holds it 1.3 s and fades out over 1.1 s. A request already waiting when the view
// is shown lights it then. The wash is a layer over the view that takes no clicks.
//
//     new MLit(app, QStringLiteral("addon.rentals"), card);
class MLit : public QWidget
{
    Q_OBJECT

public:
    MLit(AppModel &app, QString key, QWidget *target);

    QString key() const { return focusKey; }
    // 0 to 1: how strongly the view is lit now.
    qreal glow() const { return strength; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void check();
    void light();

    AppModel &app;
    QString focusKey;
    qreal strength = 0;
    QVariantAnimation *fade;
};
