#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

// The QR code of a text's UTF-8 bytes (error correction M), drawn on white with
// 8 points of padding, scaled without smoothing, clipped to a rounded rectangle
// of radius 10. A text that makes no code draws nothing.
class MQrImage : public QWidget
{
    Q_OBJECT

public:
    explicit MQrImage(const QString &text = QString(), QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return source; }
    // One pixel per module, black on white; null when no code can be made.
    static QImage code(const QString &text);
    bool hasCode() const { return !modules.isNull(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString source;
    QImage modules;
};
