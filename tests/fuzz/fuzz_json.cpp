// The JSON parser over any bytes: it either throws JsonParseException or gives a
// tree whose written form parses again to the same text.

#include "Core/Json.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QByteArray>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    Json tree;
    try {
        tree = JsonParser::parse(bytes);
    } catch (const JsonParseException &) {
        return 0;
    }
    const QByteArray written = tree.description();
    try {
        if (JsonParser::parse(written).description() != written)
            std::abort();
    } catch (const JsonParseException &) {
        std::abort(); // the writer made text the parser refuses
    }
    if (const auto object = tree.asObj()) {
        for (const QString &key : object->keys())
            (void)object->member(key);
    }
    return 0;
}
