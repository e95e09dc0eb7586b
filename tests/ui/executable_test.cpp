// SPDX-License-Identifier: MIT
// millcalc.exe as Windows reads it: the version information Explorer and the installer show is the
// project's version, the Russian block (which Windows shows first) names the program as its window
// does, the icon has every size Windows asks for, each one Windows can read, and the manifest
// declares what the program asks of Windows. millcalc.exe is the one beside the test in the build
// tree.
#include "ui/texts.h"

#include <QCoreApplication>
#include <QDir>
#include <QOperatingSystemVersion>
#include <QXmlStreamReader>
#include <QtTest>

#include <set>
#include <windows.h>

namespace {

QString program()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("millcalc.exe"));
}

// The program's version information as GetFileVersionInfoW reads it; empty when it has none.
QByteArray versionInfo()
{
    const std::wstring path = QDir::toNativeSeparators(program()).toStdWString();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    QByteArray data(static_cast<qsizetype>(size), '\0');
    if (size == 0 || !GetFileVersionInfoW(path.c_str(), 0, size, data.data())) {
        return {};
    }
    return data;
}

// An icon group resource as the executable holds it: a header, then one entry per picture.
#pragma pack(push, 2)
struct GroupIconEntry
{
    BYTE width;
    BYTE height;
    BYTE colours;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytes;
    WORD id;
};
struct GroupIconHeader
{
    WORD reserved;
    WORD type;
    WORD count;
};
#pragma pack(pop)

// Each element of an XML document as the path of its namespace-qualified names from the root, with
// its text and with each attribute's value: "{ns}a/{ns}b=text", "{ns}a/{ns}b@name=value".
std::set<QString> xmlFacts(const QByteArray& xml, QString& error)
{
    QXmlStreamReader reader(xml);
    QStringList path;
    std::set<QString> facts;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            path.append(QStringLiteral("{%1}%2").arg(reader.namespaceUri(), reader.name()));
            for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                facts.insert(path.join(u'/') + u'@' + attribute.qualifiedName().toString() + u'=' +
                             attribute.value().toString());
            }
            break;
        case QXmlStreamReader::Characters:
            if (!reader.isWhitespace()) {
                facts.insert(path.join(u'/') + u'=' + reader.text().toString());
            }
            break;
        case QXmlStreamReader::EndElement:
            path.removeLast();
            break;
        default:
            break;
        }
    }
    if (reader.hasError()) {
        error = reader.errorString();
    }
    return facts;
}

} // namespace

class ExecutableTest : public QObject
{
    Q_OBJECT

private slots:
    void versionInformation();
    void versionStrings_data();
    void versionStrings();
    void icon();
    void manifest_data();
    void manifest();
    void manifestAsTheLoaderReadsIt();
    void systemIsOneQtSupports();
};

