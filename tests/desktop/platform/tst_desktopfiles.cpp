// The files through which the desktop knows the program, read by the desktop's own
// tools: the tree `cmake --install` lays out (programs, desktop entries, icons, the
// AppStream record) as desktop-file-validate and appstreamcli judge it, its programs
// and libraries as the dynamic linker finds them there (the project's shared
// libraries under lib/pelvo, through run paths relative to each file, whichever way
// the program was linked) and the program started from it; and the entries
// scripts/desktop-entries writes for a build folder, opened by xdg-open's own
// reading of them (every desktop but GNOME, KDE and XFCE) the way a click in the
// desktop widget opens the program.
//
// The build folder, the source folder and CMake come from the test's environment
// (PELVO_BUILD_DIR, PELVO_SOURCE_DIR, PELVO_CMAKE, set by tests/CMakeLists.txt).

#include "tests/TestMain.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run
{
    int code = -1;
    QString output; // standard output and error, together
};

Run runTool(const QString &program, const QStringList &args, const QProcessEnvironment &env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    if (!process.waitForStarted(Hang::MS))
        return {-1, program + QStringLiteral(": did not start")};
    if (!process.waitForFinished(Hang::MS)) {
        Hang::report(qPrintable(QStringLiteral("no end of ") + program), Hang::MS, HANG_HERE);
        process.kill();
        process.waitForFinished(Hang::MS);
        return {-1, QString::fromLocal8Bit(process.readAll())};
    }
    const int code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return {code, QString::fromLocal8Bit(process.readAll())};
}

// A session with nothing of the desktop it runs in: no desktop named, no session
// bus, no browser; a display named, since xdg-open reads handlers only under one.
QProcessEnvironment plainSession(const QString &home)
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":0"));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + home + QStringLiteral("/no-bus"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    return env;
}

// A stand-in for a built program: writes the arguments it was given, one a line.
bool writeRecorder(const QString &path)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\n");
    file.close();
    return file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}

QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The value of a key of a desktop entry's main group, as written.
QString entryValue(const QString &path, const QString &key)
{
    const QStringList lines = readAll(path).split(u'\n');
    for (const QString &line : lines) {
        if (line.startsWith(key + u'='))
            return line.mid(key.size() + 1);
    }
    return QString();
}

// The ELF files of an installed tree: its programs, modules and libraries.
QStringList elfFiles(const QString &root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly) && file.read(4) == QByteArrayLiteral("\x7f" "ELF"))
            files.append(file.fileName());
    }
    files.sort();
    return files;
}

// The run path entries of an ELF file (RUNPATH, or the older RPATH), as readelf shows them.
QStringList runPath(const QString &file, QString *error)
{
    const Run dynamic = runTool(QStringLiteral("readelf"), {QStringLiteral("-d"), QStringLiteral("-W"), file},
                                QProcessEnvironment::systemEnvironment());
    if (dynamic.code != 0) {
        *error = dynamic.output;
        return {};
    }
    static const QRegularExpression entry(QStringLiteral(R"(\((?:RUNPATH|RPATH)\)[^\[]*\[([^\]]*)\])"));
    QStringList paths;
    for (auto m = entry.globalMatch(dynamic.output); m.hasNext();)
        paths += m.next().captured(1).split(u':', Qt::SkipEmptyParts);
    return paths;
}

// What the dynamic linker loads for a file: library name to the path found, empty
// when not found.
QMap<QString, QString> loaded(const QString &file, const QProcessEnvironment &env, QString *error)
{
    const Run ldd = runTool(QStringLiteral("ldd"), {file}, env);
    if (ldd.code != 0) {
        *error = ldd.output;
        return {};
    }
    static const QRegularExpression line(QStringLiteral(R"(^\s*(\S+) => (not found|\S+))"),
                                         QRegularExpression::MultilineOption);
    QMap<QString, QString> found;
    for (auto m = line.globalMatch(ldd.output); m.hasNext();) {
        const auto match = m.next();
        found.insert(match.captured(1), match.captured(2) == QLatin1String("not found") ? QString() : match.captured(2));
    }
    return found;
}

} // namespace

class TestDesktopFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void installedTree();
    void installedLinking();
    void installedProgramStarts();
    void widgetLinkThroughXdgOpen_data();
    void widgetLinkThroughXdgOpen();

private:
    QString buildDir;
    QString sourceDir;
    QTemporaryDir dest;
    QString usr; // the installed prefix inside dest
};

void TestDesktopFiles::initTestCase()
{
    buildDir = qEnvironmentVariable("PELVO_BUILD_DIR");
    sourceDir = qEnvironmentVariable("PELVO_SOURCE_DIR");
    QVERIFY2(QFileInfo(buildDir).isDir(), "PELVO_BUILD_DIR names the build folder");
    QVERIFY2(QFileInfo(sourceDir + QStringLiteral("/scripts/desktop-entries")).isFile(),
             "PELVO_SOURCE_DIR names the source folder");
    // Installed as a package is made: under DESTDIR, for a prefix that is not where
    // the files lie, so that nothing works through a path the build wrote in.
    QVERIFY(dest.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DESTDIR"), dest.path());
    const Run install = runTool(qEnvironmentVariable("PELVO_CMAKE", QStringLiteral("cmake")),
                                {QStringLiteral("--install"), buildDir, QStringLiteral("--prefix"), QStringLiteral("/usr")},
                                env);
    QVERIFY2(install.code == 0, qPrintable(install.output));
    usr = dest.path() + QStringLiteral("/usr");
}

void TestDesktopFiles::installedTree()
{

    for (const char *program : {"pelvo", "pelvo-widget", "pelvo-web"}) {
        const QFileInfo info(usr + QStringLiteral("/bin/") + QLatin1String(program));
        QVERIFY2(info.isFile() && info.isExecutable(), program);
    }
    // What the programs load beside them or through their run path.
    QVERIFY(QFileInfo::exists(usr + QStringLiteral("/bin/libpelvo-pdf.so")));

    const QString apps = usr + QStringLiteral("/share/applications/");
    const QStringList entries{apps + QStringLiteral("pelvo.desktop"), apps + QStringLiteral("pelvo-widget.desktop")};
    for (const QString &entry : entries) {
        QVERIFY2(QFileInfo::exists(entry), qPrintable(entry));
        QCOMPARE(entryValue(entry, QStringLiteral("Icon")), QStringLiteral("pelvo"));
        for (const char *key : {"Name[he]", "GenericName[he]", "Comment[he]"})
            QVERIFY2(!entryValue(entry, QLatin1String(key)).isEmpty(), qPrintable(entry + u' ' + QLatin1String(key)));
        QVERIFY2(QFileInfo::exists(usr + QStringLiteral("/bin/") + entryValue(entry, QStringLiteral("Exec")).section(u' ', 0, 0)),
                 qPrintable(entry));
    }
    QCOMPARE(entryValue(entries.first(), QStringLiteral("MimeType")), QStringLiteral("x-scheme-handler/mirul;"));

    const QString hicolor = usr + QStringLiteral("/share/icons/hicolor/");
    for (int side : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const QString path = hicolor + QStringLiteral("%1x%1/apps/pelvo.png").arg(side);
        const QImage icon(path);
        QVERIFY2(!icon.isNull(), qPrintable(path));
        QCOMPARE(icon.size(), QSize(side, side));
        QCOMPARE(qAlpha(icon.pixel(side / 2, side / 2)), 255); // drawn, not left empty
    }
    QVERIFY(readAll(hicolor + QStringLiteral("scalable/apps/pelvo.svg")).contains(QStringLiteral("<svg")));

    const QString metainfo = usr + QStringLiteral("/share/metainfo/il.co.pelvo.app.metainfo.xml");
    const QString record = readAll(metainfo);
    QVERIFY2(record.contains(QStringLiteral("<id>il.co.pelvo.app</id>")), qPrintable(metainfo));
    QVERIFY(record.contains(QStringLiteral("<launchable type=\"desktop-id\">pelvo.desktop</launchable>")));

    // The desktop's validators have the last word; a machine without one says so.
    const QString desktopValidator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    const QString appstream = QStandardPaths::findExecutable(QStringLiteral("appstreamcli"));
    if (!desktopValidator.isEmpty()) {
        const Run valid = runTool(desktopValidator, entries, QProcessEnvironment::systemEnvironment());
        QVERIFY2(valid.code == 0 && valid.output.trimmed().isEmpty(), qPrintable(valid.output));
    }
    if (!appstream.isEmpty()) {
        const Run valid = runTool(appstream, {QStringLiteral("validate"), QStringLiteral("--no-net"), metainfo},
                                  QProcessEnvironment::systemEnvironment());
        QVERIFY2(valid.code == 0, qPrintable(valid.output));
        const Run tree = runTool(appstream, {QStringLiteral("validate-tree"), QStringLiteral("--no-net"), usr},
                                 QProcessEnvironment::systemEnvironment());
        QVERIFY2(tree.code == 0, qPrintable(tree.output));
    }
    if (desktopValidator.isEmpty() || appstream.isEmpty())
        QSKIP("desktop-file-validate or appstreamcli is not installed (scripts/setup installs both)");
}

void TestDesktopFiles::installedLinking()
{
    // The project's shared libraries the tree holds (Core always, for the web window
    // program; Shared and the application's library when the program links them).
    const QString libDir = usr + QStringLiteral("/lib/pelvo/");
    const QStringList libraries = QDir(libDir).entryList({QStringLiteral("lib*.so*")}, QDir::Files);
    QVERIFY2(libraries.contains(QStringLiteral("libCore.so")), qPrintable(libDir));
    // The loader's own search only: nothing of the build's or the test's environment.
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));

    const QStringList files = elfFiles(usr);
    for (const char *program : {"bin/pelvo", "bin/pelvo-widget", "bin/pelvo-web", "bin/libpelvo-pdf.so"})
        QVERIFY2(files.contains(usr + u'/' + QLatin1String(program)), program);
    QStringList used; // the project's libraries some installed file loads
    for (const QString &file : files) {
        QString error;
        // A run path names folders relative to the file ($ORIGIN), never one of the build.
        const QStringList paths = runPath(file, &error);
        QVERIFY2(error.isEmpty(), qPrintable(file + u' ' + error));
        for (const QString &path : paths)
            QVERIFY2(path.startsWith(QLatin1String("$ORIGIN")), qPrintable(file + QStringLiteral(": ") + path));
        const QMap<QString, QString> found = loaded(file, env, &error);
        QVERIFY2(error.isEmpty(), qPrintable(file + u' ' + error));
        for (auto it = found.begin(); it != found.end(); ++it) {
            QVERIFY2(!it.value().isEmpty(), qPrintable(file + QStringLiteral(": ") + it.key() + QStringLiteral(" not found")));
            QVERIFY2(!it.value().startsWith(buildDir), qPrintable(file + QStringLiteral(" loads ") + it.value()));
            if (libraries.contains(it.key())) {
                QCOMPARE(QFileInfo(it.value()).canonicalFilePath(), QFileInfo(libDir + it.key()).canonicalFilePath());
                used.append(it.key());
            }
        }
    }
    // Every library installed is one a program needs.
    for (const QString &library : libraries)
        QVERIFY2(used.contains(library), qPrintable(library));
}

