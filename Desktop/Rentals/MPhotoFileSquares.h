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
// picture as read. Nothing for a cancelled panel; a file that is no regular file
// or cannot be opened, one over 60 MiB on disk or over 20 MiB as sent, is refused
// with the words that say so, the limit named. The file is read and converted off
// the main thread.
namespace CheckFilePick {

QStringList types(bool images);
// The preparation of a chosen file (any thread); nothing when it is refused,
// with the user's words in `refused` when given.
std::optional<PickedFile> prepare(const QString &path, QString *refused = nullptr);

// What a pick came to: the file, or nothing, with the refusal's words unless the
// panel was cancelled.
struct Picked
{
    std::optional<PickedFile> file;
    QString refused;
};
Task<Picked> pick(QObject *asker, bool images);

} // namespace CheckFilePick

// The two big squares that start a reading: a picture (the camera label) and a
// file. Each tap opens a fresh panel; a picked file goes to onFile, the words of
// one refused (untranslated, as a toast takes them) to onRefused.
class MPhotoFileSquares : public QWidget
{
    Q_OBJECT

public:
    MPhotoFileSquares(const QString &camLabel, std::function<void(const QByteArray &, const QString &)> onFile,
                      std::function<void(const QString &)> onRefused = {}, QWidget *parent = nullptr);
    ~MPhotoFileSquares() override;

    MHandButton *photoSquare() const { return photo; }
    MHandButton *fileSquare() const { return file; }

private:
    void take(bool images);

    std::function<void(const QByteArray &, const QString &)> onFile;
    std::function<void(const QString &)> onRefused;
    MHandButton *photo;
    MHandButton *file;
    TaskScope tasks; // the picking; released when the view goes
};
