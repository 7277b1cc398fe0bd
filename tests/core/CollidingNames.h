#pragma once

#include <QByteArray>
#include <QStringBuilder>

#include <cstdint>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

// Member names made to collide in the 32-bit FNV-1a hash (offset basis
// 2166136261, prime 16777619), which anyone can compute: the input of a
// hash-flooding answer. From one hash state, two different blocks of four
// letters and digits that reach the same next state are found by a birthday
// search (about 2^16 tries); a name is a chain of such blocks, one of each pair,
// so `bits` pairs give 2^bits names of one hash. The same names every run.
namespace CollidingNames {

inline uint32_t fnvStep(uint32_t h, const char *block, size_t len)
{
    for (size_t i = 0; i < len; ++i)
        h = (h ^ uint8_t(block[i])) * 16777619u;
    return h;
}

inline std::vector<std::string> make(int bits)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::mt19937 rng(20260316);
    std::uniform_int_distribution<int> pick(0, int(sizeof alphabet) - 2);
    uint32_t state = fnvStep(2166136261u, "n", 1);
    std::vector<std::pair<std::string, std::string>> pairs;
    while (int(pairs.size()) < bits) {
        std::unordered_map<uint32_t, std::string> seen;
        for (;;) {
            std::string block(4, ' ');
            for (char &c : block)
                c = alphabet[pick(rng)];
            const uint32_t next = fnvStep(state, block.data(), block.size());
            const auto [it, fresh] = seen.emplace(next, block);
            if (!fresh && it->second != block) {
                pairs.emplace_back(it->second, block);
                state = next;
                break;
            }
        }
    }
    std::vector<std::string> names;
    names.reserve(size_t(1) << bits);
    for (uint32_t i = 0; i < (uint32_t(1) << bits); ++i) {
        std::string name = "n";
        for (int j = 0; j < bits; ++j)
            name += (i >> j) & 1 ? pairs[size_t(j)].second : pairs[size_t(j)].first;
        names.push_back(std::move(name));
    }
    return names;
}

// One object of those names, each with a small number.
inline QByteArray object(const std::vector<std::string> &names)
{
    QByteArray out = "{";
    for (size_t i = 0; i < names.size(); ++i) {
        if (i)
            out += ',';
        out += '"' + QByteArray::fromStdString(names[i]) + "\":" + QByteArray::number(qulonglong(i % 1000));
    }
    out += '}';
    return out;
}

} // namespace CollidingNames