void TestDesktopFiles::installedProgramStarts()
{
    // The installed program, from a home of its own with no server reachable and no
    // session bus, comes to its first frame: it finds its libraries, its plugins and
    // the resources built into it.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcessEnvironment env = plainSession(home.path());
    env.remove(QStringLiteral("DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path() + QStringLiteral("/run"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.path() + QStringLiteral("/cache"));
    env.insert(QStringLiteral("PELVO_SERVER"), QStringLiteral("http://127.0.0.1:9"));
    env.insert(QStringLiteral("PELVO_FIRST_PAINT"), QStringLiteral("1"));
    // A sanitizer build's program keeps the tests' settings.
    for (const char *name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
        if (qEnvironmentVariableIsSet(name))
            env.insert(QLatin1String(name), qEnvironmentVariable(name));
    }
    QVERIFY(QDir().mkpath(home.path() + QStringLiteral("/run")));
    QVERIFY(QFile::setPermissions(home.path() + QStringLiteral("/run"),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));

    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels); // the mark comes on the error stream
    program.setWorkingDirectory(home.path());
    program.start(usr + QStringLiteral("/bin/pelvo"), {});
    QVERIFY2(program.waitForStarted(Hang::MS), qPrintable(program.errorString()));
    const auto stop = qScopeGuard([&program] {
        program.kill();
        program.waitForFinished(Hang::MS);
    });
    QByteArray said;
    while (!said.contains("first-paint-ms:") && program.state() == QProcess::Running) {
        if (!program.waitForReadyRead(Hang::MS)) {
            if (program.state() == QProcess::Running)
                Hang::report("no first frame of the installed program", Hang::MS, HANG_HERE);
            break;
        }
        said += program.readAll();
    }
    said += program.readAll();
    QVERIFY2(said.contains("first-paint-ms:"), said.constData());
}

void TestDesktopFiles::widgetLinkThroughXdgOpen_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("exec");
    // A plain path is a plain word, which every reader of the entry reads alike.
    QTest::newRow("plain") << QStringLiteral("build") << QStringLiteral("{}/Desktop/pelvo %u");
    // A reserved character is quoted, and a backslash doubled as the entry's string
    // value: the desktop entry rules' form, read by GLib and the desktops' launchers.
    QTest::newRow("reserved") << QStringLiteral("my build$1") << QStringLiteral("\"{}/Desktop/pelvo\" %u");
}

