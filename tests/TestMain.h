#pragma once

// Registers a test file's class with its folder's test program.
//
// The test files of one folder (tests/core/data/api, say) build into one program, which
// runs one class per run: `tests-core-data-api TestApiUser [QtTest options]`; those of the
// application's folders all build into tests-desktop. CTest runs
// each class as a test of its own, named after its file. A file ends with one of
//
//     PELVO_TEST_MAIN(TestClass)           as QTEST_MAIN: the application type
//                                          the file's Qt modules ask for
//     PELVO_TEST_GUILESS_MAIN(TestClass)   as QTEST_GUILESS_MAIN: QCoreApplication
//     PELVO_TEST_APPLESS_MAIN(TestClass)   as QTEST_APPLESS_MAIN: no application
//
// in place of QtTest's macro, and does exactly what that macro's main() would (the
// class's initMain() first, then the application, then QTest::qExec). A file that
// still ends with a QtTest macro, or has a main() of its own, builds into a program
// of its own, as every test did before.
//
// The files of a program share it, so the names they define outside an anonymous
// namespace must differ from file to file (the test class's own name included); a
// file's helpers belong in an anonymous namespace. Since a folder's files also
// compile in batches, those helpers' names must differ too: one that several files
// need goes to the folder's support header.

#include "tests/server/Hang.h"

#include <QTest>

// QtTest's tries (QTRY_*) wait 5 s, a time a busy machine can miss; and when the
// expression still fails they wait twice as long again, only to say how long would
// have been enough. Here a try waits until the hang deadline (Hang::MS), then says
// so with its line and fails at once through its check, with the value it found.
#undef QTRY_TIMEOUT_DEBUG_IMPL
#define QTRY_TIMEOUT_DEBUG_IMPL(expr, timeoutValue, step)                                       \
    if (!(QTest::runningTest() && QTest::currentTestFailed()) && !(expr))                       \
        Hang::report("the condition " #expr " did not come", timeoutValue, HANG_HERE);
#undef QTRY_VERIFY
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, Hang::MS)
#undef QTRY_VERIFY2
#define QTRY_VERIFY2(expr, messageExpression) QTRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, Hang::MS)
#undef QTRY_COMPARE
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, Hang::MS)

namespace PelvoTest {

using Main = int (*)(int argc, char *argv[]);

// Adds a class to the program's table; false when the name is already there.
bool add(const char *name, Main main);

} // namespace PelvoTest

#define PELVO_TEST_WRAPPER(TestObject, ...)                                                    \
    namespace {                                                                                \
    int pelvoTestMain_##TestObject(int argc, char *argv[])                                     \
    {                                                                                          \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                     \
        __VA_ARGS__                                                                            \
        TestObject tc;                                                                         \
        QTEST_SET_MAIN_SOURCE_PATH                                                             \
        return QTest::qExec(&tc, argc, argv);                                                  \
    }                                                                                          \
    [[maybe_unused]] const bool pelvoTestAdded_##TestObject =                                  \
        PelvoTest::add(#TestObject, pelvoTestMain_##TestObject);                               \
    }

#define PELVO_TEST_MAIN(TestObject) PELVO_TEST_WRAPPER(TestObject, QTEST_MAIN_SETUP())
#define PELVO_TEST_GUILESS_MAIN(TestObject) \
    PELVO_TEST_WRAPPER(TestObject, QTEST_QAPP_SETUP(QCoreApplication))
#define PELVO_TEST_APPLESS_MAIN(TestObject) PELVO_TEST_WRAPPER(TestObject)