void ExecutableTest::versionInformation()
{
    QByteArray data = versionInfo();
    QVERIFY2(!data.isEmpty(), qPrintable(program()));

    void* value = nullptr;
    UINT length = 0;
    QVERIFY(VerQueryValueW(data.data(), L"\\", &value, &length));
    QCOMPARE(length, UINT {sizeof(VS_FIXEDFILEINFO)});
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    QCOMPARE(fixed->dwSignature, DWORD {0xFEEF04BD});
    const QString numbers = QStringLiteral("%1.%2.%3.%4")
                                .arg(HIWORD(fixed->dwFileVersionMS))
                                .arg(LOWORD(fixed->dwFileVersionMS))
                                .arg(HIWORD(fixed->dwFileVersionLS))
                                .arg(LOWORD(fixed->dwFileVersionLS));
    QCOMPARE(numbers, QStringLiteral(MILLCALC_VERSION ".0"));
    QCOMPARE(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
    QCOMPARE(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
    QCOMPARE(fixed->dwFileType, DWORD {VFT_APP});

    // The languages of the string tables, the one Windows shows first leading.
    QVERIFY(VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", &value, &length));
    QCOMPARE(length, UINT {2 * 2 * sizeof(WORD)});
    const auto* languages = static_cast<const WORD*>(value);
    QCOMPARE(QList<WORD>(languages, languages + 4), (QList<WORD> {0x419, 1200, 0x409, 1200}));
}

void ExecutableTest::versionStrings_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    const QString title = QString::fromUtf16(millcalc::ui::kWindowTitle);
    // Russian and US English, Unicode.
    for (const QString& table : {QStringLiteral("041904B0"), QStringLiteral("040904B0")}) {
        const bool russian = table == QLatin1String("041904B0");
        const auto row = [&table](const char* name, const QString& expected) {
            QTest::addRow("%s %s", qPrintable(table), name) << table << QString::fromLatin1(name) << expected;
        };
        row("FileDescription", russian ? title : QStringLiteral(MILLCALC_DESCRIPTION));
        row("ProductName", russian ? title : QStringLiteral("millcalc"));
        row("FileVersion", QStringLiteral(MILLCALC_VERSION));
        row("ProductVersion", QStringLiteral(MILLCALC_VERSION));
        row("OriginalFilename", QStringLiteral("millcalc.exe"));
        row("CompanyName", QStringLiteral("The millcalc developers"));
        row("LegalCopyright", QStringLiteral("Copyright (c) 2026 The millcalc developers"));
    }
}

// The strings the file's properties and Task Manager show.
void ExecutableTest::versionStrings()
{
    QFETCH(QString, table);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QByteArray data = versionInfo();
    QVERIFY2(!data.isEmpty(), qPrintable(program()));
    void* found = nullptr;
    UINT characters = 0;
    const std::wstring key = (QStringLiteral("\\StringFileInfo\\") + table + QLatin1Char('\\') + name).toStdWString();
    QVERIFY2(VerQueryValueW(data.data(), key.c_str(), &found, &characters) && characters > 0, qPrintable(name));
    QCOMPARE(QString::fromWCharArray(static_cast<const wchar_t*>(found)), expected);
}

void ExecutableTest::icon()
{
    const HMODULE module = LoadLibraryExW(QDir::toNativeSeparators(program()).toStdWString().c_str(), nullptr,
                                          LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    QVERIFY2(module != nullptr, qPrintable(program()));
    // The name Qt's window class takes the icon by.
    const HRSRC group = FindResourceW(module, L"IDI_ICON1", MAKEINTRESOURCEW(14)); // RT_GROUP_ICON
    QVERIFY(group != nullptr);
    const auto* header = static_cast<const GroupIconHeader*>(LockResource(LoadResource(module, group)));
    QVERIFY(header != nullptr);
    QCOMPARE(header->type, WORD {1});
    const auto* entries = reinterpret_cast<const GroupIconEntry*>(header + 1);
    std::set<int> sizes;
    for (WORD i = 0; i < header->count; ++i) {
        const int size = entries[i].width == 0 ? 256 : entries[i].width;
        QCOMPARE(entries[i].height == 0 ? 256 : entries[i].height, size);
        QCOMPARE(entries[i].bitCount, WORD {32});
        sizes.insert(size);
        // Each picture is one Windows can make an icon of.
        const HRSRC picture = FindResourceW(module, MAKEINTRESOURCEW(entries[i].id), MAKEINTRESOURCEW(3)); // RT_ICON
        QVERIFY(picture != nullptr);
        auto* bits = static_cast<BYTE*>(LockResource(LoadResource(module, picture)));
        const HICON made =
            CreateIconFromResourceEx(bits, SizeofResource(module, picture), TRUE, 0x00030000, size, size, 0);
        QVERIFY2(made != nullptr, qPrintable(QString::number(size)));
        DestroyIcon(made);
    }
    QCOMPARE(sizes, (std::set<int> {16, 24, 32, 48, 64, 256}));
    FreeLibrary(module);
}

void ExecutableTest::manifest_data()
{
    QTest::addColumn<QString>("fact");
    const QString assembly = QStringLiteral("{urn:schemas-microsoft-com:asm.v1}assembly");
    const QString v3 = QStringLiteral("/{urn:schemas-microsoft-com:asm.v3}");
    const QString compatibility = QStringLiteral("/{urn:schemas-microsoft-com:compatibility.v1}");
    const QString settings = assembly + v3 + QStringLiteral("application") + v3 + QStringLiteral("windowsSettings");
    const QString privileges = assembly + v3 + QStringLiteral("trustInfo") + v3 + QStringLiteral("security") + v3 +
        QStringLiteral("requestedPrivileges") + v3 + QStringLiteral("requestedExecutionLevel");
    QTest::newRow("version") << assembly + QStringLiteral("@manifestVersion=1.0");
    QTest::newRow("the user's rights") << privileges + QStringLiteral("@level=asInvoker");
    QTest::newRow("no access to other programs' windows") << privileges + QStringLiteral("@uiAccess=false");
    // Windows 11 kept Windows 10's identifier.
    QTest::newRow("Windows 10 and 11") << assembly + compatibility + QStringLiteral("compatibility") + compatibility +
            QStringLiteral("application") + compatibility +
            QStringLiteral("supportedOS@Id={8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}");
    // What Qt 6.4 and 6.8 set as they start: per monitor, version 2.
    QTest::newRow("DPI awareness") << settings +
            QStringLiteral("/{http://schemas.microsoft.com/SMI/2016/WindowsSettings}dpiAwareness=PerMonitorV2");
    QTest::newRow("DPI awareness before Windows 10 1607")
        << settings + QStringLiteral("/{http://schemas.microsoft.com/SMI/2005/WindowsSettings}dpiAware=true/pm");
}

void ExecutableTest::manifest()
{
    QFETCH(QString, fact);
    const HMODULE module = LoadLibraryExW(QDir::toNativeSeparators(program()).toStdWString().c_str(), nullptr,
                                          LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    QVERIFY2(module != nullptr, qPrintable(program()));
    // Where Windows looks for a program's manifest as it starts it.
    const HRSRC resource = FindResourceW(module, CREATEPROCESS_MANIFEST_RESOURCE_ID, RT_MANIFEST);
    QVERIFY2(resource != nullptr, "no manifest resource of ID 1");
    const QByteArray xml(static_cast<const char*>(LockResource(LoadResource(module, resource))),
                         static_cast<qsizetype>(SizeofResource(module, resource)));
    FreeLibrary(module);
    QString error;
    const std::set<QString> facts = xmlFacts(xml, error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY2(facts.count(fact) == 1, qPrintable(QStringList(facts.begin(), facts.end()).join(u'\n')));
}

void ExecutableTest::manifestAsTheLoaderReadsIt()
{
    // The activation context Windows makes of the manifest when it starts the program.
    const std::wstring path = QDir::toNativeSeparators(program()).toStdWString();
    ACTCTXW request {};
    request.cbSize = sizeof request;
    request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    request.lpSource = path.c_str();
    request.lpResourceName = CREATEPROCESS_MANIFEST_RESOURCE_ID;
    const HANDLE context = CreateActCtxW(&request);
    QVERIFY2(context != INVALID_HANDLE_VALUE, qPrintable(QString::number(GetLastError())));

    // The settings Windows takes from it (the compatibility section has no layout of its own that
    // every SDK agrees on, so the XML above is its check).
    const auto setting = [context](const wchar_t* space, const wchar_t* name) {
        wchar_t value[32] {};
        SIZE_T written = 0;
        return QueryActCtxSettingsW(0, context, space, name, value, std::size(value), &written)
            ? QString::fromWCharArray(value)
            : QStringLiteral("(none)");
    };
    QCOMPARE(setting(L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"dpiAwareness"),
             QStringLiteral("PerMonitorV2"));
    QCOMPARE(setting(L"http://schemas.microsoft.com/SMI/2005/WindowsSettings", L"dpiAware"), QStringLiteral("true/pm"));
    ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION level {};
    QVERIFY(QueryActCtxW(0, context, nullptr, RunlevelInformationInActivationContext, &level, sizeof level, nullptr));
    QCOMPARE(level.RunLevel, ACTCTX_RUN_LEVEL_AS_INVOKER);
    QCOMPARE(level.UiAccess, DWORD {0});
    ReleaseActCtx(context);
}

void ExecutableTest::systemIsOneQtSupports()
{
    // The system the tests run on, Wine's prefix included, as Qt reads its version: one Qt 6 runs on.
    QVERIFY2(QOperatingSystemVersion::current() >= QOperatingSystemVersion::Windows10,
             qPrintable(QOperatingSystemVersion::current().version().toString()));
}

QTEST_GUILESS_MAIN(ExecutableTest)
#include "executable_test.moc"