void TestDesktopFiles::widgetLinkThroughXdgOpen()
{
    QFETCH(QString, folder);
    QFETCH(QString, exec);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString build = home.path() + u'/' + folder;
    const QString program = build + QStringLiteral("/Desktop/pelvo");
    QVERIFY(writeRecorder(program));
    QVERIFY(writeRecorder(build + QStringLiteral("/Widget/pelvo-widget")));
    const QProcessEnvironment env = plainSession(home.path());

    const Run written = runTool(QStringLiteral("bash"),
                                {sourceDir + QStringLiteral("/scripts/desktop-entries"), build}, env);
    QVERIFY2(written.code == 0, qPrintable(written.output));
    const QString apps = home.path() + QStringLiteral("/data/applications/");
    QString expected = exec;
    expected.replace(QStringLiteral("{}"), QString(build).replace(QStringLiteral("$"), QStringLiteral("\\\\$")));
    QCOMPARE(entryValue(apps + QStringLiteral("pelvo.desktop"), QStringLiteral("Exec")), expected);
    const QString widgetExec = entryValue(apps + QStringLiteral("pelvo-widget.desktop"), QStringLiteral("Exec"));
    QVERIFY2(widgetExec.contains(QStringLiteral("/Widget/pelvo-widget")), qPrintable(widgetExec));

    const QString desktopValidator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (!desktopValidator.isEmpty()) {
        const Run valid = runTool(desktopValidator,
                                  {apps + QStringLiteral("pelvo.desktop"), apps + QStringLiteral("pelvo-widget.desktop")}, env);
        QVERIFY2(valid.code == 0 && valid.output.trimmed().isEmpty(), qPrintable(valid.output));
    }

    // xdg-open's own reading splits the line on spaces and keeps quotes: it opens a
    // plain path only. gio reads the entry by the desktop entry rules.
    const bool plain = !folder.contains(u' ') && !folder.contains(u'$');
    QString opener = QStandardPaths::findExecutable(plain ? QStringLiteral("xdg-open") : QStringLiteral("gio"));
    if (opener.isEmpty())
        QSKIP(plain ? "xdg-open is not installed (scripts/setup installs it)" : "gio is not installed");
    const QString link = QStringLiteral("mirul://widget/due");
    const Run opened = plain ? runTool(opener, {link}, env)
                             : runTool(opener, {QStringLiteral("launch"), apps + QStringLiteral("pelvo.desktop"), link}, env);
    QVERIFY2(opened.code == 0, qPrintable(opened.output));
    QTRY_COMPARE(readAll(program + QStringLiteral(".args")), link + u'\n');
}

PELVO_TEST_GUILESS_MAIN(TestDesktopFiles)
#include "tst_desktopfiles.moc"
