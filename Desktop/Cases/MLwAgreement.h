#pragma once

#include <QByteArray>
#include <QPointer>
#include <QString>

#include <functional>

class AppModel;
class QObject;

// The signed fee agreement picked from a client-money sheet: the open panel for
// the case files' types, then the file read off the main thread. While `alive`
// stands, a file over the agreement limit calls tooBig and a readable one gives
// its bytes and name to use; a cancelled panel or an unreadable file does nothing.
void mlwPickAgreement(AppModel &app, QPointer<QObject> alive, std::function<void()> tooBig,
                      std::function<void(QByteArray bytes, QString name)> use);
