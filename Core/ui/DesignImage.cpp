/*
 * Tells PNG and JPEG data by its leading bytes alone, without decoding the rest, and wraps only
 * data that passes.
 */
#include "Core/ui/DesignImage.h"

bool DesignImage::looksLikeImage(QByteArrayView data)
{
    static constexpr char PNG[] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
    // first() must not be asked for more than there is: 3 bytes give a head of 3, which cannot
    // equal the 8-byte signature.
    const QByteArrayView head = data.first(std::min<qsizetype>(8, data.size()));
    if (head == QByteArrayView(PNG, sizeof PNG))
        return true;
    return data.size() >= 3 && data.startsWith(QByteArrayView("\xff\xd8\xff", 3));
}

std::shared_ptr<const DesignImage> DesignImage::of(const QByteArray &data)
{
    if (!looksLikeImage(data))
        return nullptr;
    return std::shared_ptr<const DesignImage>(new DesignImage(data));
}
