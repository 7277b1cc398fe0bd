#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <optional>

// The quick PDF preview of the desk pages, one per process. A page opens it by
// setting data (the PDF) and title; the window's peek layer shows it while data is
// present and closes it by clearing data (the title stays until the next opening).
// Each property signals on its own, and only when its value really changes
// (equal bytes or equal text change nothing).
class DeskPeek : public QObject
{
    Q_OBJECT

public:
    static DeskPeek &shared();

    std::optional<QByteArray> data() const { return pdf; }
    void setData(std::optional<QByteArray> data);
    QString title() const { return caption; }
    void setTitle(const QString &title);

Q_SIGNALS:
    void dataChanged();
    void titleChanged();

private:
    DeskPeek() = default;

    std::optional<QByteArray> pdf;
    QString caption;
};
