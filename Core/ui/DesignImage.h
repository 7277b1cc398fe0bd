#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <memory>

// The bytes of one PNG or JPEG image of the business (its logo, its signature, a
// trading name's logo), kept exactly as the server sent them. Immutable; shared
// by reference, and compared by reference where it is observed.
class DesignImage
{
public:
    // The image when the bytes start as a PNG or a JPEG file; nothing otherwise.
    static std::shared_ptr<const DesignImage> of(const QByteArray &data);

    // Whether the bytes start with the PNG signature or the JPEG start marker.
    static bool looksLikeImage(QByteArrayView data);

    const QByteArray &png() const { return bytes; }

private:
    explicit DesignImage(QByteArray data) : bytes(std::move(data)) {}
    const QByteArray bytes;
};
