#pragma once

#include "Core/data/DataLayer.h"

#include <QByteArray>
#include <QIODevice>

#include <memory>

// The body of a write as the network layer reads it: bytes, or a device of known
// size read through as it is sent (FileBody), that can be read from its start
// once and never again.
//
// The network layer sends a request again by itself when its connection ends
// before the answer: on a connection it had kept alive, or after a reset or a
// close while it waited. It first rewinds the body (reset()); a write may have
// been made by then, and must not be made twice. So the rewind is refused, and
// the network layer ends the request with ContentReSendError instead of sending
// it again. A write without a body gets an empty one, so that it too is never
// sent again.
//
//     auto body = std::make_shared<OnceBody>(bytes);
//     body->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
//     req.setHeader(QNetworkRequest::ContentLengthHeader, body->size());
//     network.sendCustomRequest(req, "POST", body.get());
//
// A secret body (a password's) is overwritten where it lies when the body goes,
// the request done: its bytes, and every copy that shares their buffer, read as
// zeros after. The freed memory then holds no password.
//
// Made and read on one thread (the transport's).
class OnceBody : public QIODevice
{
public:
    explicit OnceBody(QByteArray bytes, QObject *parent = nullptr);
    // The inner device, open for reading at its start, is read through.
    explicit OnceBody(std::shared_ptr<QIODevice> inner, QObject *parent = nullptr);
    ~OnceBody() override;

    void setSecret(bool on) { secret = on; }

    bool isSequential() const override { return false; }
    qint64 size() const override;
    // Only where the body stands: it never moves back.
    bool seek(qint64 pos) override;
    // Refused, always: see above.
    bool reset() override;
    // Whether the network layer asked to start the body again.
    bool rewindAsked() const { return rewinds > 0; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray bytes;
    std::shared_ptr<QIODevice> inner;
    qint64 at = 0;
    int rewinds = 0;
    bool secret = false;
};
