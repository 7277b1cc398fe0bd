#pragma once

#include "Core/TaskScope.h"

#include <QByteArray>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class MHandButton;

// A picked file as the server reads it: its bytes and name.
using PickedFile = std::pair<QByteArray, QString>;

// Picking one file for the server to read. The panel offers pictures (JPEG, PNG,
// HEIC, any image) or files (PDF, JPEG, PNG, any image); PDF, JPEG and PNG go as
// they are, another picture as JPEG under a ".jpg" name, bytes that are no
// picture as read. Nothing for a cancelled panel, an unreadable file or one over
// 20 MiB. The file is read and converted off the main thread.
namespace CheckFilePick {

QStringList types(bool images);
// The preparation of a chosen file (any thread).
std::optional<PickedFile> prepare(const QString &path);
Task<std::optional<PickedFile>> pick(QObject *asker, bool images);

} // namespace CheckFilePick

// The two big squares that start a reading: a picture (the camera label) and a
// file. Each tap opens a fresh panel; a picked file goes to onFile.
class MPhotoFileSquares : public QWidget
{
    Q_OBJECT

public:
    MPhotoFileSquares(const QString &camLabel, std::function<void(const QByteArray &, const QString &)> onFile,
                      QWidget *parent = nullptr);
    ~MPhotoFileSquares() override;

    MHandButton *photoSquare() const { return photo; }
    MHandButton *fileSquare() const { return file; }

private:
    void take(bool images);

    std::function<void(const QByteArray &, const QString &)> onFile;
    MHandButton *photo;
    MHandButton *file;
    TaskScope tasks; // the picking; released when the view goes
};
