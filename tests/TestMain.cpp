// The main() of a folder's test program: runs the one class its first argument names
// (see TestMain.h), with the rest of the arguments given to QtTest.

#include "tests/TestMain.h"

#include <QCoreApplication>
#include <QString>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

std::map<std::string, PelvoTest::Main> &table()
{
    // A function's static: the files' registrations run before main() in no set order.
    static std::map<std::string, PelvoTest::Main> classes;
    return classes;
}

int usage(const char *program)
{
    std::fprintf(stderr, "usage: %s TestClass [QtTest options]\nclasses:\n", program);
    for (const auto &entry : table())
        std::fprintf(stderr, "  %s\n", entry.first.c_str());
    return 2;
}

} // namespace

bool PelvoTest::add(const char *name, Main main)
{
    return table().emplace(name, main).second;
}

int main(int argc, char *argv[])
{
    if (argc < 2)
        return usage(argv[0]);
    const auto found = table().find(argv[1]);
    if (found == table().end()) {
        std::fprintf(stderr, "%s: no test class %s\n", argv[0], argv[1]);
        return usage(argv[0]);
    }
    // Named after the class, as a program of its own would be after its file: what a
    // test keeps under the application's name (QStandardPaths' test folders, say)
    // stays its own while the folder's other classes run beside it.
    QCoreApplication::setApplicationName(QString::fromLatin1(argv[1]));
    // The class's name leaves the arguments: QtTest would take it for a test function.
    std::vector<char *> args{argv[0]};
    args.insert(args.end(), argv + 2, argv + argc);
    args.push_back(nullptr);
    return found->second(argc - 1, args.data());
}
