// The JSON parser over any bytes: it either throws JsonParseException or gives a
// tree whose written form parses again to the same text, and the same tree
// read twice in a row.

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
    // Read again right after itself, with the names of its objects foreseen
    // from the first reading, it reads the same.
    try {
        const QByteArray text = bytes.toByteArray();
        const Json twice = JsonParser::parse("[" + text + "," + text + "]");
        if (twice.asArr()->at(0).description() != written || twice.asArr()->at(1).description() != written)
            std::abort();
    } catch (const JsonParseException &e) {
        if (!e.message().startsWith(QLatin1StringView("too deep")))
            std::abort(); // one level deeper is the only fault the pair may add
    }
    if (const auto object = tree.asObj()) {
        for (const QString &key : object->keys())
            (void)object->member(key);
    }
    return 0;
}
