#pragma once

#include <QByteArray>
#include <QPointer>
#include <QString>

#include <functional>

class AppModel;
class QObject;
class QWidget;
namespace LocalFile {
enum class Failure;
}

// The signed fee agreement picked from a client-money sheet: the open panel for
// the case files' types, then the file read off the main thread through
// LocalFile. While `alive` stands, a file over the agreement limit or no regular
// file (a FIFO, a device) is refused, and a readable one gives its bytes and
// name to use; a cancelled panel does nothing.
void casePickAgreement(AppModel &app, QPointer<QObject> alive, std::function<void(LocalFile::Failure)> refused,
                      std::function<void(QByteArray bytes, QString name)> use);

// The line of an agreement the case holds: its file's name, then a tick drawn
// apart from it that a reader hears as the word "attached", `gap` between.
QWidget *caseAgreementLine(const QString &fileName, int gap);
